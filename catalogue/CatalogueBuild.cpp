// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueBuild.h"

#include <AtomicFile.h>
#include <HostPath.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/EmulatorListings.h>
#include <catalogue/GameSources.h>
#include <catalogue/RomFile.h>
#include <catalogue/RomSort.h>
#include <emulator/MamePath.h>
#include <emulator/TraceLine.h>
#include <unistd.h>

#include <cstdio>

namespace jv {

BuildOutcome createRomFile(const std::string& emulatorFolder, const GameSource& source) {
    // As everywhere else, a failed chdir is not acted on: the listings then run
    // from wherever the process stands. Safe on a build's thread: every chdir
    // goes to this same folder (docs/THREADS.md).
    [[maybe_unused]] int ignored = chdir(emulatorFolder.c_str());
    if (jvCheckRomFile()) return {};
    printTraceLine("jvCreateRomFile");
    return buildRomFile(emulatorFolder, source);
}

BuildOutcome buildRomFile(const std::string& emulatorFolder, const GameSource& source) {
    BuildOutcome outcome;
    // What the user put at ROMList's name is theirs: no listing is run to
    // replace it.
    if (std::string why = whyRomFileCannotBeRead(); !why.empty()) {
        outcome.failure = "ROMList cannot be read (" + why + "); it is left as it is";
        std::fprintf(stderr, "jvCreateRomFile: no game list written: %s\n",
                     outcome.failure.c_str());
        return outcome;
    }
    ListedGames listed = source(emulatorFolder);
    if (listed.Failed())
        outcome.failure = listed.failure;
    else if (listed.games.empty())
        outcome.failure = "the emulator listed no games";
    if (outcome.failure.empty()) {
        RomTable& games = listed.games;
        if (reportCutListing(static_cast<long long>(games.size()))) games.resize(kRomCountBound);
        bool factsFit = listed.facts.size() == games.size();
        outcome.written =
            saveRomFile(games, factsFit ? &listed.facts : nullptr, listed.supportSets);
        if (!outcome.written) outcome.failure = "ROMList could not be written";
    }
    if (!outcome.written)
        std::fprintf(stderr, "jvCreateRomFile: no game list written: %s\n",
                     outcome.failure.c_str());
    return outcome;
}

bool saveRomFile(const RomTable& games, const GameFactsTable* facts,
                 const SupportSets& supportSets) {
    // Written in title order straight from the listing order: moving every
    // record into place first would cost more than the sort itself.
    const std::vector<std::uint32_t> order =
        titleOrder(games.data(), static_cast<int>(games.size()));
    if (facts != nullptr && !facts->empty() && facts->size() == games.size()) {
        GameFactsTable ordered;
        ordered.reserve(order.size());
        for (std::uint32_t index : order) ordered.push_back((*facts)[index]);
        saveGameFacts(ordered, supportSets);
    } else {
        removeGameFacts();
    }
    AtomicFile file(hostPath(kRomListPath), 0664);
    if (file.Stream() == nullptr) return false;
    writeRomFile(file.Stream(), games.data(), order);
    return file.Commit();
}

}  // namespace jv

jv::BuildOutcome jvCreateRomFile() {
    return jvCreateRomFile(jv::BuildProgress{});
}

jv::BuildOutcome jvCreateRomFile(const jv::BuildProgress& progress) {
    return jv::createRomFile(jvGetMamePath(), [&progress](const std::string& folder) {
        return jv::readGamesOfEitherKind(folder, progress);
    });
}

jv::BuildOutcome jvRebuildRomFile(const jv::BuildProgress& progress) {
    return jv::buildRomFile(jvGetMamePath(), [&progress](const std::string& folder) {
        return jv::readGamesOfEitherKind(folder, progress);
    });
}

void jvGetFullDetails(ROMType* table, int count) {
    jvGetRomNames(table, count);
    jvGetRomInfo(table, count);
    jvSortRoms(table, count);
}
