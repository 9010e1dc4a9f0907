// SPDX-License-Identifier: MIT
// What the launcher relies on from the emulator, and how its commands are run.
//
// The emulator's commands go through /bin/sh. The emulator installed beside
// the launcher is run by its explicit path, so that it wins over one installed
// elsewhere whatever its folder is called (a ":" in it would split PATH); one
// on the system's PATH is found when the folder has none.
#pragma once

#include <string>

namespace jv {

inline constexpr const char* kMameProgram = "mame";
inline constexpr const char* kXmameProgram = "xmame.SDL";
inline constexpr const char* kCountListing = "mame -list";
inline constexpr const char* kFullListing = "mame -listfull";
inline constexpr const char* kGamesListing = "mame -listgames";
inline constexpr const char* kMameCfg = "mame.cfg";
inline constexpr const char* kRomFolder = "ROMS/";
inline constexpr const char* kRomSuffix = ".zip";
inline constexpr const char* kSnapFolder = "SNAP/";
inline constexpr const char* kSnapSuffix = ".png";

// The text makes one word for the shell whatever it holds: 'it'\''s'.
std::string quoteForShell(const std::string& text);

// `command` for /bin/sh, its first word (the program) named by its path in
// `folder` when it is an executable file there; otherwise left to PATH.
std::string emulatorShellCommand(const std::string& command, const std::string& folder);

// Runs `command` for the emulator beside the launcher (ChildRun.h), its output
// the launcher's, and waits until it has exited; gives its wait status, -1
// when it could not be started.
int runEmulatorCommand(const std::string& command);

}  // namespace jv
