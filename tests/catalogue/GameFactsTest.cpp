// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/GameFacts.h>
#include <catalogue/UnreadElementFilter.h>
#include <catalogue/XmlListing.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "CatalogueTestSupport.h"

namespace jv::test {
namespace {

// A parent and its clone, a fruit machine that does not work, a machine
// with a disk and no ROMs, one with neither, one whose driver says nothing.
const char* kListing = R"XML(<?xml version="1.0"?>
<mame build="0.251 (unknown)">
	<machine name="vxrally" sourcefile="vexa/rally.cpp">
		<description>Vexa Rally</description>
		<year>1984</year>
		<manufacturer>Vexa</manufacturer>
		<rom name="rally1.bin" size="4096" crc="00000001"/>
		<rom name="rally2.bin" size="4096" crc="00000002"/>
		<device_ref name="z80"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="vxrallyj" sourcefile="vexa/rally.cpp" cloneof="vxrally" romof="vxrally">
		<description>Vexa Rally (Japan)</description>
		<rom name="rally1j.bin" size="4096" crc="00000003"/>
		<driver status="imperfect" emulation="good" savestate="unsupported"/>
	</machine>
	<machine name="tolfruit" sourcefile="tolvo/fruit.cpp" ismechanical="yes">
		<description>Tolvo Fruit Frenzy</description>
		<rom name="fruit.p1" size="65536"/>
		<driver status="preliminary" emulation="preliminary" savestate="unsupported"/>
	</machine>
	<machine name="vxdisc" sourcefile="vexa/disc.cpp">
		<description>Vexa Disc Quest</description>
		<disk name="vxdisc" sha1="0000000000000000000000000000000000000000"/>
		<driver status="good"/>
	</machine>
	<machine name="tolpong" sourcefile="tolvo/pong.cpp">
		<description>Tolvo Pong [TTL]</description>
		<device_ref name="netlist_cpu"/>
		<driver status="good"/>
	</machine>
	<machine name="vxquiet" sourcefile="vexa/quiet.cpp">
		<description>Vexa Quiet</description>
		<rom name="quiet.bin" size="16"/>
	</machine>
</mame>
)XML";

GameFacts facts(std::string name, std::string cloneOf, std::string status, bool mechanical,
                bool needsFiles) {
    GameFacts game;
    game.name = std::move(name);
    game.cloneOf = std::move(cloneOf);
    game.status = std::move(status);
    game.mechanical = mechanical;
    game.needsFiles = needsFiles;
    return game;
}

const GameFactsTable kExpected = {
    facts("vxrally", "", "good", false, true),
    facts("vxrallyj", "vxrally", "imperfect", false, true),
    facts("tolfruit", "", "preliminary", true, true),
    facts("vxdisc", "", "good", false, true),
    facts("tolpong", "", "good", false, false),
    facts("vxquiet", "", "", false, true),
};

// Through the filter the reader sees in use, in pieces of the given size.
GameFactsTable readFacts(size_t piece, int* games) {
    GameFactsTable read;
    *games = 0;
    MameXmlReader reader([games](ROMType&&) { ++*games; });
    reader.SetFactsHandler([&read](GameFacts&& game) { read.push_back(std::move(game)); });
    UnreadElementFilter filter;
    std::string listing = kListing;
    for (size_t at = 0; at < listing.size(); at += piece) {
        size_t size = std::min(piece, listing.size() - at);
        bool last = at + size >= listing.size();
        const std::string& kept = filter.Filter(listing.data() + at, size, last);
        EXPECT_TRUE(reader.Feed(kept.data(), kept.size(), last));
    }
    return read;
}

TEST(GameFactsTest, ComeFromTheListingThroughTheFilterInAnyPieces) {
    for (size_t piece : {size_t{1}, size_t{13}, size_t{4096}}) {
        SCOPED_TRACE(piece);
        int games = 0;
        GameFactsTable read = readFacts(piece, &games);
        EXPECT_EQ(read, kExpected);
        EXPECT_EQ(games, static_cast<int>(read.size()));
    }
}

TEST(GameFactsTest, FilterKeepsOnlyTheFirstFileLineOfEachMachineAndTheDriversStatus) {
    UnreadElementFilter filter;
    std::string listing = kListing;
    std::string kept = filter.Filter(listing.data(), listing.size(), true);
    auto count = [&kept](const std::string& line) {
        size_t found = 0;
        for (size_t at = kept.find(line); at != std::string::npos; at = kept.find(line, at + 1))
            ++found;
        return found;
    };
    // Five machines need files, one of them a disk; what the files are is not kept.
    EXPECT_EQ(count("\n<rom/>\n"), 4u);
    EXPECT_EQ(count("\n<disk/>\n"), 1u);
    EXPECT_EQ(count("<rom "), 0u);
    EXPECT_EQ(count("<driver status=\"imperfect\"/>\n"), 1u);
    EXPECT_EQ(count("emulation="), 0u);
    EXPECT_EQ(count("<device_ref"), 0u);
}

TEST(GameFactsTest, FileReadsBackWhatWasWrittenTabsAndLineFeedsIncluded) {
    SettingsFolder settings;
    GameFactsTable odd = {facts("vxrallyj", "vxrally", "imperfect", false, true),
                          facts("tab\tname", "new\nline", "good", true, false)};
    odd.back().bios = true;
    ASSERT_TRUE(saveGameFacts(odd));
    EXPECT_EQ(readFile(settings.Folder() + "/GameFacts"),
              "Joyvault game facts 2\n"
              "vxrallyj\tvxrally\timperfect\t0\t0\t1\n"
              "tab\\tname\tnew\\nline\tgood\t1\t1\t0\n");
    EXPECT_EQ(loadGameFacts(), odd);
}

TEST(GameFactsTest, TheFirstVersionStillReads) {
    SettingsFolder settings;
    // As the first version wrote them: fields as they are, a backslash plain.
    writeFile(settings.Folder() + "/GameFacts",
              "Joyvault game facts 1\r\nvxrally\t\tgood\t0\t0\t1\r\n"
              "vx\\rallyj\tvxrally\timperfect\t0\t0\t1\n");
    GameFactsTable expected = {facts("vxrally", "", "good", false, true),
                               facts("vx\\rallyj", "vxrally", "imperfect", false, true)};
    EXPECT_EQ(loadGameFacts(), expected);
}

TEST(GameFactsTest, DamagedOrMissingFileGivesNoFacts) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        bool saysSo;
        size_t records;
    } cases[] = {
        {"missing", nullptr, false, 0},
        {"empty", "", true, 0},
        {"another format", "Joyvault game facts 9\nvxrally\t\tgood\t0\t0\t1\n", true, 0},
        {"binary", "\x89PNG\r\n\x1a\n", true, 0},
        {"later version", "Joyvault game facts 3\nvxrally\t\tgood\t0\t0\t1\n", true, 0},
        // A damaged record is left out, so that the facts no longer fit.
        {"short records",
         "Joyvault game facts 1\nvxrally\nvxrallyj\tvxrally\nvxdisc\t\tgood\t0\t0\t0\n", true, 1},
        {"a bad flag", "Joyvault game facts 2\nvxrally\t\tgood\t0\tyes\t1\n", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        std::string path = settings.Folder() + "/GameFacts";
        if (c.content != nullptr) writeFile(path, c.content);
        captureStderr();
        GameFactsTable read = loadGameFacts();
        std::string said = capturedStderr();
        EXPECT_EQ(read.size(), c.records);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.saysSo ? 1 : 0) << said;
    }
}

TEST(GameFactsTest, FifoInItsPlaceIsNotRead) {
    SettingsFolder settings;
    std::string path = settings.Folder() + "/GameFacts";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    captureStderr();
    GameFactsTable read = loadGameFacts();
    std::string said = capturedStderr();
    EXPECT_TRUE(read.empty());
    EXPECT_NE(said.find("not a plain file"), std::string::npos);
}

TEST(GameFactsTest, SavedBesideRomListInItsOrderOrRemoved) {
    SettingsFolder settings;
    RomTable games = {game("vxrally", "Vexa Rally"), game("tolpong", "Tolvo Pong [TTL]"),
                      game("vxrallyj", "Vexa Rally (Japan)")};
    GameFactsTable inListingOrder = {kExpected[0], kExpected[4], kExpected[1]};
    ASSERT_TRUE(saveRomFile(games, &inListingOrder));
    GameFactsTable saved = loadGameFacts();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].name, "tolpong");
    EXPECT_EQ(saved[1].name, "vxrally");
    EXPECT_EQ(saved[2], kExpected[1]);
    // Nothing but the two files: no temporary file is left beside them.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(settings.Folder()))
        ++files;
    EXPECT_EQ(files, 2u);

    ASSERT_TRUE(saveRomFile(games));
    EXPECT_FALSE(exists(settings.Folder() + "/GameFacts"));
}

}  // namespace
}  // namespace jv::test
