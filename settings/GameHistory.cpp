// SPDX-License-Identifier: MIT
#include "settings/GameHistory.h"

#include <HostPath.h>
#include <SideFile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace jv {
namespace {

// Far above what a million games need, far below what would hold the start.
constexpr SideFileFormat kFormat{"Joyvault game history",        2, 2, 64 << 20, 4096, 2'000'000,
                                 SideFileFormat::Holds::UsersOwn};

// The games in `reader`'s file, added to `games`.
void readGames(SideFileReader& reader, std::unordered_map<std::string, GamePlays>& games) {
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        GamePlays plays;
        int favourite = 0;
        // The checks run left to right, so the fields are indexed only once there are known to be
        // four.
        if (fields.size() != 4 || fields[0].empty() || !parseSideNumber(fields[1], favourite) ||
            favourite < 0 || favourite > 1 || !parseSideNumber(fields[2], plays.plays) ||
            !parseSideNumber(fields[3], plays.lastPlayed)) {
            reader.MarkDamaged();
            continue;
        }
        plays.favourite = favourite == 1;
        // A later line for the same name replaces the earlier one, but a line that says nothing is
        // passed over and removes nothing.
        if (plays != GamePlays{}) games[fields[0]] = plays;
    }
}

}  // namespace

// The pointer leads into m_games and is good until the game's entry is erased, which SetFavourite
// may do through Forget.
const GamePlays* GameHistory::Find(const std::string& name) const {
    auto found = m_games.find(name);
    return found == m_games.end() ? nullptr : &found->second;
}

bool GameHistory::IsFavourite(const std::string& name) const {
    const GamePlays* plays = Find(name);
    return plays != nullptr && plays->favourite;
}

// The change is kept even when Forget then drops the game from m_games: Save needs it to clear a
// mark still standing in the file.
void GameHistory::SetFavourite(const std::string& name, bool favourite) {
    m_games[name].favourite = favourite;
    m_changes[name].favourite = favourite;
    Forget(name);
}

void GameHistory::CountPlay(const std::string& name, std::time_t when) {
    GamePlays& plays = m_games[name];
    if (plays.plays < UINT32_MAX) ++plays.plays;
    plays.lastPlayed = static_cast<std::int64_t>(when);
    Change& change = m_changes[name];
    // Counts the plays since the last save, not the total, because Save adds this to what the file
    // holds.
    if (change.plays < UINT32_MAX) ++change.plays;
    change.lastPlayed = plays.lastPlayed;
}

bool GameHistory::HasFavourites() const {
    return std::any_of(m_games.begin(), m_games.end(),
                       [](const auto& game) { return game.second.favourite; });
}

// Keeps m_games free of entries equal to a default GamePlays, so that Size and Find tell of games
// with something recorded.
void GameHistory::Forget(const std::string& name) {
    auto found = m_games.find(name);
    if (found != m_games.end() && found->second == GamePlays{}) m_games.erase(found);
}

void GameHistory::Apply(Games& games, const std::string& name, const Change& change) {
    GamePlays& plays = games[name];
    if (change.favourite) plays.favourite = *change.favourite;
    // The sum is taken in 64 bits and capped: 4294967295 plays and 1 more stay 4294967295 instead
    // of wrapping to 0. With 10 in the file and 2 counted here it gives 12.
    plays.plays = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(UINT32_MAX, std::uint64_t{plays.plays} + change.plays));
    plays.lastPlayed = std::max(plays.lastPlayed, change.lastPlayed);
    if (plays == GamePlays{}) games.erase(name);
}

bool GameHistory::Save() {
    // Held until the return, so that no other launcher that takes the lock writes between the read
    // and the commit.
    SideFileLock lock(hostPath(kSettingsFolder));
    if (!lock.Held()) return false;
    std::string path = hostPath(kGameHistoryPath);
    // What another launcher saved meanwhile stays; only this one's changes go over it.
    Games games;
    {
        SideFileReader reader(path, kFormat);
        readGames(reader, games);
        reader.Finish(SideFileSay::No);
    }
    for (const auto& [name, change] : m_changes) Apply(games, name, change);
    SideFileWriter file(path, kFormat);
    if (!file.Ready()) return false;
    // In name order, so that the file changes only where the history did.
    std::vector<const Games::value_type*> sorted;
    sorted.reserve(games.size());
    // These point at the entries of `games`, which must not change from here until the records are
    // written.
    for (const auto& game : games) sorted.push_back(&game);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* game : sorted)
        file.Record({game->first, game->second.favourite ? "1" : "0",
                     sideNumber(game->second.plays), sideNumber(game->second.lastPlayed)});
    if (!file.Commit()) return false;
    // Changes left in place would be applied again: 2 plays that took the file from 10 to 12 would
    // make it 14 at the next save.
    m_changes.clear();
    return true;
}

GameHistory GameHistory::Load() {
    GameHistory history;
    SideFileReader reader(hostPath(kGameHistoryPath), kFormat);
    SideFileHead head = reader.Head();
    if (head == SideFileHead::NotOurs || head == SideFileHead::Unreadable)
        std::fprintf(stderr,
                     "joyvault: %s is not a game history; favourites and plays start empty\n",
                     reader.Path().c_str());
    readGames(reader, history.m_games);
    reader.Finish();
    return history;
}

std::string playedText(const GamePlays& plays) {
    if (plays.plays == 0) return "";
    std::string text =
        "Played " + std::to_string(plays.plays) + (plays.plays == 1 ? " time" : " times");
    std::time_t when = static_cast<std::time_t>(plays.lastPlayed);
    std::tm local{};
    char date[16];
    // A play count without a time, or a date that cannot be formed, gives the text without its
    // last part, as in "Played 1 time".
    if (plays.lastPlayed > 0 && localtime_r(&when, &local) != nullptr &&
        std::strftime(date, sizeof date, "%Y-%m-%d", &local) > 0)
        text += std::string(", last on ") + date;
    return text;
}

}  // namespace jv
