// SPDX-License-Identifier: MIT
#include "settings/GameOptions.h"

#include <HostPath.h>
#include <SideFile.h>

#include <cstdio>
#include <vector>

namespace jv {
namespace {

// Far more games than anyone gives options of their own, far below what would hold the start.
constexpr SideFileFormat kFormat{"Joyvault game options",        1, 1, 16 << 20, 4096, 200'000,
                                 SideFileFormat::Holds::UsersOwn};

// Field 0 is "game", 1 the name, 2 to 6 the flags, 7 and 8 the X and Y texts, 9 the window box;
// Save writes them in this order.
constexpr size_t kGameFields = 10;

// Leaves `on` as it was when the text is not 0 or 1, so a bad window record keeps the value read
// before it.
bool parseBox(const std::string& text, bool& on) {
    int value = 0;
    if (!parseSideNumber(text, value) || value < 0 || value > 1) return false;
    on = value == 1;
    return true;
}

// The records of `reader`'s file, into `games` and `window`.
void readOptions(SideFileReader& reader, std::map<std::string, LaunchOptions>& games,
                 bool& window) {
    std::vector<std::string> fields;
    std::map<std::string, LaunchOptions> read;
    while (reader.Next(fields)) {
        // A window record with a bad value falls through to the game checks, fails them and is
        // marked damaged.
        if (fields.size() == 2 && fields[0] == "window" && parseBox(fields[1], window)) continue;
        LaunchOptions options;
        bool whole = fields.size() == kGameFields && fields[0] == "game" && !fields[1].empty();
        // Stops at the first flag that cannot be read; fields[2 + i] is within bounds because
        // `whole` already means ten fields.
        for (size_t i = 0; whole && i < 5; ++i)
            whole = parseSideNumber(fields[2 + i], options.flags[i]);
        if (whole) whole = parseBox(fields[9], options.window);
        if (!whole) {
            reader.MarkDamaged();
            continue;
        }
        options.xResolution = fields[7];
        options.yResolution = fields[8];
        // The later line wins; the earlier one stays in the copy kept aside.
        if (!read.insert_or_assign(fields[1], std::move(options)).second) reader.MarkDamaged();
    }
    games = std::move(read);
}

}  // namespace

// The pointer leads into m_games: Set on the same name changes what it shows, and Drop ends it.
const LaunchOptions* GameOptions::Find(const std::string& name) const {
    auto found = m_games.find(name);
    return found == m_games.end() ? nullptr : &found->second;
}

void GameOptions::Set(const std::string& name, const LaunchOptions& options) {
    m_games[name] = options;
    m_changes[name] = options;
}

// The empty change stands for a removal; without it Save would find no change for the game and
// leave its record in the file.
void GameOptions::Drop(const std::string& name) {
    m_games.erase(name);
    m_changes[name] = std::nullopt;
}

void GameOptions::SetRunInWindow(bool window) {
    m_window = window;
    m_windowChange = window;
}

bool GameOptions::Save() {
    SideFileLock lock(hostPath(kSettingsFolder));
    if (!lock.Held()) return false;
    std::string path = hostPath(kGameOptionsPath);
    // What another launcher saved meanwhile stays; only this one's changes go over it.
    Games games;
    bool window = false;
    {
        SideFileReader reader(path, kFormat);
        readOptions(reader, games, window);
        reader.Finish(SideFileSay::No);
    }
    // A change replaces or removes the whole record of its game. If another launcher saved flags
    // for the same game, none of them is mixed with the ones set here.
    for (const auto& [name, change] : m_changes) {
        if (change)
            games[name] = *change;
        else
            games.erase(name);
    }
    // Without a call to SetRunInWindow since the last save, the value read from the file is
    // written back.
    if (m_windowChange) window = *m_windowChange;
    SideFileWriter file(path, kFormat);
    if (!file.Ready()) return false;
    file.Record({"window", window ? "1" : "0"});
    // In name order (the map's), so that the file changes only where the options did.
    for (const auto& [name, options] : games) {
        const int32* flags = options.flags;
        file.Record({"game", name, sideNumber(flags[0]), sideNumber(flags[1]), sideNumber(flags[2]),
                     sideNumber(flags[3]), sideNumber(flags[4]), options.xResolution,
                     options.yResolution, options.window ? "1" : "0"});
    }
    if (!file.Commit()) return false;
    // Left in place, these would be laid over what another launcher saves later.
    m_changes.clear();
    m_windowChange.reset();
    return true;
}

GameOptions GameOptions::Load() {
    GameOptions options;
    SideFileReader reader(hostPath(kGameOptionsPath), kFormat);
    SideFileHead head = reader.Head();
    if (head == SideFileHead::NotOurs || head == SideFileHead::Unreadable)
        std::fprintf(stderr,
                     "joyvault: %s is not a game options file; every game uses the common "
                     "options\n",
                     reader.Path().c_str());
    readOptions(reader, options.m_games, options.m_window);
    reader.Finish();
    return options;
}

}  // namespace jv
