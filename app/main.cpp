// SPDX-License-Identifier: MIT
// joyvault: the launcher. It takes no options; it works in the folder that
// holds its executable, which is the emulator's.
//
// The start-up, top to bottom (the threads are listed in docs/THREADS.md):
// the catalogue, ROMS/ and MAME's rompath are read on a thread of their own
// while the display starts; the application then builds its window from
// that reading.

#include <Application.h>
#include <Display.h>
#include <HostPath.h>
#include <QtDisplay.h>
#include <app/VaulterApp.h>
#include <catalogue/RomFile.h>
#include <emulator/Emulator.h>
#include <emulator/EmulatorSetup.h>
#include <window/Startup.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The rompath remembered for the emulator the launcher will run; none when
// it has not been asked yet (the window asks it then).
std::vector<std::string> rememberedRomPaths(const std::string& emulatorFolder) {
    std::optional<jv::EmulatorIdentity> identity =
        jv::identifyEmulator(emulatorFolder, jv::kMameProgram);
    if (!identity) return {};
    std::optional<jv::EmulatorSetup> setup = jv::rememberedSetup(*identity, jv::Quietly::Yes);
    return setup ? setup->folders.romPaths : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv) {
    // The paths are found here, before any other thread runs: the
    // environment is not for one thread to read while another may change it.
    std::filesystem::path emulatorFolder =
        std::filesystem::path(jv::executablePath()).parent_path();
    std::future<jv::StartupData> startup =
        jv::startReading(jv::hostPath(jv::kRomListPath), (emulatorFolder / "ROMS").string(),
                         rememberedRomPaths(emulatorFolder));
    std::string error;
    std::unique_ptr<jv::QtDisplay> display = jv::QtDisplay::create(argc, argv, &error);
    if (!display) {
        std::fprintf(stderr, "joyvault: %s\n", error.c_str());
        return 1;
    }
    jv::setDisplay(display.get());
    int status = jv::runJoyvault(std::move(startup));
    jv::setDisplay(nullptr);
    return status;
}
