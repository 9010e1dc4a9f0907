// SPDX-License-Identifier: MIT
#include <catalogue/RomSort.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

using jv::test::game;

std::vector<std::string> titles(const std::vector<ROMType>& table) {
    std::vector<std::string> result;
    for (const ROMType& record : table) result.push_back(record.desc);
    return result;
}

// The reference order, written out byte by byte so that it shares nothing with the sort under
// test. The first differing byte decides; if there is none, the shorter title comes first. A NUL
// counts like any other byte, so "AB" sorts before "AB" followed by a NUL.
bool byteLess(const std::string& a, const std::string& b) {
    // Where plain char is signed, the byte E9 would be -23 and sort before 'z' at 122. As an
    // unsigned value it is 233 and sorts after it.
    auto byte = [](char c) { return static_cast<unsigned char>(c); };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (byte(a[i]) != byte(b[i])) return byte(a[i]) < byte(b[i]);
    }
    return a.size() < b.size();
}

struct SortCase {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// The order is by byte value alone, with no locale or case rules. Blank is 32, '-' is 45 and ':'
// is 58, which gives "A B", "A-B", "A:B".
TEST(SortRomsTest, OrdersTitlesByUnsignedByteValue) {
    const SortCase cases[] = {
        {"two out of order", {"Comet", "Aqua"}, {"Aqua", "Comet"}},
        {"upper case before lower case", {"comet", "Comet"}, {"Comet", "comet"}},
        {"digits before letters", {"Zeta", "10 Yard"}, {"10 Yard", "Zeta"}},
        {"a prefix before the longer title", {"Comet II", "Comet"}, {"Comet", "Comet II"}},
        {"an empty title first", {"A", ""}, {"", "A"}},
        {"bytes above 127 after ASCII",
         {"\xE9"
          "clair",
          "zebra"},
         {"zebra",
          "\xE9"
          "clair"}},
        {"blank and punctuation by byte", {"A-B", "A B", "A:B"}, {"A B", "A-B", "A:B"}},
        {"no case folding", {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        {"one record", {"Solo"}, {"Solo"}},
        {"no record", {}, {}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ROMType> table;
        for (const std::string& title : c.before) table.push_back(game("n", title));
        jvSortRoms(table.data(), static_cast<int>(table.size()));
        EXPECT_EQ(titles(table), c.after);
    }
}

// The three records titled "Same" must stay in the order second, third, fourth. Whole records are
// compared, so a sort that moved titles without their other members would fail, and reserved1 is
// set to show that it moves along too.
TEST(SortRomsTest, EqualTitlesKeepTheirListingOrderAndMembersTravelWithTheirRecord) {
    std::vector<ROMType> table = {
        game("second", "Same", "1982", "B Co"), game("first", "Alpha", "1981", "A Co"),
        game("third", "Same", "1983", "C Co"), game("fourth", "Same", "1984", "D Co")};
    table[1].reserved1 = "moved";
    jvSortRoms(table.data(), 4);
    ROMType alpha = game("first", "Alpha", "1981", "A Co");
    alpha.reserved1 = "moved";
    EXPECT_EQ(table, (std::vector<ROMType>{alpha, game("second", "Same", "1982", "B Co"),
                                           game("third", "Same", "1983", "C Co"),
                                           game("fourth", "Same", "1984", "D Co")}));
}

TEST(SortRomsTest, ACountShortOfTheTableSortsOnlyThatMany) {
    std::vector<ROMType> table = {game("c", "C"), game("b", "B"), game("a", "A")};
    // Only "C" and "B" change places. "A" would come first in a full sort, but it lies past the
    // count and must stay last. The negative count that follows must leave the table alone.
    jvSortRoms(table.data(), 2);
    EXPECT_EQ(titles(table), (std::vector<std::string>{"B", "C", "A"}));
    jvSortRoms(table.data(), -1);
    EXPECT_EQ(titles(table), (std::vector<std::string>{"B", "C", "A"}));
}

// Against the exchange of neighbours that the order was first defined by: a
// table with many equal titles, where any unstable step would show, and
// titles that agree on their first 8 or 16 bytes, or differ only in zero
// bytes past their end.
TEST(SortRomsTest, GivesTheOrderOfANeighbourExchangeSort) {
    using namespace std::string_literals;
    // The fixed seed makes the generator give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(1984);
    // With 22 titles for 600 or 3000 records, many records must share a title. "AB" and "AB" with
    // six NULs and an X have the same first 8 bytes once the shorter is padded with zeros, so a
    // sort that compares padded 8-byte pieces must still look at the length and the later bytes.
    const std::string pool[] = {"",
                                "A",
                                "a",
                                "AB",
                                "A ",
                                "\xFF",
                                "B",
                                "Ba",
                                "b\xC3\xA9",
                                "10",
                                "AB\0"s,
                                "AB\0\0\0\0\0\0X"s,
                                "ABCDEFGH",
                                "ABCDEFGH\0"s,
                                "ABCDEFGHI",
                                "ABCDEFGH\xFF",
                                "Comet Courier II",
                                "Comet Courier (W",
                                "Comet Courier (World)",
                                "Comet Courier (Japan)",
                                "Comet Courier (World) \xFF",
                                "Comet Courier (World) !"};
    // A table of a few hundred and one of thousands: they are sorted by different means.
    for (int size : {600, 3000}) {
        SCOPED_TRACE(size);
        std::vector<ROMType> table;
        // The name holds the record's starting position, so two records with equal titles can
        // still be told apart and a swap between them is noticed.
        for (int i = 0; i < size; ++i)
            table.push_back(game(std::to_string(i), pool[random() % std::size(pool)]));
        std::vector<ROMType> reference = table;
        for (size_t pass = 0; pass < reference.size(); ++pass) {
            // Each pass moves the greatest remaining title to the end, so the range shrinks by one
            // per pass. Adding 1 to i, rather than subtracting 1 from the unsigned size, keeps the
            // bound from wrapping when the table is empty or has one record left.
            for (size_t i = 0; i + 1 < reference.size() - pass; ++i) {
                // Neighbours are exchanged only when the right one is strictly less, so equal
                // titles never pass each other. This is what makes the reference stable.
                if (byteLess(reference[i + 1].desc, reference[i].desc))
                    std::swap(reference[i], reference[i + 1]);
            }
        }
        jvSortRoms(table.data(), size);
        EXPECT_EQ(table, reference);
    }
}

}  // namespace
