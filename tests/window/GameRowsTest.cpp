// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <window/GameRows.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using jv::GameRowLooks;

std::vector<ROMType> games() {
    std::vector<ROMType> table(4);
    const char* titles[] = {"Astro Vexa", "Comet Run", "Pixel Mole", "Zany Zeppelin"};
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].name = "g" + std::to_string(i);
        table[i].desc = titles[i];
    }
    return table;
}

TEST(GameRowsTest, RowsShowEachRecordsTitleAndLook) {
    std::vector<ROMType> table = games();
    GameRowLooks looks;
    looks.Reset(table.data(), 4, nullptr, {GameRowLooks::kGreyed, 0, GameRowLooks::kMarked});
    looks.Set(3, GameRowLooks::kItalic, true);
    looks.SetToolTip(3, "incomplete");
    std::shared_ptr<const jv::RowSource> rows = looks.Rows();
    ASSERT_EQ(rows->Count(), 4);
    EXPECT_EQ(rows->Row(0), (jv::RowView{"Astro Vexa", "", false, false, false}));
    EXPECT_EQ(rows->Row(1), (jv::RowView{"Comet Run", "", true, false, false}));
    EXPECT_EQ(rows->Row(2), (jv::RowView{"Pixel Mole", "", true, false, true}));
    EXPECT_EQ(rows->Row(3), (jv::RowView{"Zany Zeppelin", "incomplete", true, true, false}));
    // A filter's rows are its records, in its order.
    auto some = std::make_shared<const std::vector<int32>>(std::vector<int32>{1, 3});
    std::shared_ptr<const jv::RowSource> filtered = looks.Rows(some);
    ASSERT_EQ(filtered->Count(), 2);
    EXPECT_EQ(filtered->Row(1).text, "Zany Zeppelin");
    EXPECT_EQ(filtered->Row(1).toolTip, "incomplete");
}

// A display reads the rows it was handed on its own thread, whatever the
// window has changed since: a change of look goes to rows made afterwards.
TEST(GameRowsTest, RowsHandedOutKeepTheLooksTheyWereMadeWith) {
    std::vector<ROMType> table = games();
    GameRowLooks looks;
    looks.Reset(table.data(), 4, nullptr, {});
    looks.SetToolTip(1, "Played once, last on 2026-12-20");
    std::shared_ptr<const jv::RowSource> before = looks.Rows();
    looks.Set(0, GameRowLooks::kMarked, true);
    looks.Set(2, GameRowLooks::kGreyed, true);
    looks.SetToolTip(1, "");
    looks.SetToolTip(2, "Played twice, last on 2026-12-21");
    std::shared_ptr<const jv::RowSource> after = looks.Rows();
    // Nothing changed since: the same rows again, so a display need not start over.
    EXPECT_EQ(looks.Rows(), after);
    looks.Set(0, GameRowLooks::kMarked, true);  // as it already is
    EXPECT_EQ(looks.Rows(), after);
    std::thread display([&] {
        EXPECT_FALSE(before->Row(0).marked);
        EXPECT_TRUE(before->Row(2).enabled);
        EXPECT_EQ(before->Row(1).toolTip, "Played once, last on 2026-12-20");
        EXPECT_TRUE(before->Row(2).toolTip.empty());
    });
    display.join();
    EXPECT_TRUE(after->Row(0).marked);
    EXPECT_FALSE(after->Row(2).enabled);
    EXPECT_TRUE(after->Row(1).toolTip.empty());
    EXPECT_EQ(after->Row(2).toolTip, "Played twice, last on 2026-12-21");
    EXPECT_TRUE(looks.Has(2, GameRowLooks::kGreyed));
    EXPECT_FALSE(looks.Has(2, GameRowLooks::kItalic));
}

// The rows keep their keeper, and through it the records, for as long as
// they live: a table replaced under them is not freed under them.
TEST(GameRowsTest, RowsKeepTheRecordsTheyReadAlive) {
    auto table = std::make_shared<std::vector<ROMType>>(games());
    GameRowLooks looks;
    looks.Reset(table->data(), 4, table, {});
    std::shared_ptr<const jv::RowSource> rows = looks.Rows();
    std::weak_ptr<std::vector<ROMType>> watched = table;
    table.reset();
    looks.Reset(nullptr, 0, nullptr, {});
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(rows->Row(3).text, "Zany Zeppelin");
    rows.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(GameRowsTest, RecordsOutsideTheCatalogueChangeNothing) {
    std::vector<ROMType> table = games();
    GameRowLooks looks;
    looks.Reset(table.data(), 2, nullptr, {});
    for (int32 bad : {-1, 2, 4}) {
        looks.Set(bad, GameRowLooks::kGreyed, true);
        looks.SetToolTip(bad, "nothing");
        EXPECT_FALSE(looks.Has(bad, GameRowLooks::kGreyed));
    }
    EXPECT_EQ(looks.Rows()->Count(), 2);
    GameRowLooks empty;
    EXPECT_EQ(empty.Rows()->Count(), 0);
}

}  // namespace
