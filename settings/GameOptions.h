// SPDX-License-Identifier: MIT
// The options a game launches with when it has options of its own, and
// whether today's MAME runs in a window, kept in the side file GameOptions
// of the settings folder (SideFile.h). JV.cfg keeps the common options only.
//
//   line 1        "Joyvault game options 1"
//   then a line   "window" TAB 0 or 1: "Run in a window" for the games
//                 without options of their own
//   and a line    "game" TAB ROM name TAB the five flags (indexed as
//                 check_options) TAB X text TAB Y text TAB window (0 or 1)
//                 for each game with options of its own
//
// Records are kept by ROM name, whether or not the catalogue still holds the
// game. A name given twice keeps its last line, the one written later by
// hand; the file is then kept aside, earlier line and all, before it is saved.
//
// Two launchers may share the settings folder: a save takes the folder's
// lock, reads the file as it is now, applies what this one changed since it
// was loaded or last saved, and writes the result.
#pragma once

#include <SupportDefs.h>
#include <emulator/SettingsFolder.h>

#include <map>
#include <optional>
#include <string>

namespace jv {

inline constexpr const char* kGameOptionsPath = JV_SETTINGS_FOLDER "/GameOptions";

struct LaunchOptions {
    int32 flags[5] = {0, 0, 0, 0, 0};  // indexed as check_options
    std::string xResolution;
    std::string yResolution;
    bool window = false;  // "Run in a window"

    bool operator==(const LaunchOptions&) const = default;
};

class GameOptions {
public:
    // The game's own options, or null when it launches with the common ones.
    const LaunchOptions* Find(const std::string& name) const;
    void Set(const std::string& name, const LaunchOptions& options);
    // Back to the common options.
    void Drop(const std::string& name);
    size_t Size() const { return m_games.size(); }

    // "Run in a window" for the games without options of their own.
    bool RunInWindow() const { return m_window; }
    void SetRunInWindow(bool window);

    // Merges this one's changes into the file under the folder's lock and
    // replaces it atomically; false when it could not be written (the
    // changes are then kept for the next save).
    bool Save();
    // As saved: empty and silent when there is none yet; what could be read,
    // with one line on standard error, when the file is damaged.
    static GameOptions Load();

private:
    using Games = std::map<std::string, LaunchOptions>;

    Games m_games;
    bool m_window = false;
    // What this one changed since it was loaded: a game's new options, or
    // none when they were dropped; the common window when it was set.
    std::map<std::string, std::optional<LaunchOptions>> m_changes;
    std::optional<bool> m_windowChange;
};

}  // namespace jv
