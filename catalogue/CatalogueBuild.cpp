#include "CatalogueBuild.h"

#include <AtomicFile.h>
#include <HostPath.h>
#include <MamePath.h>
#include <unistd.h>

#include "CatalogueLoad.h"
#include "EmulatorListings.h"
#include "GameSources.h"
#include "RomFile.h"
#include "RomSort.h"
#include "TraceLine.h"

namespace jv {

void createRomFile(const std::string& emulatorFolder, const GameSource& source) {
    // As everywhere else, a failed chdir is not acted on: the listings then run
    // from wherever the process stands.
    [[maybe_unused]] int ignored = chdir(emulatorFolder.c_str());
    if (jvCheckRomFile()) return;
    printTraceLine("jvCreateRomFile");
    RomTable games = source(emulatorFolder);
    if (games.size() > static_cast<size_t>(kRomCountBound)) games.resize(kRomCountBound);
    saveRomFile(games);
}

bool saveRomFile(const RomTable& games) {
    // Written in title order straight from the listing order: moving every
    // record into place first would cost more than the sort itself.
    const std::vector<std::uint32_t> order =
        titleOrder(games.data(), static_cast<int>(games.size()));
    AtomicFile file(hostPath(kRomListPath), 0664);
    if (file.Stream() == nullptr) return false;
    writeRomFile(file.Stream(), games.data(), order);
    return file.Commit();
}

}  // namespace jv

void jvCreateRomFile() {
    jvCreateRomFile(jv::BuildProgress{});
}

void jvCreateRomFile(const jv::BuildProgress& progress) {
    jv::createRomFile(jvGetMamePath(), [&progress](const std::string& folder) {
        return jv::readGamesOfEitherKind(folder, progress);
    });
}

void jvGetFullDetails(ROMType* table, int count) {
    jvGetRomNames(table, count);
    jvGetRomInfo(table, count);
    jvSortRoms(table, count);
}
