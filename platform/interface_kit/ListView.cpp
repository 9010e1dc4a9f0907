// SPDX-License-Identifier: MIT
#include "ListView.h"

#include <algorithm>
#include <string_view>

#include "Window.h"

BListItem::~BListItem() = default;

void BListItem::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Changed();
}

void BListItem::SetItalic(bool italic) {
    if (italic == m_italic) return;
    m_italic = italic;
    Changed();
}

void BListItem::SetToolTip(const std::string& text) {
    if (m_toolTip == std::string_view(text)) return;
    m_toolTip = text;
    Changed();
}

void BListItem::Changed() {
    if (m_owner != nullptr) m_owner->ItemChanged(this);
}

void BListItem::SetMarked(bool marked) {
    if (marked == m_marked) return;
    m_marked = marked;
    Changed();
}

void BStringItem::SetText(const char* text) {
    m_text = text != nullptr ? text : "";
    Changed();
}

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), m_type(type) {}

BListView::~BListView() {
    for (BListItem* item : m_items) delete item;
}

bool BListView::AddItem(BListItem* item) {
    return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 index) {
    if (m_source) return false;
    if (item == nullptr || item->m_owner != nullptr || index < 0 || index > CountItems())
        return false;
    m_items.insert(m_items.begin() + index, item);
    item->m_owner = this;
    for (int32& selected : m_selected)
        if (selected >= index) ++selected;
    m_rows.reset();
    ReportChange();
    return true;
}

BListItem* BListView::RemoveItem(int32 index) {
    BListItem* item = ItemAt(index);
    if (item == nullptr) return nullptr;
    m_items.erase(m_items.begin() + index);
    item->m_owner = nullptr;
    bool wasSelected = false;
    std::vector<int32> kept;
    for (int32 selected : m_selected) {
        if (selected == index)
            wasSelected = true;
        else
            kept.push_back(selected > index ? selected - 1 : selected);
    }
    m_selected = kept;
    m_rows.reset();
    ReportChange();
    if (wasSelected) SelectionChanged();
    return item;
}

bool BListView::AddList(const std::vector<BListItem*>& items) {
    if (m_source) return false;
    for (BListItem* item : items)
        if (item == nullptr || item->m_owner != nullptr) return false;
    m_items.reserve(m_items.size() + items.size());
    for (BListItem* item : items) {
        item->m_owner = this;
        m_items.push_back(item);
    }
    m_rows.reset();
    ReportChange();
    return true;
}

void BListView::MakeEmpty() {
    for (BListItem* item : m_items) item->m_owner = nullptr;
    m_items.clear();
    m_source.reset();
    bool hadSelection = !m_selected.empty();
    m_selected.clear();
    m_rows.reset();
    ReportChange();
    if (hadSelection) SelectionChanged();
}

bool BListView::TakeRowSource(std::shared_ptr<const jv::RowSource> rows) {
    if (rows == nullptr) {
        MakeEmpty();
        return false;
    }
    for (BListItem* item : m_items) item->m_owner = nullptr;
    m_items.clear();
    m_source = std::move(rows);
    m_rows.reset();
    return true;
}

void BListView::SetRowSource(std::shared_ptr<const jv::RowSource> rows) {
    if (!TakeRowSource(std::move(rows))) return;
    std::vector<int32> kept;
    for (int32 selected : m_selected)
        if (HasRow(selected)) kept.push_back(selected);
    bool lostSelection = kept.size() != m_selected.size();
    m_selected = std::move(kept);
    ReportChange();
    if (lostSelection) SelectionChanged();
}

void BListView::SetRowSource(std::shared_ptr<const jv::RowSource> rows, int32 selection) {
    if (!TakeRowSource(std::move(rows))) return;
    bool hadSelection = !m_selected.empty();
    m_selected.clear();
    if (HasRow(selection)) m_selected.push_back(selection);
    ReportChange();
    if (hadSelection || !m_selected.empty()) SelectionChanged();
}

int32 BListView::CountItems() const {
    if (m_source) return m_source->Count();
    return static_cast<int32>(m_items.size());
}

BListItem* BListView::ItemAt(int32 index) const {
    if (m_source || index < 0 || index >= CountItems()) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

jv::RowView BListView::RowAt(int32 index) const {
    if (!HasRow(index)) return {};
    if (m_source) return m_source->Row(index);
    const BListItem* item = m_items[static_cast<size_t>(index)];
    return {item->DisplayText(), item->ToolTipText(), item->IsEnabled(), item->IsItalic(),
            item->IsMarked()};
}

int32 BListView::IndexOf(const BListItem* item) const {
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int32>(found - m_items.begin());
}

void BListView::Select(int32 index, bool extend) {
    if (!HasRow(index)) return;
    if (m_type == B_MULTIPLE_SELECTION_LIST && extend) {
        if (IsItemSelected(index)) return;
        m_selected.insert(std::upper_bound(m_selected.begin(), m_selected.end(), index), index);
    } else {
        if (m_selected.size() == 1 && m_selected[0] == index) return;
        m_selected.assign(1, index);
    }
    ReportChange();
    SelectionChanged();
}

void BListView::DeselectAll() {
    if (m_selected.empty()) return;
    m_selected.clear();
    ReportChange();
    SelectionChanged();
}

int32 BListView::CurrentSelection(int32 index) const {
    if (index < 0 || index >= static_cast<int32>(m_selected.size())) return -1;
    return m_selected[static_cast<size_t>(index)];
}

bool BListView::IsItemSelected(int32 index) const {
    return HasRow(index) && std::binary_search(m_selected.begin(), m_selected.end(), index);
}

void BListView::ScrollToSelection() {
    if (m_selected.empty()) return;
    ++m_scrollSerial;
    ReportChange();
}

void BListView::SetSelectionMessage(BMessage* message) {
    m_selectionMessage.reset(message);
}

void BListView::SetInvocationMessage(BMessage* message) {
    m_invocationMessage.reset(message);
}

void BListView::SetRowMenuMessage(BMessage* message) {
    m_rowMenuMessage.reset(message);
}

void BListView::AskForRowMenu(int32 index, BPoint where) {
    if (!HasRow(index)) return;
    Select(index);
    if (!m_rowMenuMessage || Window() == nullptr) return;
    BMessage copy(*m_rowMenuMessage);
    copy.AddPointer("source", this);
    copy.AddInt32("index", index);
    copy.AddFloat("x", where.x);
    copy.AddFloat("y", where.y);
    Window()->PostMessage(&copy);
}

status_t BListView::Invoke(BMessage* message) {
    const BMessage* sent = message != nullptr ? message : m_invocationMessage.get();
    if (sent == nullptr) return B_BAD_VALUE;
    return Post(*sent);
}

void BListView::SelectionChanged() {
    if (m_selectionMessage) Post(*m_selectionMessage);
}

status_t BListView::Post(const BMessage& message) const {
    if (Window() == nullptr) return B_BAD_VALUE;
    BMessage copy(message);
    copy.AddPointer("source", this);
    copy.AddInt32("index", CurrentSelection(0));
    return Window()->PostMessage(&copy);
}

void BListView::ItemChanged(BListItem* item) {
    if (IndexOf(item) < 0) return;
    m_rows.reset();
    ReportChange();
}

void BListView::FillState(jv::ViewState& state) const {
    if (m_source) {
        m_rows = m_source;
    } else if (!m_rows) {
        jv::ListRows rows;
        rows.reserve(m_items.size());
        for (const BListItem* item : m_items)
            rows.push_back({std::string(item->DisplayText()), item->ToolTipText(),
                            item->IsEnabled(), item->IsItalic(), item->IsMarked()});
        m_rows = std::make_shared<jv::ListRowSource>(std::move(rows));
    }
    state.rows = m_rows;
    state.selection = CurrentSelection(0);
    state.scrollSerial = m_scrollSerial;
}
