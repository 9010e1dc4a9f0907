// SPDX-License-Identifier: MIT
// The launcher's window driven by a game controller alone: SDL's virtual
// joystick, in this process, read by the launcher's gamepad through the Qt
// display as a plugged-in pad would be. Each press waits for the gamepad's
// next read of SDL, then for the window to handle what it sent.
#include <Alert.h>
#include <Application.h>
#include <Gamepad.h>
#include <StandInEmulator.h>
#include <TempFolder.h>
#include <app/VaulterApp.h>
#include <gmock/gmock.h>
#include <unistd.h>
#include <window/VaulterWindow.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "VirtualPad.h"

namespace jv::test {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowBehaviourTest);

namespace {

// Titles in catalogue order, two of each first letter but the last.
constexpr const char* kSixGames =
    "6\nastrobon\nAstro Bonanza\n1981\nVexa\nN/A\nN/A\n"
    "astduel\nastro Duel\n1982\nTolvo\nN/A\nN/A\n"
    "gemcave\nGem Cave Panic\n1984\nTolvo\nN/A\nN/A\n"
    "gemrush\nGem Rush\n1985\nVexa\nN/A\nN/A\n"
    "pixpel\nPixel Pelican 2000\n1990\nVexa\nN/A\nN/A\n"
    "zaptron\nZAPTRON 3000\n1983\nTolvo\nN/A\nN/A\n";
// No row selected at start; sound and scanlines on.
constexpr const char* kSettings = "100\n80\n800\n600\n-1\n0\n0\n0\n1\n0\n1\n800\n600\n";

class QtGamepadTest : public ::testing::Test {
protected:
    TempFolder root;
    ScopedCurrentFolder keep;
    ScopedEnv config{"XDG_CONFIG_HOME", (root / "config").c_str()};
    ScopedEnv tmp{"TMPDIR", root.Path().c_str()};
    std::string arcade = madeFolders(root);
    StandInEmulator mame{arcade};
    qt::QtUser user{testDisplay()};
    VaulterWindow* window = nullptr;

    void SetUp() override {
        writeFile(root / "config/Tolvo/Joyvault/ROMList", kSixGames);
        writeFile(root / "config/Tolvo/Joyvault/JV.cfg", kSettings);
    }

    // Starts the launcher, runs `steps` once its window is active, then
    // presses its close button; whether Run ended in time.
    bool RunLauncher(const std::function<void()>& steps) {
        jv::setExecutablePath(arcade + "/joyvault");
        jv::setDisplay(&testDisplay());
        bool finished = false;
        {
            BApplication application(kJoyvaultSignature);
            if (chdir(arcade.c_str()) == 0) {
                window = new VaulterWindow(BRect(100, 80, 800, 600));
                window->Show();
                QTimer::singleShot(0, [&] {
                    user.Settle(window);
                    QWidget* top = testDisplay().WindowWidget(window);
                    top->activateWindow();
                    if (QTest::qWaitForWindowActive(top))
                        steps();
                    else
                        ADD_FAILURE() << "the launcher's window never became active";
                    user.Settle(window);
                    user.PressClose(window);
                });
                finished = runApplicationWithin(application);
            } else {
                ADD_FAILURE() << "cannot enter " << arcade;
            }
        }
        window = nullptr;
        jv::setDisplay(nullptr);
        jv::setExecutablePath("");
        return finished;
    }

    static qt::Gamepad* gamepad() { return testDisplay().Gamepad(); }

    // Until the gamepad has `count` controllers open.
    static bool WaitForControllers(int count) {
        return processEventsUntil(
            [count] { return gamepad() != nullptr && gamepad()->OpenControllers() == count; });
    }

    // Until the gamepad has read SDL's events at least once more.
    static bool WaitForRead() {
        if (gamepad() == nullptr) return false;
        int before = gamepad()->Polls();
        return processEventsUntil([before] { return gamepad()->Polls() > before; });
    }

    // A press and its release, each read.
    static void Tap(VirtualPad& pad, VirtualPad::Button button) {
        pad.Set(button, true);
        EXPECT_TRUE(WaitForRead());
        pad.Set(button, false);
        EXPECT_TRUE(WaitForRead());
    }
    // A press and its release, and what the window made of them.
    void Press(VirtualPad& pad, VirtualPad::Button button) {
        Tap(pad, button);
        user.Settle(window);
    }

    std::string Status() {
        user.Settle(window);
        return testDisplay().Shown(window, window->status_view)->label;
    }

    // The window as the screen shows it (the widgets' own picture offscreen),
    // in the build's screenshots folder.
    void SaveScreenshot(const char* name) {
        QWidget* top = testDisplay().WindowWidget(window);
        QPixmap picture = top->screen()->grabWindow(top->winId());
        if (picture.isNull()) picture = top->grab();
        EXPECT_TRUE(QDir().mkpath(JV_SCREENSHOT_DIR));
        EXPECT_TRUE(picture.save(QString(JV_SCREENSHOT_DIR "/") + name));
    }

    int32 SelectedRow() { return testDisplay().Shown(window, window->list_view)->selection; }

private:
    static std::string madeFolders(const TempFolder& root) {
        std::filesystem::create_directories(root / "arcade/ROMS");
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        return root / "arcade";
    }
};

// The pad alone: it moves the selection, jumps by letter, pages, marks a
// favourite and launches the game selected.
TEST_F(QtGamepadTest, APadAloneFindsAGameMarksItAndLaunchesIt) {
    struct Step {
        const char* name;
        VirtualPad::Button button;
        const char* status;
    };
    const Step steps[] = {
        {"down selects the first row", VirtualPad::kDown, "Number 0 in list loads astrobon"},
        {"down moves one row", VirtualPad::kDown, "Number 1 in list loads astduel"},
        {"the right shoulder goes to the next letter", VirtualPad::kRightShoulder,
         "Number 2 in list loads gemcave"},
        {"and on, past the second game of that letter", VirtualPad::kRightShoulder,
         "Number 4 in list loads pixpel"},
        {"the left shoulder goes to the letter before's first game", VirtualPad::kLeftShoulder,
         "Number 2 in list loads gemcave"},
        {"a letter's first game to the first game of the list, its case aside",
         VirtualPad::kLeftShoulder, "Number 0 in list loads astrobon"},
        {"right pages down to the last row", VirtualPad::kRight, "Number 5 in list loads zaptron"},
        {"left pages up to the first", VirtualPad::kLeft, "Number 0 in list loads astrobon"},
        {"the right shoulder again", VirtualPad::kRightShoulder, "Number 2 in list loads gemcave"},
        {"down", VirtualPad::kDown, "Number 3 in list loads gemrush"},
        {"and down once more", VirtualPad::kDown, "Number 4 in list loads pixpel"},
        {"Y, the artwork's step, leaves the selection", VirtualPad::kY,
         "Number 4 in list loads pixpel"},
    };
    bool marked = false;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            Press(pad, step.button);
            EXPECT_EQ(Status(), step.status);
        }
        Press(pad, VirtualPad::kX);
        std::optional<ViewState> list = testDisplay().Shown(window, window->list_view);
        marked = list && list->rows && list->rows->Row(4).marked;
        // What the pad left on the screen, the star drawn, for whoever looks.
        SaveScreenshot("gamepad-navigation.png");
        Press(pad, VirtualPad::kA);
        EXPECT_TRUE(processEventsUntil([&] { return mame.Launches().size() == 1; }));
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(marked);
    EXPECT_EQ(mame.Launches(),
              (std::vector<std::vector<std::string>>{
                  {"mame", "pixpel", "-sound", "-nostretch", "-notweak", "-scanlines"}}));
    EXPECT_THAT(readFile(root / "config/Tolvo/Joyvault/GameHistory"),
                ::testing::HasSubstr("pixpel"));
}

// While a game runs the controllers are closed: presses then, and buttons
// still held when it ends, do nothing; a burst of presses before the game
// starts it once.
TEST_F(QtGamepadTest, NothingThePadDoesDuringAGameReachesTheLauncher) {
    mame.HoldGames();
    int openDuringGame = -1;
    size_t launchesAfterGame = 0;
    int32 rowAfterGame = -2;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        Press(pad, VirtualPad::kDown);
        Press(pad, VirtualPad::kDown);
        ASSERT_EQ(SelectedRow(), 1);
        // A thousand presses a second: each read finds A down, then up.
        for (int i = 0; i < 40; ++i) {
            pad.Set(VirtualPad::kA, true);
            gamepad()->Poll();
            pad.Set(VirtualPad::kA, false);
            gamepad()->Poll();
        }
        ASSERT_TRUE(processEventsUntil([&] { return mame.Games().size() == 1; }));
        ASSERT_TRUE(processEventsUntil([] { return gamepad()->OpenControllers() == 0; }));
        openDuringGame = gamepad()->OpenControllers();
        for (int i = 0; i < 20; ++i) {
            pad.Set(VirtualPad::kA, i % 2 == 0);
            pad.Set(VirtualPad::kDown, i % 2 == 0);
            gamepad()->Poll();
        }
        // Held as the game ends.
        pad.Set(VirtualPad::kA, true);
        pad.Set(VirtualPad::kDown, true);
        pad.SetAxis(VirtualPad::kLeftY, 32767);
        mame.EndGame();
        ASSERT_TRUE(WaitForControllers(1));
        ASSERT_TRUE(WaitForRead());
        ASSERT_TRUE(WaitForRead());
        user.Settle(window);
        launchesAfterGame = mame.Launches().size();
        rowAfterGame = SelectedRow();
        // Let go, the pad works as before.
        pad.Set(VirtualPad::kA, false);
        pad.Set(VirtualPad::kDown, false);
        pad.SetAxis(VirtualPad::kLeftY, 0);
        EXPECT_TRUE(WaitForRead());
        Press(pad, VirtualPad::kDown);
        EXPECT_EQ(SelectedRow(), 2);
        Tap(pad, VirtualPad::kA);
        ASSERT_TRUE(processEventsUntil([&] { return mame.Games().size() == 2; }));
        mame.EndGame();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(openDuringGame, 0);
    EXPECT_EQ(launchesAfterGame, 1u);
    EXPECT_EQ(rowAfterGame, 1);
    EXPECT_EQ(mame.Games(), (std::vector<std::string>{"astduel", "gemcave"}));
}

// An alert answers A with its default button and B with its Escape button.
TEST_F(QtGamepadTest, AnAlertAnswersTheAAndBButtons) {
    struct Case {
        const char* name;
        VirtualPad::Button button;
        int32 answer;
    };
    const Case cases[] = {
        {"A presses the default, the last button", VirtualPad::kA, 2},
        {"B presses the Escape button", VirtualPad::kB, 0},
    };
    std::vector<int32> answers;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        for (const Case& one : cases) {
            SCOPED_TRACE(one.name);
            auto answer = std::make_shared<std::atomic<int32>>(-1);
            window->PostTask([answer] {
                auto* alert = new BAlert("padalert", "Play it?", "Quit", "Later", "Go For It");
                alert->SetShortcut(0, B_ESCAPE);
                *answer = alert->Go();
            });
            ASSERT_TRUE(processEventsUntil([] {
                return QApplication::activeModalWidget() != nullptr &&
                       QApplication::activeWindow() == QApplication::activeModalWidget();
            }));
            Tap(pad, one.button);
            EXPECT_TRUE(processEventsUntil([answer] { return answer->load() >= 0; }));
            answers.push_back(answer->load());
            user.Settle(window);
            QWidget* top = testDisplay().WindowWidget(window);
            top->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        }
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(answers, (std::vector<int32>{2, 0}));
}

// Start opens the row's menu, whose items the pad then moves through and chooses.
TEST_F(QtGamepadTest, StartOpensTheRowMenuAndThePadChoosesInIt) {
    bool menuShown = false;
    bool marked = false;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        Press(pad, VirtualPad::kDown);
        // The window's thread waits for the menu's answer meanwhile.
        Tap(pad, VirtualPad::kStart);
        menuShown = processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; });
        if (!menuShown) return;
        // The first item, "Add to Favourites".
        Tap(pad, VirtualPad::kDown);
        Tap(pad, VirtualPad::kA);
        EXPECT_TRUE(
            processEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        user.Settle(window);
        std::optional<ViewState> list = testDisplay().Shown(window, window->list_view);
        marked = list && list->rows && list->rows->Row(0).marked;
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(marked);
}

// B in the list clears what the find field holds; Back steps the tabs.
TEST_F(QtGamepadTest, BClearsTheFindAndBackStepsThePages) {
    writeFile(root / "config/Tolvo/Joyvault/FindSettings", "Joyvault find 2\nwords\tgem\n");
    int rowsFound = -1, rowsAfterB = -1;
    std::vector<int32> pages;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        auto rows = [&] { return testDisplay().Shown(window, window->list_view)->rows->Count(); };
        rowsFound = rows();
        Press(pad, VirtualPad::kB);
        rowsAfterB = rows();
        // Game Info, Mame Config, Filters, and round to the first again.
        for (int i = 0; i < 3; ++i) {
            Press(pad, VirtualPad::kBack);
            pages.push_back(testDisplay().Shown(window, window->tab_view)->selectedTab);
            if (i == 0) SaveScreenshot("gamepad-mame-config.png");
        }
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(rowsFound, 2);
    EXPECT_EQ(rowsAfterB, 6);
    EXPECT_EQ(pages, (std::vector<int32>{1, 2, 0}));
}

// Two pads at once each drive the list; one unplugged while its game runs
// leaves the other working after it.
TEST_F(QtGamepadTest, TwoPadsAndOneUnpluggedDuringAGame) {
    mame.HoldGames();
    std::vector<int32> rows;
    bool finished = RunLauncher([&] {
        VirtualPad first;
        VirtualPad second;
        ASSERT_TRUE(first.Attached() && second.Attached());
        ASSERT_TRUE(WaitForControllers(2));
        Press(first, VirtualPad::kDown);
        Press(second, VirtualPad::kDown);
        rows.push_back(SelectedRow());
        Tap(first, VirtualPad::kA);
        ASSERT_TRUE(processEventsUntil([&] { return mame.Games().size() == 1; }));
        ASSERT_TRUE(processEventsUntil([] { return gamepad()->OpenControllers() == 0; }));
        first.Unplug();
        mame.EndGame();
        ASSERT_TRUE(WaitForControllers(1));
        Press(second, VirtualPad::kDown);
        rows.push_back(SelectedRow());
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(rows, (std::vector<int32>{1, 2}));
    EXPECT_EQ(mame.Games(), (std::vector<std::string>{"astduel"}));
}

// No window of the launcher active: the pad is not read until its window is
// active again.
TEST_F(QtGamepadTest, ThePadIsReadOnlyWhileTheLaunchersWindowIsActive) {
    int32 rowWhileAway = -2, rowBack = -2;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        ASSERT_TRUE(WaitForControllers(1));
        Press(pad, VirtualPad::kDown);
        ASSERT_EQ(SelectedRow(), 0);
        // As when another program's window takes the focus: none of the launcher's is active.
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        Press(pad, VirtualPad::kDown);
        Press(pad, VirtualPad::kDown);
        rowWhileAway = SelectedRow();
        QWidget* top = testDisplay().WindowWidget(window);
        QApplication::setActiveWindow(top);
        ASSERT_EQ(QApplication::activeWindow(), top);
        Press(pad, VirtualPad::kDown);
        rowBack = SelectedRow();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(rowWhileAway, 0);
    EXPECT_EQ(rowBack, 1);
}

// "Use a gamepad" off: SDL is not even opened; ticked, the pad is read and
// the choice kept for the next start.
TEST_F(QtGamepadTest, TheUseAGamepadBoxTurnsThePadOffAndOn) {
    writeFile(root / "config/Tolvo/Joyvault/Gamepad", "Joyvault gamepad 1\nuse\t0\n");
    bool offAtStart = false, onAfterTick = false;
    int32 rowAfterTick = -2;
    bool finished = RunLauncher([&] {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached());
        user.Settle(window);
        // The window's first paint has come and gone: a pad in use would be read now.
        QApplication::processEvents();
        offAtStart = gamepad() == nullptr;
        user.Click(window, window->gamepad_check);
        onAfterTick = WaitForControllers(1);
        if (!onAfterTick) return;
        // The box has the focus now: B, as Escape, takes it back to the list.
        Press(pad, VirtualPad::kB);
        Press(pad, VirtualPad::kDown);
        rowAfterTick = SelectedRow();
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(offAtStart);
    EXPECT_TRUE(onAfterTick);
    EXPECT_EQ(rowAfterTick, 0);
    EXPECT_EQ(readFile(root / "config/Tolvo/Joyvault/Gamepad"), "Joyvault gamepad 1\nuse\t1\n");
}

}  // namespace
}  // namespace jv::test
