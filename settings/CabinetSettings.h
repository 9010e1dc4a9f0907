// SPDX-License-Identifier: MIT
// The cabinet the user plays on and the boxes that filter the list by it,
// kept in the side file Cabinet of the settings folder (SideFile.h):
//
//   line 1        "Joyvault cabinet 1"
//   then a line   key TAB value, for the keys "players", "buttons" (whole
//                 numbers), "controls" (the names below, parted by blanks),
//                 "screen" ("horizontal", "vertical" or "either"), "fits"
//                 and "computers" (the boxes' values 0 or 1)
//
// A key missing or unreadable keeps its default.
#pragma once

#include <emulator/SettingsFolder.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace jv {

inline constexpr const char* kCabinetSettingsPath = JV_SETTINGS_FOLDER "/Cabinet";

// The controls a cabinet may have, one bit each.
enum CabinetControl : std::uint16_t {
    kStick8 = 1 << 0,       // an 8-way joystick
    kStick4 = 1 << 1,       // a 4-way joystick
    kStick2 = 1 << 2,       // a 2-way joystick
    kTwinSticks = 1 << 3,   // two joysticks for one player
    kAnalogStick = 1 << 4,  // MAME's "stick"
    kTrackball = 1 << 5,    // MAME's "trackball" and "mouse"
    kDial = 1 << 6,         // MAME's "dial" and "positional"
    kPaddle = 1 << 7,
    kLightgun = 1 << 8,
    kPedal = 1 << 9,
    kKeyboard = 1 << 10,
    kMahjong = 1 << 11,  // MAME's "mahjong" and "hanafuda" panels
    kGambling = 1 << 12,
    kCabinetControlEnd = 1 << 13,
};

struct CabinetControlName {
    CabinetControl control;
    const char* key;    // in the file
    const char* label;  // in the editor
};
// Every control, in the editor's order.
inline constexpr CabinetControlName kCabinetControls[] = {
    {kStick8, "stick8", "8-way stick"},
    {kStick4, "stick4", "4-way stick"},
    {kStick2, "stick2", "2-way stick"},
    {kTwinSticks, "twin", "Twin sticks"},
    {kAnalogStick, "analog", "Analog stick"},
    {kTrackball, "trackball", "Trackball"},
    {kDial, "dial", "Dial"},
    {kPaddle, "paddle", "Paddle"},
    {kLightgun, "lightgun", "Lightgun"},
    {kPedal, "pedal", "Pedal"},
    {kKeyboard, "keyboard", "Keyboard"},
    {kMahjong, "mahjong", "Mahjong panel"},
    {kGambling, "gambling", "Gambling panel"},
};

enum class CabinetScreen { Horizontal, Vertical, Either };

struct CabinetProfile {
    int players = 2;  // at most
    int buttons = 6;  // at most, for each player
    std::uint16_t controls = kStick8;
    CabinetScreen screen = CabinetScreen::Either;

    bool operator==(const CabinetProfile&) const = default;
};

struct CabinetSettings {
    CabinetProfile profile;
    bool fitsCabinet = false;    // "Fits my cabinet"
    bool hideComputers = false;  // "Hide computers and consoles"

    bool operator==(const CabinetSettings&) const = default;
};

// The most a profile may say of players and buttons.
inline constexpr int kMostCabinetPlayers = 8;
inline constexpr int kMostCabinetButtons = 16;

bool saveCabinetSettings(const CabinetSettings& settings);
// The defaults, silently, when missing; the defaults with one line on
// standard error when it is not a cabinet file.
CabinetSettings loadCabinetSettings(bool* existed = nullptr);
// The file's text of `settings`, and `text` read back (for tests).
std::string cabinetSettingsText(const CabinetSettings& settings);
CabinetSettings readCabinetSettings(std::string_view text, const std::string& name);

}  // namespace jv
