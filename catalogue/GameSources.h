// Where a build takes its games from: the classic listings, or the XML
// listing of today's MAME (EmulatorKind.h tells the two apart).
#pragma once

#include <functional>
#include <string>

#include "ROMType.h"

namespace jv {

// What a build says while it reads today's MAME's listing, which takes
// seconds; a classic build says nothing.
struct BuildProgress {
    std::function<void()> started;
    std::function<void(int gamesRead)> gamesRead;
    std::function<void()> finished;
};

// The classic listings when the count listing announces games; otherwise the
// XML listing, when the emulator answers with a MAME document. Either way the
// emulator's kind is remembered for the run. No more than kRomCountBound games.
RomTable readGamesOfEitherKind(const std::string& emulatorFolder, const BuildProgress& progress);

}  // namespace jv
