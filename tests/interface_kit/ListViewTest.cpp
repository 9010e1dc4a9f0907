// SPDX-License-Identifier: MIT
#include <ListView.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

BListView* listOf(int32 rows) {
    auto* list = new BListView(BRect(10, 10, 200, 480), "jvListView");
    for (int32 i = 0; i < rows; ++i) list->AddItem(new BStringItem(std::to_string(i).c_str()));
    return list;
}

TEST(ListViewTest, BadIndicesSelectNothingAndReadNothing) {
    std::unique_ptr<BListView> list(listOf(3));
    for (int32 bad : {-1, 3, 12000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(bad);
        list->Select(bad, false);
        EXPECT_EQ(list->CurrentSelection(0), -1);
        EXPECT_FALSE(list->IsItemSelected(bad));
        EXPECT_EQ(list->ItemAt(bad), nullptr);
        EXPECT_EQ(list->RemoveItem(bad), nullptr);
    }
    EXPECT_EQ(list->CurrentSelection(1), -1);
    EXPECT_EQ(list->CurrentSelection(-1), -1);
}

TEST(ListViewTest, ASingleSelectionListHoldsOneRow) {
    std::unique_ptr<BListView> list(listOf(4));
    list->Select(1, false);
    list->Select(2, true);  // extending means nothing in a single selection list
    EXPECT_EQ(list->CurrentSelection(0), 2);
    EXPECT_EQ(list->CurrentSelection(1), -1);
    EXPECT_FALSE(list->IsItemSelected(1));
    EXPECT_TRUE(list->IsItemSelected(2));
    // A bad index leaves the selection as it was.
    list->Select(9);
    EXPECT_EQ(list->CurrentSelection(0), 2);
}

TEST(ListViewTest, AMultipleSelectionListExtends) {
    BListView list(BRect(0, 0, 10, 10), "multi", B_MULTIPLE_SELECTION_LIST);
    for (int i = 0; i < 5; ++i) list.AddItem(new BStringItem("x"));
    list.Select(3);
    list.Select(1, true);
    EXPECT_EQ(list.CurrentSelection(0), 1);
    EXPECT_EQ(list.CurrentSelection(1), 3);
    list.Select(4, false);
    EXPECT_EQ(list.CurrentSelection(0), 4);
    EXPECT_EQ(list.CurrentSelection(1), -1);
}

TEST(ListViewTest, ItemsKeepTextOutlineLevelExpansionAndEnabledState) {
    BStringItem item("Pac-Land", 0, true);
    EXPECT_STREQ(item.Text(), "Pac-Land");
    EXPECT_EQ(item.OutlineLevel(), 0u);
    EXPECT_TRUE(item.IsExpanded());
    EXPECT_TRUE(item.IsEnabled());
    item.SetEnabled(false);
    EXPECT_FALSE(item.IsEnabled());
}

TEST(ListViewTest, RowsAreSharedBetweenCopiesUntilTheyChange) {
    std::unique_ptr<BListView> list(listOf(3));
    list->ItemAt(1)->SetEnabled(false);
    jv::ViewState first = list->State();
    ASSERT_NE(first.rows, nullptr);
    EXPECT_EQ(
        *first.rows,
        (jv::ListRows{{"0", "", true, false}, {"1", "", false, false}, {"2", "", true, false}}));
    list->Select(2);
    jv::ViewState second = list->State();
    EXPECT_EQ(second.rows, first.rows);
    EXPECT_EQ(second.selection, 2);
    list->ItemAt(0)->SetEnabled(false);
    jv::ViewState third = list->State();
    EXPECT_NE(third.rows, first.rows);
    EXPECT_FALSE((*third.rows)[0].enabled);
}

TEST(ListViewTest, ARowsLookReachesTheDisplayOnlyWhenItChanges) {
    std::unique_ptr<BListView> list(listOf(2));
    jv::ViewState before = list->State();
    list->ItemAt(1)->SetItalic(true);
    list->ItemAt(1)->SetToolTip("incomplete");
    jv::ViewState marked = list->State();
    ASSERT_NE(marked.rows, before.rows);
    EXPECT_EQ(*marked.rows,
              (jv::ListRows{{"0", "", true, false}, {"1", "incomplete", true, true}}));
    // The same look again is no change: the rows stay shared.
    list->ItemAt(1)->SetItalic(true);
    list->ItemAt(1)->SetToolTip("incomplete");
    EXPECT_EQ(list->State().rows, marked.rows);
    list->ItemAt(1)->SetItalic(false);
    list->ItemAt(1)->SetToolTip("");
    EXPECT_EQ(*list->State().rows, *before.rows);
}

TEST(ListViewTest, RemovingARowMovesTheSelectionWithItsRow) {
    std::unique_ptr<BListView> list(listOf(4));
    list->Select(2);
    std::unique_ptr<BListItem> removed(list->RemoveItem(0));
    EXPECT_EQ(list->CurrentSelection(), 1);
    std::unique_ptr<BListItem> selected(list->RemoveItem(1));
    EXPECT_EQ(list->CurrentSelection(), -1);
    EXPECT_EQ(list->CountItems(), 2);
}

TEST(ListViewTest, MessagesAreOwnedAndNothingIsSentWithoutAWindow) {
    std::unique_ptr<BListView> list(listOf(2));
    list->SetSelectionMessage(new BMessage('fDD'));
    list->SetSelectionMessage(new BMessage('fDD'));  // the first is deleted, not leaked
    list->SetInvocationMessage(new BMessage('fSD'));
    EXPECT_EQ(list->SelectionMessage()->what, 0x00664444u);
    EXPECT_EQ(list->InvocationMessage()->what, 0x00665344u);
    list->Select(0);
    EXPECT_EQ(list->Invoke(), B_BAD_VALUE);
}

}  // namespace

TEST(ListViewTest, AddListAndMakeEmptyMoveItemsWithoutDeletingThem) {
    BListView list(BRect(0, 0, 10, 10), "list");
    std::vector<std::unique_ptr<BStringItem>> owned;
    std::vector<BListItem*> items;
    for (const char* text : {"a", "b", "c"}) {
        owned.push_back(std::make_unique<BStringItem>(text));
        items.push_back(owned.back().get());
    }
    ASSERT_TRUE(list.AddList(items));
    EXPECT_EQ(list.CountItems(), 3);
    EXPECT_EQ(list.IndexOf(items[2]), 2);
    // An item that is already in a list cannot go into another.
    BListView other(BRect(0, 0, 10, 10), "other");
    EXPECT_FALSE(other.AddList({items[0]}));
    EXPECT_EQ(other.CountItems(), 0);
    list.Select(1);
    list.MakeEmpty();
    EXPECT_EQ(list.CountItems(), 0);
    EXPECT_EQ(list.CurrentSelection(0), -1);
    ASSERT_TRUE(other.AddList({items[1], items[0]}));
    EXPECT_EQ(other.ItemAt(0), items[1]);
    other.MakeEmpty();  // the items stay ours to delete
}

TEST(ListViewTest, MarksAndToolTipsReachTheRowsShown) {
    std::unique_ptr<BListView> list(listOf(3));
    list->ItemAt(1)->SetMarked(true);
    list->ItemAt(2)->SetToolTip("Played 2 times, last on 2026-12-20");
    jv::ViewState state = list->State();
    ASSERT_EQ(state.rows->size(), 3u);
    EXPECT_FALSE((*state.rows)[0].marked);
    EXPECT_TRUE((*state.rows)[1].marked);
    EXPECT_EQ((*state.rows)[1].text, "1");
    EXPECT_EQ((*state.rows)[2].toolTip, "Played 2 times, last on 2026-12-20");
    EXPECT_TRUE((*state.rows)[1].toolTip.empty());
}

// The rows handed to a display share the items' texts; what a display holds
// must stay as it was handed, whatever the items do afterwards, on whichever
// thread the display lets go of it.
TEST(ListViewTest, RowsHandedOverOutliveTheirItemsChanges) {
    std::unique_ptr<BListView> list(listOf(2));
    auto* item = static_cast<BStringItem*>(list->ItemAt(1));
    item->SetToolTip("Played once, last on 2026-12-20");
    std::shared_ptr<const jv::ListRows> handed = list->State().rows;
    item->SetText("Pac-Land");
    item->SetToolTip("");
    std::shared_ptr<const jv::ListRows> now = list->State().rows;
    delete list->RemoveItem(1);
    std::thread display([rows = std::move(now)] {
        EXPECT_EQ((*rows)[1].text, "Pac-Land");
        EXPECT_TRUE((*rows)[1].toolTip.empty());
    });
    display.join();
    list.reset();
    ASSERT_EQ(handed->size(), 2u);
    EXPECT_EQ((*handed)[1].text, "1");
    EXPECT_EQ((*handed)[1].toolTip, "Played once, last on 2026-12-20");
    EXPECT_STREQ((*handed)[1].text.c_str(), "1");
}
