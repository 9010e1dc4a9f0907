// SPDX-License-Identifier: MIT
#include "catalogue/EmulatorListings.h"

#include <catalogue/LineSource.h>
#include <catalogue/ListingParsers.h>
#include <emulator/Emulator.h>
#include <emulator/MamePath.h>

#include <cstdio>

namespace jv {

// Runs the emulator's count, name and info listings as child processes and streams each one's
// output to a parser. The count comes first because it sizes the table; the names and the infos
// then fill the same records of it. In the readers of whole games a listing that fails keeps the
// later ones from running, and its failure text is handed on. The jvGet functions run a single
// listing in the launcher's own emulator folder and do not report how it ended.
int readRomCount(const std::string& emulatorFolder, ListingCancel* cancel, ListingEnd* end) {
    int count = 0;
    ListingEnd ended = readEmulatorOutput(
        emulatorFolder, kCountListing,
        [&](std::FILE* output) {
            StreamLines lines(output);
            count = readCountListing(lines);
        },
        cancel);
    if (end != nullptr) *end = ended;
    return count;
}

ListingEnd readRomNames(const std::string& emulatorFolder, ROMType* table, int count,
                        ListingCancel* cancel) {
    return readEmulatorOutput(
        emulatorFolder, kFullListing,
        [&](std::FILE* output) {
            StreamLines lines(output);
            readFullListing(lines, table, count);
        },
        cancel);
}

ListingEnd readRomInfo(const std::string& emulatorFolder, ROMType* table, int count,
                       ListingCancel* cancel) {
    return readEmulatorOutput(
        emulatorFolder, kGamesListing,
        [&](std::FILE* output) {
            StreamLines lines(output);
            readGamesListing(lines, table, count);
        },
        cancel);
}

ListedGames readListedGames(const std::string& emulatorFolder) {
    ListingEnd end;
    int announced = readRomCount(emulatorFolder, nullptr, &end);
    // A count of 0 does not tell an empty listing from a failed one, so the ending is what
    // decides; a listing that ended well with 0 goes on.
    if (!end.Succeeded()) {
        ListedGames failed;
        failed.failure = end.Failure(kCountListing);
        return failed;
    }
    return readAnnouncedGames(emulatorFolder, announced);
}

ListedGames readAnnouncedGames(const std::string& emulatorFolder, int announced,
                               ListingCancel* cancel,
                               const std::function<void(int namesRead)>& namesRead) {
    // Told the uncut number; from here on the table's bounded size is the count, so the parsers
    // never get a larger one than the table has records.
    reportCutListing(announced);
    ListedGames listed(RomTable(boundedRomCount(announced)));
    RomTable& games = listed.games;
    const int count = static_cast<int>(games.size());
    ListingEnd names = readRomNames(emulatorFolder, games.data(), count, cancel);
    if (names.Succeeded() && namesRead) namesRead(count);
    // The empty ListingEnd only fills the place when the names failed: their failure is looked at
    // first, so this one is not read.
    ListingEnd info =
        names.Succeeded() ? readRomInfo(emulatorFolder, games.data(), count, cancel) : ListingEnd{};
    if (!names.Succeeded())
        listed.failure = names.Failure(kFullListing);
    else if (!info.Succeeded())
        listed.failure = info.Failure(kGamesListing);
    return listed;
}

bool reportCutListing(long long listed) {
    if (listed <= kRomCountBound) return false;
    std::fprintf(stderr,
                 "jvCreateRomFile: the listing holds %lld games; only the first %d are kept\n",
                 listed, kRomCountBound);
    return true;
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
