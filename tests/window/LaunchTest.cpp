// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <window/MessageCodes.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Drives a launcher window through a simulated user and checks what a launch runs, prints and
// shows. openWith writes the catalogue and settings and opens the window; input is then queued as
// messages, settle waits until they are handled, and launches() gives the argument lists the
// emulator received. A running game holds the window's thread, so tests that act meanwhile block
// the emulator on a FIFO and must release it before they settle. The window's own state is checked
// through onWindow, what the user sees through display.
class LaunchTest : public LauncherFixture {
protected:
    VaulterWindow* openWith(const std::vector<Game>& games, const char* settings) {
        writeCatalogue(games);
        writeSettings(settings);
        return open();
    }
};

// The fifth value is the row selected at the start and the last two are the resolution. The six
// zeros between them leave the options off, so demo1 runs as: mame demo1 -nosound -nostretch
// -notweak -noscanlines, with no -resolution at all.
const char* kFirstRowNoOptions = "100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n";

TEST_F(LaunchTest, InvokingARowAnnouncesItShowsTheFolderAndRunsTheEmulator) {
    VaulterWindow* window =
        openWith({{"demo1", "Demo One", "1980", "V"}, {"demo2", "Demo Two", "1981", "V"}},
                 "100\n80\n800\n600\n1\n0\n0\n1\n1\n0\n1\n640\n480\n");
    jv::test::captureStdout();
    user.PressEnterOnRow(window, window->list_view, 1);
    settle(window);
    std::string out = jv::test::capturedStdout();
    EXPECT_EQ(out,
              "Complete command line: mame demo2 -sound -nostretch -notweak -resolution 640x480 "
              "-scanlines\nmame (stand-in): running demo2 -sound -nostretch -notweak -resolution "
              "640x480 -scanlines\nmame (stand-in): demo2 is over\n");
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0],
              (std::vector<std::string>{"mame", "demo2", "-sound", "-nostretch", "-notweak",
                                        "-resolution", "640x480", "-scanlines"}));
    // The labels include those from opening the window, so only the last four are compared. The
    // folder shows twice: before the game, and again once it has ended.
    std::vector<std::string> statuses = display.LabelsShown(window, "jvStatusView");
    ASSERT_GE(statuses.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(statuses.end() - 4, statuses.end()),
              (std::vector<std::string>{"*Number 1 in list loads demo2", arcade(),
                                        "Running demo2 until it ends", arcade()}));
    close(window);
}

TEST_F(LaunchTest, HostileNamesAndTextsArriveWholeAndNothingElseRuns) {
    // A shell expands ${IFS} to blanks, so those names would run touch even where spaces are kept
    // out. The empty name must still arrive as an argument of its own.
    const std::string names[] = {"it's",
                                 "$(touch pwned)",
                                 "two words",
                                 "$(touch${IFS}pwned)",
                                 "`touch${IFS}pwned`",
                                 "a;touch${IFS}pwned",
                                 "a|b&c>d",
                                 "*",
                                 "\"q\"\\",
                                 ""};
    std::vector<Game> games;
    for (const std::string& name : names) games.push_back({name, "T " + name, "1990", "V"});
    VaulterWindow* window = openWith(games, kFirstRowNoOptions);
    // The settings leave the resolution off, and without it the two texts typed below would not
    // reach the command.
    user.Click(window, window->resolution_check);
    settle(window);
    user.Type(window, window->x_res, "6 4'0$(touch pwned)", true);
    user.Type(window, window->y_res, "4\n8;0", true);
    settle(window);
    jv::test::captureStdout();
    // Each launch takes the row selected when it is handled, so one at a time.
    for (int32 row = 0; row < static_cast<int32>(games.size()); ++row) {
        user.DoubleClickRow(window, window->list_view, row);
        settle(window);
    }
    jv::test::capturedStdout();
    std::vector<std::vector<std::string>> seen = launches();
    ASSERT_EQ(seen.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Eight arguments: mame, the name, three options, -resolution, its value and the scanlines
        // option. A name split at a blank would give more, and an empty name that got lost would
        // give seven.
        ASSERT_EQ(seen[i].size(), 8u);
        EXPECT_EQ(seen[i][1], names[i]);
        EXPECT_EQ(seen[i][5], "-resolution");
        EXPECT_EQ(seen[i][6], "6 4'0$(touch pwned)x4\n8;0");
    }
    // Had a shell run one of the touch commands, its file would lie in the folder the command ran
    // in.
    EXPECT_FALSE(exists(arcade() + "/pwned"));
    EXPECT_FALSE(exists(m_root / "pwned"));
    close(window);
}

TEST_F(LaunchTest, WithoutASelectionNothingIsAnnouncedOrRun) {
    VaulterWindow* window = openWith({{"demo1", "Demo One", "1980", "V"}},
                                     "100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    jv::test::captureStdout();
    // Posted directly, since the user helpers need a row to act on and here none is selected.
    window->PostMessage(jv::code::kRowInvoked);
    settle(window);
    onWindow(window, [&] { EXPECT_STREQ(window->status_view->Text(), "1 Total ROMS Supported"); });
    // The launch request alone still makes the folder current and says so.
    window->PostMessage(jv::code::kLaunch);
    settle(window);
    onWindow(window, [&] { EXPECT_EQ(window->status_view->Text(), arcade()); });
    EXPECT_EQ(jv::test::capturedStdout(), "");
    EXPECT_TRUE(launches().empty());
    close(window);
}

TEST_F(LaunchTest, AFolderThatCannotBeEnteredSaysCwdFailedAndStillRunsTheCommand) {
    VaulterWindow* window = openWith({{"demo1", "Demo One", "1980", "V"}}, kFirstRowNoOptions);
    // No emulator anywhere, so that the command that still runs finds none.
    ScopedEnv path("PATH", "/usr/bin:/bin");
    // The launch enters the folder of the executable, and no folder named gone exists under
    // m_root.
    jv::setExecutablePath(m_root / "gone/joyvault");
    jv::test::captureStdout();
    jv::test::captureStderr();
    user.PressEnterOnRow(window, window->list_view, 0);
    settle(window);
    std::string said = jv::test::capturedStderr();
    EXPECT_EQ(jv::test::capturedStdout(),
              "Complete command line: mame demo1 -nosound -nostretch -notweak -noscanlines\n");
    // The shell finds no emulator (status 127), and the line names it.
    onWindow(window, [&] { EXPECT_STREQ(window->status_view->Text(), "mame was not found"); });
    EXPECT_NE(said.find("mame was not found\n"), std::string::npos) << said;
    std::vector<std::string> statuses = display.LabelsShown(window, "jvStatusView");
    // CWD Failed comes back after the command, just as the folder's path does after a game that
    // ran; the reason then replaces it and stays.
    ASSERT_GE(statuses.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(statuses.end() - 5, statuses.end()),
        (std::vector<std::string>{m_root / "gone", "CWD Failed", "Running demo1 until it ends",
                                  "CWD Failed", "mame was not found"}));
    close(window);
}

TEST_F(LaunchTest, TheWindowWaitsForTheGameAndHandlesInputMadeMeanwhileInOrder) {
    VaulterWindow* window = openWith({{"demo1", "Demo One", "1980", "V"}},
                                     "100\n80\n800\n600\n0\n0\n0\n1\n0\n0\n0\n800\n600\n");
    std::string gate = arcade() + "/gate";
    // Opening a FIFO blocks until its other end is opened too, so the emulator waits here until
    // the test writes to the gate.
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    jv::test::captureStdout();
    user.PressEnterOnRow(window, window->list_view, 0);
    // The row's invocation queues the launch behind whatever is posted next, so
    // wait until the game runs: from then on it holds the window's thread.
    ASSERT_TRUE(waitForLaunches(1));
    user.Click(window, window->sound_check);
    user.Type(window, window->x_res, "1024", true);
    user.Type(window, window->x_res, "1280", true);
    user.Click(window, window->sound_check);
    user.Click(window, window->sound_check);
    // Asks the display, because onWindow would have to wait for the thread the game is holding.
    // The box still shows off after three clicks, as none has been handled yet.
    auto shownSound = [&] { return display.FindView(window, "sound_check")->value; };
    EXPECT_EQ(shownSound(), B_CONTROL_OFF);
    EXPECT_GT(window->CountQueued(), 0);
    {
        std::ofstream open(gate);
        open << "go\n";
    }
    settle(window);
    jv::test::capturedStdout();
    onWindow(window, [&] {
        // Three clicks from off give on, off, on. Of the two texts typed, the later one wins.
        EXPECT_EQ(window->check_options[4], 1);
        EXPECT_EQ(window->x_res_text, "1280");
        EXPECT_EQ(window->sound_check->Value(), B_CONTROL_ON);
    });
    EXPECT_EQ(launches().size(), 1u);
    std::filesystem::remove(gate);
    close(window);
}

TEST_F(LaunchTest, RowsInvokedWhileAGameRunsAreDroppedAndEverythingElseKeepsItsOrder) {
    VaulterWindow* window =
        openWith({{"demo1", "Demo One", "1980", "V"}, {"demo2", "Demo Two", "1981", "V"}},
                 kFirstRowNoOptions);
    std::string gate = arcade() + "/gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    jv::test::captureStdout();
    user.DoubleClickRow(window, window->list_view, 0);
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(display.LabelsShown(window, "jvStatusView").back(), "Running demo1 until it ends");
    // Three of these five inputs invoke a row and must be dropped. The click on the sound box and
    // the final click on row 1 must both take effect once the game ends.
    user.DoubleClickRow(window, window->list_view, 1);
    user.PressEnterOnRow(window, window->list_view, 1);
    user.Click(window, window->sound_check);
    user.DoubleClickRow(window, window->list_view, 0);
    user.ClickRow(window, window->list_view, 1);
    {
        std::ofstream open(gate);
        open << "go\n";
    }
    // Gone before the queue is handled, so that a game replayed by mistake ends at once.
    std::filesystem::remove(gate);
    settle(window);
    EXPECT_EQ(launches().size(), 1u);
    onWindow(window, [&] {
        EXPECT_EQ(window->check_options[4], 1);
        EXPECT_EQ(window->list_view->CurrentSelection(0), 1);
        EXPECT_STREQ(window->status_view->Text(), "Number 1 in list loads demo2");
    });
    // Once the queue has caught up, an invocation launches again.
    user.PressEnterOnRow(window, window->list_view, 1);
    settle(window);
    jv::test::capturedStdout();
    ASSERT_EQ(launches().size(), 2u);
    // The second launch carries -sound, so the click made during the first game has reached the
    // command line as well.
    EXPECT_EQ(launches()[1][1], "demo2");
    EXPECT_EQ(launches()[1][2], "-sound");
    close(window);
}

TEST_F(LaunchTest, ALaunchAskedForBeforeTheGameRunsIsNotReplayedAfterIt) {
    VaulterWindow* window = openWith({{"demo1", "Demo One", "1980", "V"}}, kFirstRowNoOptions);
    jv::test::captureStdout();
    // Both invocations are queued before the first launch request is handled.
    onWindow(window, [&] {
        // Posting from the window's own thread keeps it from handling the first message before the
        // second is queued. Each invocation queues its launch behind what is already waiting, so
        // both launch requests are pending when the first game starts, and just one may run.
        window->PostMessage(jv::code::kRowInvoked);
        window->PostMessage(jv::code::kRowInvoked);
    });
    settle(window);
    jv::test::capturedStdout();
    EXPECT_EQ(launches().size(), 1u);
    close(window);
}

TEST_F(LaunchTest, ANameThatIsNoROMNameIsNeverLaunchedAndTheStatusSaysWhy) {
    using namespace std::string_literals;
    // The name is a std::string built with the s suffix, because a plain literal would end at its
    // first NUL. The status shows only what precedes the NUL: pac for the fourth case, nothing for
    // the fifth.
    struct Case {
        std::string name;
        const char* status;
    } cases[] = {
        {"-createconfig",
         "Not launched: the ROM name -createconfig begins with \"-\", which the emulator would "
         "take as an option"},
        {"-",
         "Not launched: the ROM name - begins with \"-\", which the emulator would take as an "
         "option"},
        {"--help",
         "Not launched: the ROM name --help begins with \"-\", which the emulator would "
         "take as an option"},
        {"pac\0-createconfig"s, "Not launched: the ROM name pac holds a NUL character"},
        {"\0"s, "Not launched: the ROM name  holds a NUL character"},
    };
    VaulterWindow* window = openWith({{"demo1", "Demo One", "1980", "V"}}, kFirstRowNoOptions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Changes the record in the open window, on the thread that reads it for a launch, so one
        // window serves all the cases.
        onWindow(window, [&] { window->romTable[0].name = c.name; });
        jv::test::captureStdout();
        user.PressEnterOnRow(window, window->list_view, 0);
        settle(window);
        // Not even the command line is printed: the name is refused before a command is announced.
        EXPECT_EQ(jv::test::capturedStdout(), "");
        onWindow(window, [&] { EXPECT_STREQ(window->status_view->Text(), c.status); });
    }
    EXPECT_TRUE(launches().empty());
    // Names like MAME's own, and a dash inside one, still launch.
    for (const char* name : {"pacman", "a-b", "sf2_ce"}) {
        onWindow(window, [&] { window->romTable[0].name = name; });
        jv::test::captureStdout();
        user.PressEnterOnRow(window, window->list_view, 0);
        settle(window);
        jv::test::capturedStdout();
    }
    ASSERT_EQ(launches().size(), 3u);
    EXPECT_EQ(launches()[1][1], "a-b");
    close(window);
}

}  // namespace
}  // namespace jv::test
