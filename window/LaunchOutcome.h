// SPDX-License-Identifier: MIT
// What the user is told when the emulator ends a game with an error: today's
// MAME in the words of its documented exit codes, any other emulator by its
// status.
#pragma once

#include <emulator/EmulatorSetup.h>

#include <string>

namespace jv {

// For the wait status `waitStatus` (as system() gives it) of `program`
// running `romName`: empty when it ended with status 0; otherwise, for
// today's MAME, "pacman: MAME could not run it: required files are missing
// (exit 2)", and for others "xmame.SDL exited with status 3".
std::string launchOutcome(const std::string& program, const std::string& romName, EmulatorKind kind,
                          int waitStatus);

}  // namespace jv
