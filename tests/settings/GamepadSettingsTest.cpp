// SPDX-License-Identifier: MIT
// "Use a gamepad" as the side file Gamepad keeps it: the files a user may
// have, good, old, damaged or of a later launcher, and what is said of each.
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <settings/GamepadSettings.h>

#include <filesystem>
#include <optional>
#include <string>

namespace jv::test {
namespace {

// Checks one yes-or-no choice kept in a small side file, through loadUseGamepad and saveUseGamepad
// on a temporary settings folder. The load leans towards using the pad: a missing, foreign or
// later file gives true, and only a readable record of 0 turns it off. Problems go to standard
// error, and a save over a damaged file first keeps the old bytes under a ".damaged" name.
class GamepadSettingsTest : public ::testing::Test {
protected:
    GamepadSettingsTest() { std::filesystem::create_directories(m_root / "Tolvo/Joyvault"); }
    std::string file() const { return m_root / "Tolvo/Joyvault/Gamepad"; }

    TempFolder m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.Path().c_str()};
};

TEST_F(GamepadSettingsTest, TheFileSaysWhetherThePadIsUsed) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file
        bool use;
        bool said;  // a line on standard error
    };
    // Records are taken in order and the last good one holds: 0 then 1 gives true. In the damaged
    // case "no" is skipped with a message and the 0 after it still counts, giving false. A later
    // launcher's file also says 0, but its record is not obeyed.
    const Case cases[] = {
        {"no file: used, silently", std::nullopt, true, false},
        {"turned off", "Joyvault gamepad 1\nuse\t0\n", false, false},
        {"turned on", "Joyvault gamepad 1\nuse\t1\n", true, false},
        {"CRLF", "Joyvault gamepad 1\r\nuse\t0\r\n", false, false},
        {"no record: used", "Joyvault gamepad 1\n", true, false},
        {"the last of two records holds", "Joyvault gamepad 1\nuse\t0\nuse\t1\n", true, false},
        {"a damaged record is passed over", "Joyvault gamepad 1\nuse\tno\nuse\t0\n", false, true},
        {"not our file", "use\t0\n", true, true},
        {"a later launcher's", "Joyvault gamepad 9\nuse\t0\nmore\t1\n", true, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        std::filesystem::remove(file());
        // With no content the file stays absent, which is a different case from an empty file.
        if (one.content) writeFile(file(), *one.content);
        CapturedOutput errors(Stream::Err);
        EXPECT_EQ(loadUseGamepad(), one.use);
        EXPECT_EQ(!errors.Text().empty(), one.said);
    }
}

TEST_F(GamepadSettingsTest, ASavedChoiceIsOneRecordAndReadsBack) {
    ASSERT_TRUE(saveUseGamepad(false));
    EXPECT_EQ(readFile(file()), "Joyvault gamepad 1\nuse\t0\n");
    EXPECT_FALSE(loadUseGamepad());
    ASSERT_TRUE(saveUseGamepad(true));
    EXPECT_EQ(readFile(file()), "Joyvault gamepad 1\nuse\t1\n");
}

TEST_F(GamepadSettingsTest, ADamagedFileIsKeptAsideBeforeItIsWrittenOver) {
    writeFile(file(), "Joyvault gamepad 1\nuse\tmaybe\n");
    {
        CapturedOutput errors(Stream::Err);
        EXPECT_TRUE(loadUseGamepad());
    }
    // The save replaces the whole file, so the unreadable "maybe" would be lost if it were not
    // copied aside first.
    ASSERT_TRUE(saveUseGamepad(false));
    EXPECT_EQ(readFile(file() + ".damaged"), "Joyvault gamepad 1\nuse\tmaybe\n");
    EXPECT_EQ(readFile(file()), "Joyvault gamepad 1\nuse\t0\n");
}

}  // namespace
}  // namespace jv::test
