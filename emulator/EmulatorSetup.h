// SPDX-License-Identifier: MIT
// What the launcher remembers of each emulator it has driven: which file it
// is (path, size, modification time), which kind it is, and, for today's
// MAME, the folders its own configuration names. Asking costs an emulator
// process; remembering lets every later start, and every launch, run none.
//
// The record lives in the settings folder beside ROMList, in a side file of
// our own ("Emulators", SideFile.h): "Joyvault emulators 3", then one emulator
// a line: path, size, mtime, classic|current, snapname, whether its ui.ini was
// looked for ("ui" or "-"), the ui.ini read (path, size, mtime; an empty path
// when there was none), then eleven lists, each its count and its entries:
// rompath, snapshot folders, inipath, and the eight folders of MameUiFolders
// in their order. (Version 2 held the rompath's count, its entries and the
// snapshot folders; version 1 each list in one field, parted by ";".) A record
// counts only for the file it was made from: a new or changed emulator is
// asked again, and so is today's MAME remembered before its ui.ini was read.
#pragma once

#include <emulator/SettingsFolder.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// Classic answers "mame -list" with a count; current is today's MAME.
enum class EmulatorKind { Classic, Current };

struct EmulatorIdentity {
    std::string path;  // as the launcher runs it: beside the launcher, or found on PATH
    long long size = 0;
    long long modifiedNs = 0;  // since the epoch

    bool operator==(const EmulatorIdentity&) const = default;
};

// The folders of today's MAME, absolute, in its own order.
struct MameFolders {
    std::vector<std::string> romPaths;         // rompath
    std::vector<std::string> snapshotFolders;  // snapshot_directory
    std::string snapname;                      // e.g. "%g/%i"; empty when not said
    std::vector<std::string> iniPaths = {};    // inipath: where its ui.ini is looked for

    bool operator==(const MameFolders&) const = default;
};

// Where today's MAME's own interface finds history texts, category files
// and artwork: from its ui.ini, or its defaults under the user's MAME folder.
struct MameUiFolders {
    std::vector<std::string> historyPaths;         // historypath
    std::vector<std::string> categoryPaths;        // categorypath
    std::vector<std::string> titleFolders;         // titles_directory
    std::vector<std::string> flyerFolders;         // flyers_directory
    std::vector<std::string> marqueeFolders;       // marquees_directory
    std::vector<std::string> cabinetFolders;       // cabinets_directory
    std::vector<std::string> controlPanelFolders;  // cpanels_directory
    std::vector<std::string> pcbFolders;           // pcbs_directory

    bool operator==(const MameUiFolders&) const = default;
};

struct EmulatorSetup {
    EmulatorIdentity identity;
    EmulatorKind kind = EmulatorKind::Classic;
    MameFolders folders;  // empty for a classic emulator
    MameUiFolders ui;     // empty for a classic emulator
    // The ui.ini the interface folders were read from (its path empty when
    // there was none), and whether it was looked for at all: a record from
    // before the launcher read ui.ini was not.
    EmulatorIdentity uiIni = {};
    bool uiLookedFor = false;

    bool operator==(const EmulatorSetup&) const = default;
};

// What a ui.ini says of MAME's interface folders: historypath, categorypath
// and the artwork folders, expanded and made absolute as parseShowConfig does.
// An option the text does not give is MAME's default under the user's MAME
// folders (defaultUiFolders). Lines past `longestLine` bytes are passed over.
MameUiFolders parseUiIni(std::string_view text, const std::string& emulatorFolder);
// MAME's own defaults for those options ("history;dats;.", "folders",
// "titles", ...), under $HOME/mame, then under $HOME/.mame.
MameUiFolders defaultUiFolders();
// The ui.ini MAME reads: the first regular file of that name in `iniPaths`;
// none when there is none.
std::optional<EmulatorIdentity> findUiIni(const std::vector<std::string>& iniPaths);
// Reads the interface folders of today's MAME into `setup` again when its
// ui.ini is another file than the one read last (path, size or time), or was
// never looked for; whether anything was read. A ui.ini that cannot be read
// whole (too large, not a regular file) gives the defaults and one line on
// standard error. A classic emulator has none.
bool refreshUiFolders(EmulatorSetup& setup, const std::string& emulatorFolder);

inline constexpr const char* kEmulatorsPath = JV_SETTINGS_FOLDER "/Emulators";

// The file `program` names when run from `folder`: folder/program when it is
// an executable file there, else the first on PATH; empty when there is none.
std::string emulatorFile(const std::string& folder, const std::string& program);
// The identity of that file; none when there is none.
std::optional<EmulatorIdentity> identifyEmulator(const std::string& folder,
                                                 const std::string& program);

// What "mame -showconfig" printed, read for rompath, snapshot_directory,
// snapname and inipath: "$HOME", "${HOME}" (any variable) and a leading "~" expanded,
// ";"-separated lists split, relative entries taken from `emulatorFolder`.
// None when the text holds no rompath: not today's MAME's configuration.
std::optional<MameFolders> parseShowConfig(std::string_view text,
                                           const std::string& emulatorFolder);

// Every remembered emulator. A missing file gives none (nothing asked yet); a
// damaged one gives what can be read of it and one line on standard error.
std::vector<EmulatorSetup> readEmulatorSetups();
// Replaces the file atomically; false when it could not be written.
bool writeEmulatorSetups(const std::vector<EmulatorSetup>& setups);
enum class Quietly { No, Yes };

// The record made from exactly this file, if one is remembered. Quietly, a
// damaged file is not said (whoever reads it next says it).
std::optional<EmulatorSetup> rememberedSetup(const EmulatorIdentity& identity,
                                             Quietly quietly = Quietly::No);
// Keeps `setup`, in place of any record of the same path.
bool rememberSetup(const EmulatorSetup& setup);

}  // namespace jv
