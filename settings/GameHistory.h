// SPDX-License-Identifier: MIT
// What the user did with each game: marked it a favourite, played it how
// often and when last. Kept by ROM name in the side file GameHistory of the
// settings folder (SideFile.h), so that it outlives a rebuilt catalogue:
//
//   line 1        "Joyvault game history 2"
//   then a line   name TAB favourite (0 or 1) TAB plays TAB last played (seconds since 1970)
//
// A game with nothing to say has no line. Version 1 is the same with the
// name as it is, unescaped (so a name could hold no tab).
//
// Two launchers may share the settings folder: a save takes the folder's
// lock, reads the file as it is now, applies the changes this history made
// since it was loaded or last saved, and writes the result.
#pragma once

#include <emulator/SettingsFolder.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

namespace jv {

inline constexpr const char* kGameHistoryPath = JV_SETTINGS_FOLDER "/GameHistory";

struct GamePlays {
    bool favourite = false;
    std::uint32_t plays = 0;
    std::int64_t lastPlayed = 0;

    bool operator==(const GamePlays&) const = default;
};

class GameHistory {
public:
    const GamePlays* Find(const std::string& name) const;
    bool IsFavourite(const std::string& name) const;
    void SetFavourite(const std::string& name, bool favourite);
    // One more play, at `when`.
    void CountPlay(const std::string& name, std::time_t when);
    bool HasFavourites() const;
    size_t Size() const { return m_games.size(); }

    // Merges this history's changes into the file under the folder's lock
    // and replaces it atomically; false when it could not be written (the
    // changes are then kept for the next save).
    bool Save();
    // The history as saved: empty and silent when there is none yet, empty
    // with one line on standard error when the file cannot be read as one.
    static GameHistory Load();

private:
    // What this history changed of a game since it was loaded.
    struct Change {
        std::optional<bool> favourite;
        std::uint32_t plays = 0;
        std::int64_t lastPlayed = 0;
    };
    using Games = std::unordered_map<std::string, GamePlays>;

    void Forget(const std::string& name);
    static void Apply(Games& games, const std::string& name, const Change& change);

    Games m_games;
    std::unordered_map<std::string, Change> m_changes;
};

// "Played 12 times, last on 2026-12-20" (the local date); empty for a game never played.
std::string playedText(const GamePlays& plays);

}  // namespace jv
