// SPDX-License-Identifier: MIT
// A launch that ends before the game ran: the status line, its tool tip and
// the alert tell why, with the first files MAME misses, and no play is
// counted; and the keys that open the key list, quit and open a row's menu.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <gtest/gtest.h>
#include <window/LaunchOutcome.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// What today's MAME prints of a set with four files missing and one wrong.
const char* kBadPacman =
    "2\n"
    "pacman      : pacman.6e (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.6f (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.6h (4096 bytes) - INCORRECT CHECKSUM:\n"
    "    EXPECTED: CRC(bc8c2c2f) SHA1(0d6c8c3bc26e0a7a8d0a0f17fd1c0e6f0a3a6ed7)\n"
    "       FOUND: CRC(00000000) SHA1(da39a3ee5e6b4b0d3255bfef95601890afd80709)\n"
    "pacman      : pacman.6j (4096 bytes) - NOT FOUND\n"
    "pacman      : 82s123.7f (32 bytes) - NOT FOUND (puckman)\n"
    "romset pacman [puckman] is bad\n";

// kBadPacman names five files at fault: three are shown and 5 - 3 = 2 are counted. The title and
// name come from the catalogue row that openWithPacman writes.
const char* kMissingAccount =
    "Pac-Man (Vexa) (pacman) could not be played.\n"
    "MAME could not run it: required files are missing (exit 2).\n"
    "Missing or wrong: pacman.6e, pacman.6f, pacman.6h and 2 more.";

// Opens a window on a small catalogue, launches its first row and reads back what the user would
// see. The tests call playCounted after close(window), when the window is done with its files.
class RefusalTest : public LauncherFixture {
protected:
    RefusalTest() {
        // Answering -showconfig makes the stand-in today's MAME.
        standIn.SetListing("-showconfig",
                           "rompath $HOME/mame/roms\nsnapshot_directory $HOME/.mame/snap\n");
    }

    // Pac-Man alone, its archive nowhere: the background verification never
    // asks about it, so what the refusal knows of its files it asks itself.
    VaulterWindow* openWithPacman(bool archive = false) {
        writeCatalogue({{"pacman", "Pac-Man (Vexa)", "1980", "Vexa", archive}});
        return open();
    }
    // Both streams are captured from before the double click until the window has settled, so
    // output of the launch itself is caught. Standard output is dropped; said holds this launch
    // alone, replacing the one before.
    void launch(VaulterWindow* window) {
        captureStdout();
        captureStderr();
        user.DoubleClickRow(window, window->list_view, 0);
        settle(window);
        capturedStdout();
        said = capturedStderr();
    }
    // FindView gives an optional that is dereferenced unchecked, so the window must still be open
    // and have this view.
    std::string status(VaulterWindow* window) const {
        return display.FindView(window, "jvStatusView")->label;
    }
    std::string statusTip(VaulterWindow* window) const {
        return display.FindView(window, "jvStatusView")->toolTip;
    }
    // The display keeps the alerts of the whole test, so the exact title picks out the kind a test
    // asks about.
    std::vector<AlertState> alertsTitled(const std::string& title) const {
        std::vector<AlertState> found;
        for (const AlertState& alert : display.Alerts())
            if (alert.title == title) found.push_back(alert);
        return found;
    }
    // The newline before and the tab after make the whole first field match, so a longer name that
    // merely ends in pacman is not taken for it.
    bool playCounted() const {
        return readFile(settingsFolder() + "/GameHistory").find("\npacman\t") != std::string::npos;
    }

    std::string said;  // standard error during the last launch
};

// In the table below, whole and counted go together: an ending with an account to show is not a
// play, and one without is.
struct RefusalCase {
    const char* name;
    std::string ending;  // how the stand-in ends the game
    std::string status;  // the status line afterwards; the arcade's folder when empty
    std::string whole;   // the tool tip and the alert; none when empty
    bool counted;
    bool verified;  // -verifyroms pacman run after the game
};

// Each row gets a fresh history and window, then one launch, whose traces are checked in the
// status line, standard error, tool tip, alerts and verification runs. The history is checked
// last, after the window has closed.
TEST_F(RefusalTest, EachEndingGivesItsStatusLineToolTipAlertAndPlay) {
    // Exit 2 is the one ending here that makes the launcher ask which files are at fault; the
    // other rows expect no -verifyroms run.
    const RefusalCase cases[] = {
        {"MissingFiles", "exit 2",
         "pacman: MAME could not run it: required files are missing (exit 2)", kMissingAccount,
         false, true},
        {"ValidityChecks", "exit 1",
         "pacman: MAME could not run it: it failed MAME's validity checks (exit 1)",
         "Pac-Man (Vexa) (pacman) could not be played.\n"
         "MAME could not run it: it failed MAME's validity checks (exit 1).",
         false, false},
        {"DeviceImage", "exit 4",
         "pacman: MAME could not run it: a device or media image could not be used (exit 4)",
         "Pac-Man (Vexa) (pacman) could not be played.\n"
         "MAME could not run it: a device or media image could not be used (exit 4).",
         false, false},
        {"NoSuchSystem", "exit 5",
         "pacman: MAME could not run it: MAME has no such system (exit 5)",
         "Pac-Man (Vexa) (pacman) could not be played.\n"
         "MAME could not run it: MAME has no such system (exit 5).",
         false, false},
        {"BadConfiguration", "exit 6",
         "pacman: MAME could not run it: MAME's configuration is not valid (exit 6)",
         "Pac-Man (Vexa) (pacman) could not be played.\n"
         "MAME could not run it: MAME's configuration is not valid (exit 6).",
         false, false},
        {"NotFoundByTheShell", "exit 127", "pacman: mame was not found",
         "Pac-Man (Vexa) (pacman) could not be played.\nmame was not found.", false, false},
        // Exit 3 can come in the middle of a game: it was played.
        {"FatalErrorMidGame", "exit 3",
         "pacman: MAME could not run it: a fatal error occurred (exit 3)", "", true, false},
        {"IdentifiedSome", "exit 8",
         "pacman: MAME could not run it: only some of the files were identified (exit 8)", "", true,
         false},
        {"EndedBySignal", "kill -9 $$", "pacman: MAME was ended by signal 9", "", true, false},
        {"RanToItsEnd", "exit 0", "", "", true, false},
    };
    // The answer is there for every row, so a row that expects no verification passes because
    // nobody asked and not because no answer was found.
    writeFile(standIn.Folder() + "/verify-pacman", kBadPacman);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a play counted for FatalErrorMidGame would still be in the file and let
        // the rows after it pass without counting their own.
        std::filesystem::remove(settingsFolder() + "/GameHistory");
        // The ending is a line of shell: "exit 2" gives a status, while "kill -9 $$" makes the
        // shell kill itself, so that the launcher meets a signal and not an exit code.
        writeFile(standIn.Folder() + "/endingpacman", c.ending + "\n");
        VaulterWindow* window = openWithPacman();
        // Runs made while the window opened are dropped, leaving VerifyRuns with those of the
        // launch.
        standIn.ForgetRuns();
        // Alerts of earlier rows stay in the display's list. The count taken here lets the code
        // below cut them off and look at this launch's alone.
        size_t alertsBefore = display.Alerts().size();
        launch(window);
        EXPECT_EQ(status(window), c.status.empty() ? arcade() : c.status);
        // The shell's own words for a killed game ("Killed") may come before the launcher's.
        std::vector<std::string> saidLines = lines(said);
        // A run to the end prints nothing, so no lines at all count as an empty last line and
        // match the empty status of RanToItsEnd.
        EXPECT_EQ(saidLines.empty() ? "" : saidLines.back(), c.status);
        EXPECT_EQ(statusTip(window), c.whole);
        std::vector<AlertState> alerts = display.Alerts();
        alerts.erase(alerts.begin(), alerts.begin() + static_cast<long>(alertsBefore));
        if (c.whole.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "refusalalert");
            EXPECT_EQ(alerts[0].text, c.whole);
            EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
            // Escape presses button 0, the OK that is the alert's sole button.
            EXPECT_EQ(alerts[0].escapeButton, 0);
        }
        // Comparing the list of names, and not just whether there is one, also fails on a second
        // question about the same set.
        EXPECT_EQ(standIn.VerifyRuns(),
                  c.verified ? std::vector<std::string>{"pacman"} : std::vector<std::string>{});
        close(window);
        EXPECT_EQ(playCounted(), c.counted);
    }
}

// Removing the program makes the shell fail to find it. Unlike "pacman: mame was not found", the
// classic emulator's status line carries no game name; the alert and the tool tip still give title
// and name.
TEST_F(RefusalTest, AProgramTheShellCannotFindIsNamedAndNotCountedForAClassicEmulatorToo) {
    std::filesystem::remove(standIn.Folder() + "/xmame.SDL");
    // The second game is there to be selected after the refusal, which replaces the status line.
    writeCatalogue({{"pacman", "Pac-Man (Vexa)", "1980", "Vexa", false},
                    {"zaptron", "ZAPTRON 3000", "1983", "Tolvo", false}});
    VaulterWindow* window = open();
    user.Click(window, window->launch_radio);  // "xMAME", the second
    launch(window);
    EXPECT_EQ(status(window), "xmame.SDL was not found");
    const std::string whole =
        "Pac-Man (Vexa) (pacman) could not be played.\nxmame.SDL was not found.";
    EXPECT_EQ(statusTip(window), whole);
    std::vector<AlertState> alerts = alertsTitled("refusalalert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, whole);
    // The tool tip tells the refusal only while the status line does.
    user.ClickRow(window, window->list_view, 1);
    settle(window);
    // Rows count from 0, so the second game is number 1.
    EXPECT_EQ(status(window), "Number 1 in list loads zaptron");
    EXPECT_EQ(statusTip(window), "");
    close(window);
    EXPECT_FALSE(playCounted());
}

// Here the archive is present, so background verification asks about the set before the launch.
// The refusal must then name the files from that verdict, with the same text as when it asks for
// itself.
TEST_F(RefusalTest, TheFirstMissingFilesComeFromTheVerdictWhenThereIsOne) {
    writeFile(standIn.Folder() + "/verify-pacman", kBadPacman);
    standIn.ExitWith("pacman", 2);
    VaulterWindow* window = openWithPacman(true);
    // Until the background verification has called the set bad (ten seconds at most).
    bool verified = false;
    for (int tries = 0; tries < 1000 && !verified; ++tries) {
        onWindow(window, [&] { verified = window->list_view->RowAt(0).italic; });
        if (!verified) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Launching before the verdict would make the launcher ask MAME itself, and the test would no
    // longer cover the stored answer.
    ASSERT_TRUE(verified);
    // Forgets the background run, so an empty VerifyRuns after the launch shows that the refusal
    // asked nothing more.
    standIn.ForgetRuns();
    launch(window);
    EXPECT_EQ(statusTip(window), kMissingAccount);
    EXPECT_TRUE(standIn.VerifyRuns().empty());
    close(window);
    EXPECT_FALSE(playCounted());
}

// A file counts when its line has a name, a size in parentheses and a complaint that it is missing
// or incorrect. Names keep the order in which they first appear.
TEST(MissingFilesTest, FileLinesThatSayMissingOrWrongGiveTheirFilesOnceInOrder) {
    struct Case {
        const char* name;
        std::string output;
        std::vector<std::string> files;
    };
    // In kBadPacman the indented EXPECTED and FOUND lines name no file, and the romset line is a
    // summary, so five names remain. A file reported twice gives one name, and a carriage return
    // at the line's end changes nothing. "NO GOOD DUMP KNOWN" is not a fault, since no better file
    // exists to be had.
    const Case cases[] = {
        {"MissingAndWrong",
         kBadPacman,
         {"pacman.6e", "pacman.6f", "pacman.6h", "pacman.6j", "82s123.7f"}},
        {"Good", "romset pacman is good\n", {}},
        {"NotFound", "romset \"pacman\" not found!\n", {}},
        {"NoGoodDumpIsNoFault",
         "pacman      : pacman.5e (4096 bytes) - NO GOOD DUMP KNOWN\nromset pacman is best "
         "available\n",
         {}},
        {"TwiceAndCarriageReturns",
         "pacman      : a.bin (16 bytes) - NOT FOUND\r\npacman      : a.bin (16 bytes) - NOT "
         "FOUND\r\npacman      : b.bin (16 bytes) - INCORRECT LENGTH: 8 bytes\r\n",
         {"a.bin", "b.bin"}},
        {"CutWords",
         "pacman      : a.bin (16 bytes) - NOT FOUND\n(3 more lines)\nromset pacman is bad",
         {"a.bin"}},
        {"NoSizeNoFile", "pacman      : a.bin - NOT FOUND\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(missingFiles(c.output), c.files);
    }
}

// The first line gives the title with the name in parentheses, or the name alone when the title is
// empty or equal to it. The reason follows, then the files if there are some.
TEST(RefusalTextTest, TheGameItsReasonAndTheFirstFiles) {
    struct Case {
        const char* name;
        std::string title;
        std::vector<std::string> missing;
        std::string text;
    };
    // Up to three files are written out. With a, b, c and d the fourth is cut and counted: 4 - 3
    // gives "and 1 more".
    const Case cases[] = {
        {"NoFiles",
         "Pac-Man",
         {},
         "Pac-Man (pacman) could not be played.\nMAME has no such system (exit 5)."},
        {"TitleIsTheName",
         "pacman",
         {},
         "pacman could not be played.\nMAME has no such system (exit 5)."},
        {"NoTitle",
         "",
         {"a.bin"},
         "pacman could not be played.\nMAME has no such system (exit 5).\nMissing or wrong: "
         "a.bin."},
        {"ThreeShownWhole",
         "Pac-Man",
         {"a", "b", "c"},
         "Pac-Man (pacman) could not be played.\nMAME has no such system (exit 5).\n"
         "Missing or wrong: a, b, c."},
        {"FourCut",
         "Pac-Man",
         {"a", "b", "c", "d"},
         "Pac-Man (pacman) could not be played.\nMAME has no such system (exit 5).\n"
         "Missing or wrong: a, b, c and 1 more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalText(c.title, "pacman", "MAME has no such system (exit 5)", c.missing),
                  c.text);
    }
}

// The keys that no control holds.
class KeysTest : public RefusalTest {};

// The alert is found by its title, and its text is searched for fragments, so their order and the
// words around them are free to change.
TEST_F(KeysTest, F1ListsTheKeysAndThePadsButtonsInAnAlertThatEscapeCloses) {
    VaulterWindow* window = openWithPacman();
    user.PressShortcut(window, B_F1_KEY, 0);
    settle(window);
    std::vector<AlertState> alerts = alertsTitled("keysalert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts[0].escapeButton, 0);
    const char* named[] = {"Enter: launch",
                           "Ctrl+F or /",
                           "Ctrl+D",
                           "Ctrl+R",
                           "Shift+F10 or Menu",
                           "Ctrl+Page Up/Down",
                           "Ctrl+Right, Ctrl+Left",
                           "Ctrl+Tab: the next page",
                           "F1: these keys",
                           "Ctrl+Q: quit",
                           "A: launch",
                           "B: clear the find field",
                           "X: mark or unmark a favourite",
                           "Y: the next artwork",
                           "Back: the next tab",
                           "Shoulder buttons",
                           "Start: the selected game's menu"};
    for (const char* key : named) {
        SCOPED_TRACE(key);
        EXPECT_NE(alerts[0].text.find(key), std::string::npos);
    }
    close(window);
}

// The position and the selection are changed first, so the saved file can show that quitting by
// key wrote the window's present state.
TEST_F(KeysTest, CtrlQSavesTheSettingsAndQuitsAsTheCloseButtonDoes) {
    VaulterWindow* window = openWithPacman();
    user.MoveWindow(window, 150, 120);
    user.ClickRow(window, window->list_view, 0);
    settle(window);
    // Without the shortcut the press would post nothing, and the wait below never end.
    std::optional<WindowState> shown = display.Window(window);
    ASSERT_TRUE(shown);
    if (std::find(shown->shortcuts.begin(), shown->shortcuts.end(),
                  ShortcutState{'q', B_COMMAND_KEY}) == shown->shortcuts.end()) {
        // FAIL leaves the test at once, so the window has to be closed before it.
        close(window);
        FAIL() << "the window has no Ctrl+Q";
    }
    captureStdout();
    user.PressShortcut(window, 'q', B_COMMAND_KEY);
    // The shortcut closes the window by itself, so close(window) is not called and the pointer is
    // not used again. The settings are read after this wait, because they are written on the way
    // out.
    jv::waitForWindows();
    std::string traced = capturedStdout();
    EXPECT_NE(traced.find("SetCmdOptions(0,check_options[0] = 0\n"), std::string::npos) << traced;
    std::vector<std::string> saved = lines(readFile(settingsFile()));
    // The last index read below is 4, so at least five lines must exist.
    ASSERT_GE(saved.size(), 5u);
    EXPECT_EQ(saved[0], "150");
    EXPECT_EQ(saved[1], "120");
    EXPECT_EQ(saved[4], "0");  // the selected row
}

// A menu key acts on the selected row: nothing opens without one, and with one the menu belongs to
// that row. The choice made in it must change that row and leave the other as it was.
TEST_F(KeysTest, ShiftF10AndTheMenuKeyOpenTheSelectedRowsMenuBesideIt) {
    writeCatalogue({{"astro", "Astro Bonanza", "1981", "Vexa"},
                    {"gemcave", "Gem Cave Panic", "1984", "Tolvo"}});
    VaulterWindow* window = open();
    // Without a selection there is no row to open a menu for.
    user.Type(window, window->find_field, "no such game", false);
    user.PressShortcut(window, B_MENU_KEY, 0);
    settle(window);
    EXPECT_TRUE(display.Menus().empty());
    // Emptying the find field brings the rows back, so that row 1 can be clicked below.
    user.Type(window, window->find_field, "", false);
    settle(window);

    // label is the first item as the menu opens; marked is the row's state after that item was
    // chosen.
    struct Press {
        const char* name;
        uint32 key, modifiers;
        const char* label;
        bool marked;
    };
    // The order matters: the first press marks gemcave as a favourite, which is why the second
    // menu offers to remove it and leaves it unmarked.
    const Press presses[] = {
        {"ShiftF10", B_F10_KEY, B_SHIFT_KEY, "Add to Favourites", true},
        {"MenuKey", B_MENU_KEY, 0, "Remove from Favourites", false},
    };
    user.ClickRow(window, window->list_view, 1);
    settle(window);
    ASSERT_EQ(display.FindView(window, "jvListView")->selection, 1);
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        // The choice has to be waiting before the key opens the menu.
        display.QueueMenuChoice(0);
        user.PressShortcut(window, press.key, press.modifiers);
        settle(window);
        std::vector<MenuState> menus = display.Menus();
        // Stops before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(menus.empty());
        EXPECT_EQ(menus.back().items[0].label, press.label);
        EXPECT_EQ(menus.back().window, window);
        EXPECT_EQ(menus.back().list, window->list_view);
        EXPECT_EQ(menus.back().row, 1);
        EXPECT_EQ(display.FindView(window, "jvListView")->rows->Row(1).marked, press.marked);
        EXPECT_FALSE(display.FindView(window, "jvListView")->rows->Row(0).marked);
    }
    // F10 alone is not the menu's.
    user.PressShortcut(window, B_F10_KEY, 0);
    settle(window);
    // The two menus are those of the loop; a third would mean that F10 without Shift opened one
    // too.
    EXPECT_EQ(display.Menus().size(), 2u);
    close(window);
}

// Each tip is searched for the keys that work on its control, wherever they stand in the text.
TEST_F(KeysTest, EachControlsToolTipNamesItsKeys) {
    VaulterWindow* window = openWithPacman();
    struct Tip {
        const char* view;
        std::vector<const char*> keys;
    };
    const Tip tips[] = {
        {"jvListView", {"Enter", "Ctrl+D", "Shift+F10 or Menu", "Ctrl+R", "Ctrl+Q", "F1"}},
        {"jvFindField", {"Ctrl+F or /", "Escape", "Down"}},
        {"jvAvailableOnly", {"Tab", "Space", "F1"}},
        {"jvFavouritesOnly", {"Ctrl+D", "Tab", "Space", "F1"}},
        {"jvHideClones", {"Tab", "Space", "F1"}},
        {"jvHideMachines", {"Tab", "Space", "F1"}},
        {"mame", {"MAME", "Tab", "F1"}},
        {"xmame", {"xMAME", "Tab", "F1"}},
    };
    for (const Tip& tip : tips) {
        SCOPED_TRACE(tip.view);
        std::optional<ViewState> shown = display.FindView(window, tip.view);
        // The view must be found before its tool tip is read; the trace tells which name was not.
        ASSERT_TRUE(shown);
        for (const char* key : tip.keys)
            EXPECT_NE(shown->toolTip.find(key), std::string::npos) << key;
    }
    close(window);
}

}  // namespace
}  // namespace jv::test
