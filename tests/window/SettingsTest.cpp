// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <gtest/gtest.h>
#include <settings/SettingsFile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

const char* kDefaultLines = "100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n";

class SettingsTest : public LauncherFixture {};

TEST_F(SettingsTest, AFirstStartWritesTheDefaultsWithMode0664LessTheUmask) {
    writeCatalogue({});
    VaulterWindow* window = nullptr;
    {
        ScopedUmask mask(027);
        window = open();
    }
    EXPECT_EQ(readFile(settingsFile()), kDefaultLines);
    struct stat info {};
    ASSERT_EQ(stat(settingsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    onWindow(window, [&] { EXPECT_EQ(window->Frame(), BRect(100, 80, 800, 600)); });
    close(window);
}

TEST_F(SettingsTest, AMovedWindowReopensThereWithItsSizeUnchanged) {
    writeCatalogue({});
    VaulterWindow* window = open();
    user.MoveWindow(window, 300, 200);
    settle(window);
    close(window);
    EXPECT_EQ(lines(readFile(settingsFile()))[0], "300");
    EXPECT_EQ(lines(readFile(settingsFile()))[2], "1000");
    // Whatever right and bottom say, the size is the one the window is built with.
    writeSettings("300\n200\n5000\n5000\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    window = open();
    onWindow(window, [&] { EXPECT_EQ(window->Frame(), BRect(300, 200, 1000, 720)); });
    close(window);
}

TEST_F(SettingsTest, ClosingWritesTheTraceLinesInOrderAndTheWholeState) {
    writeCatalogue({{"first", "A", "1980", "V"}, {"second", "B", "1981", "V"}});
    writeSettings("100\n80\n800\n600\n1\n0\n1\n7\n0\n1\n0\n\n480 \n");
    VaulterWindow* window = open();
    user.Click(window, static_cast<BControl*>(window->FindView("xmame")));
    settle(window);
    jv::test::captureStdout();
    close(window);
    std::string out = jv::test::capturedStdout();
    EXPECT_EQ(out,
              "SetCmdOptions(0,check_options[0] = 1\n"
              "SetCmdOptions(1,check_options[1] = 7\n"
              "SetCmdOptions(2,check_options[2] = 0\n"
              "SetCmdOptions(3,check_options[3] = 1\n"
              "SetCmdOptions(4,check_options[4] = 0\n");
    EXPECT_EQ(readFile(settingsFile()), "100\n80\n800\n600\n1\n1\n1\n7\n0\n1\n0\n\n480 \n");
}

TEST_F(SettingsTest, XmameRoundTripsAsOneAndLaunchesXmame) {
    writeCatalogue({{"first", "A", "1980", "V"}});
    VaulterWindow* window = open();
    user.Click(window, static_cast<BControl*>(window->FindView("xmame")));
    settle(window);
    close(window);
    EXPECT_EQ(lines(readFile(settingsFile()))[5], "1");
    window = open();
    onWindow(window, [&] {
        EXPECT_EQ(static_cast<BControl*>(window->FindView("xmame"))->Value(), B_CONTROL_ON);
        EXPECT_EQ(window->emulator_program, "xmame.SDL");
    });
    jv::test::captureStdout();
    user.DoubleClickRow(window, window->list_view, 0);
    settle(window);
    jv::test::capturedStdout();
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0][0], "xmame.SDL");
    close(window);
}

TEST_F(SettingsTest, NoSelectionIsSavedAsANegativeRowAndComesBackAsNoSelection) {
    writeCatalogue({{"first", "A", "1980", "V"}});
    writeSettings("100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    close(window);
    EXPECT_EQ(lines(readFile(settingsFile()))[4], "-1");
    window = open();
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CurrentSelection(0), -1); });
    close(window);
}

TEST_F(SettingsTest, FractionalEdgesKeepSixSignificantDigits) {
    writeCatalogue({});
    writeSettings("123.456789\n80.25\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    close(window);
    std::vector<std::string> saved = lines(readFile(settingsFile()));
    EXPECT_EQ(saved[0], "123.457");
    EXPECT_EQ(saved[1], "80.25");
}

TEST_F(SettingsTest, ASaveThatFailsStillClosesTheWindowAndSaysSo) {
    writeCatalogue({});
    VaulterWindow* window = open();
    // A folder where the file belongs: it cannot be replaced.
    std::filesystem::remove(settingsFile());
    std::filesystem::create_directories(settingsFile() + "/in-the-way");
    jv::test::captureStderr();
    close(window);
    std::string err = jv::test::capturedStderr();
    EXPECT_NE(err.find("could not save the settings"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(display.WasClosed(window));
}

TEST_F(SettingsTest, AJvCfgThatCannotBeReadIsLeftAloneAndTheWindowRunsOnTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        std::function<bool(const std::string&)> stillThere;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         [](const std::string& path) { return std::filesystem::is_fifo(path); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         [](const std::string& path) { return std::filesystem::is_directory(path); }},
    };
    writeCatalogue({{"first", "A", "1980", "V"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(settingsFile());
        c.plant(settingsFile());
        jv::test::captureStderr();
        VaulterWindow* window = open();
        std::string said = jv::test::capturedStderr();
        EXPECT_NE(said.find("cannot read the settings in " + settingsFile()), std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(c.stillThere(settingsFile()));
        onWindow(window, [&] {
            EXPECT_EQ(window->Frame().LeftTop(), BPoint(100, 80));
            EXPECT_EQ(window->x_res_text, "800");
        });
        jv::test::captureStderr();
        close(window);
        jv::test::capturedStderr();
        EXPECT_TRUE(c.stillThere(settingsFile()));
    }
}

TEST_F(SettingsTest, ALinkedJvCfgIsSavedToItsTargetWithItsMode) {
    writeCatalogue({});
    const std::string target = m_root / "dotfiles-JV.cfg";
    writeFile(target, "300\n200\n5000\n5000\n0\n0\n0\n0\n0\n0\n0\n640\n480\n", 0600);
    std::filesystem::create_directories(settingsFolder());
    ASSERT_EQ(symlink(target.c_str(), settingsFile().c_str()), 0);
    VaulterWindow* window = open();
    onWindow(window, [&] { EXPECT_EQ(window->Frame().LeftTop(), BPoint(300, 200)); });
    user.MoveWindow(window, 320, 240);
    settle(window);
    close(window);
    EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
    EXPECT_EQ(lines(readFile(target))[0], "320");
    EXPECT_EQ(lines(readFile(target))[11], "640");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace jv::test
