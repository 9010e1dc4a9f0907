// SPDX-License-Identifier: MIT
#include "window/GameFinder.h"

#include <charconv>
#include <string_view>

namespace jv {
namespace {

// Changes only the 26 ASCII capitals ('P', 80, becomes 'p', 112), whatever the locale. The bytes
// of a multi-byte character pass as they are, so a text keeps its length.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void appendLowered(std::string& text, const std::string& value) {
    for (char c : value) {
        // A line feed in a value would open a field of its own.
        text.push_back(c == '\n' ? ' ' : lowered(c));
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The fields of a record's text, in the order BuildText puts them.
constexpr int kFieldOfTerm[] = {-1, 1, 2, 3, 4, -1};  // Any, Name, Maker, Year, Category, Players

struct Prefix {
    std::string_view name;
    FindTerm::Field field;
};
// Compared exactly with a word that Terms has lowered already, so the names here must be
// lowercase: "NAME:pac" arrives as "name:pac".
constexpr Prefix kPrefixes[] = {
    {"name", FindTerm::Field::Name},       {"maker", FindTerm::Field::Maker},
    {"year", FindTerm::Field::Year},       {"cat", FindTerm::Field::Category},
    {"players", FindTerm::Field::Players},
};

// The term of one word as typed: its prefix, when it has one the finder
// knows, and its text; false when it is no word yet.
bool makeTerm(const std::string& word, size_t quoteAt, FindTerm& term) {
    term = FindTerm();
    size_t colon = word.find(':');
    // A colon makes a prefix only when something stands before it and it was typed ahead of any
    // quote. In maker:"ab cd" the colon is at 5 and the quote opens at 6, so the prefix counts; in
    // "maker:ab" the quote opens at 0 and the whole is a plain word.
    if (colon != std::string::npos && colon > 0 && colon < quoteAt) {
        std::string_view prefix(word.data(), colon);
        for (const Prefix& known : kPrefixes) {
            if (prefix != known.name) continue;
            std::string value = word.substr(colon + 1);
            if (value.empty()) return false;
            if (known.field == FindTerm::Field::Players) {
                // The plus goes before the number is read, as from_chars has to end exactly at the
                // value's end: "2+" leaves "2" and atLeast. A lone "+" leaves nothing, and a
                // number too large for an int gives an error; both end as plain words, prefix and
                // all.
                bool atLeast = value.back() == '+';
                if (atLeast) value.pop_back();
                int players = 0;
                auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), players);
                // "players:" with anything but a count is a plain word.
                if (value.empty() || error != std::errc() || end != value.data() + value.size())
                    break;
                term.field = known.field;
                term.players = players;
                term.atLeast = atLeast;
                return true;
            }
            term.field = known.field;
            term.text = std::move(value);
            return true;
        }
    }
    // Reached without a known prefix, or with a players value that is no count. The field is still
    // Any, since the players branch fills the term only after its checks. An empty word, as
    // between two blanks, gives no term.
    term.text = word;
    return !word.empty();
}

}  // namespace

void GameFinder::SetCatalogue(const ROMType* records, int32 count) {
    m_records = records;
    m_count = count > 0 ? count : 0;
    // Flags, play needs and category texts go by record number, so all start over here and have to
    // be given again for the new records. The narrowing's cabinet and hideComputers stay, as they
    // name no record.
    m_flags.assign(static_cast<size_t>(m_count), 0);
    m_needs.assign(static_cast<size_t>(m_count), PlayNeeds());
    m_categories.clear();
    // A pick is by record: the new records need one of their own.
    m_narrowing.picked.reset();
    // An empty m_textStart tells BuildText that the text is still to be made, so both are cleared
    // together.
    m_text.clear();
    m_textStart.clear();
}

void GameFinder::SetFlag(int32 record, Flag flag, bool on) {
    if (record < 0 || record >= m_count) return;
    // Each record has a byte of its own, so threads may set the flags of different records at once
    // without a lock, as GameList::FillFrom does.
    std::uint8_t& flags = m_flags[static_cast<size_t>(record)];
    flags = on ? (flags | flag) : (flags & ~flag);
}

bool GameFinder::HasFlag(int32 record, Flag flag) const {
    if (record < 0 || record >= m_count) return false;
    return (m_flags[static_cast<size_t>(record)] & flag) != 0;
}

void GameFinder::SetPlayNeeds(int32 record, const GameFacts& facts) {
    if (record < 0 || record >= m_count) return;
    // The counts are kept in a byte each and held to 0 to 255: -1 becomes 0, and 300 becomes 255
    // rather than wrapping round to 44.
    auto small = [](int count) {
        return static_cast<std::uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
    };
    PlayNeeds& needs = m_needs[static_cast<size_t>(record)];
    needs.players = small(facts.players);
    needs.buttons = small(facts.buttons);
    // Cut to 16 bits: kAnyStick (bit 13) and kOtherControl (bit 14) fit, but a need from bit 16 up
    // would be lost here and Fits would not see it.
    needs.controls = static_cast<std::uint16_t>(controlsNeeded(facts.controls));
    SetFlag(record, kVertical, facts.vertical);
    SetFlag(record, kComputer, facts.media);
}

void GameFinder::SetCategoryTexts(std::vector<std::string> texts) {
    m_categories = std::move(texts);
    m_text.clear();
    m_textStart.clear();
}

std::vector<std::string> GameFinder::Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string holds an unspecified value, so it must be cleared before the
            // next word is built in it.
            word.clear();
        } else {
            word.push_back(lowered(c));
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::vector<FindTerm> GameFinder::Terms(const std::string& text) {
    std::vector<FindTerm> terms;
    std::string word;
    size_t quoteAt = std::string::npos;  // where the word's first quote opened
    bool quoted = false;
    auto endWord = [&] {
        FindTerm term;
        if (makeTerm(word, quoteAt, term)) terms.push_back(std::move(term));
        word.clear();
        quoteAt = std::string::npos;
    };
    for (char c : text) {
        if (c == '"') {
            // Only a word's first quote is noted, for makeTerm to compare with the colon. Quotes
            // are left out of the word, so the place is the word's length so far.
            if (!quoted && quoteAt == std::string::npos) quoteAt = word.size();
            quoted = !quoted;
        } else if (isBlank(c) && !quoted) {
            endWord();
        } else {
            // A quoted line feed or tab is a blank, as the text shows it.
            word.push_back(isBlank(c) ? ' ' : lowered(c));
        }
    }
    // The last word has no blank after it to end it. A quote never closed also runs to here,
    // blanks included.
    endWord();
    return terms;
}

void GameFinder::BuildText() const {
    if (!m_textStart.empty() || m_count == 0) return;
    m_textStart.reserve(static_cast<size_t>(m_count) + 1);
    for (int32 i = 0; i < m_count; ++i) {
        const ROMType& record = m_records[i];
        m_textStart.push_back(static_cast<std::uint32_t>(m_text.size()));
        // A byte no word holds keeps a word from matching across two values.
        for (const std::string* value : {&record.desc, &record.name, &record.manu, &record.year}) {
            appendLowered(m_text, *value);
            m_text.push_back('\n');
        }
        // There may be fewer texts than records. The line feed below is added either way, so each
        // record has five fields: "maze", "maze1", "abc", "1980" and no category take 5 + 6 + 4 +
        // 5 + 1 = 21 bytes, and the second record starts at 21.
        if (static_cast<size_t>(i) < m_categories.size())
            appendLowered(m_text, m_categories[static_cast<size_t>(i)]);
        m_text.push_back('\n');
    }
    // One offset past the last record, so that MatchesTerms can read any record's end at
    // m_textStart[at + 1].
    m_textStart.push_back(static_cast<std::uint32_t>(m_text.size()));
}

bool GameFinder::MatchesTerms(int32 record, const std::vector<FindTerm>& terms) const {
    auto at = static_cast<size_t>(record);
    size_t start = m_textStart[at];
    std::string_view text = std::string_view(m_text).substr(start, m_textStart[at + 1] - start);
    for (const FindTerm& term : terms) {
        if (term.field == FindTerm::Field::Players) {
            int players = m_needs[at].players;
            if (term.atLeast ? players < term.players : players != term.players) return false;
            continue;
        }
        int field = kFieldOfTerm[static_cast<int>(term.field)];
        std::string_view within = text;
        if (field >= 0) {
            size_t from = 0;
            // Each step passes one line feed. For field 1 of a text starting "maze", "maze1", from
            // becomes 5 and the next line feed is at 10, which leaves "maze1".
            for (int skipped = 0; skipped < field; ++skipped) from = text.find('\n', from) + 1;
            within = text.substr(from, text.find('\n', from) - from);
        }
        if (within.find(term.text) == std::string_view::npos) return false;
    }
    return true;
}

bool GameFinder::Fits(int32 record, const CabinetProfile& cabinet, std::uint32_t playable) const {
    // A record whose facts were never given needs 0 players, 0 buttons and no controls, so it
    // passes those tests and counts as not vertical.
    const PlayNeeds& needs = m_needs[static_cast<size_t>(record)];
    if (needs.players > cabinet.players || needs.buttons > cabinet.buttons) return false;
    if ((needs.controls & ~playable) != 0) return false;
    bool vertical = HasFlag(record, kVertical);
    if (cabinet.screen == CabinetScreen::Horizontal && vertical) return false;
    if (cabinet.screen == CabinetScreen::Vertical && !vertical) return false;
    return true;
}

std::vector<int32> GameFinder::Matching(const FindSettings& settings) const {
    std::vector<FindTerm> terms = Terms(settings.words);
    std::uint8_t required = settings.availableOnly ? kPresent : 0;
    if (settings.favouritesOnly) required |= kFavourite;
    std::uint8_t refused = 0;
    if (settings.hideClones) refused |= kClone;
    if (settings.hideMachines) refused |= kMachine;
    if (m_narrowing.hideComputers) refused |= kComputer;
    if (!terms.empty()) BuildText();
    const std::vector<std::uint8_t>* picked = m_narrowing.picked.get();
    const std::optional<CabinetProfile>& cabinet = m_narrowing.cabinet;
    std::uint32_t playable = cabinet ? needsMetBy(cabinet->controls) : 0;
    std::vector<int32> matching;
    for (int32 i = 0; i < m_count; ++i) {
        std::uint8_t flags = m_flags[static_cast<size_t>(i)];
        // A record must have all of the required bits and none of the refused ones. With
        // availableOnly and favouritesOnly, required is 1 | 8 = 9, so a present game that is no
        // favourite, flags 1, drops out.
        if ((flags & required) != required || (flags & refused) != 0) continue;
        if (picked != nullptr &&
            (static_cast<size_t>(i) >= picked->size() || (*picked)[static_cast<size_t>(i)] == 0))
            continue;
        if (cabinet && !Fits(i, *cabinet, playable)) continue;
        if (!terms.empty() && !MatchesTerms(i, terms)) continue;
        // Added in ascending order, which the binary search in GameList::RowOfRecord relies on.
        matching.push_back(i);
    }
    return matching;
}

std::uint32_t controlsNeeded(const std::vector<GameControl>& controls) {
    std::uint32_t needed = 0;
    for (const GameControl& control : controls) {
        const std::string& type = control.type;
        if (type == "joy") {
            // MAME's half-way sticks (3, 5) play as the whole ones above them.
            if (control.ways <= 0)
                needed |= kAnyStick;
            else
                needed |= control.ways <= 2 ? kStick2 : control.ways <= 4 ? kStick4 : kStick8;
        } else if (type == "doublejoy") {
            needed |= kTwinSticks;
        } else if (type == "stick") {
            needed |= kAnalogStick;
        } else if (type == "trackball" || type == "mouse") {
            needed |= kTrackball;
        } else if (type == "dial" || type == "positional") {
            needed |= kDial;
        } else if (type == "paddle") {
            needed |= kPaddle;
        } else if (type == "lightgun") {
            needed |= kLightgun;
        } else if (type == "pedal") {
            needed |= kPedal;
        } else if (type == "keyboard" || type == "keypad") {
            needed |= kKeyboard;
        } else if (type == "mahjong" || type == "hanafuda") {
            needed |= kMahjong;
        } else if (type == "gambling") {
            needed |= kGambling;
        } else {
            // A type not named above still counts as a need, and needsMetBy does not add this bit,
            // so an unknown control is not taken for a playable one.
            needed |= kOtherControl;
        }
    }
    return needed;
}

std::uint32_t needsMetBy(std::uint16_t cabinetControls) {
    std::uint32_t met = cabinetControls;
    // A stick of more ways plays the games of fewer.
    if ((met & kStick8) != 0) met |= kStick4 | kStick2;
    if ((met & kStick4) != 0) met |= kStick2;
    // Twin sticks meet a joystick of unstated ways too, but not kStick4 or kStick2.
    if ((met & (kStick8 | kStick4 | kStick2 | kTwinSticks)) != 0) met |= kAnyStick;
    return met;
}

}  // namespace jv
