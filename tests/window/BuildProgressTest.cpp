// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <InterfaceDefs.h>
#include <PngWriter.h>
#include <SnapGen.h>
#include <StandInEmulator.h>
#include <gtest/gtest.h>
#include <window/BuildProgressWindow.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

class BuildProgressTest : public LauncherFixture {};

TEST_F(BuildProgressTest, CountsTheGamesAndGoesOnlyWhenTheBuildSaysSo) {
    auto* progress = new BuildProgressWindow;
    progress->Show();
    progress->SetGamesRead(1500);
    user.Settle(progress);
    auto text = display.FindView(progress, "progress_text");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->label, "Building the game list: 1500 games read so far");
    // The close button does not take it away while the build still counts on it.
    user.PressClose(progress);
    user.Settle(progress);
    EXPECT_TRUE(display.IsShown(progress));
    EXPECT_EQ(display.FindView(progress, "progress_cancel"), std::nullopt);
    progress->SetGamesRead(3000);
    progress->Finish();
    jv::waitForWindows();
    EXPECT_TRUE(display.WasClosed(progress));
}

// The progress window of a build, if one was shown: its last text, once it
// has gone. It goes on its own thread, a moment after the build has ended.
std::optional<std::string> progressShown(const jv::HeadlessDisplay& display) {
    for (const jv::WindowState& window : display.ShownWindows()) {
        if (!display.FindView(window.id, "progress_text")) continue;
        for (int tries = 0; tries < 500 && !display.WasClosed(window.id); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!display.WasClosed(window.id)) return "still shown";
        return display.FindView(window.id, "progress_text")->label;
    }
    return std::nullopt;
}

// Today's MAME, as far as the window can tell: no count listing, a MAME document.
TEST_F(BuildProgressTest, AnXmlBuildShowsTheProgressWindowWithItsCount) {
    standIn.SetListing(
        "-listxml",
        "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
        "\t<machine name=\"vxone\"><description>Vexa One</description><year>1990</year>"
        "<manufacturer>Vexa</manufacturer></machine>\n</mame>\n");
    setListings("", "", "");
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    VaulterWindow* window = open();
    jv::test::capturedStdout();
    onWindow(window, [&] {
        ASSERT_EQ(window->list_view->CountItems(), 1);
        EXPECT_EQ(window->list_view->RowAt(0).text, "Vexa One");
    });
    EXPECT_EQ(progressShown(display), "Building the game list: 1 games read so far");
    close(window);
}

TEST_F(BuildProgressTest, AClassicBuildShowsItToo) {
    setListings("Total ROMs:  1\n", "Name: Description:\nvxone \"Vexa One\"\n",
                "1990 Vexa                                 Vexa One\n");
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    VaulterWindow* window = open();
    jv::test::capturedStdout();
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CountItems(), 1); });
    EXPECT_EQ(progressShown(display), "Building the game list: 1 games read so far");
    close(window);
}

// The progress window of the build going on, once it is on screen.
BuildProgressWindow* waitForProgressWindow(const jv::HeadlessDisplay& display) {
    for (int tries = 0; tries < 1000; ++tries) {
        for (const jv::WindowState& window : display.ShownWindows())
            if (display.FindView(window.id, "progress_cancel") && !display.WasClosed(window.id))
                return const_cast<BuildProgressWindow*>(
                    static_cast<const BuildProgressWindow*>(window.id));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

struct CancelCase {
    const char* what;
    std::function<void(jv::testing::User&, BuildProgressWindow*)> press;
};

// An emulator whose listing hangs: each way of cancelling ends it, no
// catalogue is written, and the window opens saying why it has no games.
TEST_F(BuildProgressTest, CancelButtonEscapeAndCloseEndAHangingBuild) {
    const CancelCase cases[] = {
        {"the Cancel button",
         [](jv::testing::User& user, BuildProgressWindow* progress) {
             user.Click(progress, dynamic_cast<BControl*>(progress->FindView("progress_cancel")));
         }},
        {"Escape", [](jv::testing::User& user,
                      BuildProgressWindow* progress) { user.PressEscape(progress); }},
        {"the close button (alt+F4)",
         [](jv::testing::User& user, BuildProgressWindow* progress) { user.PressClose(progress); }},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        StandInEmulator& emulator = standIn;
        emulator.SetListing("-listxml", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n");
        emulator.HangAfter("-listxml");
        display.QueueAlertAnswer(1);
        std::vector<int> hangingGroups;
        std::thread pressing([&] {
            BuildProgressWindow* progress = waitForProgressWindow(display);
            ASSERT_NE(progress, nullptr);
            // Once the hanging listing runs, not before: the questions asked
            // ahead of it (-list, -showconfig) run and end first.
            auto listingRuns = [&] {
                std::vector<StandInEmulator::Run> runs = emulator.Runs();
                if (runs.empty() || runs.back().arguments != "-listxml") return false;
                hangingGroups = emulator.RunningGroups();
                return !hangingGroups.empty();
            };
            for (int tries = 0; tries < 1000 && !listingRuns(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            c.press(user, progress);
        });
        jv::test::captureStdout();
        jv::test::captureStderr();
        VaulterWindow* window = open();
        jv::test::capturedStdout();
        EXPECT_EQ(jv::test::capturedStderr(), "jvCreateRomFile: no game list written: cancelled\n");
        pressing.join();
        EXPECT_FALSE(hangingGroups.empty());
        for (int group : hangingGroups) EXPECT_TRUE(processGroupEnds(group)) << group;
        EXPECT_EQ(emulator.RunningIds(), std::vector<int>{});
        EXPECT_FALSE(exists(romList()));
        EXPECT_EQ(progressShown(display), "Cancelling the game list");
        onWindow(window, [&] {
            EXPECT_EQ(window->list_view->CountItems(), 0);
            EXPECT_STREQ(window->status_view->Text(), "Game list not built: cancelled");
        });
        close(window);
    }
}

// A listing that fails on its own: the window says why, and the next start
// offers the build again.
TEST_F(BuildProgressTest, AFailedBuildIsSaidInTheStatusLineAndOfferedAgain) {
    StandInEmulator& emulator = standIn;
    emulator.SetListing("-listxml", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n");
    emulator.ExitWith("-listxml", 1);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        size_t alertsBefore = display.Alerts().size();
        display.QueueAlertAnswer(1);
        jv::test::captureStdout();
        jv::test::captureStderr();
        VaulterWindow* window = open();
        jv::test::capturedStdout();
        jv::test::capturedStderr();
        ASSERT_EQ(display.Alerts().size(), alertsBefore + 1);
        EXPECT_EQ(display.Alerts().back().text, "My ROMFile doesn't exist.");
        onWindow(window, [&] {
            EXPECT_STREQ(window->status_view->Text(),
                         "Game list not built: mame -listxml exited with status 1");
        });
        close(window);
        EXPECT_FALSE(exists(romList()));
    }
}

// A first build that wrote nothing, cancelled or broken off, leaves the window
// with no games and so with no need of MAME's folders; the list built with
// Ctrl+R afterwards comes with them: a set in MAME's rompath shows present
// and the game's screenshot from MAME's snapshot folder shows.
class FirstBuildThenRebuildTest : public BuildProgressTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(FirstBuildThenRebuildTest, TheRebuiltListKnowsMamesFolders) {
    const bool cancelled = GetParam();
    std::string home = m_root / "home";
    standIn.SetListing("-showconfig", "rompath " + home + "/mame/roms\nsnapshot_directory " + home +
                                          "/snap\nsnapname %g\n");
    std::filesystem::create_directories(home + "/mame/roms");
    writeFile(home + "/mame/roms/vxtwo.zip", "PK");
    std::filesystem::create_directories(home + "/snap");
    ASSERT_TRUE(writePng(home + "/snap/vxtwo.png", *drawSnapshot("vxtwo", 44, 30)));
    const std::string listing =
        "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
        "<machine name=\"vxone\"><description>Vexa One</description><year>1990</year>"
        "<manufacturer>Vexa</manufacturer><rom name=\"vxone.1a\" size=\"4096\"/></machine>\n"
        "<machine name=\"vxtwo\"><description>Vexa Two</description><year>1991</year>"
        "<manufacturer>Vexa</manufacturer><rom name=\"vxtwo.1a\" "
        "size=\"4096\"/></machine>\n</mame>\n";
    // Today's MAME, whose listing either hangs until cancelled or breaks off.
    standIn.SetListing("-listxml", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n");
    if (cancelled)
        standIn.HangAfter("-listxml");
    else
        standIn.ExitWith("-listxml", 1);
    display.QueueAlertAnswer(1);
    std::thread pressing;
    if (cancelled) {
        pressing = std::thread([&] {
            BuildProgressWindow* progress = waitForProgressWindow(display);
            ASSERT_NE(progress, nullptr);
            for (int tries = 0; tries < 1000 && standIn.RunningIds().empty(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            user.PressEscape(progress);
        });
    }
    jv::test::captureStdout();
    jv::test::captureStderr();
    VaulterWindow* window = open();
    jv::test::capturedStderr();
    if (pressing.joinable()) pressing.join();
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CountItems(), 0); });

    standIn.SetListing("-listxml", listing);
    standIn.ExitWith("-listxml", 0);
    user.PressShortcut(window, 'r', B_COMMAND_KEY);
    int32 rows = 0;
    for (int tries = 0; tries < 1000 && rows != 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        onWindow(window, [&] { rows = window->list_view->CountItems(); });
    }
    ASSERT_EQ(rows, 2);
    user.ClickRow(window, window->list_view, 1);
    settle(window);
    jv::test::capturedStdout();
    onWindow(window, [&] {
        EXPECT_FALSE(window->list_view->RowAt(0).enabled);  // vxone: no set anywhere
        EXPECT_TRUE(window->list_view->RowAt(1).enabled);   // vxtwo: in MAME's rompath
        ASSERT_NE(window->screenshot, nullptr);
        EXPECT_EQ(window->bitmap_rect, BRect(0, 0, 43, 29));
    });
    close(window);
}

INSTANTIATE_TEST_SUITE_P(FirstBuild, FirstBuildThenRebuildTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Cancelled" : "BrokenOff";
                         });

}  // namespace
}  // namespace jv::test
