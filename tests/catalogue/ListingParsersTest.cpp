// SPDX-License-Identifier: MIT
#include <catalogue/ListingParsers.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

using jv::test::game;
using jv::test::padded;
using namespace std::string_literals;

// readFullListing passes over the first line whatever it holds, so tests that expect records put
// this line in front of their game lines.
const std::string kFullHeader = "Name:     Description:\n";

struct CountCase {
    const char* what;
    std::string listing;
    int count;
};

// The number is looked for after the first colon of the last line, or at the line's start when it
// has no colon. "Total: 12: 99" gives 12, because reading stops at the second colon, and "Total:
// x: 99" gives 0, because no number follows the first. A trailing empty line is itself the last
// line, so "Total: 1234" followed by two line feeds gives 0. Values that don't fit an int stop at
// INT_MAX or INT_MIN.
TEST(CountListingTest, TakesTheNumberFromTheLastLine) {
    // With 20000 characters before the colon, a reader that looks at only a limited piece of the
    // line would miss the 5 behind it.
    const std::string longLabel(20000, 'x');
    const CountCase cases[] = {
        {"label, colon, blank, number", "Name:\nabc  def\n\nTotal ROM sets supported: 1234\n",
         1234},
        {"earlier lines ignored", "Total: 9\nTotal: 1234\n", 1234},
        {"digits without a colon", "5678\n", 5678},
        {"digits then text without a colon", "42 games\n", 42},
        {"a last line of only a line feed", "Total: 1234\n\n", 0},
        {"several colons, a letter after the first", "Total: x: 99\n", 0},
        {"several colons, a number after the first", "Total: 12: 99\n", 12},
        {"no output", "", 0},
        {"a last line without its line feed", "Total: 77", 77},
        {"a label without a number", "Total:\n", 0},
        {"white space before the number", "Total:\t \v12\n", 12},
        {"a CR line end", "Total: 12\r\n", 12},
        {"a plus sign", "Total: +8\n", 8},
        {"a negative number", "Total: -3\n", -3},
        {"a large number", "Total: 2000000000\n", 2000000000},
        {"past int's range", "Total: 99999999999\n", INT_MAX},
        {"past int's range, negative", "Total: -99999999999\n", INT_MIN},
        {"a last line longer than any buffer", longLabel + ": 5\n", 5},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        jv::TextLines lines(c.listing);
        EXPECT_EQ(jv::readCountListing(lines), c.count);
    }
}

struct FullLineCase {
    const char* what;
    std::string line;
    std::string name;
    std::string desc;
};

// Name and title are found independently of each other. The name runs up to the first blank, or is
// the whole line when there is none; a tab or a CR does not end it. The title lies between the
// first two quotes. With one quote it is the rest of the line, and with no quote it is the whole
// line, so "abc Comet Courier" gives the name "abc" and the title "abc Comet Courier".
TEST(FullListingTest, ALineGivesTheNameBeforeTheFirstBlankAndTheQuotedTitle) {
    const FullLineCase cases[] = {
        {"name, three blanks, title", "abc   \"Comet Courier\"", "abc", "Comet Courier"},
        {"text after the closing quote", "abc   \"Comet Courier\" (prototype) \"x\"", "abc",
         "Comet Courier"},
        {"no blank", "abc\"Title\"", "abc\"Title\"", "Title"},
        {"neither blank nor quote", "abc", "abc", "abc"},
        {"no quote", "abc Comet Courier", "abc", "abc Comet Courier"},
        {"one quote", "abc \"Comet Courier", "abc", "Comet Courier"},
        {"a blank first", " \"Comet\"", "", "Comet"},
        {"an empty line", "", "", ""},
        {"an empty title", "abc \"\"", "abc", ""},
        {"a colon in the title", "abc \"Comet: The Return\"", "abc", "Comet: The Return"},
        {"a tab is no separator", "a\tb \"T\"", "a\tb", "T"},
        {"a CR line end after the title", "abc \"T\"\r", "abc", "T"},
        {"a CR line end without a blank", "abc\r", "abc\r", "abc\r"},
        {"a NUL", "a\0b \"T\0U\""s, "a\0b"s, "T\0U"s},
    };
    for (const FullLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ROMType> table(1);
        // The header uses up the skipped first line, so the line under test is the one that fills
        // record 0.
        jv::TextLines lines(kFullHeader + c.line + "\n");
        jv::readFullListing(lines, table.data(), 1);
        EXPECT_EQ(table[0], game(c.name, c.desc));
    }
}

// The third listing's only line would parse as a game, yet the table must stay at its defaults:
// the first line is dropped by position and not by what it says.
TEST(FullListingTest, OnlyTheFirstLineFillsNoRecord) {
    const std::string listings[] = {"", "Name:     Description:\n", "abc \"Not a game\"\n"};
    for (const std::string& listing : listings) {
        SCOPED_TRACE(listing);
        std::vector<ROMType> table(2);
        jv::TextLines lines(listing);
        jv::readFullListing(lines, table.data(), 2);
        EXPECT_EQ(table, std::vector<ROMType>(2));
    }
}

struct GamesLineCase {
    const char* what;
    std::string line;
    std::string year;
    std::string manu;
};

// The columns are fixed: characters 0 to 3 are the year, character 4 is skipped unread, and up to
// 36 characters from position 5 are the manufacturer. A short line gives what it has, so "19"
// yields the year "19" and an empty manufacturer. Nothing is trimmed: trailing blanks, a CR and a
// NUL all stay in the value.
TEST(GamesListingTest, ALineGivesTheYearAndTheManufacturerColumns) {
    const std::string maker36 = padded("Vexa Soft", 36);
    const GamesLineCase cases[] = {
        {"60 characters", "1984 " + maker36 + "Comet Courier  ", "1984", maker36},
        {"the manufacturer column ends the line", "1984 " + maker36, "1984", maker36},
        {"a shorter manufacturer", "1984 Vexa", "1984", "Vexa"},
        {"6 characters", "1984 V", "1984", "V"},
        {"5 characters", "1984 ", "1984", ""},
        {"4 characters", "1984", "1984", ""},
        {"2 characters", "19", "19", ""},
        {"empty", "", "", ""},
        {"the fifth character is skipped whatever it is", "1984:Vexa", "1984", "Vexa"},
        {"blanks in the year stay", "19 4 Vexa", "19 4", "Vexa"},
        {"a CR line end", "1984 Vexa\r", "1984", "Vexa\r"},
        {"a NUL",
         "19\0"
         "4 V\0x"s,
         "19\0"
         "4"s,
         "V\0x"s},
    };
    for (const GamesLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ROMType> table(1);
        jv::TextLines lines(c.line + "\n");
        // This listing has no header line, so its very first line fills record 0, unlike in
        // readFullListing.
        jv::readGamesListing(lines, table.data(), 1);
        // Only year and manu are set here, so comparing whole records also shows that the reader
        // left the name and the title at their defaults.
        ROMType expected;
        expected.year = c.year;
        expected.manu = c.manu;
        EXPECT_EQ(table[0], expected);
    }
}

// Both readers run over the same table, one after the other, so neither may reset a record before
// filling it. The starting values all differ from the defaults and from the listings' values,
// which makes a stray write visible.
TEST(ListingReadersTest, FillOnlyTheirOwnMembers) {
    std::vector<ROMType> table{game("keep", "Keep", "1999", "Keeper")};
    table[0].reserved1 = "r1";
    jv::TextLines full(kFullHeader + "abc \"Title\"\n");
    jv::readFullListing(full, table.data(), 1);
    EXPECT_EQ(table[0].year, "1999");
    EXPECT_EQ(table[0].manu, "Keeper");
    jv::TextLines games("1984 Vexa\n");
    jv::readGamesListing(games, table.data(), 1);
    EXPECT_EQ(table[0].name, "abc");
    EXPECT_EQ(table[0].desc, "Title");
    EXPECT_EQ(table[0].reserved1, "r1");
}

// The two listings pair by position: the k-th game line of each fills record
// k, however long any line before it is.
TEST(ListingReadersTest, PairByPositionWhateverTheLengthOfTheLines) {
    const std::string longTitle(20000, 't');
    // The maker is far wider than its column, so only its first 36 characters are kept, while the
    // title of the same length is kept whole. The rest of the maker's line must be consumed as
    // well, or it would be taken for the second game.
    const std::string longMaker(20000, 'm');
    std::vector<ROMType> table(3);
    jv::TextLines full(kFullHeader + "first \"" + longTitle +
                       "\"\nsecond \"Two\"\nthird \"Three\"\n");
    jv::readFullListing(full, table.data(), 3);
    // The last line has no line feed and must still fill record 2.
    jv::TextLines games("1981 " + longMaker + "\n1982 Two Co\n1983 Three Co");
    jv::readGamesListing(games, table.data(), 3);
    EXPECT_EQ(table[0], game("first", longTitle, "1981", std::string(36, 'm')));
    EXPECT_EQ(table[1], game("second", "Two", "1982", "Two Co"));
    EXPECT_EQ(table[2], game("third", "Three", "1983", "Three Co"));
}

// Three games are listed against counts of 0, 2 and 4. A count of 2 leaves the third game unread,
// and a count of 4 leaves the fourth record as it was constructed.
TEST(ListingReadersTest, LinesPastTheCountAreDroppedAndMissingLinesLeaveDefaults) {
    const std::string full = kFullHeader + "a \"A\"\nb \"B\"\nc \"C\"\n";
    const std::string games = "1981 A Co\n1982 B Co\n1983 C Co\n";
    struct Case {
        int count;
        std::vector<ROMType> records;
    };
    const Case cases[] = {
        {0, {}},
        {2, {game("a", "A", "1981", "A Co"), game("b", "B", "1982", "B Co")}},
        {4,
         {game("a", "A", "1981", "A Co"), game("b", "B", "1982", "B Co"),
          game("c", "C", "1983", "C Co"), ROMType()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Exactly `count` records: a write past the end is caught by the sanitizer build.
        std::vector<ROMType> table(c.count);
        // Reading uses a source up, so each case needs new ones over the same texts.
        jv::TextLines fullLines(full), gamesLines(games);
        jv::readFullListing(fullLines, table.data(), c.count);
        jv::readGamesListing(gamesLines, table.data(), c.count);
        EXPECT_EQ(table, c.records);
    }
}

TEST(ListingReadersTest, ANegativeCountFillsNothing) {
    // There is one real record although the count is -1, so a write to the start of the table
    // would show up.
    std::vector<ROMType> table(1);
    jv::TextLines full(kFullHeader + "a \"A\"\n"), games("1981 A Co\n");
    jv::readFullListing(full, table.data(), -1);
    jv::readGamesListing(games, table.data(), -1);
    EXPECT_EQ(table[0], ROMType());
}

}  // namespace
