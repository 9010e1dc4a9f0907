// SPDX-License-Identifier: MIT
// BListView: a list of rows, of which the user selects and invokes one.
//
// A change of selection posts the selection message to the window; Invoke
// posts the invocation message (a double click or Enter on a row). The list
// owns its messages and its items. Bad indices select nothing and read nothing.
//
// A list can show rows from a source instead of items (SetRowSource): a
// list of a million games needs no object per row. Such a list has no items;
// it counts, selects and reads its rows as any other.
#pragma once

#include <Message.h>

#include <memory>
#include <vector>

#include "ListItem.h"
#include "View.h"

class BListView : public BView {
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    ~BListView() override;

    bool AddItem(BListItem* item);
    bool AddItem(BListItem* item, int32 index);
    BListItem* RemoveItem(int32 index);  // the caller owns it then
    // Adds all of `items` at the end at once, reported as one change.
    bool AddList(const std::vector<BListItem*>& items);
    // Lets go of every item without deleting one: their owner is the caller
    // now. The selection goes, and is said to have changed if there was one.
    void MakeEmpty();
    // Shows the rows of `rows` in place of any items, which the list lets go
    // of as MakeEmpty does. The selection stays where it is, if the new rows
    // still reach it.
    void SetRowSource(std::shared_ptr<const jv::RowSource> rows);
    // The same, with row `selection` of the new rows selected in place of
    // whatever was (none when it is not one of them), as one change: a
    // display never shows the list between the old rows and the new. The
    // selection is said to have changed when a row is selected now or was
    // before.
    void SetRowSource(std::shared_ptr<const jv::RowSource> rows, int32 selection);
    int32 CountItems() const;
    // Null for a row of a source.
    BListItem* ItemAt(int32 index) const;
    // The row at `index` as a display shows it; an empty row outside the list.
    jv::RowView RowAt(int32 index) const;
    int32 IndexOf(const BListItem* item) const;

    // Selects the row at `index`; `extend` keeps the others too in a multiple
    // selection list. An index outside the list changes nothing.
    void Select(int32 index, bool extend = false);
    void DeselectAll();
    // The `index`-th selected row, counted from 0; negative when there is none.
    int32 CurrentSelection(int32 index = 0) const;
    bool IsItemSelected(int32 index) const;
    void ScrollToSelection();

    // The list owns these from now on.
    void SetSelectionMessage(BMessage* message);
    void SetInvocationMessage(BMessage* message);
    BMessage* SelectionMessage() const { return m_selectionMessage.get(); }
    BMessage* InvocationMessage() const { return m_invocationMessage.get(); }
    // Posted, with the row's "index" and the screen point "x", "y", when the
    // user asks for a row's menu; the row is selected first, as a click does.
    void SetRowMenuMessage(BMessage* message);
    // The user asked for the menu of the row at `index`, at `where` on screen.
    void AskForRowMenu(int32 index, BPoint where);
    // Posts `message`, or a copy of the invocation message, to the window.
    status_t Invoke(BMessage* message = nullptr);

    list_view_type ListType() const { return m_type; }

    // For items that change after they were added.
    void ItemChanged(BListItem* item);

protected:
    jv::ViewKind Kind() const override { return jv::ViewKind::ListView; }
    void FillState(jv::ViewState& state) const override;

private:
    void SelectionChanged();
    // Drops the items and shows `rows` in their place; with no rows the list
    // is emptied instead and false is given.
    bool TakeRowSource(std::shared_ptr<const jv::RowSource> rows);
    bool HasRow(int32 index) const { return index >= 0 && index < CountItems(); }
    status_t Post(const BMessage& message) const;

    list_view_type m_type;
    std::vector<BListItem*> m_items;
    std::vector<int32> m_selected;  // ascending
    std::unique_ptr<BMessage> m_selectionMessage;
    std::unique_ptr<BMessage> m_invocationMessage;
    std::unique_ptr<BMessage> m_rowMenuMessage;
    uint32 m_scrollSerial = 0;
    // The rows given by SetRowSource, if any.
    std::shared_ptr<const jv::RowSource> m_source;
    // Rebuilt only when the rows change, and shared with every copy made since.
    mutable std::shared_ptr<const jv::RowSource> m_rows;
};
