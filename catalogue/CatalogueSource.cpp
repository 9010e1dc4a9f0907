// SPDX-License-Identifier: MIT
#include "CatalogueSource.h"

#include <AtomicFile.h>
#include <ChildRun.h>
#include <Emulator.h>
#include <HostPath.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace jv {
namespace {

constexpr const char* kFormatLine = "Joyvault catalogue source 1";
constexpr size_t kLongestLine = 8192;

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        result.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return result;
        start = tab + 1;
    }
}

bool parseNumber(const std::string& text, long long* value) {
    if (text.empty() || text.size() > 19) return false;
    long long result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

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
    runChild(run, [&](std::FILE* output) {
        char line[256];
        if (std::fgets(line, sizeof line, output) != nullptr) version = line;
        // The rest is read so that MAME never waits on a full pipe.
        while (std::fgets(line, sizeof line, output) != nullptr) {
        }
    });
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    return version;
}

std::optional<CatalogueSource> readCatalogueSource() {
    std::string path = hostPath(kCatalogueSourcePath);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    auto damaged = [&] {
        std::fprintf(stderr,
                     "joyvault: %s is damaged; MAME's changes go unnoticed until the game "
                     "list is rebuilt\n",
                     path.c_str());
        return std::nullopt;
    };
    if (!S_ISREG(status.st_mode) || status.st_size > static_cast<off_t>(2 * kLongestLine))
        return damaged();
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!std::getline(file, line) || line != kFormatLine || !std::getline(file, line))
        return damaged();
    std::vector<std::string> record = fields(line);
    CatalogueSource source;
    if (record.size() != 5 || record[0].empty() || !parseNumber(record[1], &source.identity.size) ||
        !parseNumber(record[2], &source.identity.modifiedNs) ||
        (record[3] != "classic" && record[3] != "current"))
        return damaged();
    source.identity.path = record[0];
    source.kind = record[3] == "current" ? EmulatorKind::Current : EmulatorKind::Classic;
    source.version = record[4];
    return source;
}

bool writeCatalogueSource(const CatalogueSource& source) {
    // A path or version with a tab or line feed cannot be kept on one line.
    for (const std::string* text : {&source.identity.path, &source.version})
        if (text->find_first_of("\t\n\r") != std::string::npos) return false;
    AtomicFile file(hostPath(kCatalogueSourcePath), 0664);
    if (file.Stream() == nullptr) return false;
    std::fprintf(file.Stream(), "%s\n%s\t%lld\t%lld\t%s\t%s\n", kFormatLine,
                 source.identity.path.c_str(), source.identity.size, source.identity.modifiedNs,
                 source.kind == EmulatorKind::Current ? "current" : "classic",
                 source.version.c_str());
    return file.Commit();
}

}  // namespace jv
