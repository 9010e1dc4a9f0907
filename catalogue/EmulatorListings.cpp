#include "EmulatorListings.h"

#include <Emulator.h>
#include <MamePath.h>

#include "LineSource.h"
#include "ListingParsers.h"
#include "ListingPipe.h"

namespace jv {

int readRomCount(const std::string& emulatorFolder) {
    int count = 0;
    readEmulatorOutput(emulatorFolder, kCountListing, [&](std::FILE* output) {
        StreamLines lines(output);
        count = readCountListing(lines);
    });
    return count;
}

void readRomNames(const std::string& emulatorFolder, ROMType* table, int count) {
    readEmulatorOutput(emulatorFolder, kFullListing, [&](std::FILE* output) {
        StreamLines lines(output);
        readFullListing(lines, table, count);
    });
}

void readRomInfo(const std::string& emulatorFolder, ROMType* table, int count) {
    readEmulatorOutput(emulatorFolder, kGamesListing, [&](std::FILE* output) {
        StreamLines lines(output);
        readGamesListing(lines, table, count);
    });
}

RomTable readListedGames(const std::string& emulatorFolder) {
    return readAnnouncedGames(emulatorFolder, readRomCount(emulatorFolder));
}

RomTable readAnnouncedGames(const std::string& emulatorFolder, int announced) {
    RomTable games(boundedRomCount(announced));
    const int count = static_cast<int>(games.size());
    readRomNames(emulatorFolder, games.data(), count);
    readRomInfo(emulatorFolder, games.data(), count);
    return games;
}

}  // namespace jv

int jvGetRomCount_fromMame() {
    return jv::readRomCount(jvGetMamePath());
}

void jvGetRomNames(ROMType* table, int count) {
    jv::readRomNames(jvGetMamePath(), table, count);
}

void jvGetRomInfo(ROMType* table, int count) {
    jv::readRomInfo(jvGetMamePath(), table, count);
}
