// SPDX-License-Identifier: MIT
#include "catalogue/SetLayouts.h"

#include <algorithm>

namespace jv {

void SetLayouts::Reserve(size_t games, size_t nameBytes) {
    m_games.reserve(games);
    m_names.reserve(nameBytes);
}

// Appends the name and a NUL to m_names and returns the offset where it starts. Offset 0 is the
// NUL the buffer begins with, so 0 reads back as an empty name. In a fresh object "pacman" gets
// place 1 and the next name place 8.
uint32_t SetLayouts::Keep(std::string_view name) {
    // A name holding a NUL would end early; it names nothing there is.
    if (name.empty() || name.find('\0') != std::string_view::npos) return 0;
    auto place = static_cast<uint32_t>(m_names.size());
    m_names.append(name).push_back('\0');
    return place;
}

void SetLayouts::Add(const GameFacts& game) {
    // These views borrow the strings of `game` just for this call; Keep copies the bytes.
    std::vector<std::string_view> devices(game.devices.begin(), game.devices.end());
    std::vector<std::string_view> disks(game.disks.begin(), game.disks.end());
    Add(game.name, game.cloneOf, game.romOf, game.bios, game.needsFiles, devices, disks);
}

void SetLayouts::Add(std::string_view name, std::string_view cloneOf, std::string_view romOf,
                     bool bios, bool needsFiles, const std::vector<std::string_view>& devices,
                     const std::vector<std::string_view>& disks) {
    Game game;
    game.name = Keep(name);
    game.cloneOf = Keep(cloneOf);
    game.romOf = romOf == cloneOf ? game.cloneOf : Keep(romOf);
    game.bios = bios;
    game.needsFiles = needsFiles;
    // Taken before the pushes below, so that it marks the first device. A rejected name still
    // pushes a 0, which keeps the counts and positions in step.
    game.firstSet = static_cast<uint32_t>(m_sets.size());
    // A game names a handful of each; more than a list's count holds are left out.
    game.devices = static_cast<uint16_t>(std::min<size_t>(devices.size(), UINT16_MAX));
    game.disks = static_cast<uint16_t>(std::min<size_t>(disks.size(), UINT16_MAX));
    for (size_t i = 0; i < game.devices; ++i) m_sets.push_back(Keep(devices[i]));
    for (size_t i = 0; i < game.disks; ++i) m_sets.push_back(Keep(disks[i]));
    m_games.push_back(game);
}

// The views point into m_names, so a later Add or Reserve that moves the buffer leaves them
// dangling.
std::vector<std::string_view> SetLayouts::Devices(size_t game) const {
    const Game& at = m_games[game];
    std::vector<std::string_view> names;
    for (uint32_t i = 0; i < at.devices; ++i) names.push_back(At(m_sets[at.firstSet + i]));
    return names;
}

std::vector<std::string_view> SetLayouts::Disks(size_t game) const {
    const Game& at = m_games[game];
    std::vector<std::string_view> names;
    // Disks follow the devices: with firstSet 10 and 3 devices, disk 0 is m_sets[13].
    for (uint32_t i = 0; i < at.disks; ++i)
        names.push_back(At(m_sets[at.firstSet + at.devices + i]));
    return names;
}

}  // namespace jv
