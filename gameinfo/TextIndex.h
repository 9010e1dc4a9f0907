// SPDX-License-Identifier: MIT
// The history texts' files, read for where each game's text lies: the
// history project's history.xml (entries, each with the systems it tells of
// and one <text>) and mameinfo.dat (blocks opened by "$info=name1,name2,",
// then "$mame", closed by "$end"). An index holds offsets only; a text is
// read from its file when it is shown, and made into plain text then.
//
// The readers take the file's bytes in order from a ByteSource, so that
// tests and the fuzzer feed them text directly; they never read past what
// the source gives, and keep within the bounds below whatever it gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// Where one game's text lies in its file.
struct TextPlace {
    std::string name;
    uint64_t offset = 0;
    uint32_t length = 0;

    bool operator==(const TextPlace&) const = default;
};
using TextPlaces = std::vector<TextPlace>;

// Fills `buffer` with up to `size` of the next bytes and says how many; 0 at the end.
using ByteSource = std::function<size_t(char* buffer, size_t size)>;

// A text longer than this is no game's history; its entry is passed over.
inline constexpr uint32_t kLongestGameText = 1 << 20;
// More places than any file of today's size holds (some 60,000).
inline constexpr size_t kMostTextPlaces = 1 << 20;

struct IndexedTexts {
    TextPlaces places;
    // Something could not be read as the format has it: an entry cut off by
    // the end, a text too long, a bound reached. What could be read is kept.
    bool damaged = false;
};

IndexedTexts indexHistoryXml(const ByteSource& source);
IndexedTexts indexMameInfo(const ByteSource& source);

// The text of a place as it is shown: plain text, with line feeds for line
// ends, invalid UTF-8 replaced, blank lines at either end taken off. A
// history.xml text has its entities and character references decoded.
std::string historyText(std::string_view raw);
std::string mameInfoText(std::string_view raw);

// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace jv
