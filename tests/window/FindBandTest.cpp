// SPDX-License-Identifier: MIT
// The find band in the window: finds, filters, favourites and plays, and
// every number shown, launched and saved going by the record.
#include <CapturedOutput.h>
#include <gtest/gtest.h>

#include <ctime>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Drives the launcher window through its find field, check boxes, row menu and keys, then reads
// the displayed rows, the status line, the launches and the saved files. A row's place in the list
// changes with the filter, while the status line and the saved selection use the game's index in
// this table, from 0 for astrobon to 3 for zaptron. Actions are followed by settle before their
// results are read. Some tests close the window and open it again to see what was kept.
const std::vector<Game> kGames = {
    {"astrobon", "Astro Bonanza", "1981", "Vexa"},
    {"gemcave", "Gem Cave Panic", "1984", "Copperfield & Lantern", false},
    {"pixpel", "Pixel Pelican 2000", "1990", "Marrowind Electronics"},
    {"zaptron", "ZAPTRON 3000", "1983", "Copperfield & Lantern"},
};

// Nothing selected at the start.
constexpr const char* kNoRow = "100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n";

class FindBandTest : public LauncherFixture {
protected:
    // Writes fresh settings each time, so tests that check what a closed window left behind reopen
    // with open() instead.
    VaulterWindow* openArcade(const char* settings = kNoRow) {
        writeCatalogue(kGames);
        writeSettings(settings);
        return open();
    }
    // Reads the rows the display holds, in their order on screen, so the texts show the filter's
    // result.
    std::vector<std::string> rowsShown(VaulterWindow* window) {
        std::vector<std::string> texts;
        const RowSource& rows = *display.FindView(window, "jvListView")->rows;
        for (int32 i = 0; i < rows.Count(); ++i) texts.emplace_back(rows.Row(i).text);
        return texts;
    }
    std::string status(VaulterWindow* window) {
        return display.FindView(window, "jvStatusView")->label;
    }
    // The settings file holds one value to a line, and the fifth is the selected record; in kNoRow
    // it is -1.
    std::string savedSelection() { return lines(readFile(settingsFile()))[4]; }
};

TEST_F(FindBandTest, KeysFilterTheListAndTheStatusLineCountsUntilTheFieldIsEmpty) {
    VaulterWindow* window = openArcade();
    user.Type(window, window->find_field, "copperfield", false);
    settle(window);
    // Neither title contains the word: both games match by their maker, and case is ignored.
    EXPECT_EQ(rowsShown(window), (std::vector<std::string>{"Gem Cave Panic", "ZAPTRON 3000"}));
    EXPECT_EQ(status(window), "2 of 4 games");
    user.Type(window, window->find_field, "", false);
    settle(window);
    EXPECT_EQ(rowsShown(window).size(), 4u);
    EXPECT_EQ(status(window), "4 Total ROMS Supported");
    user.Click(window, window->available_check);
    settle(window);
    EXPECT_EQ(rowsShown(window),
              (std::vector<std::string>{"Astro Bonanza", "Pixel Pelican 2000", "ZAPTRON 3000"}));
    close(window);
}

TEST_F(FindBandTest, SelectionLaunchAndSavedSelectionGoByTheRecordAndComeBack) {
    VaulterWindow* window = openArcade();
    user.Type(window, window->find_field, "3000", false);
    settle(window);
    user.ClickRow(window, window->list_view, 0);
    settle(window);
    // The filter leaves zaptron alone at row 0, yet the number is 3, its index in the catalogue.
    // Using the row here would name astrobon.
    EXPECT_EQ(status(window), "Number 3 in list loads zaptron");
    captureStdout();
    user.PressEnterOnRow(window, window->list_view, 0);
    settle(window);
    capturedStdout();
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0][1], "zaptron");
    close(window);
    EXPECT_EQ(savedSelection(), "3");

    // The next start finds the same words and selects the same game.
    window = open();
    onWindow(window, [&] {
        EXPECT_STREQ(window->find_field->Text(), "3000");
        EXPECT_EQ(window->list_view->CountItems(), 1);
        // Row 0 of the filtered list is still record 3; once the field is emptied the same game is
        // selected at row 3.
        EXPECT_EQ(window->list_view->CurrentSelection(0), 0);
    });
    user.Type(window, window->find_field, "", false);
    settle(window);
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CurrentSelection(0), 3); });
    close(window);
    EXPECT_EQ(savedSelection(), "3");
}

TEST_F(FindBandTest, AGameAFilterHidesStaysTheSavedSelection) {
    VaulterWindow* window =
        openArcade("100\n80\n800\n600\n1\n0\n0\n0\n0\n0\n0\n800\n600\n");  // gemcave
    user.Click(window, window->available_check);                           // gemcave has no archive
    settle(window);
    // The list has no selection once the game is hidden, but the file must still get 1 and not
    // this -1.
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CurrentSelection(0), -1); });
    close(window);
    EXPECT_EQ(savedSelection(), "1");
}

TEST_F(FindBandTest, FavouritesFromTheRowMenuAndCtrlDShowAStarAndOutliveTheWindow) {
    VaulterWindow* window = openArcade();
    // Picks item 0 of row 2's menu. Opening the menu also selects the row, as the status line
    // shows.
    user.ChooseFromRowMenu(window, window->list_view, 2, 0);
    settle(window);
    ASSERT_FALSE(display.Menus().empty());
    EXPECT_EQ(display.Menus().back().items[0].label, "Add to Favourites");
    EXPECT_TRUE(display.FindView(window, "jvListView")->rows->Row(2).marked);
    EXPECT_EQ(status(window), "Number 2 in list loads pixpel");
    user.Click(window, window->favourites_check);
    settle(window);
    EXPECT_EQ(rowsShown(window), std::vector<std::string>{"Pixel Pelican 2000"});
    close(window);
    // The favourite is stored by ROM name rather than by index.
    EXPECT_NE(readFile(settingsFolder() + "/GameHistory").find("pixpel\t1\t0\t0\n"),
              std::string::npos);

    window = open();
    // The favourites box is remembered too, so the new window opens already filtered.
    EXPECT_EQ(rowsShown(window), std::vector<std::string>{"Pixel Pelican 2000"});
    user.ClickRow(window, window->list_view, 0);
    // With -1 no item is chosen: the menu opens, its label can be read, and the game stays a
    // favourite until the shortcut below.
    user.ChooseFromRowMenu(window, window->list_view, 0, -1);
    settle(window);
    EXPECT_EQ(display.Menus().back().items[0].label, "Remove from Favourites");
    user.PressShortcut(window, 'd', B_COMMAND_KEY);
    settle(window);
    // The list is filtered to favourites, so taking the mark off removes the row at once.
    EXPECT_TRUE(rowsShown(window).empty());
    EXPECT_EQ(status(window), "0 of 4 games");
    close(window);
}

TEST_F(FindBandTest, EveryLaunchCountsAPlayShownInTheRowsToolTip) {
    VaulterWindow* window = openArcade();
    captureStdout();
    for (int i = 0; i < 2; ++i) {
        user.DoubleClickRow(window, window->list_view, 0);
        settle(window);
    }
    capturedStdout();
    // Room for the ten characters of a date such as 2001-02-03 and the closing zero.
    char today[16];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    EXPECT_EQ(display.FindView(window, "jvListView")->rows->Row(0).toolTip,
              std::string("Played 2 times, last on ") + today);
    // A game never played has an empty tool tip, not one that says 0 times.
    EXPECT_TRUE(display.FindView(window, "jvListView")->rows->Row(1).toolTip.empty());
    close(window);
}

TEST_F(FindBandTest, FocusStartsOnTheListAndKeysMoveItWithTheField) {
    VaulterWindow* window = openArcade();
    EXPECT_EQ(display.Window(window)->focus, static_cast<const void*>(window->list_view));
    user.PressShortcut(window, 'f', B_COMMAND_KEY);
    settle(window);
    EXPECT_EQ(display.Window(window)->focus, static_cast<const void*>(window->find_field));
    user.Type(window, window->find_field, "pel", false);
    // There is no settle after the typing, so the key must act on the list as filtered by "pel",
    // whose first row is pixpel.
    user.PressKey(window, window->find_field, B_DOWN_ARROW);
    settle(window);
    EXPECT_EQ(display.Window(window)->focus, static_cast<const void*>(window->list_view));
    EXPECT_EQ(status(window), "Number 2 in list loads pixpel");
    user.PressShortcut(window, '/', 0);
    // Escape empties the field and brings all the games back, but the focus stays in the field.
    user.PressKey(window, window->find_field, B_ESCAPE);
    settle(window);
    EXPECT_EQ(display.Window(window)->focus, static_cast<const void*>(window->find_field));
    EXPECT_EQ(display.FindView(window, "jvFindField")->text, "");
    EXPECT_EQ(rowsShown(window).size(), 4u);
    close(window);
}

TEST_F(FindBandTest, UnusedItWritesNoFileOfItsOwnAndDamagedFilesStartEmpty) {
    VaulterWindow* window = openArcade();
    close(window);
    EXPECT_FALSE(exists(settingsFolder() + "/FindSettings"));
    EXPECT_FALSE(exists(settingsFolder() + "/GameHistory"));

    // Each case damages one file; a null pointer leaves the other unwritten, so exactly one
    // complaint is expected.
    struct Case {
        const char* name;
        const char* history;
        const char* find;
    } cases[] = {
        {"HistoryOfAnotherFormat", "Joyvault game history 7\nzaptron\t1\t3\t0\n", nullptr},
        {"HistoryOfBinary", "\x89PNG\r\n\x1a\n\0\0", nullptr},
        {"FindOfAnotherFormat", nullptr, "words\tzap\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.history != nullptr) writeFile(settingsFolder() + "/GameHistory", c.history);
        if (c.find != nullptr) writeFile(settingsFolder() + "/FindSettings", c.find);
        captureStderr();
        window = open();
        std::string said = capturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Had the words "zap" been taken from the damaged file, one row would be left; had the
        // history been read, zaptron in row 3 would be marked.
        EXPECT_EQ(rowsShown(window).size(), 4u);
        EXPECT_FALSE(display.FindView(window, "jvListView")->rows->Row(3).marked);
        close(window);
        // Both files go before the next case, or a leftover would add its own message and break
        // the count of one.
        std::remove((settingsFolder() + "/GameHistory").c_str());
        std::remove((settingsFolder() + "/FindSettings").c_str());
    }
}

}  // namespace
}  // namespace jv::test
