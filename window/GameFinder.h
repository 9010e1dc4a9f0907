// SPDX-License-Identifier: MIT
// Which records of the catalogue a find and the filter boxes let through.
//
// The window tells it, per record, the facts the boxes need (present,
// clone, machine, favourite); the words are looked for in each record's
// title, ROM name and manufacturer, case-insensitively (ASCII letters; other
// bytes as they are), every word somewhere in one of the three.
#pragma once

#include <SupportDefs.h>
#include <catalogue/ROMType.h>
#include <settings/FindSettings.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jv {

class GameFinder {
public:
    enum Flag : std::uint8_t {
        kPresent = 1,    // its archive is in ROMS/
        kClone = 2,      // a clone of another game
        kMachine = 4,    // mechanical, a BIOS set or not working
        kFavourite = 8,  // marked by the user
    };

    // Records 0 to count - 1 of `records`, which must outlive the finder's use.
    void SetCatalogue(const ROMType* records, int32 count);
    int32 Count() const { return m_count; }
    void SetFlag(int32 record, Flag flag, bool on);
    bool HasFlag(int32 record, Flag flag) const;

    // The records that pass, in ascending order.
    std::vector<int32> Matching(const FindSettings& settings) const;

    // The words of `text`, lowered, without blanks.
    static std::vector<std::string> Words(const std::string& text);

private:
    void BuildText() const;

    const ROMType* m_records = nullptr;
    int32 m_count = 0;
    std::vector<std::uint8_t> m_flags;
    // Every record's lowered title, name and manufacturer, one after the
    // other; made at the first find that has words.
    mutable std::string m_text;
    mutable std::vector<std::uint32_t> m_textStart;  // count + 1 offsets
};

}  // namespace jv
