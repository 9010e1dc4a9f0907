// SPDX-License-Identifier: MIT
// jvGetMamePath: the emulator's folder, which is the folder that holds the
// running launcher's executable (the launcher is installed beside the emulator).
#pragma once

#include <string>

// Absolute, without a trailing slash; computed afresh on each call. Empty when
// the executable's folder cannot be told (every caller then takes the path of
// a failed chdir).
std::string jvGetMamePath();
