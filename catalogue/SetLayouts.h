// SPDX-License-Identifier: MIT
// Where each game's files are, as GameFacts says: its parent, the set it
// takes ROMs from, the device sets and the disks it needs, whether it is a
// BIOS set and whether it needs files at all; and the support sets. It is
// what the rows' presence needs at start, kept in a few blocks rather than a
// GameFacts a game: 45,000 games take a megabyte or two, read in a fraction
// of the whole facts' time.
#pragma once

#include <catalogue/GameFacts.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

class SetLayouts {
public:
    void Add(const GameFacts& game);
    void Add(std::string_view name, std::string_view cloneOf, std::string_view romOf, bool bios,
             bool needsFiles, const std::vector<std::string_view>& devices,
             const std::vector<std::string_view>& disks);
    void Reserve(size_t games, size_t nameBytes);

    size_t Size() const { return m_games.size(); }
    std::string_view Name(size_t game) const { return At(m_games[game].name); }
    std::string_view CloneOf(size_t game) const { return At(m_games[game].cloneOf); }
    std::string_view RomOf(size_t game) const { return At(m_games[game].romOf); }
    bool Bios(size_t game) const { return m_games[game].bios; }
    bool NeedsFiles(size_t game) const { return m_games[game].needsFiles; }
    std::vector<std::string_view> Devices(size_t game) const;
    std::vector<std::string_view> Disks(size_t game) const;

    SupportSets support;

private:
    struct Game {
        uint32_t name = 0, cloneOf = 0, romOf = 0;  // places in m_names
        uint32_t firstSet = 0;                      // its devices, then its disks, in m_sets
        uint16_t devices = 0, disks = 0;
        bool bios = false, needsFiles = true;
    };
    uint32_t Keep(std::string_view name);
    std::string_view At(uint32_t place) const { return m_names.c_str() + place; }

    std::string m_names = std::string(1, '\0');  // each name ended by its NUL; 0 is ""
    std::vector<Game> m_games;
    std::vector<uint32_t> m_sets;
};

// GameFacts' set layouts as saved (catalogue/GameFacts.cpp); none when the
// file is missing or holds no games. What cannot be read is left out
// silently: the whole facts' reading says so when it reads them.
SetLayouts loadSetLayouts();

}  // namespace jv
