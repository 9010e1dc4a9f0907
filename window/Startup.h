// SPDX-License-Identifier: MIT
// The launcher's start-up, and every thread the launcher starts.
//
// The path, top to bottom: main (app/main.cpp) starts the start-up reading
// (startReading), then makes the display, then runs the application
// (runJoyvault) with the reading's future in hand; the application's
// constructor hands it to the one VaulterWindow, whose constructor reads the
// settings, asks for the catalogue when ROMList is missing, builds its views,
// takes the reading (takeStartup) and fills its list from it. What the
// reading could not give, the window reads itself.
//
// The threads, who starts each, who joins it, and what it may touch:
//
// - The main thread: the display's (Qt's) thread. It runs main, the
//   application and the window's constructor, then the display's event loop
//   and every Qt widget. It reads the game list's rows (GameRows.h), which
//   never change once handed to it.
// - The start-up reading: started by startReading, from main, before the
//   display starts; joined by the window's constructor when it takes the
//   result (or by the future's end when no window does). It reads ROMList,
//   the emulator's ROMS/ and MAME's rompath folders, all named by absolute
//   paths found on the main thread before it started, and touches nothing
//   but what it makes. ROMS/ is read on one more thread, started by the
//   reading and joined by the window's constructor when it takes the
//   archives (takeArchives), after it has loaded the catalogue.
// - The window's own readings of ROMS/ and of the rompath folders, when the
//   start-up reading's are of no use: started by the window's constructor
//   and joined by it before its rows are shown present or not; given
//   absolute paths.
// - Shares (catalogue/Shares.h): a few threads for one long, even piece of
//   work, started and joined by runShares on the thread that calls it: the
//   parse of ROMList (in the start-up reading, or on the window's
//   constructor when it reads itself) and the rows' looks (the window's
//   constructor). Each touches only its own share.
// - The tries of ROMS/'s archives: up to seven helpers started by
//   RomArchives as the listing gives it batches of names, and joined by it
//   once the folder is listed, on whichever thread reads ROMS/. Each batch
//   is tried by one thread; the batches are handed over under one lock.
// - fontconfig's start and the font warm-up: started by QtDisplay::create
//   and the display's constructor; the warm-up joins fontconfig's start, and
//   the display's end joins both. They touch fontconfig and Qt's font
//   database only.
// - One looper thread a window, started by BWindow::Show (BLooper::Run): the
//   launcher's window and the catalogue build's progress window. A window
//   that quits on its own thread ends that thread itself, and the
//   application's Run waits until every window has; one quit from another
//   thread is joined by that thread. A window's thread touches its own views
//   and data, and the display only through the changes it hands over.
// - The catalogue build: started and joined by QtDisplay::RunWhileShowing,
//   from the window's constructor on the main thread, which meanwhile only
//   processes the display's events. It runs the emulator's listings with the
//   emulator's folder by its absolute path and writes ROMList.
#pragma once

#include <CatalogueLoad.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "RomArchives.h"
#include "RomPathSets.h"

namespace jv {

// What the start-up reading gives the window.
struct StartupData {
    RomFileAhead catalogue;  // no file when ROMList could not be read ahead
    // ROMS/, maybe still under way when the rest is handed over: its archives
    // take longer to try than ROMList to parse, and the window makes its
    // rows meanwhile. Not valid when ROMS/ was not read ahead.
    std::future<RomArchives> archives;
    std::optional<RomPathSets> romPaths;  // none when MAME's rompath was not read ahead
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
