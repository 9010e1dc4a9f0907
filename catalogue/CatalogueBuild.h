// SPDX-License-Identifier: MIT
// The catalogue build: the emulator's games, sorted by title, written to ROMList.
//
// The window calls jvCreateRomFile once, when ROMList is missing. The games
// come from a GameSource (the three listings today), so another way of asking
// the emulator can be put in without touching the sort or the file.
//
// Only a whole list is kept: a listing that fails, breaks off or is cancelled
// leaves ROMList as it was (missing, at the first start), so that the next
// start offers the build again.
#pragma once

#include <catalogue/GameSources.h>
#include <catalogue/ROMType.h>

#include <functional>
#include <string>

namespace jv {

// The games in the emulator's order, read from the emulator in the given
// folder; no more than kRomCountBound of them. readGamesOfEitherKind (GameSources.h) is the one in
// use.
using GameSource = std::function<ListedGames(const std::string& emulatorFolder)>;

// How a build went.
struct BuildOutcome {
    bool written = false;
    // Why no ROMList was written, for the user; empty when one was, or when
    // none was needed.
    std::string failure;
};

// jvCreateRomFile with the emulator's folder and the source given: makes the
// folder current; returns if ROMList can be opened for reading; otherwise
// prints "jvCreateRomFile" and builds it (buildRomFile).
BuildOutcome createRomFile(const std::string& emulatorFolder, const GameSource& source);

// Takes the games from `source` and, when they are the whole list and not
// none, saves them; otherwise says why on standard error and leaves ROMList
// alone. Replaces a ROMList that is there: a rebuild.
BuildOutcome buildRomFile(const std::string& emulatorFolder, const GameSource& source);

// Replaces ROMList atomically, mode 0664, with `games` in the order of
// jvSortRoms; the count line is the number of games. False when the file
// could not be written, which leaves any earlier ROMList as it was.
// With `facts` (one for each game, in the games' order) GameFacts is written
// first, in the same order as ROMList, so that the two never disagree for
// longer than between their two renames; without, any GameFacts goes, since
// it would be another catalogue's.
bool saveRomFile(const RomTable& games, const GameFactsTable* facts = nullptr,
                 const SupportSets& supportSets = {});

}  // namespace jv

// Builds ROMList from the emulator beside the launcher, unless it exists.
jv::BuildOutcome jvCreateRomFile();
// The same, telling `progress` how the build goes and letting it cancel.
jv::BuildOutcome jvCreateRomFile(const jv::BuildProgress& progress);

// Builds ROMList anew from the emulator beside the launcher (buildRomFile):
// the old one stays unless the new list is whole.
jv::BuildOutcome jvRebuildRomFile(const jv::BuildProgress& progress);

// Names, then details, then the sort, on a caller's table of `count` records.
void jvGetFullDetails(ROMType* table, int count);
