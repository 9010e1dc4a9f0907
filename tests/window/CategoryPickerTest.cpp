// SPDX-License-Identifier: MIT
// The "Filters" page in the window: the category picker narrows the list,
// the find's words match the categories, and the cabinet's editor is kept.
#include <CapturedOutput.h>
#include <catalogue/GameFacts.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Kept in title order, which is the order the list shows, so the expected rows below follow it.
// Three of the years begin with 198 and one does not, which the find on the year relies on.
const std::vector<Game> kGames = {
    {"astrobon", "Astro Bonanza", "1981", "Vexa"},
    {"gemcave", "Gem Cave Panic", "1984", "Copperfield & Lantern"},
    {"pixpel", "Pixel Pelican 2000", "1990", "Marrowind Electronics"},
    {"zaptron", "ZAPTRON 3000", "1983", "Copperfield & Lantern"},
};

constexpr const char* kNoRow = "100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n";
// Counted from 0: the tabs are "Game Info", "Mame Config" and "Filters", as the first test checks.
constexpr int32 kFiltersTab = 2;

class CategoryPickerTest : public LauncherFixture {
protected:
    // The catalogue and settings go to disk before the window opens; the category folder is handed
    // over afterwards, on the window's own terms through onWindow. Tests that want category files
    // write them before calling this, and close the window themselves.
    VaulterWindow* openArcade() {
        writeCatalogue(kGames);
        writeSettings(kNoRow);
        VaulterWindow* window = open();
        onWindow(window, [&] { window->UseCategoryFolders({categories()}); });
        return window;
    }
    // Gives the path alone and creates nothing, so a test that writes no files hands the window a
    // folder it never made.
    std::string categories() const { return m_root / "folders"; }
    // Two layouts of category file. In catver.ini each line gives a set its category, here with
    // CRLF line ends, and the [VerAdded] section must not add values such as ".37". In
    // languages.ini the section names are the values and the sets stand beneath them, so astrobon
    // has two languages. pixpel is left out of catver.ini.
    void writeCategories() {
        std::filesystem::create_directories(categories());
        writeFile(categories() + "/catver.ini",
                  "[Category]\r\nastrobon=Shooter / Flying Vertical\r\ngemcave=Maze / Collect\r\n"
                  "zaptron=Shooter / Gallery\r\n[VerAdded]\r\nastrobon=.37\r\n");
        writeFile(categories() + "/languages.ini",
                  "[FOLDER_SETTINGS]\nRootFolderIcon mame\n[ROOT_FOLDER]\n\n"
                  "[English]\nastrobon\ngemcave\npixpel\n\n[Japanese]\nzaptron\nastrobon\n");
    }
    // Reads the rows the display holds rather than the window's own list, so a test settles the
    // window after input before calling this. The name must be that of a view that has rows.
    std::vector<std::string> rowsOf(VaulterWindow* window, const char* list) {
        std::vector<std::string> texts;
        const RowSource& rows = *display.FindView(window, list)->rows;
        for (int32 i = 0; i < rows.Count(); ++i) texts.emplace_back(rows.Row(i).text);
        return texts;
    }
    std::string status(VaulterWindow* window) {
        return display.FindView(window, "jvStatusView")->label;
    }
};

using Rows = std::vector<std::string>;

TEST_F(CategoryPickerTest, AFileThenOneOfItsValuesNarrowsTheList) {
    writeCategories();
    VaulterWindow* window = openArcade();
    EXPECT_EQ(display.FindView(window, "tab_view")->tabLabels,
              (Rows{"Game Info", "Mame Config", "Filters"}));
    user.ChooseTab(window, window->tab_view, kFiltersTab);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvCategoryFiles"), (Rows{"catver.ini", "languages.ini"}));

    // Row 1 is languages.ini. Choosing a file fills the values but narrows nothing yet: all four
    // games stay.
    user.ClickRow(window, window->picker_views.files, 1);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvCategoryValues"), (Rows{"All", "English", "Japanese"}));
    EXPECT_EQ(rowsOf(window, "jvListView").size(), 4u);
    // Row 2 is "Japanese", after "All" and "English". Its section names zaptron before astrobon,
    // yet the rows stay in title order.
    user.ClickRow(window, window->picker_views.values, 2);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"Astro Bonanza", "ZAPTRON 3000"}));
    EXPECT_EQ(status(window), "2 of 4 games");

    // The find narrows within the pick, and gives it back when emptied.
    user.Type(window, window->find_field, "zap", false);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"ZAPTRON 3000"}));
    user.Type(window, window->find_field, "", false);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"Astro Bonanza", "ZAPTRON 3000"}));

    // Changing the file while "Japanese" is picked drops that pick, so all four games return.
    user.ClickRow(window, window->picker_views.files, 0);
    settle(window);
    // The values come sorted, not in file order: "Maze / Collect" is second in the file and first
    // here after "All".
    EXPECT_EQ(rowsOf(window, "jvCategoryValues"),
              (Rows{"All", "Maze / Collect", "Shooter / Flying Vertical", "Shooter / Gallery"}));
    EXPECT_EQ(rowsOf(window, "jvListView").size(), 4u);
    user.ClickRow(window, window->picker_views.values, 2);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"Astro Bonanza"}));
    // A new value replaces the pick instead of adding to it: only the maze game is left, without
    // the shooter.
    user.ClickRow(window, window->picker_views.values, 1);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"Gem Cave Panic"}));
    // "All" lifts the filter, and the status goes back to the plain total instead of "4 of 4
    // games".
    user.ClickRow(window, window->picker_views.values, 0);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView").size(), 4u);
    EXPECT_EQ(status(window), "4 Total ROMS Supported");
    close(window);
}

TEST_F(CategoryPickerTest, FindWordsMatchTheCategoriesWithoutThePageShown) {
    writeCategories();
    VaulterWindow* window = openArcade();
    struct Case {
        const char* words;
        Rows rows;
    };
    // A bare word may match a category or a year, while "cat:" looks at categories alone, so the
    // maker Vexa gives no rows. Quotes hold a phrase with spaces together. Several words must all
    // match: "year:198" fits 1981, 1983 and 1984, and "cat:shooter" then drops gemcave, the maze
    // game.
    const Case cases[] = {
        {"cat:shooter", {"Astro Bonanza", "ZAPTRON 3000"}},
        {"maze", {"Gem Cave Panic"}},
        {"cat:vexa", {}},
        {"\"shooter / gallery\"", {"ZAPTRON 3000"}},
        {"year:198 cat:shooter", {"Astro Bonanza", "ZAPTRON 3000"}},
        {"1984", {"Gem Cave Panic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        user.Type(window, window->find_field, c.words, false);
        settle(window);
        EXPECT_EQ(rowsOf(window, "jvListView"), c.rows);
    }
    close(window);
}

TEST_F(CategoryPickerTest, ADamagedCatverIsSaidOnceAndWhatCouldBeReadIsUsed) {
    std::filesystem::create_directories(categories());
    // The line of 1 << 20 characters is far over the 4096 byte limit. zaptron comes after it, so
    // finding that game shows that reading goes on past the line left out.
    writeFile(categories() + "/catver.ini", "[Category]\nastrobon=Shooter\nastrobon=Puzzle\n" +
                                                std::string(1 << 20, 'x') + "\nzaptron=Shooter\n");
    VaulterWindow* window = openArcade();
    // Capturing begins once the window is open, so the exact comparison below covers what is
    // written from then on, over all three finds: a message repeated by a later find would fail
    // it.
    CapturedOutput err(Stream::Err);
    user.Type(window, window->find_field, "cat:shooter", false);
    settle(window);
    // astrobon's second category was dropped in favour of the first, so no game is a puzzle.
    user.Type(window, window->find_field, "cat:puzzle", false);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), Rows{});
    user.Type(window, window->find_field, "cat:shooter", false);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), (Rows{"Astro Bonanza", "ZAPTRON 3000"}));
    EXPECT_EQ(err.Text(), "joyvault: the category file " + categories() +
                              "/catver.ini: 1 line longer than 4096 bytes left out; 1 set named "
                              "again (the first kept)\n");
    close(window);
}

TEST_F(CategoryPickerTest, WithoutFilesThePageSaysSoAndNothingNewIsWritten) {
    VaulterWindow* window = openArcade();
    user.ChooseTab(window, window->tab_view, kFiltersTab);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvCategoryFiles"), Rows{"No category files"});
    EXPECT_FALSE(display.FindView(window, "jvCategoryFiles")->rows->Row(0).enabled);
    // The row is only a notice, so clicking it must pick nothing: the values stay empty and the
    // find still works on titles.
    user.ClickRow(window, window->picker_views.files, 0);
    user.Type(window, window->find_field, "astro", false);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), Rows{"Astro Bonanza"});
    EXPECT_EQ(rowsOf(window, "jvCategoryValues"), Rows{});
    close(window);
    // Checked after closing, since an editor nobody touched must not leave a file behind even
    // then.
    EXPECT_FALSE(exists(settingsFolder() + "/Cabinet"));
}

TEST_F(CategoryPickerTest, TheCabinetsEditorIsKeptForTheNextStart) {
    VaulterWindow* window = openArcade();
    // Refers into this window, so it must not be used once the window is closed; the second half
    // asks the display instead.
    CategoryPicker::Views& views = window->picker_views;
    EXPECT_EQ(display.FindView(window, "jvCabinetPlayers")->text, "2");
    EXPECT_EQ(display.FindView(window, "jvCabinet_stick8")->value, B_CONTROL_ON);
    EXPECT_EQ(display.FindView(window, "jvScreenEither")->value, B_CONTROL_ON);
    user.ChooseTab(window, window->tab_view, kFiltersTab);
    user.Type(window, views.players, "4", true);
    user.Type(window, views.buttons, "lots", true);  // no count: it stays as it was
    user.Click(window, views.controls[5]);           // trackball
    // The screen choices exclude one another: choosing vertical turns "either" off.
    user.Click(window, views.vertical);
    settle(window);
    EXPECT_EQ(display.FindView(window, "jvCabinetButtons")->text, "6");
    EXPECT_EQ(display.FindView(window, "jvScreenEither")->value, B_CONTROL_OFF);
    close(window);
    // The trackball joins the stick that was already ticked, and the buttons keep their 6 because
    // "lots" was refused.
    EXPECT_EQ(readFile(settingsFolder() + "/Cabinet"),
              "Joyvault cabinet 1\nplayers\t4\nbuttons\t6\ncontrols\tstick8 trackball\n"
              "screen\tvertical\nfits\t0\ncomputers\t0\n");

    window = open();
    EXPECT_EQ(display.FindView(window, "jvCabinetPlayers")->text, "4");
    EXPECT_EQ(display.FindView(window, "jvCabinet_trackball")->value, B_CONTROL_ON);
    EXPECT_EQ(display.FindView(window, "jvScreenVertical")->value, B_CONTROL_ON);
    EXPECT_EQ(display.FindView(window, "jvScreenEither")->value, B_CONTROL_OFF);
    close(window);
}

// The facts are read for the find's own sake when its words ask for players.
TEST_F(CategoryPickerTest, PlayersInTheFindReadTheFactsFirst) {
    writeCatalogue(kGames);
    writeSettings(kNoRow);
    jv::GameFacts four;
    four.name = "gemcave";
    four.players = 4;
    jv::GameFacts two = four;
    two.players = 2;
    // All four begin as copies of the two-player record, still named gemcave. The lines below
    // rename three and put the four-player record at index 1, giving the same order as the
    // catalogue.
    std::vector<jv::GameFacts> facts(4, two);
    facts[0].name = "astrobon";
    facts[1] = four;
    facts[2].name = "pixpel";
    facts[3].name = "zaptron";
    ASSERT_TRUE(jv::saveGameFacts(facts));
    VaulterWindow* window = open();
    // A plain number must match exactly, so 3 finds nothing although one game takes 4. "2+" means
    // two or more and so includes the 4, and the capital in "Players" makes no difference.
    const struct {
        const char* words;
        Rows rows;
    } cases[] = {
        {"players:4", {"Gem Cave Panic"}},
        {"Players:2+", {"Astro Bonanza", "Gem Cave Panic", "Pixel Pelican 2000", "ZAPTRON 3000"}},
        {"players:3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        user.Type(window, window->find_field, c.words, false);
        settle(window);
        EXPECT_EQ(rowsOf(window, "jvListView"), c.rows);
    }
    close(window);
}

TEST_F(CategoryPickerTest, TheCabinetsBoxesFilterOnceTheFactsAreReadAndComeBackAtTheNextStart) {
    writeCatalogue(kGames);
    writeSettings(kNoRow);
    // Facts of this catalogue that say nothing of players, controls or
    // screens: every game stands on a horizontal screen and takes no media.
    writeFile(settingsFolder() + "/GameFacts",
              "Joyvault game facts 2\nastrobon\t\tgood\t0\t0\t1\ngemcave\t\tgood\t0\t0\t1\n"
              "pixpel\t\tgood\t0\t0\t1\nzaptron\t\tgood\t0\t0\t1\n");
    VaulterWindow* window = open();
    CategoryPicker::Views& views = window->picker_views;
    user.ChooseTab(window, window->tab_view, kFiltersTab);
    // This box leaves no game out here, yet the status reads "4 of 4 games" because a filter is
    // on.
    user.Click(window, views.computers);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView").size(), 4u);
    EXPECT_EQ(status(window), "4 of 4 games");
    // Every game here has a horizontal screen, so a vertical cabinet fits none. Back on horizontal
    // all four return: facts silent on players and controls do not rule a game out.
    user.Click(window, views.vertical);
    user.Click(window, views.fits);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView"), Rows{});
    EXPECT_EQ(status(window), "0 of 4 games");
    user.Click(window, views.horizontal);
    settle(window);
    EXPECT_EQ(rowsOf(window, "jvListView").size(), 4u);
    // Chosen last and closed without settling, so the file must still hold this choice.
    user.Click(window, views.vertical);
    close(window);
    EXPECT_EQ(readFile(settingsFolder() + "/Cabinet"),
              "Joyvault cabinet 1\nplayers\t2\nbuttons\t6\ncontrols\tstick8\n"
              "screen\tvertical\nfits\t1\ncomputers\t1\n");

    window = open();
    // The saved boxes filter the new window from the start, with nothing clicked in it.
    EXPECT_EQ(rowsOf(window, "jvListView"), Rows{});
    EXPECT_EQ(status(window), "0 of 4 games");
    // With "fits" off the vertical screen no longer matters, but the computers box is still
    // ticked, hence "4 of 4 games" and not the plain total.
    user.Click(window, window->picker_views.fits);
    settle(window);
    EXPECT_EQ(status(window), "4 of 4 games");
    close(window);
}

}  // namespace
}  // namespace jv::test
