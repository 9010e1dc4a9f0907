// SPDX-License-Identifier: MIT
// Whatever bytes the listings hold, what a build writes a load reads back
// exactly: random listings from a fixed seed, built and loaded through ROMList.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/EmulatorListings.h>
#include <catalogue/LineSource.h>
#include <catalogue/ListingParsers.h>
#include <catalogue/RomFile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

struct Listings {
    std::string count;
    std::string full;
    std::string games;
};

class ListingGenerator {
public:
    explicit ListingGenerator(unsigned seed) : m_random(seed) {}

    Listings Next() {
        const int gameLines = Below(26);
        Listings listings;
        listings.full = Lines(Below(2) ? "Name:     Description:" : Text(Length()), gameLines,
                              [this] { return FullLine(); });
        listings.games =
            Lines("", std::max(0, gameLines + Below(5) - 2), [this] { return GamesLine(); });
        if (!listings.games.empty() && listings.games[0] == '\n') listings.games.erase(0, 1);
        listings.count = CountListing(gameLines);
        return listings;
    }

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // Mostly short lines, some of a few characters, and now and then one far
    // longer than any fixed buffer.
    size_t Length() {
        int kind = Below(100);
        if (kind < 8) return Below(4);
        if (kind < 12) return 8000 + Below(12000);
        return Below(60);
    }

    // Any byte but the line feed, the separators and the awkward ones often.
    std::string Text(size_t length) {
        static const char kOften[] = {' ', ' ', ' ', '"', ':', '\t', '\r', '\0', '\xE9', '\xFF'};
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            int kind = Below(10);
            char c;
            if (kind < 5)
                c = static_cast<char>("AaBbCcZz"[Below(8)]);
            else if (kind < 6)
                c = static_cast<char>('0' + Below(10));
            else if (kind < 8)
                c = kOften[Below(sizeof kOften)];
            else
                c = static_cast<char>(Below(256));
            text += c == '\n' ? ' ' : c;
        }
        return text;
    }

    std::string FullLine() {
        if (Below(3) == 0) return Text(Length());
        // A game line as the emulator prints it; a small set of titles, so
        // that equal titles meet in the sort.
        return Text(1 + Below(8)) + std::string(1 + Below(3), ' ') + "\"" +
               (Below(2) ? Text(Below(3)) : Text(Length())) + "\"" + Text(Below(3));
    }

    std::string GamesLine() {
        if (Below(3) == 0) return Text(Length());
        return Text(4) + " " + Text(Below(2) ? 36 : Length()) + Text(Below(20));
    }

    template <typename MakeLine>
    std::string Lines(const std::string& first, int count, MakeLine makeLine) {
        std::string text = first;
        for (int i = 0; i < count; ++i) text += "\n" + makeLine();
        if (Below(4) != 0) text += "\n";
        return text;
    }

    // Junk before the last line; the last line announces a count below, at or
    // above the number of game lines, or none.
    std::string CountListing(int gameLines) {
        std::string text;
        for (int i = Below(4); i > 0; --i) text += Text(Length()) + "\n";
        const int count = std::max(-2, gameLines + Below(7) - 3);
        switch (Below(6)) {
            case 0:
                return text + std::to_string(count);
            case 1:
                return text + "Total: " + std::to_string(count) + "\n\n";
            case 2:
                return text + "Total: x: " + std::to_string(count) + "\n";
            default:
                return text + "Total ROM sets supported:\t" + std::to_string(count) + "\r\n";
        }
    }

    std::mt19937 m_random;
};

// What a load gives back: the titles' order, and each word value as the
// first blank-separated word of its line.
std::string wordOf(const std::string& value) {
    size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    size_t end = value.find(' ', start);
    return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool byteLess(const ROMType& a, const ROMType& b) {
    return std::lexicographical_compare(
        a.desc.begin(), a.desc.end(), b.desc.begin(), b.desc.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

std::vector<ROMType> asStored(std::vector<ROMType> games) {
    std::stable_sort(games.begin(), games.end(), byteLess);
    for (ROMType& game : games) {
        for (std::string* word : {&game.year, &game.reserved1, &game.reserved2})
            *word = wordOf(*word);
    }
    return games;
}

RomTable parsed(const Listings& listings) {
    jv::TextLines count(listings.count), full(listings.full), games(listings.games);
    RomTable table(jv::boundedRomCount(jv::readCountListing(count)));
    jv::readFullListing(full, table.data(), static_cast<int>(table.size()));
    jv::readGamesListing(games, table.data(), static_cast<int>(table.size()));
    return table;
}

std::string rewritten(const RomTable& table, int count) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    jv::writeRomFile(out, table.data(), count);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

class RoundTripTest : public testing::Test {
protected:
    // Builds from `source`, loads into a table of `tableSize` records and
    // checks the load against the games the source gave.
    void BuildAndLoad(const jv::GameSource& source, const std::vector<ROMType>& games,
                      size_t tableSize) {
        std::filesystem::remove(settings.RomList());
        jv::test::CapturedOutput output;
        jv::createRomFile(emulatorFolder.Path(), source);
        ASSERT_EQ(output.Text(), "jvCreateRomFile\n");
        // A listing of no games is not kept: the next start offers the build again.
        ASSERT_EQ(jvCheckRomFile(), !games.empty());
        if (games.empty()) return;

        const std::vector<ROMType> expected = asStored(games);
        const int count = static_cast<int>(expected.size());
        RomTable romTable(tableSize);
        EXPECT_EQ(jvGetRomCount(), count);
        jvPopulateRoms(romTable);
        EXPECT_EQ(output.Text(), "jvCreateRomFile\n" + std::to_string(count) + "\n" +
                                     (count > 0 ? expected.back().desc : "") + "\n");
        ASSERT_EQ(romTable.size(), std::max(tableSize, expected.size()));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), romTable.begin()));
        EXPECT_TRUE(std::all_of(romTable.begin() + count, romTable.end(),
                                [](const ROMType& r) { return r == ROMType(); }));
        // And the file holds nothing a load dropped: the loaded records write it again.
        EXPECT_EQ(rewritten(romTable, count), jv::test::readFile(settings.RomList()));
    }

    jv::test::SettingsFolder settings;
    jv::test::TempFolder emulatorFolder;
    jv::test::ScopedCurrentFolder keepFolder;
};

TEST_F(RoundTripTest, RandomListingsReadBackAsBuilt) {
    ListingGenerator generator(20260101);
    std::mt19937 sizes(7);
    for (int i = 0; i < 2500; ++i) {
        SCOPED_TRACE("listing " + std::to_string(i));
        const Listings listings = generator.Next();
        const RomTable games = parsed(listings);
        BuildAndLoad([&](const std::string&) { return parsed(listings); }, games, sizes() % 30);
        if (HasFailure()) break;
    }
}

// One listing with the awkward bytes, its records, the file and the load
// written out here: the random cases above check the build and the load
// against the parsers, this one checks the parsers too.
TEST_F(RoundTripTest, AListingOfAwkwardBytesGivesTheRecordsAndTheFileWrittenOutHere) {
    const Listings listings{
        "Some banner\nTotal ROM sets supported:\t3\r\n",
        "Name:     Description:\nzed\t1  \"Zed\tRun\r\"\nabc \"Alpha\" (bootleg)\nmid  \"Alpha\"\n",
        "1981 Vexa Soft\n19 \n1990  Spaced Co\n"};
    const RomTable listed = {
        jv::test::game("zed\t1", "Zed\tRun\r", "1981", "Vexa Soft"),
        jv::test::game("abc", "Alpha", "19 ", ""),
        jv::test::game("mid", "Alpha", "1990", " Spaced Co"),
    };
    EXPECT_EQ(parsed(listings), listed);

    jv::test::CapturedOutput output;
    jv::createRomFile(emulatorFolder.Path(), [&](const std::string&) { return parsed(listings); });
    EXPECT_EQ(jv::test::readFile(settings.RomList()),
              "3\n"
              "abc\nAlpha\n19\n\nN/A\nN/A\n"
              "mid\nAlpha\n1990\n Spaced Co\nN/A\nN/A\n"
              "zed\t1\nZed\tRun\r\r\n1981\nVexa Soft\nN/A\nN/A\n");
    RomTable loaded;
    jvPopulateRoms(loaded);
    EXPECT_EQ(output.Text(), "jvCreateRomFile\n3\nZed\tRun\r\n");
    EXPECT_EQ(loaded, (RomTable{
                          jv::test::game("abc", "Alpha", "19", ""),
                          jv::test::game("mid", "Alpha", "1990", " Spaced Co"),
                          jv::test::game("zed\t1", "Zed\tRun\r", "1981", "Vexa Soft"),
                      }));
}

// The same through the emulator's pipes, for a few of them.
TEST_F(RoundTripTest, RandomListingsThroughTheEmulatorReadBackAsBuilt) {
    jv::test::StandInEmulator emulator;
    jv::test::ScopedEnv path("PATH", "/usr/bin:/bin");
    ListingGenerator generator(1982);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("listing " + std::to_string(i));
        const Listings listings = generator.Next();
        emulator.SetListing("-list", listings.count);
        emulator.SetListing("-listfull", listings.full);
        emulator.SetListing("-listgames", listings.games);
        BuildAndLoad([&](const std::string&) { return jv::readListedGames(emulator.Folder()); },
                     parsed(listings), kMaxRoms);
        if (HasFailure()) break;
    }
}

}  // namespace
