// SPDX-License-Identifier: MIT
// Today's MAME's interface folders, from the ui.ini in its inipath: read
// with the rest of its setup, read again when that file changes, and asked
// for once when the emulator was remembered before the launcher read them.
#include <StandInEmulator.h>
#include <catalogue/EmulatorKind.h>
#include <emulator/EmulatorSetup.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

class UiFoldersTest : public LauncherFixture {
protected:
    UiFoldersTest() {
        std::filesystem::create_directories(home() + "/.mame");
        standIn.SetListing("-showconfig",
                           "rompath $HOME/mame/roms\nsnapshot_directory $HOME/.mame/snap\n"
                           "inipath $HOME/.mame;ini\n");
        writeCatalogue({{"pacman", "Pac-Man", "1980", "Vexa", false}});
    }

    std::string home() const { return m_root / "home"; }
    std::vector<std::string> arguments() const {
        std::vector<std::string> result;
        for (const StandInEmulator::Run& run : standIn.Runs())
            if (run.arguments.rfind("-verifyroms", 0) != 0) result.push_back(run.arguments);
        return result;
    }
    std::optional<EmulatorSetup> remembered() const {
        std::optional<EmulatorIdentity> identity = identifyEmulator(arcade(), "mame");
        return identity ? rememberedSetup(*identity) : std::nullopt;
    }
    // A new run of the launcher: it knows nothing but what it saved.
    void restart() {
        jv::forgetEmulatorKind();
        standIn.ForgetRuns();
    }
};

TEST_F(UiFoldersTest, TheUiIniInTheInipathIsReadOnceAndAgainWhenItChanges) {
    writeFile(home() + "/.mame/ui.ini", "historypath $HOME/dats\ntitles_directory art/titles\n");
    close(open());
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-list", "-showconfig"}));
    std::optional<EmulatorSetup> setup = remembered();
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(setup->uiIni.path, home() + "/.mame/ui.ini");
    EXPECT_EQ(setup->ui.historyPaths, (std::vector<std::string>{home() + "/dats"}));
    EXPECT_EQ(setup->ui.titleFolders, (std::vector<std::string>{arcade() + "/art/titles"}));

    restart();
    close(open());
    EXPECT_TRUE(arguments().empty());

    restart();
    writeFile(home() + "/.mame/ui.ini", "historypath /elsewhere/dats\n");
    close(open());
    EXPECT_TRUE(arguments().empty());
    setup = remembered();
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(setup->ui.historyPaths, (std::vector<std::string>{"/elsewhere/dats"}));
    EXPECT_EQ(setup->ui.titleFolders,
              (std::vector<std::string>{home() + "/mame/titles", home() + "/.mame/titles"}));
}

TEST_F(UiFoldersTest, AnEmulatorRememberedBeforeUiIniWasReadIsAskedAgainOnce) {
    std::optional<EmulatorIdentity> identity = identifyEmulator(arcade(), "mame");
    ASSERT_TRUE(identity.has_value());
    std::filesystem::create_directories(settingsFolder());
    writeFile(settingsFolder() + "/Emulators",
              "Joyvault emulators 2\n" + identity->path + "\t" + std::to_string(identity->size) +
                  "\t" + std::to_string(identity->modifiedNs) + "\tcurrent\t%g/%i\t1\t" + home() +
                  "/mame/roms\t" + home() + "/.mame/snap\n");
    close(open());
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-showconfig"}));
    std::optional<EmulatorSetup> setup = remembered();
    ASSERT_TRUE(setup.has_value());
    EXPECT_TRUE(setup->uiLookedFor);
    EXPECT_EQ(setup->ui.historyPaths.front(), home() + "/mame/history");
    EXPECT_EQ(readFile(settingsFolder() + "/Emulators").rfind("Joyvault emulators 3\n", 0), 0u);

    restart();
    close(open());
    EXPECT_TRUE(arguments().empty());
}

}  // namespace
}  // namespace jv::test
