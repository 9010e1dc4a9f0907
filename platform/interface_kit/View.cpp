// SPDX-License-Identifier: MIT
#include "View.h"

#include <Display.h>

#include <algorithm>

#include "Window.h"

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), m_frame(frame), m_resizingMode(resizingMode), m_flags(flags) {}

BView::~BView() {
    for (BView* child : m_children) {
        child->m_parent = nullptr;
        delete child;
    }
}

void BView::AddChild(BView* child, BView* before) {
    if (child == nullptr || child == this || child->m_parent != nullptr) return;
    auto at = std::find(m_children.begin(), m_children.end(), before);
    m_children.insert(at, child);
    child->m_parent = this;
    child->SetWindow(m_window);
    if (m_window != nullptr) m_window->ReportAdded(child);
}

bool BView::RemoveChild(BView* child) {
    auto at = std::find(m_children.begin(), m_children.end(), child);
    if (at == m_children.end()) return false;
    m_children.erase(at);
    child->m_parent = nullptr;
    child->SetWindow(nullptr);
    ReportChange();
    return true;
}

BView* BView::ChildAt(int32 index) const {
    if (index < 0 || index >= CountChildren()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

BView* BView::FindView(const char* name) const {
    if (name == nullptr) return nullptr;
    if (Name() == name) return const_cast<BView*>(this);
    for (BView* child : m_children)
        if (BView* found = child->FindView(name)) return found;
    return nullptr;
}

void BView::SetViewColor(rgb_color color) {
    m_viewColor = color;
    m_hasViewColor = true;
    ReportChange();
}

void BView::SetViewBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                          uint32 followFlags, uint32 options) {
    m_bitmap = jv::ViewBitmapState{};
    if (bitmap != nullptr && bitmap->IsValid()) {
        m_bitmap.pixels = bitmap->SharedPixels();
        m_bitmap.width = bitmap->Width();
        m_bitmap.height = bitmap->Height();
        m_bitmap.source = source;
        m_bitmap.destination = destination;
        m_bitmap.followFlags = followFlags;
        m_bitmap.options = options;
    }
    ReportChange();
}

void BView::SetViewBitmap(const BBitmap* bitmap, uint32 followFlags, uint32 options) {
    BRect bounds = bitmap != nullptr ? bitmap->Bounds() : BRect();
    SetViewBitmap(bitmap, bounds, bounds, followFlags, options);
}

void BView::ClearViewBitmap() {
    m_bitmap = jv::ViewBitmapState{};
    ReportChange();
}

void BView::Invalidate() {
    ReportChange();
}

void BView::MakeFocus(bool focus) {
    if (m_window != nullptr) m_window->SetFocus(this, focus);
}

bool BView::IsFocus() const {
    return m_window != nullptr && m_window->CurrentFocus() == this;
}

void BView::KeyDown(const char*, int32) {}

void BView::MouseDown(BPoint) {}

void BView::SetToolTip(const char* text) {
    std::string tip = text != nullptr ? text : "";
    if (tip == m_toolTip) return;
    m_toolTip = std::move(tip);
    ReportChange();
}

jv::ViewState BView::State() const {
    jv::ViewState state;
    state.id = this;
    state.parent = m_parent;
    state.kind = Kind();
    state.name = Name();
    state.frame = m_frame;
    state.resizingMode = m_resizingMode;
    state.flags = m_flags;
    state.hasViewColor = m_hasViewColor;
    state.viewColor = m_viewColor;
    state.bitmap = m_bitmap;
    state.toolTip = m_toolTip;
    FillState(state);
    return state;
}

void BView::ReportChange() {
    if (m_window != nullptr && m_window->IsOnDisplay())
        jv::display().ViewChanged(m_window, State());
}

void BView::MoveTo(float left, float top) {
    BRect frame = m_frame;
    frame.OffsetTo(left, top);
    SetFrame(frame);
}

void BView::SetFrame(BRect frame) {
    m_frame = frame;
    ReportChange();
}

void BView::SetWindow(BWindow* window) {
    bool attached = window != nullptr && m_window != window;
    if (m_window != nullptr && m_window != window && m_window->CurrentFocus() == this)
        m_window->SetFocus(this, false);
    m_window = window;
    for (BView* child : m_children) child->SetWindow(window);
    if (attached) AttachedToWindow();
}

void BView::CollectState(std::vector<jv::ViewState>* tree) const {
    tree->push_back(State());
    for (const BView* child : m_children) child->CollectState(tree);
}
