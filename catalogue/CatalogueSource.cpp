// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueSource.h"

#include <HostPath.h>
#include <SideFile.h>
#include <emulator/ChildRun.h>
#include <emulator/Emulator.h>

#include <cstdio>
#include <vector>

namespace jv {
namespace {

// Learns which version MAME reports by running it, and stores which emulator the catalogue came
// from as one record of five fields in a side file. The reader and the writer share this format
// and must agree on the fields' order: path, size, modification time, kind, version. The two
// halves meet only in the caller, since asking for the version writes nothing and reading the
// record starts no program.
constexpr SideFileFormat kFormat{"Joyvault catalogue source",  2, 2, 64 << 10, 16 << 10, 16,
                                 SideFileFormat::Holds::Learnt};

}  // namespace

std::string askMameVersion(const std::string& folder, ListingCancel* cancel) {
    std::string version;
    ChildRun run;
    run.shellCommand =
        emulatorShellCommand(std::string(kMameProgram) + " -version 2>/dev/null", folder);
    // At the start-up no user can cancel it: the start goes on without it in time.
    run.cancel = cancel;
    run.timeLimit = probeTimeLimit();
    run.what = std::string(kMameProgram) + " -version";
    // Only the first line is kept, at most 255 bytes of it; with no output the version stays
    // empty.
    runChild(run, [&](std::FILE* output) {
        char line[256];
        if (std::fgets(line, sizeof line, output) != nullptr) version = line;
        // The rest is read so that MAME never waits on a full pipe.
        while (std::fgets(line, sizeof line, output) != nullptr) {
        }
    });
    // Takes off the line's end, so "0.251 (unknown)\r\n" becomes "0.251 (unknown)".
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    return version;
}

std::optional<CatalogueSource> readCatalogueSource() {
    SideFileReader file(hostPath(kCatalogueSourcePath), kFormat);
    if (file.Head() == SideFileHead::Missing) return std::nullopt;
    std::vector<std::string> record;
    CatalogueSource source;
    // The size test must come before the fields are indexed. An empty version passes, an empty
    // path does not.
    bool read = file.Next(record) && record.size() == 5 && !record[0].empty() &&
                parseSideNumber(record[1], source.identity.size) &&
                parseSideNumber(record[2], source.identity.modifiedNs) &&
                (record[3] == "classic" || record[3] == "current");
    // A file with a Later head is not marked damaged and brings no message, yet it still gives no
    // record.
    if (!read && file.Head() != SideFileHead::Later) {
        file.MarkDamaged();
        file.Finish(SideFileSay::No);
        std::fprintf(stderr,
                     "joyvault: %s is damaged; MAME's changes go unnoticed until the game "
                     "list is rebuilt\n",
                     file.Path().c_str());
    }
    file.Finish();
    if (!read) return std::nullopt;
    source.identity.path = record[0];
    source.kind = record[3] == "current" ? EmulatorKind::Current : EmulatorKind::Classic;
    source.version = record[4];
    return source;
}

bool writeCatalogueSource(const CatalogueSource& source) {
    SideFileWriter file(hostPath(kCatalogueSourcePath), kFormat);
    file.Record({source.identity.path, sideNumber(source.identity.size),
                 sideNumber(source.identity.modifiedNs),
                 source.kind == EmulatorKind::Current ? "current" : "classic", source.version});
    return file.Commit();
}

}  // namespace jv
