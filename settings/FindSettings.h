// SPDX-License-Identifier: MIT
// The find field's words and the filter boxes, as the user left them, kept
// in the side file FindSettings of the settings folder (SideFile.h):
//
//   line 1        "Joyvault find 2"
//   then a line   key TAB value, for the keys "words", "available", "clones",
//                 "machines" and "favourites" (the boxes' values 0 or 1)
//
// Version 1 is the same unescaped: the value is the rest of the line.
#pragma once

#include <emulator/SettingsFolder.h>

#include <string>

namespace jv {

inline constexpr const char* kFindSettingsPath = JV_SETTINGS_FOLDER "/FindSettings";

struct FindSettings {
    std::string words;
    bool availableOnly = false;
    bool hideClones = false;
    bool hideMachines = false;  // mechanical, BIOS and not working
    bool favouritesOnly = false;

    // Whether anything is found or filtered at all.
    bool IsActive() const;
    bool operator==(const FindSettings&) const = default;
};

bool saveFindSettings(const FindSettings& settings);
// Empty and silent when missing; empty with one line on standard error when damaged.
FindSettings loadFindSettings(bool* existed = nullptr);

}  // namespace jv
