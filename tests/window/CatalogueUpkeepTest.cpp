// SPDX-License-Identifier: MIT
// The catalogue kept in step with the emulator, against the stand-in of
// today's MAME: the rebuild alert when MAME has changed, and the present
// sets' verdicts on their rows, never verified while a game runs.
#include <CapturedOutput.h>
#include <InterfaceDefs.h>
#include <StandInEmulator.h>
#include <catalogue/EmulatorKind.h>
#include <emulator/ChildRun.h>
#include <gtest/gtest.h>
#include <window/MessageCodes.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

using Verify = StandInEmulator::Verify;

struct XmlGame {
    std::string name, desc;
    bool needsFiles = true;
};

std::string xmlListing(const std::vector<XmlGame>& games) {
    std::string text = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n";
    for (const XmlGame& game : games)
        text += "\t<machine name=\"" + game.name + "\">\n\t\t<description>" + game.desc +
                "</description>\n\t\t<year>1990</year>\n\t\t<manufacturer>Vexa</manufacturer>\n" +
                (game.needsFiles
                     ? "\t\t<rom name=\"" + game.name + ".1a\" size=\"4096\" crc=\"00000000\"/>\n"
                     : "") +
                "\t</machine>\n";
    return text + "</mame>\n";
}

const std::vector<XmlGame> kGames{{"vxone", "Vexa One"},
                                  {"vxtwo", "Vexa Two"},
                                  {"vxthree", "Vexa Three"},
                                  {"vxfour", "Vexa Four"}};

class CatalogueUpkeepTest : public LauncherFixture {
protected:
    CatalogueUpkeepTest() {
        mame.SetListing("-listxml", xmlListing(kGames));
        mame.SetListing("-version", "0.251 (stand-in)\n");
        for (const char* name : {"vxone", "vxtwo", "vxthree"})
            writeFile(arcade() + "/ROMS/" + name + ".zip", "PK");
        mame.SetVerify("vxone", Verify::Good);
        mame.SetVerify("vxtwo", Verify::Bad);
        // vxthree: no answer, so not found although its archive is there.
    }

    // Opens the window, printing nothing the test does not look at.
    VaulterWindow* quietOpen() {
        jv::test::captureStdout();
        VaulterWindow* window = open();
        jv::test::capturedStdout();
        return window;
    }
    void quietClose(VaulterWindow* window) {
        jv::test::captureStdout();
        close(window);
        jv::test::capturedStdout();
    }
    std::vector<std::string> rowTexts(VaulterWindow* window) {
        std::vector<std::string> texts;
        onWindow(window, [&] {
            for (int32 i = 0; i < window->list_view->CountItems(); ++i)
                texts.push_back(std::string(window->list_view->RowAt(i).text));
        });
        return texts;
    }

    struct Look {
        bool enabled, italic;
        std::string toolTip;
        bool operator==(const Look&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Look& look) {
        return out << (look.enabled ? "enabled" : "disabled") << (look.italic ? " italic" : "")
                   << " [" << look.toolTip << "]";
    }
    // Each row's look once the row of `name` is drawn apart (a few seconds at most).
    std::map<std::string, Look> looksOnceApart(VaulterWindow* window, const std::string& name) {
        std::map<std::string, Look> looks;
        for (int tries = 0; tries < 500; ++tries) {
            looks.clear();
            onWindow(window, [&] {
                for (int32 i = 0; i < window->list_view->CountItems(); ++i) {
                    jv::RowView row = window->list_view->RowAt(i);
                    looks[window->romTable[static_cast<size_t>(i)].name] = {
                        row.enabled, row.italic, std::string(row.toolTip)};
                }
            });
            if (looks[name].italic) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return looks;
    }

    // The first start: the catalogue built from the stand-in, its present
    // sets verified, then closed. Gives each row's look by then.
    std::map<std::string, Look> buildFirst() {
        display.QueueAlertAnswer(1);
        VaulterWindow* window = quietOpen();
        std::map<std::string, Look> looks = looksOnceApart(window, "vxthree");
        quietClose(window);
        EXPECT_TRUE(exists(settingsFolder() + "/CatalogueSource"));
        return looks;
    }

    StandInEmulator& mame = standIn;
};

TEST_F(CatalogueUpkeepTest, AnUnchangedEmulatorAsksNothing) {
    buildFirst();
    VaulterWindow* window = quietOpen();
    EXPECT_EQ(display.Alerts().size(), 1u);  // the first start's "romalert" alone
    EXPECT_EQ(rowTexts(window).size(), 4u);
    quietClose(window);
}

TEST_F(CatalogueUpkeepTest, AChangedEmulatorBringsTheRebuildAlertUntilTheListIsRebuilt) {
    buildFirst();
    std::string firstList = readFile(romList());
    mame.ChangeIdentity();
    mame.SetListing("-version", "0.252 (stand-in)\n");
    std::vector<XmlGame> upgraded = kGames;
    upgraded.push_back({"vxfive", "Vexa Five"});
    mame.SetListing("-listxml", xmlListing(upgraded));

    // "Later" (Escape) opens the old list, and the next start asks again.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        display.QueueAlertKey(jv::HeadlessDisplay::AlertKey::Escape);
        VaulterWindow* window = quietOpen();
        std::vector<jv::AlertState> alerts = display.Alerts();
        ASSERT_EQ(alerts.size(), 2u + start);
        EXPECT_EQ(alerts.back().title, "rebuildalert");
        EXPECT_EQ(alerts.back().text, "MAME has changed since the game list was made.");
        EXPECT_EQ(alerts.back().buttons, (std::vector<std::string>{"Later", "Rebuild"}));
        EXPECT_EQ(alerts.back().escapeButton, 0);
        EXPECT_EQ(rowTexts(window).size(), 4u);
        quietClose(window);
        EXPECT_EQ(readFile(romList()), firstList);
    }

    // "Rebuild" builds the list from the new MAME; then nothing is asked.
    display.QueueAlertAnswer(1);
    VaulterWindow* window = quietOpen();
    EXPECT_EQ(rowTexts(window), (std::vector<std::string>{"Vexa Five", "Vexa Four", "Vexa One",
                                                          "Vexa Three", "Vexa Two"}));
    quietClose(window);
    size_t asked = display.Alerts().size();
    quietClose(quietOpen());
    EXPECT_EQ(display.Alerts().size(), asked);
}

TEST_F(CatalogueUpkeepTest, AFailedRebuildKeepsTheOldListAndAsksAgain) {
    buildFirst();
    std::string firstList = readFile(romList());
    mame.ChangeIdentity();
    mame.SetListing("-version", "0.252 (stand-in)\n");
    mame.SetListing("-listxml", "Fatal error: the listing broke\n");
    display.QueueAlertAnswer(1);
    VaulterWindow* window = quietOpen();
    EXPECT_EQ(rowTexts(window).size(), 4u);
    quietClose(window);
    EXPECT_EQ(readFile(romList()), firstList);
    display.QueueAlertAnswer(0);
    quietClose(quietOpen());
    EXPECT_EQ(display.Alerts().back().title, "rebuildalert");
}

TEST_F(CatalogueUpkeepTest, TheSameVersionInAnotherFileIsOnlyNoted) {
    buildFirst();
    mame.ChangeIdentity();
    size_t asked = display.Alerts().size();
    quietClose(quietOpen());
    quietClose(quietOpen());
    EXPECT_EQ(display.Alerts().size(), asked);
    // Asked once for its version, at the first start after the change.
    size_t versions = 0;
    for (const StandInEmulator::Run& run : mame.Runs()) versions += run.arguments == "-version";
    EXPECT_EQ(versions, 2u);  // the first build's, and that one
}

TEST_F(CatalogueUpkeepTest, ThePresentSetsVerdictsReachTheirRowsOnce) {
    // The tool tips say why in the launcher's words, never MAME's.
    const std::map<std::string, Look> expected{
        {"vxone", {true, false, ""}},
        {"vxtwo", {true, true, "MAME found 1 file missing or wrong: vxtwo.1a"}},
        {"vxthree", {true, true, "MAME found none of its files"}},
        {"vxfour", {false, false, "No vxfour.zip in " + arcade() + "/ROMS"}}};
    EXPECT_EQ(buildFirst(), expected);
    // Only the present sets, in list order (by title); a warm start asks nothing.
    EXPECT_EQ(mame.VerifyRuns(), std::vector<std::string>{"vxone vxthree vxtwo"});
    // MAME looks where a launch would have it look.
    EXPECT_EQ(mame.VerifyRomPath(), arcade() + "/ROMS");
    VaulterWindow* window = quietOpen();
    EXPECT_EQ(looksOnceApart(window, "vxthree"), expected);
    quietClose(window);
    EXPECT_EQ(mame.VerifyRuns().size(), 1u);
}

TEST_F(CatalogueUpkeepTest, VerifyingComesBackOnceWhatWasLearntOfTheEmulatorIsGone) {
    buildFirst();
    for (const char* file : {"/CatalogueSource", "/Emulators", "/VerifiedSets"})
        std::remove((settingsFolder() + file).c_str());
    // Each start a launcher of its own: nothing is remembered in between but the files.
    jv::forgetEmulatorKind();
    VaulterWindow* window = quietOpen();
    std::map<std::string, Look> looks = looksOnceApart(window, "vxthree");
    quietClose(window);
    EXPECT_TRUE(looks["vxthree"].italic);
    EXPECT_EQ(mame.VerifyRuns().size(), 2u);
    EXPECT_TRUE(exists(settingsFolder() + "/CatalogueSource"));
}

TEST_F(CatalogueUpkeepTest, DamagedFactsAreGatheredAnewWhenABoxWantsThem) {
    buildFirst();
    // Every name there and in ROMList's order, but the facts themselves lost.
    // Of today's version: an older one is gathered anew at start, box or not.
    writeFile(settingsFolder() + "/GameFacts",
              "Joyvault game facts 3\nvxfour\nvxone\nvxthree\nvxtwo\n");
    mame.ForgetRuns();
    // From the start: the details may read the facts before the box does.
    captureStderr();
    VaulterWindow* window = quietOpen();
    user.Click(window, window->clones_check);
    // The gathered facts are saved before the window takes them.
    const std::string gatheredRecord = "\nvxone\t\t\t0\t0\t1\t";
    bool gathered = false;
    for (int tries = 0; tries < 500 && !gathered; ++tries) {
        gathered =
            readFile(settingsFolder() + "/GameFacts").find(gatheredRecord) != std::string::npos;
        if (!gathered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    settle(window);
    std::string said = capturedStderr();
    quietClose(window);
    EXPECT_TRUE(gathered);
    EXPECT_NE(said.find("GameFacts holds damaged records; they are skipped\n"), std::string::npos)
        << said;
    size_t listings = 0;
    for (const StandInEmulator::Run& run : mame.Runs()) listings += run.arguments == "-listxml";
    EXPECT_EQ(listings, 1u);
}

TEST_F(CatalogueUpkeepTest, FactsOfTheOldVersionAreGatheredAnewOnceWithNoBoxTicked) {
    buildFirst();
    // The facts an earlier launcher kept: the first six fields alone.
    writeFile(settingsFolder() + "/GameFacts",
              "Joyvault game facts 2\nvxfour\t\t\t0\t0\t1\nvxone\t\t\t0\t0\t1\n"
              "vxthree\t\t\t0\t0\t1\nvxtwo\t\t\t0\t0\t1\n");
    mame.ForgetRuns();
    auto listings = [this] {
        size_t count = 0;
        for (const StandInEmulator::Run& run : mame.Runs()) count += run.arguments == "-listxml";
        return count;
    };
    VaulterWindow* window = quietOpen();
    // Saved before the window takes them.
    bool gathered = false;
    for (int tries = 0; tries < 500 && !gathered; ++tries) {
        gathered = readFile(settingsFolder() + "/GameFacts").starts_with("Joyvault game facts 3\n");
        if (!gathered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    settle(window);
    quietClose(window);
    EXPECT_TRUE(gathered);
    EXPECT_EQ(listings(), 1u);
    // The next start finds them new.
    quietClose(quietOpen());
    EXPECT_EQ(listings(), 1u);
}

TEST_F(CatalogueUpkeepTest, AGameNeedingNoFilesIsPresentWithoutASet) {
    std::vector<XmlGame> games = kGames;
    games.push_back({"vxsix", "Vexa Six", false});
    mame.SetListing("-listxml", xmlListing(games));
    std::map<std::string, Look> looks = buildFirst();
    EXPECT_EQ(looks["vxsix"], (Look{true, false, ""}));
    EXPECT_EQ(looks["vxfour"], (Look{false, false, "No vxfour.zip in " + arcade() + "/ROMS"}));
    // It has no set to verify.
    EXPECT_EQ(mame.VerifyRuns(), std::vector<std::string>{"vxone vxthree vxtwo"});
}

TEST_F(CatalogueUpkeepTest, NoSetIsVerifiedWhileAGameRuns) {
    buildFirst();
    // Verified afresh, so that a batch is under way when the game starts.
    std::remove((settingsFolder() + "/VerifiedSets").c_str());
    mame.HoldNextVerify();
    mame.HoldGames();
    VaulterWindow* window = quietOpen();
    int held = mame.HeldVerifyPid();
    jv::test::captureStdout();
    user.DoubleClickRow(window, window->list_view, 1);  // "Vexa One"
    for (int tries = 0; tries < 500 && mame.Games().empty(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> games = mame.Games();
    // The batch under way was stopped before the game began, and none begins meanwhile.
    bool stopped = held > 0 && processEnds(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    size_t runsDuringGame = mame.VerifyRuns().size();
    if (!games.empty()) mame.EndGame();
    settle(window);
    jv::test::capturedStdout();
    EXPECT_GT(held, 0);
    EXPECT_EQ(games, std::vector<std::string>{"vxone"});
    EXPECT_TRUE(stopped);
    EXPECT_EQ(runsDuringGame, 2u);
    EXPECT_TRUE(looksOnceApart(window, "vxthree")["vxthree"].italic);
    EXPECT_EQ(mame.VerifyRuns().size(), 3u);  // the first start's, the stopped one, its retry
    quietClose(window);
}

// The row of the game named, in the window's list; -1 when it has none.
int32 rowOf(VaulterWindow* window, const std::string& name) {
    for (int32 i = 0; i < window->list_view->CountItems(); ++i)
        if (window->romTable[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

TEST_F(CatalogueUpkeepTest, RebuildingOnDemandRefillsTheListAndKeepsTheSelectedGame) {
    buildFirst();
    VaulterWindow* window = quietOpen();
    int32 before = -1;
    onWindow(window, [&] { before = rowOf(window, "vxone"); });
    user.ClickRow(window, window->list_view, before);
    settle(window);
    std::vector<XmlGame> more = kGames;
    more.push_back({"vxaa", "Vexa Aardvark"});
    more.push_back({"vxab", "Vexa Abacus"});
    mame.SetListing("-listxml", xmlListing(more));
    // Rows a display still holds are read from the old records, rebuild or not.
    settle(window);
    std::shared_ptr<const jv::RowSource> shown = display.FindView(window, "jvListView")->rows;
    ASSERT_NE(shown, nullptr);
    jv::test::captureStdout();
    user.PressShortcut(window, 'r', B_COMMAND_KEY);
    // A second request, from the row's menu, while the first runs is the same request.
    user.ChooseFromRowMenu(window, window->list_view, before, 1);
    for (int tries = 0; tries < 500 && rowTexts(window).size() != 6; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    settle(window);
    jv::test::capturedStdout();
    EXPECT_EQ(rowTexts(window),
              (std::vector<std::string>{"Vexa Aardvark", "Vexa Abacus", "Vexa Four", "Vexa One",
                                        "Vexa Three", "Vexa Two"}));
    onWindow(window, [&] {
        EXPECT_EQ(window->list_view->CurrentSelection(0), rowOf(window, "vxone"));
        EXPECT_NE(rowOf(window, "vxone"), before);
        EXPECT_STREQ(window->status_view->Text(), "Number 3 in list loads vxone");
        // Rows stand for their new records: the invocation launches the game shown.
        EXPECT_EQ(window->romTable[3].desc, "Vexa One");
    });
    std::vector<std::string> shownBefore;
    for (int32 i = 0; i < shown->Count(); ++i) shownBefore.emplace_back(shown->Row(i).text);
    EXPECT_EQ(shownBefore,
              (std::vector<std::string>{"Vexa Four", "Vexa One", "Vexa Three", "Vexa Two"}));
    EXPECT_EQ(lines(readFile(romList()))[0], "6");
    size_t listings = 0;
    for (const StandInEmulator::Run& run : mame.Runs()) listings += run.arguments == "-listxml";
    EXPECT_EQ(listings, 2u);  // the first start's and the one rebuild
    std::vector<jv::MenuState> menus = display.Menus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[1].label, "Rebuild Game List");
    // The present sets of the new list are verified, their verdicts on the new rows.
    EXPECT_TRUE(looksOnceApart(window, "vxthree")["vxthree"].italic);
    quietClose(window);
}

TEST_F(CatalogueUpkeepTest, AFailedRebuildOnDemandKeepsTheListAndSaysWhy) {
    buildFirst();
    std::string firstList = readFile(romList());
    VaulterWindow* window = quietOpen();
    user.ClickRow(window, window->list_view, 1);
    settle(window);
    mame.SetListing("-listxml", "Fatal error: the listing broke\n");
    jv::test::captureStdout();
    jv::test::captureStderr();
    user.ChooseFromRowMenu(window, window->list_view, 1, 1);
    std::string status;
    for (int tries = 0; tries < 500 && status.rfind("Game list not rebuilt", 0) != 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        onWindow(window, [&] { status = window->status_view->Text(); });
    }
    jv::test::capturedStderr();
    jv::test::capturedStdout();
    EXPECT_EQ(status.rfind("Game list not rebuilt: ", 0), 0u) << status;
    EXPECT_EQ(rowTexts(window).size(), 4u);
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CurrentSelection(0), 1); });
    EXPECT_EQ(readFile(romList()), firstList);
    quietClose(window);
}

TEST_F(CatalogueUpkeepTest, ClosingTheWindowStopsARebuildUnderWay) {
    buildFirst();
    std::string firstList = readFile(romList());
    // The listing, or the version asked once the new list is written.
    for (const char* hanging : {"-listxml", "-version"}) {
        SCOPED_TRACE(hanging);
        VaulterWindow* window = quietOpen();
        mame.HangAfter(hanging);
        mame.ForgetRuns();
        jv::test::captureStdout();
        window->PostMessage(jv::code::kRebuildList);
        for (int tries = 0; tries < 500; ++tries) {
            std::vector<StandInEmulator::Run> runs = mame.Runs();
            if (!runs.empty() && runs.back().arguments == hanging && !mame.RunningIds().empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<int> hangingGroups = mame.RunningGroups();
        bool inTime = returnsWithin(mame, std::chrono::seconds(5), [&] { close(window); });
        jv::test::capturedStdout();
        EXPECT_TRUE(inTime);
        EXPECT_FALSE(hangingGroups.empty());
        for (int group : hangingGroups) EXPECT_TRUE(processGroupEnds(group)) << group;
        EXPECT_TRUE(mame.RunningIds().empty());
        EXPECT_EQ(readFile(romList()), firstList);
        mame.ExitWith(hanging, 0);
    }
}

TEST_F(CatalogueUpkeepTest, ClosingTheWindowEndsTheFactsListingUnderWay) {
    buildFirst();
    // Facts of no catalogue: going to the find field gathers them anew.
    std::filesystem::remove(settingsFolder() + "/GameFacts");
    mame.HangAfter("-listxml");
    mame.ForgetRuns();
    VaulterWindow* window = quietOpen();
    user.PressShortcut(window, 'f', B_COMMAND_KEY);
    settle(window);
    for (int tries = 0; tries < 500; ++tries) {
        std::vector<StandInEmulator::Run> runs = mame.Runs();
        if (!runs.empty() && runs.back().arguments == "-listxml" && !mame.RunningIds().empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<int> hangingGroups = mame.RunningGroups();
    EXPECT_FALSE(hangingGroups.empty());
    EXPECT_TRUE(returnsWithin(mame, std::chrono::seconds(5), [&] { quietClose(window); }));
    for (int group : hangingGroups) EXPECT_TRUE(processGroupEnds(group)) << group;
    EXPECT_TRUE(mame.RunningIds().empty());
    EXPECT_FALSE(exists(settingsFolder() + "/GameFacts"));
}

// A start-up whose question to the emulator hangs: no user can cancel it,
// so it has a time limit, and the window comes up without the answer.
enum class Start { FirstBuild, EmulatorChanged, EmulatorsDeleted };

struct ProbeCase {
    const char* name;
    Start start;
    const char* hangingOption;
};

class StartupProbeTest : public CatalogueUpkeepTest,
                         public ::testing::WithParamInterface<ProbeCase> {
protected:
    StartupProbeTest() : m_before(jv::probeTimeLimit()) {}
    ~StartupProbeTest() override { jv::setProbeTimeLimit(m_before); }

    std::chrono::milliseconds m_before;
};

TEST_P(StartupProbeTest, AHangingProbeGivesUpInTimeAndTheWindowComesUp) {
    const ProbeCase& c = GetParam();
    if (c.start != Start::FirstBuild) {
        buildFirst();
        // A new run of the launcher.
        jv::forgetEmulatorKind();
        if (c.start == Start::EmulatorChanged) mame.ChangeIdentity();
        if (c.start == Start::EmulatorsDeleted)
            std::filesystem::remove(settingsFolder() + "/Emulators");
    }
    size_t alertsBefore = display.Alerts().size();
    // It hangs before it has said anything.
    mame.SetListing(c.hangingOption, "");
    mame.HangAfter(c.hangingOption);
    jv::setProbeTimeLimit(std::chrono::milliseconds(1500));
    // "Go For It" for the first build, "Later" for the changed emulator.
    display.QueueAlertAnswer(c.start == Start::FirstBuild ? 1 : 0);
    VaulterWindow* window = nullptr;
    jv::test::captureStderr();
    EXPECT_TRUE(returnsWithin(mame, std::chrono::seconds(8), [&] { window = quietOpen(); }));
    std::string said = jv::test::capturedStderr();
    EXPECT_EQ(rowTexts(window).size(), 4u);
    // Said where the user sees it too, once the start-up texts are out.
    EXPECT_EQ(display.FindView(window, "jvStatusView")->label,
              std::string("mame ") + c.hangingOption +
                  " gave no answer within 1.5 seconds; going on without it");
    quietClose(window);
    const std::string line = std::string("joyvault: mame ") + c.hangingOption +
                             " gave no answer within 1.5 seconds; going on without it\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_TRUE(mame.RunningIds().empty());
    switch (c.start) {
        case Start::FirstBuild:
            // Noted without a version, which only today's MAME would have given.
            EXPECT_TRUE(readFile(settingsFolder() + "/CatalogueSource").ends_with("\tcurrent\t\n"));
            break;
        case Start::EmulatorChanged:
            // Without its version the change cannot be told harmless: the user is asked.
            ASSERT_EQ(display.Alerts().size(), alertsBefore + 1);
            EXPECT_EQ(display.Alerts().back().title, "rebuildalert");
            break;
        case Start::EmulatorsDeleted:
            // A guess is never remembered for the emulator.
            EXPECT_FALSE(exists(settingsFolder() + "/Emulators"));
            break;
    }
}

const ProbeCase kProbeCases[] = {
    {"VersionAtTheEndOfTheFirstBuild", Start::FirstBuild, "-version"},
    {"VersionAtAStartAfterTheEmulatorChanged", Start::EmulatorChanged, "-version"},
    {"CountListingWithTheEmulatorsForgotten", Start::EmulatorsDeleted, "-list"},
    {"ConfigurationWithTheEmulatorsForgotten", Start::EmulatorsDeleted, "-showconfig"},
};

INSTANTIATE_TEST_SUITE_P(Table, StartupProbeTest, ::testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jv::test
