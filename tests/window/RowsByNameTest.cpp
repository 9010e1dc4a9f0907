// SPDX-License-Identifier: MIT
// How a set's verdict finds its row: the first chosen row of its name.
#include <gtest/gtest.h>
#include <window/RowsByName.h>

#include <set>
#include <string>

namespace jv::test {
namespace {

RomTable tableOf(std::initializer_list<const char*> names) {
    RomTable table;
    for (const char* name : names) {
        ROMType record;
        record.name = name;
        table.push_back(record);
    }
    return table;
}

TEST(RowsByNameTest, FindsTheFirstChosenRowOfEachName) {
    // Two catalogue rows may share a name; the one without its set is passed over.
    const RomTable table = tableOf({"zaptron", "gemcave", "zaptron", "astrobon", "gemcave", ""});
    const std::set<int32> chosen = {1, 2, 3, 4, 5};
    RowsByName rows(table.data(), static_cast<int32>(table.size()),
                    [&](int32 row) { return chosen.count(row) > 0; });
    struct Case {
        const char* name;
        int32 row;
    };
    for (Case c : {Case{"zaptron", 2}, Case{"gemcave", 1}, Case{"astrobon", 3}, Case{"", 5},
                   Case{"astro", -1}, Case{"zaptron2", -1}, Case{"aaa", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows.Find(c.name), c.row);
    }
    EXPECT_FALSE(rows.Empty());
}

TEST(RowsByNameTest, NoneChosenFindsNothing) {
    const RomTable table = tableOf({"zaptron", "gemcave"});
    RowsByName rows(table.data(), static_cast<int32>(table.size()), [](int32) { return false; });
    EXPECT_TRUE(rows.Empty());
    EXPECT_EQ(rows.Find("zaptron"), -1);
}

}  // namespace
}  // namespace jv::test
