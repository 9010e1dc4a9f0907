// SPDX-License-Identifier: MIT
// Options of a game's own and "Run in a window": what the page shows as the
// selection moves, what each launch is given, what JV.cfg and GameOptions
// hold afterwards, and the tag on the game's row.
#include <CapturedOutput.h>
#include <gtest/gtest.h>
#include <window/MessageCodes.h>

#include <filesystem>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

const char* kNoOptions = "100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n";
const char* kOptionsHead = "Joyvault game options 1\n";

class OwnOptionsTest : public LauncherFixture {
protected:
    // Today's MAME, with ROMS/ and SNAP/ beside it and a folder of its own for each.
    void today() { standIn.SetListing("-showconfig", "rompath roms\nsnapshot_directory snap\n"); }
    // The launch's arguments: `options` after the game, then the folders.
    std::vector<std::string> todays(std::vector<std::string> options) const {
        options.insert(options.end(), {"-rompath", "ROMS;" + arcade() + "/roms",
                                       "-snapshot_directory", "SNAP;" + arcade() + "/snap"});
        return options;
    }
    std::string optionsFile() const { return settingsFolder() + "/GameOptions"; }

    VaulterWindow* openWith(const char* settings = kNoOptions) {
        writeCatalogue(
            {{"pixpel", "Pixpel", "1982", "Vexa"}, {"zaptron", "Zaptron", "1983", "Tolvo"}});
        writeSettings(settings);
        return open();
    }
    void select(VaulterWindow* window, int32 row) {
        user.ClickRow(window, window->list_view, row);
        settle(window);
    }
    void click(VaulterWindow* window, BControl* control) {
        user.Click(window, control);
        settle(window);
    }
    // The last launch's arguments, after its program.
    std::vector<std::string> launch(VaulterWindow* window, int32 row) {
        size_t before = launches().size();
        captureStdout();
        user.PressEnterOnRow(window, window->list_view, row);
        settle(window);
        capturedStdout();
        std::vector<std::vector<std::string>> seen = launches();
        if (seen.size() != before + 1) {
            ADD_FAILURE() << "no launch";
            return {};
        }
        return {seen.back().begin() + 1, seen.back().end()};
    }
    // What the page shows: the five boxes, the two texts (with "*" when
    // enabled), "Run in a window" and the game's own box.
    std::string page(VaulterWindow* window) {
        std::string shown;
        auto box = [&](const char* name) {
            shown += display.FindView(window, name)->value == B_CONTROL_ON ? "1" : "0";
        };
        for (const char* name :
             {"tweak_check", "resolution_check", "scanlines_check", "stretch_check", "sound_check"})
            box(name);
        for (const char* name : {"x_res", "y_res"}) {
            std::optional<ViewState> field = display.FindView(window, name);
            shown += " " + field->text + (field->enabled ? "*" : "");
        }
        shown += " ";
        box("jvRunInWindow");
        shown += " ";
        box("jvOwnOptions");
        return shown;
    }
};

TEST_F(OwnOptionsTest, AGameWithItsOwnOptionsLaunchesWithThemWhileAnotherUsesTheCommonOnes) {
    today();
    VaulterWindow* window = openWith();
    select(window, 0);
    EXPECT_EQ(page(window), "00000 800 600 0 0");
    click(window, window->own_options_check);
    click(window, window->sound_check);
    click(window, window->resolution_check);
    user.Type(window, window->x_res, "640", true);
    user.Type(window, window->y_res, "480", true);
    click(window, window->window_check);
    EXPECT_EQ(page(window), "01001 640* 480* 1 1");
    onWindow(window, [&] {
        EXPECT_EQ(std::vector<int32>(window->check_options, window->check_options + 5),
                  (std::vector<int32>{0, 0, 0, 0, 0}));
        EXPECT_EQ(window->x_res_text, "800");
        EXPECT_EQ(window->y_res_text, "600");
    });
    EXPECT_EQ(launch(window, 0), todays({"pixpel", "-sound", "auto", "-keepaspect", "-resolution",
                                         "640x480", "-effect", "none", "-window"}));

    // Another game shows, and launches with, the common options.
    select(window, 1);
    EXPECT_EQ(page(window), "00000 800 600 0 0");
    EXPECT_EQ(launch(window, 1),
              todays({"zaptron", "-sound", "none", "-keepaspect", "-effect", "none"}));
    // The common "Run in a window" reaches the games without options of their own only.
    click(window, window->window_check);
    EXPECT_EQ(launch(window, 1),
              todays({"zaptron", "-sound", "none", "-keepaspect", "-effect", "none", "-window"}));
    select(window, 0);
    EXPECT_EQ(page(window), "01001 640* 480* 1 1");
    click(window, window->window_check);
    EXPECT_EQ(launch(window, 0), todays({"pixpel", "-sound", "auto", "-keepaspect", "-resolution",
                                         "640x480", "-effect", "none"}));
    select(window, 1);
    EXPECT_EQ(page(window), "00000 800 600 1 0");

    captureStdout();
    close(window);
    std::string out = capturedStdout();
    // JV.cfg and the trace lines keep the common options, untouched.
    EXPECT_EQ(readFile(settingsFile()), "100\n80\n800\n600\n1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    EXPECT_EQ(out,
              "SetCmdOptions(0,check_options[0] = 0\nSetCmdOptions(1,check_options[1] = 0\n"
              "SetCmdOptions(2,check_options[2] = 0\nSetCmdOptions(3,check_options[3] = 0\n"
              "SetCmdOptions(4,check_options[4] = 0\n");
    EXPECT_EQ(readFile(optionsFile()),
              std::string(kOptionsHead) + "window\t1\ngame\tpixpel\t0\t1\t0\t0\t1\t640\t480\t0\n");
}

TEST_F(OwnOptionsTest, UntickingGivesTheGameTheCommonOptionsBackAndDropsItsRecord) {
    today();
    writeFile(optionsFile(), std::string(kOptionsHead) +
                                 "window\t0\n"
                                 "game\tgone\t1\t0\t0\t0\t0\t320\t240\t1\n"
                                 "game\tzaptron\t0\t0\t1\t1\t1\t1024\t768\t1\n");
    VaulterWindow* window = openWith("100\n80\n800\n600\n1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    EXPECT_EQ(page(window), "00111 1024 768 1 1");
    click(window, window->own_options_check);
    EXPECT_EQ(page(window), "00000 800 600 0 0");
    EXPECT_EQ(launch(window, 1),
              todays({"zaptron", "-sound", "none", "-keepaspect", "-effect", "none"}));
    // The game no longer in the catalogue keeps its record.
    EXPECT_EQ(readFile(optionsFile()),
              std::string(kOptionsHead) + "window\t0\ngame\tgone\t1\t0\t0\t0\t0\t320\t240\t1\n");
    close(window);
}

TEST_F(OwnOptionsTest, ARowWithOptionsOfItsOwnIsTaggedAndItsToolTipSaysSo) {
    // A classic emulator: no verification adds its verdict to the tool tips meanwhile.
    writeFile(optionsFile(), std::string(kOptionsHead) + "window\t0\n" +
                                 "game\tpixpel\t0\t0\t0\t0\t1\t800\t600\t0\n");
    VaulterWindow* window = openWith();
    auto row = [&](int32 index) {
        jv::RowView shown = display.FindView(window, "jvListView")->rows->Row(index);
        return std::make_pair(shown.tagged, std::string(shown.toolTip));
    };
    EXPECT_EQ(row(0), std::make_pair(true, std::string("Has options of its own")));
    EXPECT_EQ(row(1), std::make_pair(false, std::string()));
    // The favourite's star stands beside the tag; the tool tip names both notes.
    select(window, 1);
    click(window, window->own_options_check);
    window->PostMessage(jv::code::kToggleFavourite);
    EXPECT_EQ(launch(window, 1).size(), 5u);
    jv::RowView shown = display.FindView(window, "jvListView")->rows->Row(1);
    EXPECT_TRUE(shown.marked);
    EXPECT_TRUE(shown.tagged);
    EXPECT_EQ(shown.toolTip.substr(0, 21), "Played 1 time, last o");
    EXPECT_EQ(shown.toolTip.substr(shown.toolTip.find('\n')), "\nHas options of its own");
    select(window, 0);
    click(window, window->own_options_check);
    EXPECT_EQ(row(0), std::make_pair(false, std::string()));
    close(window);
}

TEST_F(OwnOptionsTest, AClassicEmulatorHasNoWindowBoxAndItsLineNeverChanges) {
    // The stand-in as it is: a classic emulator.
    writeFile(optionsFile(), std::string(kOptionsHead) + "window\t1\n" +
                                 "game\tpixpel\t0\t0\t1\t0\t1\t800\t600\t1\n");
    VaulterWindow* window = openWith();
    select(window, 0);
    EXPECT_FALSE(display.FindView(window, "jvRunInWindow")->enabled);
    EXPECT_EQ(launch(window, 0), (std::vector<std::string>{"pixpel", "-sound", "-nostretch",
                                                           "-notweak", "-scanlines"}));
    EXPECT_EQ(launch(window, 1), (std::vector<std::string>{"zaptron", "-nosound", "-nostretch",
                                                           "-notweak", "-noscanlines"}));
    close(window);
}

TEST_F(OwnOptionsTest, TheWindowBoxIsForTodaysMameAloneAndXmameTakesItAway) {
    today();
    VaulterWindow* window = openWith();
    auto enabled = [&] { return display.FindView(window, "jvRunInWindow")->enabled; };
    EXPECT_TRUE(enabled());
    auto* xmame = dynamic_cast<BControl*>(window->FindView("xmame"));
    ASSERT_NE(xmame, nullptr);
    click(window, xmame);
    EXPECT_FALSE(enabled());
    window->PostMessage(jv::code::kChooseMame);
    settle(window);
    EXPECT_TRUE(enabled());
    close(window);
}

}  // namespace
}  // namespace jv::test
