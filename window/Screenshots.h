// SPDX-License-Identifier: MIT
// Where a game's screenshot is: "SNAP/<name>.png" beside the launcher first,
// as it always was; then, in each of today's MAME's snapshot folders, the
// file its snapname gives the first snapshot ("%g/%i": "<name>/0000.png";
// "%g": "<name>.png"), then "<name>.png".
#pragma once

#include <emulator/EmulatorSetup.h>

#include <string>
#include <vector>

namespace jv {

// Every place looked at, in order.
std::vector<std::string> screenshotCandidates(const std::string& romName,
                                              const MameFolders& folders);
// The first candidate that is a regular file; "SNAP/<name>.png" when none is.
std::string screenshotPath(const std::string& romName, const MameFolders& folders);

}  // namespace jv
