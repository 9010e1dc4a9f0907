// SPDX-License-Identifier: MIT
// A launcher in a stand-in arcade: a temporary emulator folder with the
// stand-in emulator as `mame` and `xmame.SDL`, settings and temporary folders of the test's own,
// the headless display, and the window built and shown the way start-up does.
#pragma once

#include <Application.h>
#include <HeadlessDisplay.h>
#include <StandInEmulator.h>
#include <TempFolder.h>
#include <User.h>
#include <catalogue/ROMType.h>
#include <gtest/gtest.h>
#include <window/VaulterWindow.h>

#include <string>
#include <vector>

namespace jv::test {

struct Game {
    std::string name, desc, year, manu;
    bool archive = true;
    bool screenshot = false;
};

class LauncherFixture : public ::testing::Test {
protected:
    LauncherFixture();
    ~LauncherFixture() override;

    std::string arcade() const { return m_root / "arcade"; }
    std::string settingsFolder() const { return m_root / "config/Tolvo/Joyvault"; }
    std::string settingsFile() const { return settingsFolder() + "/JV.cfg"; }
    std::string romList() const { return settingsFolder() + "/ROMList"; }

    // ROMList with these games, in this order; archives and screenshots as asked.
    void writeCatalogue(const std::vector<Game>& games);
    // What the stand-in emulator prints for -list, -listfull and -listgames.
    void setListings(const std::string& list, const std::string& full, const std::string& games);
    void writeSettings(const std::string& text);

    // Builds the window as start-up does (in the arcade, which is current) and shows it.
    VaulterWindow* open();
    // Presses the close button and waits until the window has gone.
    void close(VaulterWindow* window);
    // Waits until the window is idle and the picture of the game it shows has landed.
    void settle(VaulterWindow* window);
    // Runs `work` on the window's thread and waits for it.
    void onWindow(VaulterWindow* window, const std::function<void()>& work);

    // Each launch the stand-in emulator saw: its program name, then its arguments.
    std::vector<std::vector<std::string>> launches() const { return standIn.Launches(); }
    // How often the stand-in emulator ran at all.
    int emulatorRuns() const;
    // Waits (a few seconds at most) until the stand-in emulator has seen `count` launches.
    bool waitForLaunches(size_t count) const;

    TempFolder m_root;
    ScopedCurrentFolder m_keepFolder;
    ScopedEnv m_config, m_home, m_tmp;
    StandInEmulator standIn;
    jv::HeadlessDisplay display;
    jv::testing::HeadlessUser user{display};
    BApplication* app = nullptr;
};

std::vector<std::string> lines(const std::string& text);

}  // namespace jv::test
