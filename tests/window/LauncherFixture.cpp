// SPDX-License-Identifier: MIT
#include "LauncherFixture.h"

#include <Display.h>
#include <catalogue/EmulatorKind.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace jv::test {
LauncherFixture::LauncherFixture()
    : m_config("XDG_CONFIG_HOME", (m_root / "config").c_str()),
      m_home("HOME", (m_root / "home").c_str()),
      m_tmp("TMPDIR", (m_root / "tmp").c_str()),
      standIn(arcade()) {
    std::filesystem::create_directories(arcade() + "/ROMS");
    std::filesystem::create_directories(arcade() + "/SNAP");
    std::filesystem::create_directories(settingsFolder());
    std::filesystem::create_directories(m_root / "tmp");
    jv::setExecutablePath(arcade() + "/joyvault");
    jv::forgetEmulatorKind();
    jv::setDisplay(&display);
    app = new BApplication("application/x-vnd.Vexa-Joyvault");
    if (chdir(arcade().c_str()) != 0) ADD_FAILURE() << "no arcade";
}

LauncherFixture::~LauncherFixture() {
    // The application goes while the display is still set; the process-wide settings are cleared
    // after it, so that the next test finds none of this one's.
    delete app;
    jv::setDisplay(nullptr);
    jv::setExecutablePath("");
    jv::forgetEmulatorKind();
}

void LauncherFixture::writeCatalogue(const std::vector<Game>& games) {
    std::string text = std::to_string(games.size()) + "\n";
    for (const Game& game : games) {
        // Six lines a game after the count line, so a catalogue of one game is seven lines long.
        text += game.name + "\n" + game.desc + "\n" + game.year + "\n" + game.manu + "\nN/A\nN/A\n";
        if (game.archive) writeFile(arcade() + "/ROMS/" + game.name + ".zip", "PK");
    }
    writeFile(romList(), text);
}

void LauncherFixture::setListings(const std::string& list, const std::string& full,
                                  const std::string& games) {
    standIn.SetListing("-list", list);
    standIn.SetListing("-listfull", full);
    standIn.SetListing("-listgames", games);
}

void LauncherFixture::writeSettings(const std::string& text) {
    writeFile(settingsFile(), text);
}

VaulterWindow* LauncherFixture::open() {
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
    window->Show();
    user.Settle(window);
    return window;
}

void LauncherFixture::close(VaulterWindow* window) {
    user.PressClose(window);
    jv::waitForWindows();
}

void LauncherFixture::settle(VaulterWindow* window) {
    // Pending input is handled first, so that the wait below is for the newly chosen row's
    // picture.
    user.Settle(window);
    // A 4096 by 4096 picture takes a fraction of a second; ten seconds is the test's own watchdog.
    EXPECT_TRUE(window->WaitForScreenshot(std::chrono::seconds(10)))
        << "the screenshot never landed";
    user.Settle(window);
}

void LauncherFixture::onWindow(VaulterWindow* window, const std::function<void()>& work) {
    window->PostTask(work);
    user.Settle(window);
}

int LauncherFixture::emulatorRuns() const {
    return static_cast<int>(standIn.Runs().size());
}

// Polls every 10 ms, 1,000 times at most, so a failure takes about ten seconds; more launches than
// `count` also satisfy it.
bool LauncherFixture::waitForLaunches(size_t count) const {
    for (int tries = 0; tries < 1000; ++tries) {
        if (standIn.Launches().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A final newline adds no empty line, but a blank line inside is kept: "a\n\nb\n" gives "a", ""
// and "b". Empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

}  // namespace jv::test
