// SPDX-License-Identifier: MIT
// The screen box in the headless display: the snapshot first, else the
// first other kind found; a click, Ctrl+Right and Ctrl+Left step through the
// kinds found, and the label names each.
#include <JpegTestFile.h>
#include <PngWriter.h>
#include <SnapGen.h>
#include <TestZip.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Drives one launcher window through a fixed run of user actions and checks after each what the
// screen box shows. The test writes small pictures into folders and zips, hands those folders to
// the window, then walks a table of steps: Do() performs the action and waits, and the label and
// picture are compared through onWindow(). The pictures differ in width, so the width alone tells
// which file is on show. The steps share one window, so their order matters.
enum class Action { Select, Next, Previous, Click, ConfigPage, InfoPage };

// A step starts from whatever the one before it left, so one inserted in the middle changes what
// the later ones must expect.
struct Step {
    const char* what;
    Action action;
    int32 row;  // for Select
    std::string label;
    int32 width;  // 0: no picture
};

class ArtworkStepTest : public LauncherFixture {
protected:
    // Every call overwrites the same drawn.png, so its bytes are read back at once. The file lies
    // outside the folders the window is given.
    std::string Png(int32 width) {
        std::string path = m_root / "drawn.png";
        EXPECT_TRUE(writePng(path, *drawSnapshot("art", width, 24)));
        return readFile(path);
    }
    // Only green varies, by row: y * 8 reaches 184 in the last of the 24 rows and so fits a uint8.
    std::string Jpeg(uint32 width) {
        return encodeJpeg({width, 24, false, false, [](uint32, uint32 y) {
                               return make_color(40, static_cast<uint8>(y * 8), 90);
                           }});
    }
    void Put(const std::string& relative, const std::string& bytes) {
        std::string path = m_root / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, bytes);
    }
    void Do(VaulterWindow* window, const Step& step) {
        switch (step.action) {
            case Action::Select:
                user.ClickRow(window, window->list_view, step.row);
                break;
            case Action::Next:
                user.PressShortcut(window, B_RIGHT_ARROW, B_COMMAND_KEY);
                break;
            case Action::Previous:
                user.PressShortcut(window, B_LEFT_ARROW, B_COMMAND_KEY);
                break;
            case Action::Click:
                user.ClickView(window, window->screen_box, BPoint(100, 120));
                break;
            case Action::ConfigPage:
                user.ChooseTab(window, window->tab_view, 1);
                break;
            case Action::InfoPage:
                user.ChooseTab(window, window->tab_view, 0);
                break;
        }
        // Waits after every action, so the checks that follow do not run against the picture of
        // the step before.
        settle(window);
    }
};

TEST_F(ArtworkStepTest, TheBoxStepsThroughTheKindsFoundAndSaysWhichShows) {
    Put("arcade/SNAP/pacman.png", Png(40));
    // The width 49 appears in no step: an entry named with "../" must not count as Galaga's title.
    Put("art/titles.zip", makeZip({{"pacman.png", Png(41), true}, {"../galaga.png", Png(49)}}));
    Put("art/flyers/pacman.jpg", Jpeg(42));
    Put("art/cabinets.zip", makeZip({{"galaga.jpg", Jpeg(43), true}}));
    writeCatalogue({{"bosco", "Bosco", "1981", "Tolvo"},
                    {"galaga", "Galaga", "1981", "Tolvo"},
                    {"pacman", "Pac-Man", "1980", "Vexa"}});
    VaulterWindow* window = open();
    settle(window);
    MameUiFolders folders;
    // There is no art/titles folder, only art/titles.zip beside that path, so the title has to
    // come from the zip.
    folders.titleFolders = {m_root / "art/titles"};
    folders.flyerFolders = {m_root / "art/flyers"};
    folders.cabinetFolders = {m_root / "art/cabinets"};
    onWindow(window, [&] { window->UseArtworkFolders(folders); });

    // Pac-Man's ring is 40, 41, 42: Next from 42 wraps to 40, and Previous from 40 wraps back to
    // 42. Returning to the info page expects 40, not the 41 shown before, so the stepping starts
    // over there.
    const Step steps[] = {
        {"PacMansSnapshotFirst", Action::Select, 2, "", 40},
        {"ThenItsTitle", Action::Next, 0, "Title", 41},
        {"ThenItsFlyer", Action::Next, 0, "Flyer", 42},
        {"RoundToTheSnapshot", Action::Next, 0, "", 40},
        {"BackToTheFlyer", Action::Previous, 0, "Flyer", 42},
        {"AClickStepsOnToo", Action::Click, 0, "", 40},
        {"AnotherClick", Action::Click, 0, "Title", 41},
        {"NoStepWhileTheConfigPageShows", Action::ConfigPage, 0, "Title", 41},
        {"StillNone", Action::Next, 0, "Title", 41},
        {"BackOnTheInfoPage", Action::InfoPage, 0, "", 40},
        {"GalagaHasOnlyACabinet", Action::Select, 1, "Cabinet", 43},
        {"OneKindDoesNotStep", Action::Next, 0, "Cabinet", 43},
        {"BoscoHasNothing", Action::Select, 0, "No Screen Shot", 0},
        {"NothingToStepTo", Action::Click, 0, "No Screen Shot", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Do(window, step);
        onWindow(window, [&] {
            EXPECT_EQ(std::string(window->screen_box->Label()), step.label);
            if (step.width == 0) {
                EXPECT_EQ(window->screenshot, nullptr);
                EXPECT_FALSE(window->screen_box->HasViewBitmap());
                return;
            }
            // Ends only this lambda, before the null pointer is used; the loop goes on to the next
            // step.
            ASSERT_NE(window->screenshot, nullptr);
            // A BRect includes both its edges, so a picture 40 wide and 24 high has its source end
            // at 39 and 23.
            EXPECT_EQ(window->screenshot->Width(), step.width);
            // Drawn as the snapshot always was: the whole picture over the whole box.
            EXPECT_EQ(window->screen_box->ViewBitmap().source, BRect(0, 0, step.width - 1.0f, 23));
            EXPECT_EQ(window->screen_box->ViewBitmap().destination, BRect(0, 0, 224, 256));
        });
    }
    close(window);
}

}  // namespace
}  // namespace jv::test
