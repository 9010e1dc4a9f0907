// SPDX-License-Identifier: MIT
#include <catalogue/RomFile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

using jv::test::game;
using jv::test::padded;
using namespace std::string_literals;

// Writes into memory instead of a file, so tests can compare the exact bytes. open_memstream
// allocates the buffer and the caller has to free it.
std::string written(const std::vector<ROMType>& table) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    jv::writeRomFile(out, table.data(), static_cast<int>(table.size()));
    // Closing flushes the stream and brings buffer and size up to date, so it has to come before
    // the text is copied. The copy goes by size, which keeps NUL bytes inside values.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// count is what the count line announces, after the reader's limits are applied. recordsRead is
// how many records the text really reached, so it can be lower, and it includes a last record that
// was cut short.
struct Read {
    int count = 0;
    int recordsRead = 0;
    std::vector<ROMType> records;
};

// Reads `text` as a load does, into a table of `tableSize` default records.
Read read(const std::string& text, size_t tableSize = 8) {
    jv::TextLines lines(text);
    Read result;
    // The count has to be read first: this moves the source past the count line, so that
    // readRomFileRecords starts at the first name.
    result.count = jv::readRomFileCount(lines);
    // The table must hold at least count records before the reader gets a bare pointer to it.
    // Records that the text doesn't reach stay at their defaults, which lets tests compare the
    // whole table.
    result.records.resize(std::max(tableSize, static_cast<size_t>(result.count)));
    result.recordsRead = jv::readRomFileRecords(lines, result.records.data(), result.count);
    return result;
}

std::vector<ROMType> defaults(size_t count) {
    return std::vector<ROMType>(count);
}

TEST(RomFileTest, ACatalogueOfNoGamesIsTheSingleLine0) {
    EXPECT_EQ(written({}), "0\n");
    for (const std::string& text : {"0\n"s, "0"s}) {
        Read file = read(text);
        EXPECT_EQ(file.count, 0);
        EXPECT_EQ(file.recordsRead, 0);
        EXPECT_EQ(file.records, defaults(8));
    }
}

// The order of a record's lines is name, title, year, manufacturer and then the two reserved
// values, which are N/A when not set. There is no quoting or escaping; quotes and colons in a
// title are written as they are, since the line feed alone separates values.
TEST(RomFileTest, WritesTheCountThenSixLinesARecord) {
    const std::string maker36 = padded("Vexa Soft", 36);
    EXPECT_EQ(written({game("cometcr", "Comet Courier", "1984", maker36),
                       game("brickbrn", "Brick \"Baron\": Redux", "1982", "Tolvo")}),
              "2\n"
              "cometcr\nComet Courier\n1984\n" +
                  maker36 +
                  "\nN/A\nN/A\n"
                  "brickbrn\nBrick \"Baron\": Redux\n1982\nTolvo\nN/A\nN/A\n");
}

// What a load gives back of a record is what was written: titles and
// manufacturers whole, byte for byte.
TEST(RomFileTest, RecordsReadBackAsWritten) {
    // Where a second record follows, it guards the alignment: if an empty or very long value took
    // up more or less than one line, that record would come back shifted. Values that end in CR
    // matter too, because the reader drops one CR before a line feed, and these must still come
    // back with theirs.
    const std::vector<std::vector<ROMType>> tables = {
        {game("cometcr", "Comet Courier", "1984", padded("Vexa Soft", 36))},
        {game("abc", "Blanks,  \"quotes\": colons ", "1984", "  Vexa : \"Soft\"  ")},
        {game("abc", "", "1984", ""), game("def", "After empty lines", "1985", "Kestrel")},
        {game("", "No name", "", "No year"), game("ghi", "In step", "1986", "Tolvo")},
        {game(" pac  man ", "Blanks in a name", "1980", "Namco"), game("k", "K", "1988", "K Co")},
        {game("a\tb\r", "Tab\tCR\r", "19\t4", "\tmaker\r"), game("j", "J", "1987", "J Co")},
        {game("a\0b"s, "T\0tle"s,
              "1\0"
              "84"s,
              "M\0ker"s)},
        {game("long", std::string(20000, 'd'), "1984", std::string(20000, 'm')),
         game("next", "Next", "1985", "Next Co")},
    };
    for (const std::vector<ROMType>& table : tables) {
        SCOPED_TRACE(testing::PrintToString(table[0]));
        Read file = read(written(table));
        EXPECT_EQ(file.count, static_cast<int>(table.size()));
        EXPECT_EQ(file.recordsRead, static_cast<int>(table.size()));
        std::vector<ROMType> expected = table;
        // Brings the expected table up to the 8 records that read makes by default; those past the
        // written ones must be untouched.
        expected.resize(8);
        EXPECT_EQ(file.records, expected);
    }
}

// Year and reserved1 are kept as single words: leading blanks are skipped and the value ends at
// the next blank. " 84 " becomes "84", and four blanks become an empty line, which still takes its
// place so that the manufacturer stays on the fourth line. Title and manufacturer are not cut this
// way.
TEST(RomFileTest, AWordValueIsWrittenAsItsFirstWordSoItReadsBackTheSame) {
    const struct {
        std::string year;
        std::string stored;
    } cases[] = {{"19 4", "19"}, {" 84 ", "84"}, {"    ", ""}, {"1984", "1984"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        ROMType record = game("abc", "Title", c.year, "Maker");
        record.reserved1 = c.year;
        std::string text = written({record});
        EXPECT_EQ(text, "1\nabc\nTitle\n" + c.stored + "\nMaker\n" + c.stored + "\nN/A\n");
        ROMType expected = game("abc", "Title", c.stored, "Maker");
        expected.reserved1 = c.stored;
        EXPECT_EQ(read(text).records[0], expected);
    }
}

struct FileCase {
    const char* what;
    std::string text;
    int count;
    int recordsRead;
    std::vector<ROMType> records;  // the first records; the rest keep their defaults
};

// Files the launcher did not write, or that were damaged: each value is taken
// from its own line, so nothing moves into the wrong member.
TEST(RomFileTest, ReadsEachValueFromItsOwnLine) {
    const std::string tail(30, 'x');
    // The count may follow blank lines, and a count that is negative or no number gives 0, so no
    // record is read. When the text ends early, count keeps the announced value: 5 announced with
    // 3 present gives count 5 and recordsRead 3. A record that stops after its title still counts
    // as read. One CR before each line feed is dropped, so "abc" with two CRs keeps one.
    const FileCase cases[] = {
        {"a file in the long-standing form",
         "2\nabc\nComet Courier\n1984\nVexa Soft   \nN/A\nN/A\n"
         "def\nBrick Baron\n1982\nTolvo\nN/A\nN/A\n",
         2,
         2,
         {game("abc", "Comet Courier", "1984", "Vexa Soft   "),
          game("def", "Brick Baron", "1982", "Tolvo")}},
        {"white space before the count",
         "  \n\t 1\nabc\nT\n1984\nM\nN/A\nN/A\n",
         1,
         1,
         {game("abc", "T", "1984", "M")}},
        {"a long tail after a year; a name is its whole line",
         "2\nabc " + tail + "\nComet\n1984 " + tail +
             "\nVexa\nN/A\nN/A\n"
             "def\nBrick\n1982\nTolvo\nN/A\nN/A\n",
         2,
         2,
         {game("abc " + tail, "Comet", "1984", "Vexa"), game("def", "Brick", "1982", "Tolvo")}},
        {"empty name and year lines",
         "2\n\nComet\n\nVexa\nN/A\nN/A\ndef\nBrick\n1982\nTolvo\nN/A\nN/A\n",
         2,
         2,
         {game("", "Comet", "", "Vexa"), game("def", "Brick", "1982", "Tolvo")}},
        {"empty title and manufacturer lines",
         "2\nabc\n\n1984\n\nN/A\nN/A\ndef\nBrick\n1982\nTolvo\nN/A\nN/A\n",
         2,
         2,
         {game("abc", "", "1984", ""), game("def", "Brick", "1982", "Tolvo")}},
        {"fewer complete records than the count",
         "5\na\nA\n1981\nA Co\nN/A\nN/A\nb\nB\n1982\nB Co\nN/A\nN/A\nc\nC\n1983\nC Co\nN/A\nN/A\n",
         5,
         3,
         {game("a", "A", "1981", "A Co"), game("b", "B", "1982", "B Co"),
          game("c", "C", "1983", "C Co")}},
        {"a record cut short",
         "2\na\nA\n1981\nA Co\nN/A\nN/A\nb\nB",
         2,
         2,
         {game("a", "A", "1981", "A Co"), game("b", "B")}},
        {"a count that is not a number", "many\nabc\nT\n1984\nM\nN/A\nN/A\n", 0, 0, {}},
        {"a negative count", "-3\nabc\nT\n1984\nM\nN/A\nN/A\n", 0, 0, {}},
        {"an empty file", "", 0, 0, {}},
        {"CR LF line ends, as a Windows editor saves them",
         "2\r\nabc\r\nComet Courier\r\n1984\r\nVexa Soft   \r\nN/A\r\nN/A\r\n"
         "def\r\nBrick Baron\r\n1982\r\nTolvo\r\nN/A\r\nN/A\r\n",
         2,
         2,
         {game("abc", "Comet Courier", "1984", "Vexa Soft   "),
          game("def", "Brick Baron", "1982", "Tolvo")}},
        {"only one CR goes with the line feed",
         "1\nabc\r\r\nT\r\r\n1984\nM\r\nN/A\nN/A\n",
         1,
         1,
         {game("abc\r", "T\r", "1984", "M")}},
        {"a title past the line bound is cut; the next values read in step",
         "2\nabc\n" + std::string(jv::kLongestLine + 100, 't') +
             "\n1984\nM\nN/A\nN/A\ndef\nBrick\n1982\nTolvo\nN/A\nN/A\n",
         2,
         2,
         {game("abc", std::string(jv::kLongestLine, 't'), "1984", "M"),
          game("def", "Brick", "1982", "Tolvo")}},
        {"records past the count",
         "1\na\nA\n1981\nA Co\nN/A\nN/A\nb\nB\n1982\nB Co\nN/A\nN/A\n",
         1,
         1,
         {game("a", "A", "1981", "A Co")}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Read file = read(c.text);
        EXPECT_EQ(file.count, c.count);
        EXPECT_EQ(file.recordsRead, c.recordsRead);
        std::vector<ROMType> expected = c.records;
        // The table's size is the larger of 8 and the count, so the expected records are filled up
        // with defaults to whatever size it has.
        expected.resize(file.records.size());
        EXPECT_EQ(file.records, expected);
    }
}

// The file ends after the title, so the year and the manufacturer already in the table survive. A
// caller that wants defaults there has to pass in fresh records.
TEST(RomFileTest, ValuesAFileDoesNotReachKeepWhatTheTableHeld) {
    std::vector<ROMType> table{game("old", "Old", "1970", "Old Co")};
    jv::TextLines lines("1\nnew\nNew\n");
    ASSERT_EQ(jv::readRomFileCount(lines), 1);
    EXPECT_EQ(jv::readRomFileRecords(lines, table.data(), 1), 1);
    EXPECT_EQ(table[0], game("new", "New", "1970", "Old Co"));
}

// A count of 1000000 is taken as it stands, while 1000001 already gives kRomCountBound. The last
// case has more digits than an int can hold and must end at the bound as well, not wrap round to a
// small or negative number.
TEST(RomFileTest, TheCountIsBounded) {
    const struct {
        std::string line;
        int count;
    } cases[] = {{"2000000000", jv::kRomCountBound},
                 {"1000001", jv::kRomCountBound},
                 {"1000000", 1000000},
                 {"99999999999999", jv::kRomCountBound}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        jv::TextLines lines(c.line + "\n");
        EXPECT_EQ(jv::readRomFileCount(lines), c.count);
    }
}

// The stretches a reading in shares reports are its records' text, each
// once: a caller lets their pages go, so none may be one still to read.
TEST(RomFileTest, AReadingInSharesReportsEachStretchOfItsRecordsOnce) {
    std::vector<ROMType> games;
    for (int i = 0; i < 250; ++i)
        games.push_back(game("g" + std::to_string(i), "Game", "1990", "Co"));
    const std::string text = written(games);
    // 7 and 40 don't divide 250 and leave remainders of 5 and 10, 250 matches the number of
    // records exactly, and 1000 is more than there are.
    for (size_t perShare : {size_t{7}, size_t{40}, size_t{250}, size_t{1000}}) {
        SCOPED_TRACE(perShare);
        // Guards the list of stretches, so that the callback may run on several threads at once.
        std::mutex lock;
        std::vector<std::pair<size_t, size_t>> stretches;  // from, to
        // Starts with fewer records than the text holds; the comparison below shows that
        // readRomFileText resizes the table to all 250.
        RomTable table(4);
        jv::RomFileLoad load =
            jv::readRomFileText(text, table, perShare, [&](std::string_view read) {
                std::lock_guard<std::mutex> held(lock);
                // Turns the view into offsets. The subtraction is only valid because the reported
                // views point into text itself and not into a copy.
                size_t from = static_cast<size_t>(read.data() - text.data());
                stretches.emplace_back(from, from + read.size());
            });
        EXPECT_EQ(load.recordsRead, 250);
        EXPECT_EQ(table, RomTable(games.begin(), games.end()));
        // Shares may report in any order, so the stretches are put in order of their start before
        // neighbours are compared.
        std::sort(stretches.begin(), stretches.end());
        // Stops the test here if nothing was reported, because front and back must not be called
        // on an empty vector.
        ASSERT_FALSE(stretches.empty());
        EXPECT_EQ(stretches.front().first, text.find('\n') + 1);  // after the count line
        // Each stretch has to begin exactly where the one before it ended. A gap would be text
        // never reported, and an overlap would be text reported twice. With the checks on the
        // first start and the last end, this covers everything after the count line.
        for (size_t i = 1; i < stretches.size(); ++i)
            EXPECT_EQ(stretches[i].first, stretches[i - 1].second);
        EXPECT_EQ(stretches.back().second, text.size());
    }
}

}  // namespace
