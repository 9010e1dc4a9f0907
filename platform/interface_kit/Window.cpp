// SPDX-License-Identifier: MIT
#include "Window.h"

#include <AppDefs.h>
#include <Application.h>
#include <Display.h>
#include <InputMessages.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Control.h"
#include "ListView.h"
#include "TabView.h"
#include "TextControl.h"
#include "View.h"

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title),
      m_frame(frame),
      m_title(title != nullptr ? title : ""),
      m_type(type),
      m_flags(flags),
      m_workspaces(workspace) {}

BWindow::~BWindow() {
    for (BView* child : m_children) {
        child->m_parent = nullptr;
        delete child;
    }
    m_children.clear();
    if (m_started) jv::windowFinished();
}

void BWindow::AddChild(BView* child, BView* before) {
    if (child == nullptr || child->m_parent != nullptr || child->m_window != nullptr) return;
    auto at = std::find(m_children.begin(), m_children.end(), before);
    m_children.insert(at, child);
    child->SetWindow(this);
    ReportAdded(child);
}

bool BWindow::RemoveChild(BView* child) {
    auto at = std::find(m_children.begin(), m_children.end(), child);
    if (at == m_children.end()) return false;
    m_children.erase(at);
    child->SetWindow(nullptr);
    return true;
}

BView* BWindow::ChildAt(int32 index) const {
    if (index < 0 || index >= CountChildren()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

BView* BWindow::FindView(const char* name) const {
    for (BView* child : m_children)
        if (BView* found = child->FindView(name)) return found;
    return nullptr;
}

void BWindow::MoveTo(BPoint leftTop) {
    if (!std::isfinite(leftTop.x) || !std::isfinite(leftTop.y)) return;
    m_frame.OffsetTo(leftTop.x, leftTop.y);
    if (m_onDisplay) jv::display().WindowChanged(State());
}

void BWindow::SetTitle(const char* title) {
    m_title = title != nullptr ? title : "";
    if (m_onDisplay) jv::display().WindowChanged(State());
}

void BWindow::SetFocus(BView* view, bool focus) {
    if (focus) {
        m_focus = view;
    } else if (m_focus == view) {
        m_focus = nullptr;
    } else {
        return;
    }
    ++m_focusSerial;
    if (m_onDisplay) jv::display().WindowChanged(State());
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message) {
    std::unique_ptr<BMessage> owned(message);
    if (owned == nullptr) return;
    jv::ShortcutState keys{key, modifiers};
    for (Shortcut& shortcut : m_shortcuts) {
        if (shortcut.keys == keys) {
            shortcut.message = std::move(owned);
            return;
        }
    }
    m_shortcuts.push_back(Shortcut{keys, std::move(owned)});
    if (m_onDisplay) jv::display().WindowChanged(State());
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const {
    for (const Shortcut& shortcut : m_shortcuts)
        if (shortcut.keys == jv::ShortcutState{key, modifiers}) return true;
    return false;
}

void BWindow::Show() {
    if (m_onDisplay) return;
    m_onDisplay = true;
    m_started = true;
    jv::windowStarted();
    jv::display().WindowShown(State(), TreeState(), Messenger());
    Run();
}

void BWindow::MessageReceived(BMessage* message) {
    BLooper::MessageReceived(message);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* target) {
    switch (message->what) {
        case jv::input::kSelectRow:
        case jv::input::kInvokeRow:
        case jv::input::kClickControl:
        case jv::input::kCommitText:
        case jv::input::kChooseTab:
        case jv::input::kWindowMoved:
        case jv::input::kRowMenu:
        case jv::input::kModifyText:
        case jv::input::kKeyDown:
        case jv::input::kShortcut:
        case B_MOUSE_DOWN:
            ApplyInput(message);
            return;
        default:
            BLooper::DispatchMessage(message, target);
    }
}

void BWindow::ApplyInput(BMessage* message) {
    if (message->what == jv::input::kKeyDown && !message->HasField("view")) {
        int32 key = 0, modifiers = 0;
        if (message->FindInt32("key", &key) != B_OK) return;
        message->FindInt32("modifiers", &modifiers);
        jv::ShortcutState keys{static_cast<uint32>(key), static_cast<uint32>(modifiers)};
        for (const Shortcut& shortcut : m_shortcuts)
            if (shortcut.keys == keys && shortcut.message) PostMessage(shortcut.message.get());
        return;
    }
    if (message->what == jv::input::kWindowMoved) {
        float x = 0, y = 0;
        if (message->FindFloat("x", &x) == B_OK && message->FindFloat("y", &y) == B_OK) {
            // The display already shows the window there; only the frame follows.
            if (std::isfinite(x) && std::isfinite(y)) m_frame.OffsetTo(x, y);
        }
        return;
    }
    if (message->what == jv::input::kShortcut) {
        int32 index = -1;
        if (message->FindInt32("index", &index) == B_OK && index >= 0 &&
            index < static_cast<int32>(m_shortcuts.size()))
            PostMessage(m_shortcuts[static_cast<size_t>(index)].message.get());
        return;
    }
    const void* id = nullptr;
    if (message->FindPointer("view", &id) != B_OK) return;
    BView* view = ViewWithId(id);
    if (view == nullptr) return;
    int32 index = -1;
    message->FindInt32("index", &index);
    switch (message->what) {
        case jv::input::kSelectRow:
            if (auto* list = dynamic_cast<BListView*>(view)) list->Select(index);
            break;
        case jv::input::kInvokeRow:
            if (auto* list = dynamic_cast<BListView*>(view)) {
                if (index < 0 || index >= list->CountItems()) break;
                list->Select(index);
                list->Invoke();
            }
            break;
        case jv::input::kClickControl:
            if (auto* control = dynamic_cast<BControl*>(view)) control->Click();
            break;
        case jv::input::kCommitText: {
            std::string text;
            auto* field = dynamic_cast<BTextControl*>(view);
            if (field != nullptr && message->FindString("text", &text) == B_OK)
                field->CommitText(text);
            break;
        }
        case jv::input::kChooseTab:
            if (auto* tabs = dynamic_cast<BTabView*>(view)) tabs->Select(index);
            break;
        case jv::input::kRowMenu:
            if (auto* list = dynamic_cast<BListView*>(view)) {
                float x = 0, y = 0;
                message->FindFloat("x", &x);
                message->FindFloat("y", &y);
                list->AskForRowMenu(index, BPoint(x, y));
            }
            break;
        case jv::input::kModifyText: {
            std::string text;
            auto* field = dynamic_cast<BTextControl*>(view);
            if (field != nullptr && message->FindString("text", &text) == B_OK)
                field->ModifyText(text);
            break;
        }
        case B_MOUSE_DOWN: {
            float x = 0, y = 0;
            if (message->FindFloat("x", &x) == B_OK && message->FindFloat("y", &y) == B_OK &&
                std::isfinite(x) && std::isfinite(y))
                view->MouseDown(BPoint(x, y));
            break;
        }
        case jv::input::kKeyDown: {
            int32 key = 0;
            if (message->FindInt32("key", &key) == B_OK && key > 0 && key < 128) {
                char byte = static_cast<char>(key);
                view->KeyDown(&byte, 1);
            }
            break;
        }
        default:
            break;
    }
}

BView* BWindow::ViewWithId(const void* id) const {
    // Compared, never dereferenced, until it is known to be one of ours.
    std::function<BView*(BView*)> search = [&](BView* view) -> BView* {
        if (view == id) return view;
        for (int32 i = 0; i < view->CountChildren(); ++i)
            if (BView* found = search(view->ChildAt(i))) return found;
        return nullptr;
    };
    for (BView* child : m_children)
        if (BView* found = search(child)) return found;
    return nullptr;
}

jv::WindowState BWindow::State() const {
    jv::WindowState state;
    state.id = this;
    state.title = m_title;
    state.frame = m_frame;
    state.type = m_type;
    state.flags = m_flags;
    state.workspaces = m_workspaces;
    state.focus = m_focus;
    state.focusSerial = m_focusSerial;
    for (const Shortcut& shortcut : m_shortcuts) state.shortcuts.push_back(shortcut.keys);
    return state;
}

std::vector<jv::ViewState> BWindow::TreeState() const {
    std::vector<jv::ViewState> tree;
    for (const BView* child : m_children) child->CollectState(&tree);
    return tree;
}

void BWindow::ReportAdded(BView* view) {
    if (!m_onDisplay) return;
    std::vector<jv::ViewState> subtree;
    view->CollectState(&subtree);
    jv::display().ViewAdded(this, std::move(subtree));
}

void BWindow::LoopEnded() {
    jv::display().WindowClosed(this);
}
