// SPDX-License-Identifier: MIT
// The emulator's three listings, run from the emulator's folder and read by
// the parsers of ListingParsers.h.
#pragma once

#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <emulator/ChildRun.h>

#include <functional>
#include <string>

namespace jv {

// What a build's listings gave: the games, or why none are to be kept.
struct ListedGames {
    ListedGames(RomTable table = {}) : games(std::move(table)) {}  // NOLINT: a table is a success
    RomTable games;
    // Today's MAME's facts, one for each game in the same order; empty from a classic one.
    GameFactsTable facts;
    SupportSets supportSets;  // the BIOS sets and devices with ROMs the facts name
    std::string failure;      // empty when every listing ran to its end
    bool Failed() const { return !failure.empty(); }
};

// "mame -list": the announced number of games, as the listing says it (not
// bounded); 0 when the command prints nothing or cannot be started. `end`,
// when given, learns how the listing ended.
int readRomCount(const std::string& emulatorFolder, ListingCancel* cancel = nullptr,
                 ListingEnd* end = nullptr);
// "mame -listfull" into `name` and `desc` of records 0 to count - 1.
ListingEnd readRomNames(const std::string& emulatorFolder, ROMType* table, int count,
                        ListingCancel* cancel = nullptr);
// "mame -listgames" into `year` and `manu` of records 0 to count - 1.
ListingEnd readRomInfo(const std::string& emulatorFolder, ROMType* table, int count,
                       ListingCancel* cancel = nullptr);

// The games of the three listings in the emulator's order: as many records as
// the count listing announces (bounded, see boundedRomCount), record k filled
// from the k-th game line of both other listings. A listing that fails (not
// started, cancelled, ended by a signal or with a status other than 0) fails
// the whole. The game source of a build.
ListedGames readListedGames(const std::string& emulatorFolder);
// The same with the count listing's number already known; `namesRead`, when
// given, hears the number of records once the names are in.
ListedGames readAnnouncedGames(const std::string& emulatorFolder, int announced,
                               ListingCancel* cancel = nullptr,
                               const std::function<void(int namesRead)>& namesRead = {});

// Says on standard error that a listing of `listed` games was cut to
// kRomCountBound, when it was; true then.
bool reportCutListing(long long listed);

}  // namespace jv

// The same, from the emulator beside the launcher (jvGetMamePath).
int jvGetRomCount_fromMame();
void jvGetRomNames(ROMType* table, int count);
void jvGetRomInfo(ROMType* table, int count);
