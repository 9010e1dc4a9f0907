// SPDX-License-Identifier: MIT
#include "window/Startup.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace jv {
namespace {

StartupData readAhead(const std::string& romListPath, const std::string& romsFolder,
                      const std::vector<std::string>& romPaths) {
    // The archives are tried while ROMList is parsed, and go on being tried
    // while the window loads the catalogue; without a second thread the window's
    // does it when it takes them.
    std::future<RomArchives> archives;
    try {
        archives = std::async(std::launch::async, [romsFolder] { return RomArchives(romsFolder); });
    } catch (const std::system_error&) {
        archives =
            std::async(std::launch::deferred, [romsFolder] { return RomArchives(romsFolder); });
    }
    // GameFacts is about as long as ROMList: the two are read side by side.
    std::future<std::shared_ptr<const SetLayouts>> layouts;
    try {
        layouts = std::async(std::launch::async, loadSharedLayouts);
    } catch (const std::system_error&) {
        layouts = std::async(std::launch::deferred, loadSharedLayouts);
    }
    StartupData data;
    data.catalogue = readRomFileAhead(romListPath);
    data.romPaths.emplace(romPaths);
    data.archives = std::move(archives);
    data.layouts = layouts.get();
    data.layoutsRead = true;
    return data;
}

// A reading's result once it has ended; none when there was no reading, or
// when it failed, which is said in one line on standard error.
template <typename Result>
std::optional<Result> taken(std::future<Result>& reading, const char* what) {
    if (!reading.valid()) return std::nullopt;
    try {
        return reading.get();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "joyvault: %s failed (%s)\n", what, error.what());
    } catch (...) {
        std::fprintf(stderr, "joyvault: %s failed\n", what);
    }
    return std::nullopt;
}

}  // namespace

std::future<StartupData> startReading(const std::string& romListPath, const std::string& romsFolder,
                                      std::vector<std::string> romPaths) {
    try {
        return std::async(std::launch::async, readAhead, romListPath, romsFolder,
                          std::move(romPaths));
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "joyvault: no thread to read the catalogue ahead (%s)\n",
                     error.what());
        return {};
    }
}

StartupData takeStartup(std::future<StartupData>& reading) {
    return taken(reading, "reading the catalogue ahead").value_or(StartupData());
}

std::optional<RomArchives> takeArchives(std::future<RomArchives>& reading) {
    return taken(reading, "reading ROMS/ ahead");
}

}  // namespace jv
