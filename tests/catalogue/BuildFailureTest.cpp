// SPDX-License-Identifier: MIT
// Builds from emulators that fail in the ways real ones do: crash part way,
// exit with an error, print a broken or cut document, cannot be found, or
// hang until the user cancels. None of them may leave a catalogue behind.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/EmulatorKind.h>
#include <catalogue/GameFacts.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "CatalogueTestSupport.h"

namespace jv::test {
namespace {

const std::string kHeader = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n";

std::string machine(int k) {
    return "\t<machine name=\"vx" + std::to_string(k) + "\">\n\t\t<description>Vexa " +
           std::to_string(k) + "</description>\n\t\t<year>1990</year>\n\t\t<rom name=\"a\"/>\n" +
           "\t</machine>\n";
}

std::string machines(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += machine(k);
    return text;
}

const std::string kFullHeader = "Name:     Description:\n";

class BuildFailureTest : public ::testing::Test {
protected:
    BuildFailureTest() { forgetEmulatorKind(); }
    ~BuildFailureTest() override { forgetEmulatorKind(); }

    // The build as the window runs it; what it said on standard error.
    BuildOutcome Build(const std::string& folder, const BuildProgress& progress = {}) {
        forgetEmulatorKind();
        jv::test::captureStdout();
        jv::test::captureStderr();
        BuildOutcome outcome = buildRomFile(
            folder, [&](const std::string& at) { return readGamesOfEitherKind(at, progress); });
        m_stderr = jv::test::capturedStderr();
        jv::test::capturedStdout();
        return outcome;
    }

    SettingsFolder settings;
    ScopedEnv path{"PATH", "/usr/bin:/bin"};
    ScopedCurrentFolder keepFolder;
    std::string m_stderr;
};

std::string LastLine(const std::string& text) {
    size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1));
}

struct FailureCase {
    const char* what;
    std::function<void(StandInEmulator&)> emulator;
    std::string failure;
};

TEST_F(BuildFailureTest, AListingThatFailsLeavesNoCatalogueAndSaysWhy) {
    const FailureCase cases[] = {
        {"XML: dies after 1,000 machines",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader + machines(1000));
             e.DieOf("-listxml", SIGSEGV);
         },
         "mame -listxml exited with status 139, signal 11 (Segmentation fault)"},
        {"XML: exits 1 after the header",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader);
             e.ExitWith("-listxml", 1);
         },
         "mame -listxml exited with status 1"},
        {"XML: a whole document, then exit 1",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader + machines(3) + "</mame>\n");
             e.ExitWith("-listxml", 1);
         },
         "mame -listxml exited with status 1"},
        {"XML: a tag mismatch at machine 101",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader + machines(100) +
                                          "\t<machine name=\"bad\"><year>1</manufacturer>\n" +
                                          machines(5) + "</mame>\n");
         },
         "mame -listxml: the listing breaks off after 100 games (mismatched tag)"},
        {"XML: invalid UTF-8 at machine 9",
         [](StandInEmulator& e) {
             e.SetListing("-listxml",
                          kHeader + machines(8) +
                              "\t<machine name=\"bad\"><description>\xC3\x28</description>\n" +
                              "\t</machine>\n" + machines(5) + "</mame>\n");
         },
         "mame -listxml: the listing breaks off after 8 games (not well-formed (invalid token))"},
        {"XML: the document stops short, status 0",
         [](StandInEmulator& e) { e.SetListing("-listxml", kHeader + machines(3)); },
         "mame -listxml: the listing breaks off after 3 games (no element found)"},
        {"XML: an empty MAME document",
         [](StandInEmulator& e) { e.SetListing("-listxml", kHeader + "</mame>\n"); },
         "the emulator listed no games"},
        {"neither kind: prints nothing at all", [](StandInEmulator&) {},
         "mame -listxml printed no MAME listing"},
        {"classic: the count listing fails",
         [](StandInEmulator& e) {
             e.SetListing("-list", "Total: 2\n");
             e.ExitWith("-list", 3);
         },
         "mame -list exited with status 3"},
        {"classic: the name listing exits 2 half way",
         [](StandInEmulator& e) {
             e.SetListing("-list", "Total: 2\n");
             e.SetListing("-listfull", kFullHeader + "abc \"A\"\n");
             e.ExitWith("-listfull", 2);
         },
         "mame -listfull exited with status 2"},
        {"classic: the details listing is killed",
         [](StandInEmulator& e) {
             e.SetListing("-list", "Total: 1\n");
             e.SetListing("-listfull", kFullHeader + "abc \"A\"\n");
             e.DieOf("-listgames", SIGKILL);
         },
         "mame -listgames exited with status 137, signal 9 (Killed)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        StandInEmulator emulator;
        c.emulator(emulator);
        BuildOutcome outcome = Build(emulator.Folder());
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.failure, c.failure);
        // After whatever the shell said of the emulator's end.
        EXPECT_EQ(LastLine(m_stderr), "jvCreateRomFile: no game list written: " + c.failure);
        EXPECT_FALSE(exists(settings.RomList()));
        EXPECT_FALSE(jvCheckRomFile());
    }
}

TEST_F(BuildFailureTest, WithoutAnEmulatorOnThePathTheBuildSaysSo) {
    TempFolder noEmulator;
    BuildOutcome outcome = Build(noEmulator.Path());
    EXPECT_EQ(outcome.failure, "mame -list: the emulator was not found");
    EXPECT_FALSE(exists(settings.RomList()));
}

TEST_F(BuildFailureTest, AFailedRebuildLeavesTheCatalogueThatWasThere) {
    const std::string old = "1\nold\nOld Game\n1970\nOld Co\nN/A\nN/A\n";
    writeFile(settings.RomList(), old);
    StandInEmulator emulator;
    emulator.SetListing("-listxml", kHeader + machines(4));
    emulator.ExitWith("-listxml", 1);
    EXPECT_FALSE(Build(emulator.Folder()).written);
    EXPECT_EQ(readFile(settings.RomList()), old);
}

TEST_F(BuildFailureTest, AWholeListingIsStillWritten) {
    StandInEmulator emulator;
    emulator.SetListing("-listxml", kHeader + machines(2) + "</mame>\n");
    BuildOutcome outcome = Build(emulator.Folder());
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(m_stderr.find("jvCreateRomFile"), std::string::npos);
    EXPECT_EQ(readFile(settings.RomList()),
              "2\nvx0\nVexa 0\n1990\n\nN/A\nN/A\nvx1\nVexa 1\n1990\n\nN/A\nN/A\n");
}

TEST_F(BuildFailureTest, ReferencesThatCannotBeFollowedAreDroppedWithOneLineForTheBuild) {
    std::string listing = kHeader;
    for (int k = 0; k < 50; ++k)
        listing += "\t<machine name=\"vx" + std::to_string(k) + "\" cloneof=\"gone\" romof=\"vx" +
                   std::to_string(k) + "\">\n\t\t<description>Vexa " + std::to_string(k) +
                   "</description>\n\t\t<disk name=\"../vx\"/>\n\t</machine>\n";
    StandInEmulator emulator;
    emulator.SetListing("-listxml", listing + "</mame>\n");
    BuildOutcome outcome = Build(emulator.Folder());
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(m_stderr,
              "jvCreateRomFile: the listing names sets or disks that cannot be used, or lists a "
              "set twice (50 in all); the games concerned are taken as their own sets alone\n");
    StoredFacts stored = loadStoredFacts();
    ASSERT_EQ(stored.games.size(), 50u);
    for (const GameFacts& game : stored.games) {
        SCOPED_TRACE(game.name);
        EXPECT_EQ(game.cloneOf, "");
        EXPECT_EQ(game.romOf, "");
        EXPECT_TRUE(game.disks.empty());
    }
}

// A hanging emulator, cancelled while the build waits on it: the build ends,
// the emulator with it, and no catalogue is written.
struct HangCase {
    const char* what;
    std::function<void(StandInEmulator&)> emulator;
    const char* hangingOption;
};

TEST_F(BuildFailureTest, CancelEndsAHangingListingAndWritesNothing) {
    const HangCase cases[] = {
        {"XML after some machines",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader + machines(20));
             e.HangAfter("-listxml");
         },
         "-listxml"},
        {"classic count listing",
         [](StandInEmulator& e) {
             e.SetListing("-list", "Total: 1\n");
             e.HangAfter("-list");
         },
         "-list"},
        {"classic name listing",
         [](StandInEmulator& e) {
             e.SetListing("-list", "Total: 1\n");
             e.SetListing("-listfull", kFullHeader);
             e.HangAfter("-listfull");
         },
         "-listfull"},
        {"today's MAME's folders, once its whole listing is read",
         [](StandInEmulator& e) {
             e.SetListing("-listxml", kHeader + machines(2) + "</mame>\n");
             e.HangAfter("-showconfig");
         },
         "-showconfig"},
    };
    // Only the cancel can end the hanging run in time: no time limit of the probes.
    ScopedProbeTimeLimit noLimit(std::chrono::hours(1));
    for (const HangCase& c : cases) {
        SCOPED_TRACE(c.what);
        StandInEmulator emulator;
        c.emulator(emulator);
        BuildProgress progress;
        progress.cancel = std::make_shared<ListingCancel>();
        std::vector<int> hangingGroups;
        std::thread user([&] {
            // Cancel once the listing that hangs has started.
            for (int tries = 0; tries < 1000; ++tries) {
                auto runs = emulator.Runs();
                if (!runs.empty() && runs.back().arguments == c.hangingOption) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            hangingGroups = emulator.RunningGroups();
            progress.cancel->Cancel();
        });
        BuildOutcome outcome;
        EXPECT_TRUE(returnsWithin(emulator, std::chrono::seconds(8),
                                  [&] { outcome = Build(emulator.Folder(), progress); }));
        user.join();
        EXPECT_EQ(outcome.failure, "cancelled");
        EXPECT_FALSE(exists(settings.RomList()));
        ASSERT_FALSE(emulator.Runs().empty());
        EXPECT_EQ(emulator.Runs().back().arguments, c.hangingOption);
        // The group that hung ends as a whole, and no listing starts after the cancel.
        EXPECT_FALSE(hangingGroups.empty());
        for (int group : hangingGroups) EXPECT_TRUE(processGroupEnds(group)) << group;
        EXPECT_EQ(emulator.RunningIds(), std::vector<int>{});
    }
}

TEST_F(BuildFailureTest, ACancelBeforeTheBuildRunsNothing) {
    StandInEmulator emulator;
    emulator.SetListing("-listxml", kHeader + machines(2) + "</mame>\n");
    BuildProgress progress;
    progress.cancel = std::make_shared<ListingCancel>();
    progress.cancel->Cancel();
    EXPECT_EQ(Build(emulator.Folder(), progress).failure, "cancelled");
    EXPECT_TRUE(emulator.Runs().empty());
    EXPECT_FALSE(exists(settings.RomList()));
}

}  // namespace
}  // namespace jv::test
