// SPDX-License-Identifier: MIT
#include <PngWriter.h>
#include <SnapGen.h>
#include <gtest/gtest.h>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Clicks rows of a three-game catalogue and checks what follows: the status line, the four info
// lines and the picture in the screenshot box. SetUp writes the catalogue, two pictures and the
// settings before it opens the window, and leaves row 1 without a picture. Each test then selects
// rows, lets the window settle and reads its state inside onWindow. TearDown closes whichever
// window the member holds last, so a test that opens another must store it there.
class SelectionTest : public LauncherFixture {
protected:
    void SetUp() override {
        // Rows keep the order written here, not that of their titles: 0 is snapped, 1 plain, 2
        // other. The spaces after the first manufacturer must reach the info line untrimmed, and
        // the empty year leaves its label bare.
        writeCatalogue({{"snapped", "Snapped Game", "1984", "Vexa Games                          "},
                        {"plain", "Plain Game", "", "Tolvo"},
                        {"other", "Other Snapped", "1986", "Vexa"}});
        ASSERT_TRUE(writePng(arcade() + "/SNAP/snapped.png", *drawSnapshot("snapped", 320, 240)));
        ASSERT_TRUE(writePng(arcade() + "/SNAP/other.png", *drawSnapshot("other", 64, 48)));
        // Start with no row selected, so each test makes the first selection itself.
        writeSettings("100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
        window = open();
    }
    void TearDown() override { close(window); }

    // The tests read the picture straight after this, so they rely on settle returning only when
    // the selection's picture has been dealt with.
    void select(int32 row) {
        user.ClickRow(window, window->list_view, row);
        settle(window);
    }
    std::vector<std::string> infoLines() {
        std::vector<std::string> texts;
        // The texts are copied into strings inside onWindow, so the comparison later touches no
        // view.
        onWindow(window, [&] {
            for (BStringView* line :
                 {window->info_name, window->info_desc, window->info_year, window->info_manu})
                texts.push_back(line->Text());
        });
        return texts;
    }

    VaulterWindow* window = nullptr;
};

TEST_F(SelectionTest, ASelectionNamesTheRowAndFillsTheInfoLines) {
    select(0);
    onWindow(window,
             [&] { EXPECT_STREQ(window->status_view->Text(), "Number 0 in list loads snapped"); });
    EXPECT_EQ(infoLines(), (std::vector<std::string>{
                               "ROM Name: snapped", "Game Name: Snapped Game", "Game Year: 1984",
                               "Manufacturer: Vexa Games                          "}));
    select(1);
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"ROM Name: plain", "Game Name: Plain Game",
                                                     "Game Year: ", "Manufacturer: Tolvo"}));
}

TEST_F(SelectionTest, AScreenshotIsScaledFromItsBoundsToTheBoxAndItsLabelEmptied) {
    select(0);
    onWindow(window, [&] {
        // A failed ASSERT leaves only this lambda; it keeps the checks below it from running
        // without a picture, while the display checks after the lambda still run.
        ASSERT_NE(window->screenshot, nullptr);
        EXPECT_STREQ(window->screen_box->Label(), "");
        // BRect edges are inclusive, so a picture 320 by 240 has its right edge at 319 and its
        // bottom at 239.
        EXPECT_EQ(window->bitmap_rect, BRect(0, 0, 319, 239));
        EXPECT_EQ(window->screen_rect, BRect(0, 0, 224, 256));
        const jv::ViewBitmapState& shown = window->screen_box->ViewBitmap();
        EXPECT_NE(shown.pixels, nullptr);
        EXPECT_EQ(shown.source, BRect(0, 0, 319, 239));
        // The wide picture fills the tall box whole: its proportions are not kept.
        EXPECT_EQ(shown.destination, BRect(0, 0, 224, 256));
        EXPECT_EQ(shown.followFlags, 0x1212u);
        EXPECT_EQ(shown.options, 3u);
    });
    // And the display was told.
    auto box = display.FindView(window, "screenbox");
    ASSERT_TRUE(box.has_value());
    EXPECT_NE(box->bitmap.pixels, nullptr);
    EXPECT_EQ(box->label, "");
}

TEST_F(SelectionTest, NoScreenshotClearsTheOldPictureAndSaysSo) {
    // Row 0 comes first so that there is an old picture for row 1 to clear.
    select(0);
    select(1);
    onWindow(window, [&] {
        EXPECT_EQ(window->screenshot, nullptr);
        EXPECT_STREQ(window->screen_box->Label(), "No Screen Shot");
        EXPECT_FALSE(window->screen_box->HasViewBitmap());
    });
    select(2);
    onWindow(window, [&] {
        ASSERT_NE(window->screenshot, nullptr);
        EXPECT_STREQ(window->screen_box->Label(), "");
        EXPECT_EQ(window->bitmap_rect, BRect(0, 0, 63, 47));
    });
}

// A big picture is decoded away from the window's thread: the texts follow
// the selection at once, the picture shown stays until the next one lands,
// and the selection made meanwhile wins.
TEST_F(SelectionTest, ABigScreenshotDecodesAsideAndTheNewestSelectionWins) {
    // Row 1 gains its picture only after the window has opened, so the file has to be found when
    // the row is selected.
    ASSERT_TRUE(writePng(arcade() + "/SNAP/plain.png", *drawSnapshot("plain", 4096, 4096)));
    // The small picture is the old one here: its width of 64 can't be mistaken for the big one's
    // 4096.
    select(2);
    // Not select(): its settle would wait for the big picture, and the moment before it lands is
    // what is checked here.
    user.ClickRow(window, window->list_view, 1);
    user.Settle(window);
    EXPECT_EQ(infoLines()[0], "ROM Name: plain");
    onWindow(window, [&] {
        // The old picture, or the big one once it has landed; never none.
        ASSERT_NE(window->screenshot, nullptr);
        EXPECT_TRUE(window->screenshot->Width() == 64 || window->screenshot->Width() == 4096)
            << window->screenshot->Width();
    });
    // Whether or not the big decode has finished, the picture left at the end must be row 0's, 320
    // wide.
    select(0);
    EXPECT_EQ(infoLines()[0], "ROM Name: snapped");
    onWindow(window, [&] {
        ASSERT_NE(window->screenshot, nullptr);
        EXPECT_EQ(window->bitmap_rect, BRect(0, 0, 319, 239));
        EXPECT_STREQ(window->screen_box->Label(), "");
    });
}

TEST_F(SelectionTest, OnTheConfigPageOnlyTheStatusLineFollowsAndGameInfoCatchesUpWhenChosen) {
    select(0);
    user.ChooseTab(window, window->tab_view, 1);
    settle(window);
    select(1);
    onWindow(window,
             [&] { EXPECT_STREQ(window->status_view->Text(), "Number 1 in list loads plain"); });
    // Still row 0's texts, though row 1 is now selected.
    EXPECT_EQ(infoLines(), (std::vector<std::string>{
                               "ROM Name: snapped", "Game Name: Snapped Game", "Game Year: 1984",
                               "Manufacturer: Vexa Games                          "}));
    user.ChooseTab(window, window->tab_view, 0);
    settle(window);
    EXPECT_EQ(infoLines()[0], "ROM Name: plain");
    onWindow(window, [&] {
        EXPECT_EQ(window->screenshot, nullptr);
        EXPECT_STREQ(window->screen_box->Label(), "No Screen Shot");
    });
    // Back and forth with no change of game: the page stays on it.
    user.ChooseTab(window, window->tab_view, 1);
    user.ChooseTab(window, window->tab_view, 0);
    settle(window);
    EXPECT_EQ(infoLines()[0], "ROM Name: plain");
    // A game with a picture chosen meanwhile brings its picture.
    user.ChooseTab(window, window->tab_view, 1);
    // Chosen while the config page is showing, so its picture is due only on the way back.
    select(0);
    user.ChooseTab(window, window->tab_view, 0);
    settle(window);
    EXPECT_EQ(infoLines()[0], "ROM Name: snapped");
    onWindow(window, [&] { EXPECT_NE(window->screenshot, nullptr); });
    // With the game page in front again, a selection fills the lines without a change of tab.
    select(2);
    EXPECT_EQ(infoLines()[0], "ROM Name: other");
}

TEST_F(SelectionTest, LongNamesAndTitlesAreShownWhole) {
    // The window from SetUp was opened on the old catalogue, so it is closed before the files are
    // rewritten.
    close(window);
    std::string longName(5000, 'n');
    std::string longTitle(9000, 't');
    writeCatalogue({{longName, longTitle, "1999", std::string(400, 'm')}});
    // The fifth line is 0 where SetUp wrote -1, so row 0 is shown on opening without a click.
    writeSettings("100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    window = open();
    onWindow(window, [&] {
        // Compared as whole strings, so a cut anywhere fails: 23 characters of lead-in and 5000 of
        // name make 5023.
        EXPECT_EQ(std::string(window->status_view->Text()), "Number 0 in list loads " + longName);
        EXPECT_EQ(std::string(window->info_desc->Text()), "Game Name: " + longTitle);
        EXPECT_EQ(std::string(window->info_manu->Text()), "Manufacturer: " + std::string(400, 'm'));
    });
}

}  // namespace
}  // namespace jv::test
