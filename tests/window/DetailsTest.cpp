// SPDX-License-Identifier: MIT
// The Game Info page's right column: a game's details in words, and its
// history text from the history files in MAME's historypath.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <catalogue/EmulatorKind.h>
#include <catalogue/GameFacts.h>
#include <gtest/gtest.h>
#include <window/DetailsText.h>

#include <filesystem>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Checks the words the launcher shows about a game, first from the text functions alone and then
// in the window. The direct tests start from facts whose status and emulation are both good,
// change some of them and compare the result of detailsText or statusInWords. The window tests
// write a catalogue, saved facts and MAME's ini files before opening the window, then select rows
// and read the details and history views. Selecting waits for the details to arrive, because they
// are not ready at the moment of the click.
GameFacts factsOf(const std::string& name) {
    GameFacts facts;
    facts.name = name;
    facts.status = "good";
    facts.emulation = "good";
    return facts;
}

struct DetailsCase {
    const char* name;
    GameFacts facts;
    // False hands over a null pointer instead of default facts; the text then has only title, year
    // and maker, without even a status line.
    bool withFacts;
    // Counted by the caller and not found in the facts: 0 leaves the line out, 1 reads "1 clone"
    // and 2 reads "2 clones".
    int clones;
    std::string category;
    std::string shown;
};

GameFacts fullFacts() {
    GameFacts facts = factsOf("starhop");
    facts.players = 2;
    facts.buttons = 3;
    // The two equal sticks are named once, giving "8-way joystick, dial, 3 buttons". A ways value
    // of 0 adds no "-way" to the name.
    facts.controls = {{"joy", 8}, {"joy", 8}, {"dial", 0}};
    facts.vertical = true;
    // One screen shows only its direction; a count is added when there are more, as in
    // "horizontal, 3 screens" for the clone below.
    facts.screens = 1;
    return facts;
}

GameFacts cloneFacts() {
    GameFacts facts = factsOf("starhopj");
    facts.cloneOf = "starhop";
    // The expected status names the faulty parts and not "Imperfect emulation", so named faults
    // take the place of the general word. The graphics feature marked good adds nothing.
    facts.status = "imperfect";
    facts.features = {{"sound", "imperfect"}, {"color", "unemulated"}, {"graphics", "good"}};
    // Comes last in the status, in lower case after other faults; standing alone it is capitalised
    // as "No save states".
    facts.saveState = "unsupported";
    facts.players = 1;
    facts.controls = {{"lightgun", 0}, {"pedal", 0}};
    facts.screens = 3;
    return facts;
}

// Preliminary outranks the rest: the status is just "Not working", and the imperfect sound is not
// mentioned. No player or screen count is set, so those two lines are missing from the expected
// text.
GameFacts brokenFacts() {
    GameFacts facts = factsOf("mudrun");
    facts.status = "preliminary";
    facts.emulation = "preliminary";
    facts.features = {{"sound", "imperfect"}};
    // Known types get fuller names, such as "analog stick" for stick, while the unknown whatsit is
    // shown as it is. A joy of 0 ways is a plain "joystick".
    facts.controls = {{"joy", 0}, {"stick", 0}, {"mahjong", 0}, {"whatsit", 0}};
    facts.buttons = 1;
    return facts;
}

// Lines keep one order: title, parent or clones, players, controls, screen, status, category,
// year, maker. A line with nothing to say is left out rather than shown empty.
const DetailsCase kDetailsCases[] = {
    {"AClassicEmulatorsGameHasTitleYearAndMaker",
     {},
     false,
     0,
     "",
     "Star Hopper (Tolvo, rev. B, with a title far too long for the box)\nYear: 1982\n"
     "Maker: Tolvo Vexa Amusements (licensed to Somewhere Else)"},
    {"AParentWithItsClonesPlayersControlsAndScreen", fullFacts(), true, 2, "Shooter / Vertical",
     "Star Hopper (Tolvo, rev. B, with a title far too long for the box)\n2 clones\nPlayers: 2\n"
     "Controls: 8-way joystick, dial, 3 buttons\nScreen: vertical\nStatus: Working\n"
     "Category: Shooter / Vertical\nYear: 1982\n"
     "Maker: Tolvo Vexa Amusements (licensed to Somewhere Else)"},
    {"ACloneWithImperfectParts", cloneFacts(), true, 0, "",
     "Star Hopper (Tolvo, rev. B, with a title far too long for the box)\nClone of starhop\n"
     "Players: 1\nControls: light gun, pedal\nScreen: horizontal, 3 screens\n"
     "Status: Imperfect sound, Unemulated colours, no save states\nYear: 1982\n"
     "Maker: Tolvo Vexa Amusements (licensed to Somewhere Else)"},
    {"AGameThatDoesNotWork", brokenFacts(), true, 1, "",
     "Star Hopper (Tolvo, rev. B, with a title far too long for the box)\n1 clone\n"
     "Controls: joystick, analog stick, mahjong panel, whatsit, 1 button\nStatus: Not working\n"
     "Year: 1982\nMaker: Tolvo Vexa Amusements (licensed to Somewhere Else)"},
};

class DetailsTextTest : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(DetailsTextTest, TheDetailsSayWhatIsKnownInWords) {
    const DetailsCase& c = GetParam();
    // The same record serves every row, even those whose facts name another game, which shows that
    // title, year and maker come from the record and not from the facts.
    ROMType record{"starhop", "Star Hopper (Tolvo, rev. B, with a title far too long for the box)",
                   "1982", "Tolvo Vexa Amusements (licensed to Somewhere Else)"};
    // Points into the test parameter, which outlives this call.
    GameDetailsFacts known{c.withFacts ? &c.facts : nullptr, c.clones, c.category};
    EXPECT_EQ(detailsText(record, known), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, DetailsTextTest, ::testing::ValuesIn(kDetailsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not derive from the fixture class of the same name. It runs in the suite
// DetailsTextTest, apart from the parameterised Table/DetailsTextTest.
TEST(DetailsTextTest, StatusWordsForEachKindOfFault) {
    struct Case {
        const char* status;
        const char* emulation;
        std::vector<GameFeature> features;
        const char* saveState;
        const char* words;
    };
    // Either status or emulation being imperfect is enough for "Imperfect emulation". A save state
    // that is "supported" or empty adds no words, and several faults are joined by commas in the
    // order of the features.
    const Case cases[] = {
        {"good", "good", {}, "supported", "Working"},
        {"imperfect", "good", {}, "", "Imperfect emulation"},
        {"good", "imperfect", {}, "", "Imperfect emulation"},
        {"good", "good", {{"sound", "imperfect"}}, "", "Imperfect sound"},
        {"good",
         "good",
         {{"graphics", "unemulated"}, {"timing", "imperfect"}},
         "",
         "Unemulated graphics, Imperfect timing"},
        {"good", "good", {}, "unsupported", "No save states"},
        {"preliminary", "good", {{"sound", "imperfect"}}, "", "Not working"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        GameFacts facts = factsOf("x");
        facts.status = c.status;
        facts.emulation = c.emulation;
        facts.features = c.features;
        facts.saveState = c.saveState;
        EXPECT_EQ(statusInWords(facts), c.words);
    }
}

// Only starhop and mudrun have entries: starhopj has to borrow its parent's text, and quiet has
// none at all.
const char* kHistory = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<history>
	<entry>
		<systems><system name="starhop"/></systems>
		<text>Star Hopper was made by three people in a garage.</text>
	</entry>
	<entry>
		<systems><system name="mudrun"/></systems>
		<text>Mud Run runs.</text>
	</entry>
</history>
)XML";

class DetailsPageTest : public LauncherFixture {
protected:
    DetailsPageTest() {
        std::filesystem::create_directories(home() + "/.mame");
        std::filesystem::create_directories(dats());
        // The history is reached in two steps: this answer names .mame as the inipath, and the
        // ui.ini written there names the history folder.
        standIn.SetListing("-showconfig",
                           "rompath $HOME/mame/roms\nsnapshot_directory $HOME/.mame/snap\n"
                           "inipath $HOME/.mame\n");
        writeFile(home() + "/.mame/ui.ini", "historypath " + dats() + "\n");
        // Tests select by position in this list: 0 starhop, 1 starhopj, 2 mudrun, 3 quiet.
        writeCatalogue({{"starhop", "Star Hopper", "1982", "Tolvo"},
                        {"starhopj", "Star Hopper (Japan)", "1982", "Tolvo"},
                        {"mudrun", "Mud Run", "1984", "Vexa"},
                        {"quiet", "Quiet Game", "1990", "Nobody"}});
        GameFacts clone = factsOf("starhopj");
        clone.cloneOf = "starhop";
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(
            saveGameFacts({factsOf("starhop"), clone, factsOf("mudrun"), factsOf("quiet")}));
    }
    ~DetailsPageTest() override { jv::forgetEmulatorKind(); }

    std::string home() const { return m_root / "home"; }
    std::string dats() const { return m_root / "dats"; }
    // Selects the row and waits for its details and history.
    void select(VaulterWindow* window, int32 row) {
        user.ClickRow(window, window->list_view, row);
        // A timeout ends only this helper; the calling test goes on to its own comparisons.
        ASSERT_TRUE(window->WaitForDetails(std::chrono::seconds(10)));
        settle(window);
    }
    std::string shown(VaulterWindow* window, const char* view) {
        std::optional<ViewState> state = display.FindView(window, view);
        // A missing view gives this marker, so a comparison with an empty text cannot pass for
        // want of the view.
        return state ? state->text : "<no view>";
    }
};

TEST_F(DetailsPageTest, ASelectionShowsItsDetailsAndItsHistoryAndACloneItsParents) {
    writeFile(dats() + "/history.xml", kHistory);
    VaulterWindow* window = open();
    struct Case {
        int32 row;
        const char* details;
        const char* history;
    };
    // The last row follows one that has a history, so it also shows that the earlier game's text
    // does not linger.
    const Case cases[] = {
        {0, "Star Hopper\n1 clone\nStatus: Working\nYear: 1982\nMaker: Tolvo",
         "Star Hopper was made by three people in a garage."},
        {1, "Star Hopper (Japan)\nClone of starhop\nStatus: Working\nYear: 1982\nMaker: Tolvo",
         "Star Hopper was made by three people in a garage."},
        {2, "Mud Run\nStatus: Working\nYear: 1984\nMaker: Vexa", "Mud Run runs."},
        {3, "Quiet Game\nStatus: Working\nYear: 1990\nMaker: Nobody", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        select(window, c.row);
        EXPECT_EQ(shown(window, "jvDetails"), c.details);
        EXPECT_EQ(shown(window, "jvHistory"), c.history);
    }
    // The four lines say what they always said.
    onWindow(window, [&] { EXPECT_STREQ(window->info_desc->Text(), "Game Name: Quiet Game"); });
    // A category given for the game shown is said among its details.
    onWindow(window, [&] { window->ShowCategory("Puzzle"); });
    EXPECT_EQ(shown(window, "jvDetails"),
              "Quiet Game\nStatus: Working\nCategory: Puzzle\nYear: 1990\nMaker: Nobody");
    close(window);
    // The index is kept for the next start.
    EXPECT_EQ(readFile(settingsFolder() + "/GameTexts").rfind("Joyvault game texts 1\n", 0), 0u);
}

// The category comes from MAME's categorypath with the history, read off the
// window's thread, without the Filters page ever shown.
TEST_F(DetailsPageTest, TheCategoryComesFromCatverInTheCategoryFolders) {
    std::filesystem::create_directories(m_root / "folders");
    // Replaces the ui.ini from the constructor, so historypath has to be given again. The slash
    // binds tighter than the plus, so the folder's path is built before the texts are joined.
    writeFile(home() + "/.mame/ui.ini",
              "historypath " + dats() + "\ncategorypath " + m_root / "folders" + "\n");
    // Only mudrun has a line under [Category]; quiet therefore shows no category line, and the
    // settings section ahead must not be taken for games.
    writeFile(m_root / "folders/catver.ini",
              "[FOLDER_SETTINGS]\nRootFolderIcon mame\n\n[Category]\nmudrun=Racing / Off-road\n");
    VaulterWindow* window = open();
    select(window, 2);
    EXPECT_EQ(shown(window, "jvDetails"),
              "Mud Run\nStatus: Working\nCategory: Racing / Off-road\nYear: 1984\nMaker: Vexa");
    select(window, 3);
    EXPECT_EQ(shown(window, "jvDetails"), "Quiet Game\nStatus: Working\nYear: 1990\nMaker: Nobody");
    close(window);
}

TEST_F(DetailsPageTest, TheColumnStandsInTheFreePartOfThePage) {
    VaulterWindow* window = open();
    std::optional<ViewState> details = display.FindView(window, "jvDetails");
    std::optional<ViewState> scroll = display.FindView(window, "jvHistoryScroll");
    ASSERT_TRUE(details && scroll);
    EXPECT_EQ(details->frame, BRect(232, 3, 469, 150));
    // Both views end at x 469. The history begins at y 155, five below the details, and further
    // right, at 282 instead of 232.
    EXPECT_EQ(scroll->frame, BRect(282, 155, 469, 377));
    EXPECT_TRUE(scroll->verticalBar);
    EXPECT_FALSE(scroll->horizontalBar);
    close(window);
}

TEST_F(DetailsPageTest, AHistoryFileCutInTheMiddleGivesItsWholeEntriesAndOneLine) {
    std::string history = kHistory;
    // The cut falls just inside mudrun's text, leaving starhop's entry closed and mudrun's open.
    writeFile(dats() + "/history.xml", history.substr(0, history.find("Mud Run runs")));
    // Capturing starts before the window opens, so a message given while it starts is counted as
    // well.
    jv::test::captureStderr();
    VaulterWindow* window = open();
    select(window, 2);
    EXPECT_EQ(shown(window, "jvHistory"), "");
    select(window, 0);
    EXPECT_EQ(shown(window, "jvHistory"), "Star Hopper was made by three people in a garage.");
    close(window);
    std::string said = jv::test::capturedStderr();
    // Two games are selected but one line is expected: the complaint belongs to the file, not to
    // each selection.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("history.xml could not be read whole"), std::string::npos) << said;
}

// The history folder exists here but is empty, which counts as an ordinary setup and not as an
// error.
TEST_F(DetailsPageTest, WithNoHistoryFilesTheHistoryIsEmptyAndNothingIsSaid) {
    jv::test::captureStderr();
    VaulterWindow* window = open();
    select(window, 0);
    EXPECT_EQ(shown(window, "jvHistory"), "");
    EXPECT_EQ(shown(window, "jvDetails"),
              "Star Hopper\n1 clone\nStatus: Working\nYear: 1982\n"
              "Maker: Tolvo");
    close(window);
    EXPECT_EQ(jv::test::capturedStderr(), "");
}

}  // namespace
}  // namespace jv::test
