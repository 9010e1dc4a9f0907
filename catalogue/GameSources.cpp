// SPDX-License-Identifier: MIT
#include "catalogue/GameSources.h"

#include <catalogue/EmulatorKind.h>
#include <catalogue/XmlListing.h>
#include <emulator/Emulator.h>

#include <cstdio>

namespace jv {
namespace {

ListedGames readEitherKind(const std::string& emulatorFolder, const BuildProgress& progress) {
    ListingCancel* cancel = progress.cancel.get();
    ListingEnd countEnd;
    int announced = readRomCount(emulatorFolder, cancel, &countEnd);
    if (announced > 0 && countEnd.Succeeded()) {
        rememberEmulatorKind(emulatorFolder, EmulatorKind::Classic);
        return readAnnouncedGames(emulatorFolder, announced, cancel, progress.gamesRead);
    }
    if (countEnd.cancelled) {
        ListedGames cancelled;
        cancelled.failure = countEnd.Failure(kCountListing);
        return cancelled;
    }
    ListedGames listed;
    XmlListingEnd xml = readXmlGames(
        emulatorFolder,
        [&listed](ROMType&& game) {
            if (listed.games.size() < static_cast<size_t>(kRomCountBound))
                listed.games.push_back(std::move(game));
        },
        progress.gamesRead, cancel,
        [&listed](GameFacts&& facts) {
            if (listed.facts.size() < static_cast<size_t>(kRomCountBound))
                listed.facts.push_back(std::move(facts));
        });
    // A cancelled build asks the emulator nothing more; the kind is learnt later.
    if (cancel == nullptr || !cancel->Cancelled())
        rememberEmulatorKind(emulatorFolder,
                             xml.isMame ? EmulatorKind::Current : EmulatorKind::Classic, cancel);
    // A cancel while MAME was asked for its folders is a cancel of the build.
    if (cancel != nullptr && cancel->Cancelled()) {
        ListedGames cancelled;
        cancelled.failure = "cancelled";
        return cancelled;
    }
    if (xml.isMame) {
        reportCutListing(xml.gamesRead);
        if (xml.namelessMachines == 1)
            std::fprintf(stderr,
                         "jvCreateRomFile: the listing holds 1 machine without a name; it is "
                         "left out\n");
        else if (xml.namelessMachines > 1)
            std::fprintf(stderr,
                         "jvCreateRomFile: the listing holds %d machines without a name; they "
                         "are left out\n",
                         xml.namelessMachines);
        listed.failure = xml.failure;
        listed.supportSets = std::move(xml.supportSets);
        if (listed.failure.empty())
            settleSetLayouts(listed.facts, listed.supportSets, "jvCreateRomFile");
        return listed;
    }
    // Neither kind: the count listing's own failure, when it had one, says most.
    listed.games.clear();
    listed.facts.clear();
    listed.failure = countEnd.Succeeded() ? xml.failure : countEnd.Failure(kCountListing);
    return listed;
}

}  // namespace

ListedGames readGamesOfEitherKind(const std::string& emulatorFolder,
                                  const BuildProgress& progress) {
    if (progress.started) progress.started();
    ListedGames listed = readEitherKind(emulatorFolder, progress);
    if (progress.finished) progress.finished();
    return listed;
}

}  // namespace jv
