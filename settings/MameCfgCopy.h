// SPDX-License-Identifier: MIT
// The copy of the emulator's configuration, "mame.cfg", to "/var/tmp/mame.cfg",
// made at every start while the window is built.
#pragma once

#include <sys/types.h>

#include <string>

namespace jv {

inline constexpr const char* kMameCfgCopyPath = "/var/tmp/mame.cfg";
// Far past any real configuration: a larger one (a link to /dev/zero, a
// runaway log) is not copied, and an earlier copy stays.
inline constexpr off_t kLargestMameCfg = off_t{16} << 20;

// jvCopyMameCfg with the emulator's folder given.
void copyMameCfg(const std::string& emulatorFolder);

}  // namespace jv

// Makes the emulator's folder current and copies its "mame.cfg", every line
// whole and each ended by a line feed, over the copy in /var/tmp. Without a
// "mame.cfg" it prints "Couldn't fine mame.cfg" and leaves an earlier copy
// alone; when the copy cannot be made it prints "problem creating outfile."
// and says on standard error why, and whether an earlier copy was left.
// Only a regular file of at most kLargestMameCfg bytes is copied; anything
// else is said on standard error and leaves an earlier copy alone.
// The copy is replaced atomically, never written through a symbolic link at
// its place and never over a file another user owns.
void jvCopyMameCfg();
