// SPDX-License-Identifier: MIT
// Where a build takes its games from: the classic listings, or the XML
// listing of today's MAME (EmulatorKind.h tells the two apart).
#pragma once

#include <catalogue/EmulatorListings.h>
#include <catalogue/ROMType.h>
#include <emulator/ChildRun.h>

#include <functional>
#include <memory>
#include <string>

namespace jv {

// What a build says while it runs, which with today's MAME takes seconds, and
// how it is stopped. `started` comes before the first listing runs, `finished`
// after the last has ended, whatever the outcome.
struct BuildProgress {
    std::function<void()> started;
    std::function<void(int gamesRead)> gamesRead;
    std::function<void()> finished;
    // Null: the build runs to its end.
    std::shared_ptr<ListingCancel> cancel;
};

// The classic listings when the count listing announces games; otherwise the
// XML listing, when the emulator answers with a MAME document. Either way the
// emulator's kind is remembered for the run. No more than kRomCountBound games;
// a failure (see ListedGames) when the listings did not give the whole list.
ListedGames readGamesOfEitherKind(const std::string& emulatorFolder, const BuildProgress& progress);

}  // namespace jv
