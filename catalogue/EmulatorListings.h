// The emulator's three listings, run from the emulator's folder and read by
// the parsers of ListingParsers.h.
#pragma once

#include <string>

#include "ROMType.h"

namespace jv {

// "mame -list": the announced number of games, as the listing says it (not
// bounded); 0 when the command prints nothing or cannot be started.
int readRomCount(const std::string& emulatorFolder);
// "mame -listfull" into `name` and `desc` of records 0 to count - 1.
void readRomNames(const std::string& emulatorFolder, ROMType* table, int count);
// "mame -listgames" into `year` and `manu` of records 0 to count - 1.
void readRomInfo(const std::string& emulatorFolder, ROMType* table, int count);

// The games of the three listings in the emulator's order: as many records as
// the count listing announces (bounded, see boundedRomCount), record k filled
// from the k-th game line of both other listings. The game source of a build.
RomTable readListedGames(const std::string& emulatorFolder);
// The same with the count listing's number already known.
RomTable readAnnouncedGames(const std::string& emulatorFolder, int announced);

}  // namespace jv

// The same, from the emulator beside the launcher (jvGetMamePath).
int jvGetRomCount_fromMame();
void jvGetRomNames(ROMType* table, int count);
void jvGetRomInfo(ROMType* table, int count);
