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

std::vector<jv::RowView> rowsOf(const jv::RowSource& source) {
    std::vector<jv::RowView> rows;
    for (int32 i = 0; i < source.Count(); ++i) rows.push_back(source.Row(i));
    return rows;
}

using Rows = std::vector<jv::RowView>;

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
    EXPECT_EQ(rowsOf(*first.rows),
              (Rows{{"0", "", true, false}, {"1", "", false, false}, {"2", "", true, false}}));
    list->Select(2);
    jv::ViewState second = list->State();
    EXPECT_EQ(second.rows, first.rows);
    EXPECT_EQ(second.selection, 2);
    list->ItemAt(0)->SetEnabled(false);
    jv::ViewState third = list->State();
    EXPECT_NE(third.rows, first.rows);
    EXPECT_FALSE(third.rows->Row(0).enabled);
}

TEST(ListViewTest, ARowsLookReachesTheDisplayOnlyWhenItChanges) {
    std::unique_ptr<BListView> list(listOf(2));
    jv::ViewState before = list->State();
    list->ItemAt(1)->SetItalic(true);
    list->ItemAt(1)->SetToolTip("incomplete");
    jv::ViewState marked = list->State();
    ASSERT_NE(marked.rows, before.rows);
    EXPECT_EQ(rowsOf(*marked.rows),
              (Rows{{"0", "", true, false}, {"1", "incomplete", true, true}}));
    // The same look again is no change: the rows stay shared.
    list->ItemAt(1)->SetItalic(true);
    list->ItemAt(1)->SetToolTip("incomplete");
    EXPECT_EQ(list->State().rows, marked.rows);
    list->ItemAt(1)->SetItalic(false);
    list->ItemAt(1)->SetToolTip("");
    EXPECT_EQ(rowsOf(*list->State().rows), rowsOf(*before.rows));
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
    ASSERT_EQ(state.rows->Count(), 3);
    EXPECT_FALSE(state.rows->Row(0).marked);
    EXPECT_TRUE(state.rows->Row(1).marked);
    EXPECT_EQ(state.rows->Row(1).text, "1");
    EXPECT_EQ(state.rows->Row(2).toolTip, "Played 2 times, last on 2026-12-20");
    EXPECT_TRUE(state.rows->Row(1).toolTip.empty());
}

// The rows handed to a display share the items' texts; what a display holds
// must stay as it was handed, whatever the items do afterwards, on whichever
// thread the display lets go of it.
TEST(ListViewTest, RowsHandedOverOutliveTheirItemsChanges) {
    std::unique_ptr<BListView> list(listOf(2));
    auto* item = static_cast<BStringItem*>(list->ItemAt(1));
    item->SetToolTip("Played once, last on 2026-12-20");
    std::shared_ptr<const jv::RowSource> handed = list->State().rows;
    item->SetText("Pac-Land");
    item->SetToolTip("");
    std::shared_ptr<const jv::RowSource> now = list->State().rows;
    delete list->RemoveItem(1);
    std::thread display([rows = std::move(now)] {
        EXPECT_EQ(rows->Row(1).text, "Pac-Land");
        EXPECT_TRUE(rows->Row(1).toolTip.empty());
    });
    display.join();
    list.reset();
    ASSERT_EQ(handed->Count(), 2);
    EXPECT_EQ(handed->Row(1).text, "1");
    EXPECT_EQ(handed->Row(1).toolTip, "Played once, last on 2026-12-20");
}

namespace {

class NumberRows final : public jv::RowSource {
public:
    explicit NumberRows(int32 count) : m_count(count) {}
    int32 Count() const override { return m_count; }
    jv::RowView Row(int32 index) const override {
        static const char* const kTexts[] = {"zero", "one", "two", "three", "four"};
        return {kTexts[index % 5], "", index % 2 == 0};
    }

private:
    int32 m_count;
};

}  // namespace

// A list shown from a source in place of items counts, selects and reads
// its rows as a list of items does, and refuses items meanwhile.
TEST(ListViewTest, RowsFromASourceStandInForItems) {
    auto list = std::make_unique<BListView>(BRect(0, 0, 10, 10), "list");
    std::vector<std::unique_ptr<BStringItem>> owned;
    for (const char* text : {"a", "b", "c", "d"}) {
        owned.push_back(std::make_unique<BStringItem>(text));
        list->AddItem(owned.back().get());
    }
    list->Select(3);
    list->SetRowSource(std::make_shared<NumberRows>(5));
    EXPECT_EQ(list->CountItems(), 5);
    EXPECT_EQ(list->ItemAt(0), nullptr);
    EXPECT_EQ(list->IndexOf(owned[0].get()), -1);  // let go of, still ours
    EXPECT_EQ(list->CurrentSelection(), 3);        // still a row
    EXPECT_EQ(list->RowAt(1), (jv::RowView{"one", "", false}));
    EXPECT_EQ(list->RowAt(5), jv::RowView());
    EXPECT_EQ(list->RowAt(-1), jv::RowView());
    auto refused = std::make_unique<BStringItem>("five");
    EXPECT_FALSE(list->AddItem(refused.get()));
    EXPECT_FALSE(list->AddList({refused.get()}));
    jv::ViewState state = list->State();
    EXPECT_EQ(rowsOf(*state.rows).size(), 5u);
    for (int32 bad : {-1, 5}) {
        list->Select(bad);
        EXPECT_EQ(list->CurrentSelection(), 3);
        EXPECT_FALSE(list->IsItemSelected(bad));
    }
    // Fewer rows: a selection past their end goes.
    list->SetRowSource(std::make_shared<NumberRows>(2));
    EXPECT_EQ(list->CurrentSelection(), -1);
    list->Select(1);
    EXPECT_TRUE(list->IsItemSelected(1));
    list->MakeEmpty();
    EXPECT_EQ(list->CountItems(), 0);
    EXPECT_TRUE(list->AddItem(new BStringItem("again")));
    EXPECT_EQ(list->RowAt(0).text, "again");
}
