// SPDX-License-Identifier: MIT
// ROMType: one game of the catalogue, and the tables that hold games.
#pragma once

#include <string>
#include <vector>

// Bytes as the emulator printed them; no character-set conversion.
struct ROMType {
    std::string name;  // ROM set short name: "ROMS/" + name + ".zip"
    std::string desc;  // title, the catalogue's sort key
    std::string year;
    std::string manu;  // padding blanks kept
    std::string reserved1 = "N/A";
    std::string reserved2 = "N/A";

    bool operator==(const ROMType&) const = default;
};

// Records the window's game table starts with.
inline constexpr int kMaxRoms = 12000;

// The window's game table. Once loaded it holds kMaxRoms records, or more
// when a catalogue holds more games, up to jv::kRomCountBound; it never
// shrinks. The window makes it empty: the catalogue read ahead comes in a
// table of its own, and only a table loaded from the top starts as
// kMaxRoms default records.
using RomTable = std::vector<ROMType>;

namespace jv {

// No table, built or loaded, holds more records than this. Today's MAME lists
// about 45,000 systems; a count far beyond this one is a broken listing or file,
// and honouring it would allocate without bound.
inline constexpr int kRomCountBound = 1000000;

// A count from a listing or a file as a table size: negative is 0, and no more
// than kRomCountBound.
constexpr int boundedRomCount(long long count) {
    if (count < 0) return 0;
    return count > kRomCountBound ? kRomCountBound : static_cast<int>(count);
}

}  // namespace jv
