// SPDX-License-Identifier: MIT
#include <Display.h>
#include <HeadlessDisplay.h>
#include <TempFolder.h>
#include <app/VaulterApp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace jv::test {
namespace {

// Start-up in a stand-in arcade with no catalogue: the alert is answered
// "Quit", so the window closes as soon as it runs and Run returns.
class AppStartupTest : public ::testing::Test {
protected:
    AppStartupTest()
        : m_config("XDG_CONFIG_HOME", (m_root / "config").c_str()),
          m_tmp("TMPDIR", m_root.Path().c_str()) {
        std::filesystem::create_directories(arcade());
        jv::setExecutablePath(arcade() + "/joyvault");
        jv::setDisplay(&display);
        display.SetFallbackAnswer(0);
    }
    ~AppStartupTest() override {
        jv::setDisplay(nullptr);
        jv::setExecutablePath("");
    }
    std::string arcade() const { return m_root / "arcade"; }

    TempFolder m_root;
    ScopedCurrentFolder m_keep;
    ScopedEnv m_config, m_tmp;
    jv::HeadlessDisplay display;
};

TEST_F(AppStartupTest, WorksInTheExecutablesFolderWhereverItWasStarted) {
    TempFolder elsewhere;
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    {
        VaulterApp app;
        EXPECT_EQ(currentFolder(), arcade());
        app.Run();
    }
    EXPECT_EQ(currentFolder(), arcade());
}

TEST_F(AppStartupTest, CreatesTheSettingsFolderAndItsParentBeforeTheSettingsAreRead) {
    ASSERT_FALSE(exists(m_root / "config/Tolvo"));
    EXPECT_EQ(jv::runJoyvault(), 0);
    // The first start's defaults could only be written into a folder made before.
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "config/Tolvo/Joyvault"));
    EXPECT_EQ(readFile(m_root / "config/Tolvo/Joyvault/JV.cfg").substr(0, 4), "100\n");
    EXPECT_EQ(display.Alerts().size(), 1u);
}

TEST_F(AppStartupTest, GoesOnWhenTheSettingsFolderCannotBeMade) {
    writeFile(m_root / "config", "a file where the folder should be");
    EXPECT_EQ(jv::runJoyvault(), 0);
    EXPECT_EQ(display.Alerts().size(), 1u);
    EXPECT_FALSE(std::filesystem::is_directory(m_root / "config"));
}

TEST_F(AppStartupTest, ClosingTheWindowEndsRunAndGivesZero) {
    EXPECT_EQ(jv::runJoyvault(), 0);
    ASSERT_EQ(display.Alerts().size(), 1u);
    EXPECT_EQ(display.Alerts()[0].text, "My ROMFile doesn't exist.");
}

}  // namespace
}  // namespace jv::test
