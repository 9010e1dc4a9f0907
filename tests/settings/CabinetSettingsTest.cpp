// SPDX-License-Identifier: MIT
// The cabinet file: its bytes, what each damaged value falls back to, and a
// save read back from the settings folder.
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <settings/CabinetSettings.h>

#include <filesystem>
#include <string>

namespace jv::test {
namespace {

// Takes the cabinet settings through two layers. The first two tests stay with strings:
// cabinetSettingsText turns a struct into records, and readCabinetSettings turns text back into a
// struct, judging each record by itself once the first line is accepted. The last test goes
// through the settings folder, with XDG_CONFIG_HOME pointing into a temporary folder, and ties the
// layers together by comparing the saved file with cabinetSettingsText.
TEST(CabinetSettingsTest, WritesOneRecordAKey) {
    CabinetSettings settings;
    settings.profile = {4, 3, kStick4 | kTrackball | kGambling, CabinetScreen::Vertical};
    settings.fitsCabinet = true;
    EXPECT_EQ(cabinetSettingsText(settings),
              "Joyvault cabinet 1\n"
              "players\t4\n"
              "buttons\t3\n"
              "controls\tstick4 trackball gambling\n"
              "screen\tvertical\n"
              "fits\t1\n"
              "computers\t0\n");
}

TEST(CabinetSettingsTest, ReadsWhatItCanAndKeepsTheDefaultsForTheRest) {
    const CabinetProfile defaults;
    struct Case {
        const char* name;
        std::string text;
        CabinetSettings expected;
        bool saysSo;
    };
    // The expected 2 players and 6 buttons are the defaults written out. A bad word among the
    // controls costs only itself: "stick8 jetpack dial" gives kStick8 | kDial. An empty controls
    // record is a valid choice of none, 0, and does not bring the default back.
    const Case cases[] = {
        {"everything, CRLF",
         "Joyvault cabinet 1\r\nplayers\t1\r\nbuttons\t0\r\ncontrols\tstick2 pedal\r\n"
         "screen\thorizontal\r\nfits\t1\r\ncomputers\t1\r\n",
         {{1, 0, kStick2 | kPedal, CabinetScreen::Horizontal}, true, true},
         false},
        {"numbers out of range or not numbers",
         "Joyvault cabinet 1\nplayers\t0\nbuttons\t17\n",
         {defaults, false, false},
         false},
        {"players not a number, an unknown control, an unknown screen",
         "Joyvault cabinet 1\nplayers\ttwo\ncontrols\tstick8 jetpack dial\nscreen\tround\n",
         {{2, 6, kStick8 | kDial, CabinetScreen::Either}, false, false},
         false},
        {"no controls at all",
         "Joyvault cabinet 1\ncontrols\t\n",
         {{2, 6, 0}, false, false},
         false},
        {"not a cabinet file", "Joyvault find 2\nfits\t1\n", {defaults, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedOutput err(Stream::Err);
        EXPECT_EQ(readCabinetSettings(c.text, "Cabinet"), c.expected);
        // Only a wrong first line is reported this way; values that fall back, such as 17 buttons,
        // must not bring up this message.
        EXPECT_EQ(err.Text().find("is not a cabinet file") != std::string::npos, c.saysSo);
    }
}

TEST(CabinetSettingsTest, ASaveIsReadBackAndAMissingFileIsTheDefaultsSilently) {
    TempFolder root;
    ScopedEnv config("XDG_CONFIG_HOME", root.Path().c_str());
    std::filesystem::create_directories(root / "Tolvo/Joyvault");
    // Starts as true, so that the false expected below can only come from the load.
    bool existed = true;
    {
        CapturedOutput err(Stream::Err);
        EXPECT_EQ(loadCabinetSettings(&existed), CabinetSettings());
        EXPECT_EQ(err.Text(), "");
    }
    EXPECT_FALSE(existed);
    CabinetSettings settings;
    settings.profile = {2, 2, kStick8 | kTwinSticks, CabinetScreen::Horizontal};
    settings.hideComputers = true;
    ASSERT_TRUE(saveCabinetSettings(settings));
    EXPECT_EQ(loadCabinetSettings(&existed), settings);
    EXPECT_TRUE(existed);
    // Compares the bytes too, since a save and a load that shared one mistake would still agree
    // with each other.
    EXPECT_EQ(readFile(root / "Tolvo/Joyvault/Cabinet"), cabinetSettingsText(settings));
}

}  // namespace
}  // namespace jv::test
