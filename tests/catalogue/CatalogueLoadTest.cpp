// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <HostPath.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/RomFile.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

using jv::test::game;
using jv::test::padded;

// Loads ROMList texts into a window table and checks the count, the records, the printed lines and
// which kinds of file are read at all. A test writes the file into a temporary settings folder,
// then calls jvPopulateRoms, either alone or with what ReadAhead gave, and compares romTable with
// what the file should yield. Both routes must give the same records, and a file changed after the
// reading ahead must be read again. The table starts as kMaxRoms default records, so an entry the
// load did not touch still equals ROMType().
class CatalogueLoadTest : public testing::Test {
protected:
    void WriteRomList(const std::string& text) { jv::test::writeFile(settings.RomList(), text); }

    // jvPopulateRoms into a fresh window table; gives what it printed.
    std::string Populate() {
        jv::test::CapturedOutput output;
        jvPopulateRoms(romTable);
        return output.Text();
    }

    // The same, with what a reading ahead gave.
    std::string Populate(jv::RomFileAhead ahead) {
        jv::test::CapturedOutput output;
        // The reading is handed over by move, so the caller must not count on its contents
        // afterwards.
        jvPopulateRoms(romTable, std::move(ahead));
        return output.Text();
    }

    static jv::RomFileAhead ReadAhead() {
        return jv::readRomFileAhead(jv::hostPath(jv::kRomListPath));
    }

    jv::test::SettingsFolder settings;
    RomTable romTable = RomTable(kMaxRoms);
};

// Gives the six lines of one record as ROMList stores them; the last two are fixed and not taken
// from the game. game("a", "A", "1981", "A Co") becomes "a\nA\n1981\nA Co\nN/A\nN/A\n".
std::string record(const ROMType& game) {
    return game.name + "\n" + game.desc + "\n" + game.year + "\n" + game.manu + "\nN/A\nN/A\n";
}

TEST_F(CatalogueLoadTest, WithoutROMListNothingIsLoaded) {
    EXPECT_FALSE(jvCheckRomFile());
    EXPECT_EQ(jvGetRomCount(), 0);
    // The load prints the count, then the title of the last record it read; with none read, the
    // second line is empty.
    EXPECT_EQ(Populate(), "0\n\n");
    EXPECT_EQ(romTable, RomTable(kMaxRoms));
}

TEST_F(CatalogueLoadTest, AFileOfTheSingleLine0LoadsNoRecord) {
    // The count must be understood with and without a line feed after it.
    for (const std::string& text : {std::string("0\n"), std::string("0")}) {
        SCOPED_TRACE(text);
        WriteRomList(text);
        EXPECT_TRUE(jvCheckRomFile());
        EXPECT_EQ(jvGetRomCount(), 0);
        EXPECT_EQ(Populate(), "0\n\n");
        EXPECT_EQ(romTable, RomTable(kMaxRoms));
    }
}

TEST_F(CatalogueLoadTest, ThreeRecordsFillTheFirstThreeInFileOrder) {
    const std::vector<ROMType> games = {
        game("aquajet", "Aqua Jet Rally", "1987", "Harbourline"),
        game("brickbrn", "Brick Baron", "1982", "Tolvo"),
        game("cometcr", "Comet Courier", "1984", padded("Vexa Soft", 36))};
    WriteRomList("3\n" + record(games[0]) + record(games[1]) + record(games[2]));
    EXPECT_EQ(jvGetRomCount(), 3);
    EXPECT_EQ(Populate(), "3\nComet Courier\n");
    RomTable expected(kMaxRoms);
    std::copy(games.begin(), games.end(), expected.begin());
    EXPECT_EQ(romTable, expected);
    // The 27 blanks that pad the nine letters and blank of "Vexa Soft" to 36 characters are kept
    // by the load, not trimmed.
    EXPECT_EQ(romTable[2].manu, "Vexa Soft                           ");
}

TEST_F(CatalogueLoadTest, ACountAboveTheRecordsLeavesTheRestAtTheirDefaults) {
    WriteRomList("5\n" + record(game("a", "A", "1981", "A Co")) +
                 record(game("b", "B", "1982", "B Co")) + record(game("c", "C", "1983", "C Co")));
    EXPECT_EQ(jvGetRomCount(), 5);
    // The count printed is the file's 5, but the title is that of the third record, the last one
    // there was to read.
    EXPECT_EQ(Populate(), "5\nC\n");
    EXPECT_EQ(romTable[2], game("c", "C", "1983", "C Co"));
    EXPECT_EQ(romTable[3], ROMType());
    EXPECT_EQ(romTable[4], ROMType());
}

// Today's emulator lists about 45,000 systems: the table grows to hold them.
TEST_F(CatalogueLoadTest, ALargerCatalogueGrowsTheTable) {
    const int count = 45000;
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += record(game("g" + std::to_string(i), "Game " + std::to_string(i), "1990", "Co"));
    WriteRomList(text);
    EXPECT_EQ(jvGetRomCount(), count);
    EXPECT_EQ(Populate(), "45000\nGame 44999\n");
    // The table grows to exactly the count. The test stops here if it did not, since the lines
    // below index up to the last entry.
    ASSERT_EQ(romTable.size(), static_cast<size_t>(count));
    // The first entry past the table's starting size, where a load that did not grow the table
    // would have stopped.
    EXPECT_EQ(romTable[kMaxRoms], game("g12000", "Game 12000", "1990", "Co"));
    EXPECT_EQ(romTable[count - 1], game("g44999", "Game 44999", "1990", "Co"));
}

TEST_F(CatalogueLoadTest, ASmallerCatalogueLeavesTheTableItsSize) {
    WriteRomList("1\n" + record(game("a", "A", "1981", "A Co")));
    Populate();
    // One record in the file does not shrink the table: entries past the count stay there to be
    // indexed.
    EXPECT_EQ(romTable.size(), static_cast<size_t>(kMaxRoms));
}

// The window's number of games is jvGetRomCount; the table must hold that
// many records whatever the file says.
// A count past the bound is said once at the load, read ahead or not.
TEST_F(CatalogueLoadTest, TheCountAndTheTableAreBoundedAlike) {
    for (bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read at the load");
        // The first pass leaves a table of a million records, so the second needs a new one to
        // show that it grows by itself.
        romTable = RomTable(kMaxRoms);
        WriteRomList("2000000000\n" + record(game("a", "A", "1981", "A Co")) +
                     record(game("b", "B", "1982", "B Co")));
        EXPECT_EQ(jvGetRomCount(), jv::kRomCountBound);
        // Capture starts after jvGetRomCount, so the text belongs to the load. ReadAhead runs
        // inside the capture, so a second message from it would show too.
        jv::test::captureStderr();
        EXPECT_EQ(readAhead ? Populate(ReadAhead()) : Populate(), "1000000\nB\n");
        EXPECT_EQ(jv::test::capturedStderr(),
                  "jvPopulateRoms: ROMList counts more than 1000000 games; only the first 1000000 "
                  "are read\n");
        EXPECT_EQ(romTable.size(), size_t{1000000});
        EXPECT_EQ(romTable[1], game("b", "B", "1982", "B Co"));
    }
}

TEST_F(CatalogueLoadTest, ACountAtTheBoundIsReadWithoutAWord) {
    // Exactly 1000000 is still within the bound: the message and the cut begin one above it.
    WriteRomList("1000000\n" + record(game("a", "A", "1981", "A Co")));
    jv::test::captureStderr();
    EXPECT_EQ(Populate(), "1000000\nA\n");
    EXPECT_EQ(jv::test::capturedStderr(), "");
}

TEST_F(CatalogueLoadTest, ANegativeOrUnreadableCountIsZero) {
    // With the empty text the first line is blank and the next one is the name "a", which is no
    // number either.
    for (const std::string count : {"-7", "none", ""}) {
        SCOPED_TRACE(count);
        WriteRomList(count + "\n" + record(game("a", "A", "1981", "A Co")));
        EXPECT_EQ(jvGetRomCount(), 0);
        EXPECT_EQ(Populate(), "0\n\n");
        EXPECT_EQ(romTable[0], ROMType());
    }
}

}  // namespace

// ROMList read ahead, as the process does it while its display starts.
class CatalogueReadAheadTest : public CatalogueLoadTest {};

TEST_F(CatalogueReadAheadTest, AnUnchangedFileIsTakenFromTheReadAhead) {
    const ROMType aqua = game("aquajet", "Aqua Jet Rally", "1987", "Harbourline");
    WriteRomList("1\n" + record(aqua));
    jv::RomFileAhead ahead = ReadAhead();
    RomTable expected(kMaxRoms);
    expected[0] = aqua;
    // Checked before the mark is set, so the records read ahead are known to match the file.
    EXPECT_EQ(ahead.table, expected);
    // A mark the file does not hold shows that the records were taken, not read again.
    ahead.table[1].name = "taken";
    expected[1].name = "taken";
    // Had the file been read again, entry 1 would be a default record and the comparison below
    // would fail.
    EXPECT_EQ(Populate(std::move(ahead)), "1\nAqua Jet Rally\n");
    EXPECT_EQ(romTable, expected);
}

TEST_F(CatalogueReadAheadTest, AFileThatChangedOrWentSinceIsReadAgain) {
    const ROMType aqua = game("aquajet", "Aqua Jet Rally", "1987", "Harbourline");
    const ROMType brick = game("brickbrn", "Brick Baron", "1982", "Tolvo");
    struct Case {
        const char* what;
        std::string before;  // empty: no file when the reading starts
        std::string after;   // empty: no file when the window loads
        std::string printed;
    } cases[] = {
        {"rewritten", "1\n" + record(aqua), "2\n" + record(aqua) + record(brick),
         "2\nBrick Baron\n"},
        {"written since", "", "1\n" + record(brick), "1\nBrick Baron\n"},
        {"removed", "1\n" + record(aqua), "", "0\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(settings.RomList());
        // Without a new table, records from the case before would stay in it.
        romTable = RomTable(kMaxRoms);
        if (!c.before.empty()) WriteRomList(c.before);
        // Must come before the file changes. For "written since" there is no file yet, and the
        // load must still find the one that appears afterwards.
        jv::RomFileAhead read = ReadAhead();
        // Once it has read, the file changes under it.
        std::filesystem::remove(settings.RomList());
        if (!c.after.empty()) WriteRomList(c.after);
        EXPECT_EQ(Populate(std::move(read)), c.printed);
    }
}

// A large file is read in shares side by side; whatever it holds and wherever
// it ends, every record must come out as a reading from the top gives it.
TEST_F(CatalogueReadAheadTest, ReadsEveryFileAsTheLoadFromTheTopDoes) {
    // More records than the table's starting size of 12000, so the reading ahead has to grow its
    // table as well.
    constexpr int kRecords = 25000;
    std::string body;
    for (int i = 0; i < kRecords; ++i) {
        std::string n = std::to_string(i);
        // Now and then an empty line, a CR, a tab or a long title, as stored files may hold.
        std::string desc =
            i % 997 == 0 ? std::string(9000, 'x') : "Title " + n + (i % 7 ? "" : "\r");
        std::string manu = i % 501 == 0 ? "" : "Maker\t" + n;
        // The year takes the first two digits of the number, so its length varies too: record 7
        // gets "197", record 24999 gets "1924".
        body += "g" + n + "\n" + desc + "\n19" + n.substr(0, 2) + "\n" + manu + "\nN/A\nN/A\n";
    }
    // Blank lines before the count move the place where the records begin.
    std::string whole = "\n  \n" + std::to_string(kRecords) + "\n" + body;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"whole", whole},
        {"empty", ""},
        {"cut in the first share", whole.substr(0, whole.size() / 9)},
        {"cut in the third share", whole.substr(0, whole.size() * 3 / 5 + 3)},
        {"without its last line feed", whole.substr(0, whole.size() - 1)},
        {"a count above its records", "30000\n" + body},
        {"a count below its records", "9000\n" + body},
        {"a count of more records than a table may hold", "99999999\n" + body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRomList(c.text);
        RomTable expected(kMaxRoms);
        // The plain load of the same file is the measure; no expected table is worked out by hand.
        jv::RomFileLoad expectedLoad = jv::loadRomFile(expected);
        jv::RomFileAhead read = ReadAhead();
        // An empty file is still a file that was read, so this must hold for the case "empty" as
        // well.
        ASSERT_TRUE(read.file.has_value());
        EXPECT_EQ(read.load.count, expectedLoad.count);
        EXPECT_EQ(read.load.recordsRead, expectedLoad.recordsRead);
        EXPECT_TRUE(read.table == expected);
    }
}

TEST_F(CatalogueReadAheadTest, APipeInROMListsPlaceIsNotWaitedFor) {
    // Opening a pipe for reading normally blocks until a writer comes, and here none does, so a
    // plain open would hang the test.
    ASSERT_EQ(mkfifo(settings.RomList().c_str(), 0600), 0);
    EXPECT_FALSE(ReadAhead().file.has_value());
}

namespace {

// make puts something at ROMList's path and may use the second folder for a link's target;
// isCatalogue picks which of two outcomes is expected.
struct PlaceCase {
    const char* what;
    std::function<void(const std::string& romList, const std::string& elsewhere)> make;
    bool isCatalogue;
};

// What may stand where ROMList should: only a plain file (through a link or
// not) is a catalogue; a pipe is never waited on, a device never read.
TEST_F(CatalogueLoadTest, OnlyAPlainFileInROMListsPlaceIsReadAndNothingWaits) {
    // Lines end in CR and LF here, yet the record expected below has no CR: the load drops it.
    const std::string text = "1\r\nabc\r\nComet\r\n1984\r\nVexa\r\nN/A\r\nN/A\r\n";
    const PlaceCase cases[] = {
        {"a pipe", [](const std::string& at, const std::string&) { mkfifo(at.c_str(), 0600); },
         false},
        {"a link to /dev/zero",
         [](const std::string& at, const std::string&) { symlink("/dev/zero", at.c_str()); },
         false},
        {"a folder",
         [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); },
         false},
        {"a link to a plain file",
         [&text](const std::string& at, const std::string& elsewhere) {
             jv::test::writeFile(elsewhere + "/catalogue", text);
             symlink((elsewhere + "/catalogue").c_str(), at.c_str());
         },
         true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        jv::test::TempFolder elsewhere;
        // The case before may have left a folder, so remove_all is used; it removes a link itself
        // and not what the link points to.
        std::filesystem::remove_all(settings.RomList());
        c.make(settings.RomList(), elsewhere.Path());
        romTable = RomTable(kMaxRoms);
        // The load runs on a second thread so that a wait can be timed and reported. The future of
        // std::async blocks in its destructor, so a hung load must be released before the test can
        // end.
        std::future<std::string> loading = std::async(std::launch::async, [&] {
            std::string seen =
                std::to_string(jvCheckRomFile()) + " " + std::to_string(jvGetRomCount()) + "\n";
            return seen + Populate();
        });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits on ROMList";
            // A writer that comes and goes lets each waiting open go on, so that the test ends.
            while (loading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
                // With O_NONBLOCK this open fails at once while no reader waits on the pipe. When
                // one does, it succeeds, the reader's open returns, and the close gives it an end
                // of file.
                int writer = open(settings.RomList().c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) close(writer);
            }
        }
        // get comes after the other thread has finished, so romTable can be read below without a
        // lock.
        std::string seen = loading.get();
        // The first line holds jvCheckRomFile and jvGetRomCount, where true prints as 1; what the
        // load printed follows.
        EXPECT_EQ(seen, c.isCatalogue ? "1 1\n1\nComet\n" : "0 0\n0\n\n");
        if (c.isCatalogue) {
            EXPECT_EQ(romTable[0], game("abc", "Comet", "1984", "Vexa"));
        }
    }
}

}  // namespace
