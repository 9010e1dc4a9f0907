// JV.cfg, the settings file: thirteen lines, one value each.
//
//   1-4   frame_left, frame_top, frame_right, frame_bottom   reals, %g form
//   5     selected_rom                                       integer
//   6     emulator_choice                                    integer
//   7-11  check_options[0..4]                                integers
//   12    x_res_text                                         the whole line
//   13    y_res_text                                         the whole line
//
// The eleven numbers are read as tokens (any white space between them); the
// two texts are the two whole lines after the line of the eleventh number, so
// an empty text or one with blanks comes back as it was saved. A number that
// is missing or not a number, and a text line that is missing, take the
// default of its field.
#pragma once

#include <string>

#include "VaulterConfigClass.h"

namespace jv {

inline constexpr const char* kSettingsPath = "/boot/home/config/settings/Tolvo/Joyvault/JV.cfg";

// Frame 100, 80, 800, 600 (the edges and `frame`); row 0; MAME; every option off; "800" by "600".
void setSettingsDefaults(VaulterConfigClass& settings);

// The file's text for `settings`.
std::string formatSettings(const VaulterConfigClass& settings);
// Reads `text` into `settings`, field by field as described above; sets `frame` too.
void parseSettings(const std::string& text, VaulterConfigClass& settings);

// False when JV.cfg cannot be opened; `settings` is then untouched.
bool readSettingsFile(VaulterConfigClass& settings);
// Replaces JV.cfg atomically, mode 0664. False when it could not be written;
// an earlier JV.cfg then stays as it was.
bool writeSettingsFile(const VaulterConfigClass& settings);

}  // namespace jv
