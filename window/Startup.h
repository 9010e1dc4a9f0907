// SPDX-License-Identifier: MIT
// The launcher's start-up.
//
// The path, top to bottom: main (app/main.cpp) starts the start-up reading
// (startReading), then makes the display, then runs the application
// (runJoyvault) with the reading's future in hand; the application's
// constructor hands it to the one VaulterWindow, whose constructor reads the
// settings, asks for the catalogue when ROMList is missing, builds its views,
// takes the reading (takeStartup) and fills its list from it. What the
// reading could not give, the window reads itself.
//
// Every thread the launcher starts, who starts and joins it, and what it may
// touch, is listed once, in docs/THREADS.md.
#pragma once

#include <catalogue/CatalogueLoad.h>
#include <window/RomArchives.h>
#include <window/RomPathSets.h>
#include <window/SetPresence.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace jv {

// What the start-up reading gives the window.
struct StartupData {
    RomFileAhead catalogue;  // no file when ROMList could not be read ahead
    // ROMS/, maybe still under way when the rest is handed over: its archives
    // take longer to try than ROMList to parse, and the window makes its
    // rows meanwhile. Not valid when ROMS/ was not read ahead.
    std::future<RomArchives> archives;
    std::optional<RomPathSets> romPaths;  // none when MAME's rompath was not read ahead
    // GameFacts, for the rows' presence at the first paint; null when there
    // are none or they were not read ahead.
    std::shared_ptr<const SetLayouts> layouts;
    bool layoutsRead = false;
};

// Starts reading the ROMList at `romListPath`, the folder `romsFolder` and
// the rompath folders `romPaths` (MAME's, as remembered for the emulator),
// all absolute, on a thread of its own. When no thread can be started, says
// so in one line on standard error and gives no future: the window then
// reads them itself.
std::future<StartupData> startReading(const std::string& romListPath, const std::string& romsFolder,
                                      std::vector<std::string> romPaths = {});

// The reading's result, once it has ended (but for ROMS/, which may still be
// under way); an empty one when there was no reading. A reading that failed
// is reported in one line on standard error and gives an empty result, for
// the window to read everything itself.
StartupData takeStartup(std::future<StartupData>& reading);

// ROMS/ as the reading found it, once it has; none when it was not read
// ahead, or when that failed, which is said in one line on standard error.
std::optional<RomArchives> takeArchives(std::future<RomArchives>& reading);

}  // namespace jv
