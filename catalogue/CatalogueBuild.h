// The catalogue build: the emulator's games, sorted by title, written to ROMList.
//
// The window calls jvCreateRomFile once, when ROMList is missing. The games
// come from a GameSource (the three listings today), so another way of asking
// the emulator can be put in without touching the sort or the file.
#pragma once

#include <functional>
#include <string>

#include "GameSources.h"
#include "ROMType.h"

namespace jv {

// The games in the emulator's order, read from the emulator in the given
// folder; no more than kRomCountBound of them. readGamesOfEitherKind (GameSources.h) is the one in
// use.
using GameSource = std::function<RomTable(const std::string& emulatorFolder)>;

// jvCreateRomFile with the emulator's folder and the source given: makes the
// folder current; returns if ROMList can be opened for reading; otherwise
// prints "jvCreateRomFile", takes the games from `source` and saves them.
void createRomFile(const std::string& emulatorFolder, const GameSource& source);

// Replaces ROMList atomically, mode 0664, with `games` in the order of
// jvSortRoms; the count line is the number of games. False when the file
// could not be written, which leaves any earlier ROMList as it was.
bool saveRomFile(const RomTable& games);

}  // namespace jv

// Builds ROMList from the emulator beside the launcher, unless it exists.
void jvCreateRomFile();
// The same, telling `progress` how the reading of today's MAME's listing goes.
void jvCreateRomFile(const jv::BuildProgress& progress);

// Records 0 to count - 1 in ascending order of `desc`, compared byte by byte
// as unsigned values, a title before any longer title it begins; records with
// equal titles keep their order. O(n log n).
void jvSortRoms(ROMType* table, int count);

// Names, then details, then the sort, on a caller's table of `count` records.
void jvGetFullDetails(ROMType* table, int count);
