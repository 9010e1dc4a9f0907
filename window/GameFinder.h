// SPDX-License-Identifier: MIT
// Which records of the catalogue a find and the filter boxes let through.
//
// The window tells it, per record, the facts the boxes need (present,
// clone, machine, favourite, a computer or console, what it takes to play
// it) and each game's category text. A find is words, every one of which a
// record must match, case-insensitively (ASCII letters; other bytes as they
// are):
//
//   pac             in the title, ROM name, maker, year or category
//   "pac man"       the same, blanks and all
//   name:pac        in the ROM name alone; so year:, maker:, cat: ("maker:"
//                   followed by a quoted text takes the text whole)
//   players:2       for exactly two players; players:2+ for two or more
//
// A prefix the finder does not know is part of a plain word; a prefix with
// nothing after it is no word yet. Beside the find, a narrowing may keep
// only the records of a category picked, those a cabinet can play, and
// leave out computers and consoles.
#pragma once

#include <SupportDefs.h>
#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <settings/CabinetSettings.h>
#include <settings/FindSettings.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jv {

// A word of a find and the field it is narrowed to.
struct FindTerm {
    enum class Field : std::uint8_t { Any, Name, Maker, Year, Category, Players };
    Field field = Field::Any;
    std::string text;  // lowered
    int players = 0;
    bool atLeast = false;  // players:N+

    bool operator==(const FindTerm&) const = default;
};

// What the picker narrows the list to, on top of the find.
struct FindNarrowing {
    // By record: non-zero for those of the category picked; null for no pick.
    std::shared_ptr<const std::vector<std::uint8_t>> picked;
    std::optional<CabinetProfile> cabinet;  // "Fits my cabinet"
    bool hideComputers = false;

    bool IsActive() const { return picked != nullptr || cabinet.has_value() || hideComputers; }
};

class GameFinder {
public:
    enum Flag : std::uint8_t {
        kPresent = 1,    // its archive is in ROMS/
        kClone = 2,      // a clone of another game
        kMachine = 4,    // mechanical, a BIOS set or not working
        kFavourite = 8,  // marked by the user
        kComputer = 16,  // it takes media or software lists
        kVertical = 32,  // its screen stands upright
    };

    // Records 0 to count - 1 of `records`, which must outlive the finder's use.
    void SetCatalogue(const ROMType* records, int32 count);
    int32 Count() const { return m_count; }
    void SetFlag(int32 record, Flag flag, bool on);
    bool HasFlag(int32 record, Flag flag) const;
    // What it takes to play the record's game: players, buttons, controls, screen.
    void SetPlayNeeds(int32 record, const GameFacts& facts);
    // Each record's category text, by record; fewer texts leave the rest without.
    void SetCategoryTexts(std::vector<std::string> texts);
    void SetNarrowing(FindNarrowing narrowing) { m_narrowing = std::move(narrowing); }
    bool Narrows() const { return m_narrowing.IsActive(); }

    // The records that pass, in ascending order.
    std::vector<int32> Matching(const FindSettings& settings) const;

    // The words of `text`, lowered, without blanks.
    static std::vector<std::string> Words(const std::string& text);
    // The terms of a find as typed.
    static std::vector<FindTerm> Terms(const std::string& text);

private:
    struct PlayNeeds {
        std::uint8_t players = 0;
        std::uint8_t buttons = 0;
        std::uint16_t controls = 0;  // CabinetControl bits, and kAnyStick, kOtherControl
    };

    void BuildText() const;
    bool MatchesTerms(int32 record, const std::vector<FindTerm>& terms) const;
    bool Fits(int32 record, const CabinetProfile& cabinet, std::uint32_t playable) const;

    const ROMType* m_records = nullptr;
    int32 m_count = 0;
    std::vector<std::uint8_t> m_flags;
    std::vector<PlayNeeds> m_needs;
    std::vector<std::string> m_categories;
    FindNarrowing m_narrowing;
    // Every record's lowered title, name, manufacturer, year and category,
    // one after the other; made at the first find that has words.
    mutable std::string m_text;
    mutable std::vector<std::uint32_t> m_textStart;  // count + 1 offsets
};

// The controls that the game's controls need, as CabinetControl bits and the
// two below; and the needs that a cabinet with `controls` meets.
inline constexpr std::uint32_t kAnyStick = 1u << 13;      // a joystick of unstated ways
inline constexpr std::uint32_t kOtherControl = 1u << 14;  // a control no cabinet says it has
std::uint32_t controlsNeeded(const std::vector<GameControl>& controls);
std::uint32_t needsMetBy(std::uint16_t cabinetControls);

}  // namespace jv
