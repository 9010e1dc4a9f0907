// SPDX-License-Identifier: MIT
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
// an empty text or one with blanks comes back as it was saved. A file with no
// line after the eleventh number's (all thirteen on one line) gives the texts
// as the 12th and 13th tokens instead. One carriage return ending a line is
// not part of it. A number that is missing or not a number, and a text that
// is missing, take the default of its field.
//
// Only a regular file is read, never waited on, and each line only up to
// kLongestSettingsLine characters: the rest of a longer one is skipped.
#pragma once

#include <emulator/SettingsFolder.h>
#include <settings/VaulterConfigClass.h>

#include <cstddef>
#include <string>

namespace jv {

inline constexpr const char* kSettingsPath = JV_SETTINGS_FOLDER "/JV.cfg";

// Frame 100, 80, 800, 600 (the edges and `frame`); row 0; MAME; every option off; "800" by "600".
void setSettingsDefaults(VaulterConfigClass& settings);

// The file's text for `settings`.
std::string formatSettings(const VaulterConfigClass& settings);
// Reads `text` into `settings`, field by field as described above; sets `frame` too.
void parseSettings(const std::string& text, VaulterConfigClass& settings);

inline constexpr size_t kLongestSettingsLine = 4096;
// Far past the thirteen lines; what follows is not read.
inline constexpr size_t kMostSettingsLines = 1024;

enum class SettingsFileState {
    Read,
    Missing,     // no JV.cfg at all
    Unreadable,  // one is there but cannot be read: no access, or not a regular file
};

// Reads JV.cfg into `settings`; unless Read, `settings` is untouched and
// `error` (when given) holds the errno.
SettingsFileState readSettingsFile(VaulterConfigClass& settings, int* error = nullptr);
// The text of the file at `path` as the settings reader sees it: lines cut
// to kLongestSettingsLine, at most kMostSettingsLines of them. False with
// errno set when it is not a regular file that could be read.
bool readSettingsText(const std::string& path, std::string* text);
// Replaces JV.cfg atomically, through a link to its target, keeping an
// existing file's mode (a new one gets 0664 less the umask). False when it
// could not be written; an earlier JV.cfg then stays as it was.
bool writeSettingsFile(const VaulterConfigClass& settings);

}  // namespace jv
