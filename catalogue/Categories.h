// SPDX-License-Identifier: MIT
// What MAME's category files say of each set. Two formats share the name
// ".ini":
//
//   catver.ini     a "[Category]" section of "name=Genre / Subgenre" lines
//                  (its other sections, "[VerAdded]" and such, are passed over)
//   folder INIs    genre.ini, catlist.ini, series.ini, bestgames.ini,
//                  languages.ini, ...: one "[Section]" per value, then one
//                  set name a line; "[FOLDER_SETTINGS]" and "[ROOT_FOLDER]"
//                  are MAME's own and hold no value
//
// ";" opens a comment line; CRLF reads as LF. A set may have several values
// in a folder INI (a game in two languages), one in catver.ini. The files
// are found in the folders MAME's categorypath names and read when first
// wanted, never at start-up. What cannot be read whole (a line past the
// bound, a set named twice, bytes that are not UTF-8, no "[Category]" in a
// file of "name=value" lines) is said in one line on standard error, and the
// rest is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jv {

class CategoryFile {
public:
    // Longer lines are left out; a real catver.ini's are under 100 bytes.
    static constexpr size_t kLongestLine = 4096;
    static constexpr size_t kLargestFile = 64 << 20;

    CategoryFile() = default;
    // `text` read as a category file named `name`; `problem`, when not null,
    // is given what could not be read, in words, or left empty.
    CategoryFile(std::string_view text, std::string name, std::string* problem = nullptr);

    const std::string& Name() const { return m_name; }
    // The values in the order the file first names them, made valid UTF-8.
    const std::vector<std::string>& Values() const { return m_values; }
    bool Empty() const { return m_entries.empty(); }

    // The indices into Values() of the set's values, in the file's order.
    std::vector<uint32_t> ValuesOf(std::string_view set) const;
    bool HasValue(std::string_view set, uint32_t value) const;
    // The set's values as one text, ", " between them; empty for none.
    std::string TextOf(std::string_view set) const;

private:
    void Add(std::string_view set, std::string_view value, bool keyed);

    std::string m_name;
    std::vector<std::string> m_values;
    // (set, value index), sorted by set then by the order read.
    std::vector<std::pair<std::string, uint32_t>> m_entries;
    int m_duplicates = 0;
};

// A category file found in a folder: its name and where it is.
struct CategoryFileEntry {
    std::string name;  // "catver.ini"
    std::string path;

    bool operator==(const CategoryFileEntry&) const = default;
};

// The regular files named "*.ini" in `folders` (links are not followed out
// of them), sorted by name; a name in an earlier folder hides the same name
// in a later one, as MAME's own search does.
std::vector<CategoryFileEntry> listCategoryFiles(const std::vector<std::string>& folders);

// The file at `path` read as a category file; empty, with one line on
// standard error, when it cannot be opened or not be read whole.
CategoryFile readCategoryFile(const CategoryFileEntry& entry);

// The file whose values are a game's category text for the find: catver.ini,
// else genre.ini, else catlist.ini; null for none of them.
const CategoryFileEntry* categoryTextFile(const std::vector<CategoryFileEntry>& files);

}  // namespace jv
