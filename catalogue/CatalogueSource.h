// SPDX-License-Identifier: MIT
// Which emulator the catalogue was built from, kept beside ROMList in a side
// file of our own ("CatalogueSource", SideFile.h), so that a start can tell
// that MAME has changed since, without running it:
//
//   Joyvault catalogue source 2
//   path <TAB> size <TAB> mtime in ns <TAB> classic|current <TAB> version
//
// The version is what today's MAME reports ("mame -version"); empty for a
// classic emulator. Version 1 is the same unescaped.
#pragma once

#include <catalogue/EmulatorKind.h>
#include <emulator/SettingsFolder.h>

#include <optional>
#include <string>

namespace jv {

inline constexpr const char* kCatalogueSourcePath = JV_SETTINGS_FOLDER "/CatalogueSource";

struct CatalogueSource {
    EmulatorIdentity identity;
    EmulatorKind kind = EmulatorKind::Classic;
    std::string version;
};

// What today's MAME in `folder` says its version is ("0.251 (unknown)"); empty
// when it says nothing, or nothing within the probes' time limit, or `cancel`
// ended the asking.
std::string askMameVersion(const std::string& folder, ListingCancel* cancel = nullptr);

// None when there is no record; a damaged one also says so in one line on
// standard error.
std::optional<CatalogueSource> readCatalogueSource();
bool writeCatalogueSource(const CatalogueSource& source);

}  // namespace jv
