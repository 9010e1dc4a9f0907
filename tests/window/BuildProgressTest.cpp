#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "BuildProgressWindow.h"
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
    writeFile(arcade() + "/listxml.xml",
              "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
              "\t<machine name=\"vxone\"><description>Vexa One</description><year>1990</year>"
              "<manufacturer>Vexa</manufacturer></machine>\n</mame>\n");
    setListings("", "", "");
    display.QueueAlertAnswer(1);
    ::testing::internal::CaptureStdout();
    VaulterWindow* window = open();
    ::testing::internal::GetCapturedStdout();
    onWindow(window, [&] {
        ASSERT_EQ(window->list_view->CountItems(), 1);
        EXPECT_STREQ(static_cast<BStringItem*>(window->list_view->ItemAt(0))->Text(), "Vexa One");
    });
    EXPECT_EQ(progressShown(display), "Building the game list: 1 games read so far");
    close(window);
}

TEST_F(BuildProgressTest, AClassicBuildShowsNone) {
    setListings("Total ROMs:  1\n", "Name: Description:\nvxone \"Vexa One\"\n",
                "1990 Vexa                                 Vexa One\n");
    display.QueueAlertAnswer(1);
    ::testing::internal::CaptureStdout();
    VaulterWindow* window = open();
    ::testing::internal::GetCapturedStdout();
    onWindow(window, [&] { EXPECT_EQ(window->list_view->CountItems(), 1); });
    EXPECT_EQ(progressShown(display), std::nullopt);
    close(window);
}

}  // namespace
}  // namespace jv::test
