// SPDX-License-Identifier: MIT
// Whether the launcher reads game controllers ("Use a gamepad" on the
// "Mame Config" page), kept in the side file Gamepad of the settings folder
// (SideFile.h):
//
//   line 1      "Joyvault gamepad 1"
//   then        "use" TAB "1" or "0"
//
// Without the file, or without the record, the gamepad is used.
#pragma once

#include <emulator/SettingsFolder.h>

namespace jv {

inline constexpr const char* kGamepadSettingsPath = JV_SETTINGS_FOLDER "/Gamepad";

// Silent when missing; the default with one line on standard error when damaged.
bool loadUseGamepad();
bool saveUseGamepad(bool use);

}  // namespace jv
