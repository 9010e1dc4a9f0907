// SPDX-License-Identifier: MIT
// The launcher against the MAME a Linux user has today (Debian's /usr/games/mame),
// through a `mame` beside the launcher that runs it with nothing on screen.
#include <CapturedOutput.h>
#include <catalogue/EmulatorKind.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Compares what the launcher makes of an installed MAME with what that MAME reports itself. The
// fixture puts a shell script named mame in the launcher's folder and an archive without files in
// the ROM folder, both before a window opens. The test then reads -listxml directly, derives the
// expected names with gameNamesIn and checks the launcher's rows against them. Background
// verification comes next, then a launch of pong and one of pacman. Both launches append to the
// same status.log, so the order of the launches decides what the second reading holds.
constexpr const char* kDebianMame = "/usr/games/mame";

// What `mame -listxml` holds, read line by line without an XML parser: the
// names of the machines that make games, and of those that need ROM files.
std::set<std::string> gameNamesIn(const std::string& listing, std::set<std::string>* needFiles) {
    std::set<std::string> names;
    std::string current;
    std::regex machine("^\\s*<machine name=\"([^\"]*)\"([^>]*)>");
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string_view line(listing.data() + start, end - start);
        start = end + 1;
        // A file line belongs to the machine whose opening tag came last. Devices and BIOS sets
        // also land in needFiles, which does no harm because the set is looked up by the names of
        // listed games.
        if (line.find("<rom ") != std::string_view::npos ||
            line.find("<disk ") != std::string_view::npos)
            needFiles->insert(current);
        if (line.find("<machine ") == std::string_view::npos) continue;
        std::match_results<std::string_view::const_iterator> found;
        if (!std::regex_search(line.begin(), line.end(), found, machine)) continue;
        // Set before the filter below, so that the files of a skipped device are charged to the
        // device and not to the game listed before it.
        current = found[1].str();
        std::string attributes = found[2].str();
        if (attributes.find("isdevice=\"yes\"") != std::string::npos ||
            attributes.find("isbios=\"yes\"") != std::string::npos ||
            attributes.find("runnable=\"no\"") != std::string::npos)
            continue;
        names.insert(found[1].str());
    }
    return names;
}

class RealMameTest : public LauncherFixture {
protected:
    void SetUp() override {
        // The skip returns from here, before anything is written; the test body does not run, but
        // TearDown still does.
        if (!exists(kDebianMame)) GTEST_SKIP() << "Debian's mame is not installed";
        jv::forgetEmulatorKind();
        // The launcher's own arguments come first, so $1 is the game's name in a launch and an
        // option such as -listxml otherwise. Only the former is written to status.log. The script
        // ends with MAME's own status, because the launcher's message depends on it.
        writeFile(arcade() + "/mame",
                  std::string("#!/bin/sh\n"
                              "# Today's MAME, shown nowhere and stopping by itself.\n") +
                      kDebianMame +
                      " \"$@\" -video none -seconds_to_run 3\n"
                      "status=$?\n"
                      "case \"$1\" in -*) ;; *) echo \"$status\" >> \"$(dirname "
                      "\"$0\")/status.log\" ;; esac\n"
                      "exit $status\n",
                  0755);
        // An empty zip archive of ours, where Debian's MAME looks first: the set is
        // there, its files are not.
        std::filesystem::create_directories(m_root / "home/mame/roms");
        // Four signature bytes and 18 zero bytes make the 22-byte end record, which is all that a
        // zip archive without entries holds.
        writeFile(m_root / "home/mame/roms/pacman.zip",
                  std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    }
    void TearDown() override { jv::forgetEmulatorKind(); }
};

TEST_F(RealMameTest, BuildsTheCatalogueFromTheXmlListingAndLaunchesPong) {
    // The answer has to be queued before open(), since the catalogue is built, and the question
    // asked, while the window opens.
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    VaulterWindow* window = open();
    std::string built = jv::test::capturedStdout();
    EXPECT_NE(built.find("jvCreateRomFile\n"), std::string::npos) << built;

    std::string listing;
    {
        // Asks MAME directly and not through the script, so the expected names owe nothing to the
        // launcher's side.
        std::string command = std::string(kDebianMame) + " -listxml";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::vector<char> block(1 << 16);
        size_t got;
        while ((got = std::fread(block.data(), 1, block.size(), pipe)) > 0)
            listing.append(block.data(), got);
        pclose(pipe);
    }
    std::set<std::string> needFiles;
    std::set<std::string> expected = gameNamesIn(listing, &needFiles);
    // A listing that failed or broke off stops the test here, before a short list could be
    // compared with another short list.
    ASSERT_GT(expected.size(), 30000u);

    // An ASSERT inside the lambda leaves only the lambda. The rows then stay -1, and the ASSERT_GE
    // checks after it end the test before they are used as indexes.
    int32 pongRow = -1, pacmanRow = -1;
    onWindow(window, [&] {
        const int32 rows = window->list_view->CountItems();
        // Together with the comparison of the two sets below, equal counts rule out a name listed
        // twice, which a set alone would hide.
        ASSERT_EQ(static_cast<size_t>(rows), expected.size());
        std::set<std::string> listed;
        for (int32 i = 0; i < rows; ++i) {
            const ROMType& record = window->romTable[static_cast<size_t>(i)];
            listed.insert(record.name);
            if (i > 0) {
                const std::string& before = window->romTable[static_cast<size_t>(i - 1)].desc;
                // Descriptions ascend by plain byte comparison; equal neighbours are allowed.
                EXPECT_LE(before.compare(record.desc), 0) << i;
            }
            // pacman's set is there; pong, and every game needing no ROM
            // file, runs without one.
            bool enabled = window->list_view->RowAt(i).enabled;
            EXPECT_EQ(enabled, record.name == "pacman" || needFiles.count(record.name) == 0)
                << record.name;
            if (record.name == "pacman") pacmanRow = i;
            if (record.name == "pong") {
                pongRow = i;
                EXPECT_EQ(record.desc, "Pong (Rev E) [TTL]");
                EXPECT_EQ(record.year, "1972");
                EXPECT_EQ(record.manu, "Atari");
            }
        }
        EXPECT_EQ(listed, expected);
    });
    ASSERT_GE(pongRow, 0);
    ASSERT_GE(pacmanRow, 0);
    EXPECT_EQ(jv::emulatorKind(arcade()), jv::EmulatorKind::Current);

    // MAME verifies the present sets in the background: the empty archive is
    // incomplete, said in the launcher's words, never MAME's; pong, which
    // needs no set, is not drawn apart.
    bool pacmanApart = false, pongApart = true;
    std::string pacmanTip;
    // Waits up to about 20 seconds, 2000 tries of 10 ms. Both rows are read in the same pass, so
    // pong is judged at the moment pacman's verdict shows. pongApart starts as true so that a
    // value never read fails.
    for (int tries = 0; tries < 2000 && !pacmanApart; ++tries) {
        onWindow(window, [&] {
            jv::RowView pacman = window->list_view->RowAt(pacmanRow);
            pacmanApart = pacman.italic;
            pacmanTip = pacman.toolTip;
            pongApart = window->list_view->RowAt(pongRow).italic;
        });
        if (!pacmanApart) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(pacmanApart);
    EXPECT_EQ(pacmanTip, "MAME found none of its files");
    EXPECT_FALSE(pongApart);

    jv::test::captureStdout();
    user.DoubleClickRow(window, window->list_view, pongRow);
    settle(window);
    std::string launched = jv::test::capturedStdout();
    // The folders beside the launcher lead; MAME's own, from its configuration, follow.
    std::string home = m_root / "home";
    EXPECT_NE(launched.find("Complete command line: mame pong -sound none -keepaspect -effect none "
                            "-rompath ROMS;" +
                            home +
                            "/mame/roms;/usr/local/share/games/mame/roms;/usr/share/games/mame/"
                            "roms -snapshot_directory SNAP;" +
                            home + "/.mame/snap\n"),
              std::string::npos)
        << launched;
    EXPECT_EQ(readFile(arcade() + "/status.log"), "0\n");

    jv::test::captureStdout();
    jv::test::captureStderr();
    user.DoubleClickRow(window, window->list_view, pacmanRow);
    settle(window);
    std::string said = jv::test::capturedStderr();
    jv::test::capturedStdout();
    const std::string refusal =
        "pacman: MAME could not run it: required files are missing (exit 2)";
    EXPECT_NE(said.find(refusal + "\n"), std::string::npos) << said;
    onWindow(window, [&] { EXPECT_EQ(window->status_view->Text(), refusal); });
    // The second launch adds its line below pong's 0; the 2 is the same status that the refusal
    // names.
    EXPECT_EQ(readFile(arcade() + "/status.log"), "0\n2\n");
    jv::test::captureStdout();
    close(window);
    jv::test::capturedStdout();
}

}  // namespace
}  // namespace jv::test
