// SPDX-License-Identifier: MIT
#include "catalogue/Categories.h"

#include <RegularFile.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace jv {
namespace {

// Reads category files into a table from game set to category and answers lookups in it.
// listCategoryFiles finds the files, and readCategoryFile loads one and hands its text to the
// CategoryFile constructor. That accepts two shapes of line: "set=value" under [Category], and a
// bare set name under a section whose title is the value. Each distinct value is stored once in
// m_values, and m_entries pairs a lowered set name with an index into it. The constructor leaves
// m_entries sorted by set, which the binary search in ValuesOf depends on.
constexpr size_t kMostEntries = 1'000'000;
// Bounds the distinct values, while kMostEntries bounds the lines taken, repeats included.
// Reaching either limit ends the parse and keeps what was read so far.
constexpr size_t kMostValues = 100'000;

// Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF. The
// result is a view into the same text.
std::string_view trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Folds only A to Z, whatever the locale. The sizes are compared first because std::equal would
// otherwise read past a shorter b.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Makes the key under which a set is stored and looked up; both sides must fold alike or ValuesOf
// would miss entries.
std::string loweredName(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// The length of the valid UTF-8 sequence at the start of `text`, 0 when none.
size_t utf8Length(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must not be empty here; validUtf8 calls this only while bytes remain.
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // Lead bytes 0x80 to 0xC1 give 0: they are either continuation bytes or could only begin an
    // overlong form.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    // For example, ED A0 80 would decode to the surrogate U+D800.
    if (lead == 0xED && byte(1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    // For example, F4 90 80 80 would decode to U+110000, one past the last code point.
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return length;
}

// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text, bool* replaced) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        size_t length = utf8Length(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            *replaced = true;
            // Steps over a single byte, so that a good character after a broken sequence survives:
            // E2 82 41 becomes two U+FFFD and then "A".
            length = 1;
        } else {
            valid.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return valid;
}

bool isMameOwnSection(std::string_view section) {
    return equalsIgnoringCase(section, "FOLDER_SETTINGS") ||
           equalsIgnoringCase(section, "ROOT_FOLDER");
}

// One accepted line, before sorting. `keyed` records which shape it had, as the two shapes treat a
// repeated set differently.
struct ReadEntry {
    std::string set;
    uint32_t value;
    bool keyed;
};

}  // namespace

CategoryFile::CategoryFile(std::string_view text, std::string name, std::string* problem)
    : m_name(std::move(name)) {
    std::vector<ReadEntry> read;
    std::unordered_map<std::string, uint32_t> valueIndex;
    size_t tooLong = 0;
    bool invalidUtf8 = false, keyedLines = false, sawCategory = false, cut = false;
    std::string section;  // made valid UTF-8
    // Starts as skipped, so bare lines before the first section header belong to no value and are
    // dropped.
    bool inCategory = false, skipped = true;
    // Gives the index of a value, adding it when new, or -1 when it is new and the table is full.
    // Values are compared after the UTF-8 repair, so two that become equal share an index.
    auto valueNumber = [&](std::string_view value) -> int64_t {
        std::string valid = validUtf8(value, &invalidUtf8);
        auto found = valueIndex.find(valid);
        if (found != valueIndex.end()) return found->second;
        if (m_values.size() >= kMostValues) return -1;
        auto index = static_cast<uint32_t>(m_values.size());
        valueIndex.emplace(valid, index);
        m_values.push_back(std::move(valid));
        return index;
    };
    while (!text.empty() && !cut) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then the whole rest is taken, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() > kLongestLine) {
            ++tooLong;
            continue;
        }
        line = trimmed(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // A header without its closing bracket uses the rest of the line as its title. For
            // "[Maze]" the bracket is at 5, so 4 characters are taken from position 1.
            size_t close = line.find(']');
            std::string_view title =
                trimmed(line.substr(1, close == line.npos ? line.npos : close - 1));
            inCategory = equalsIgnoringCase(title, "Category");
            sawCategory = sawCategory || inCategory;
            skipped = title.empty() || isMameOwnSection(title);
            section = std::string(title);
            continue;
        }
        size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            // A keyed line counts only in "[Category]"; "[VerAdded]" and such
            // say other things of the sets.
            keyedLines = true;
            if (!inCategory) continue;
            std::string_view set = trimmed(line.substr(0, equals));
            std::string_view value = trimmed(line.substr(equals + 1));
            // Tested before valueNumber, so that an incomplete line does not use up a place among
            // the values.
            if (set.empty() || value.empty()) continue;
            int64_t index = valueNumber(value);
            if (index < 0 || read.size() >= kMostEntries) {
                cut = true;
                continue;
            }
            read.push_back({loweredName(set), static_cast<uint32_t>(index), true});
            continue;
        }
        if (skipped) continue;
        // The title gets its number only when a set follows it, so a section without sets adds no
        // value.
        int64_t index = valueNumber(section);
        if (index < 0 || read.size() >= kMostEntries) {
            cut = true;
            continue;
        }
        read.push_back({loweredName(line), static_cast<uint32_t>(index), false});
    }

    // The sort must be stable: lines of the same set keep their file order, which is what makes
    // the first one named win below.
    std::stable_sort(read.begin(), read.end(),
                     [](const ReadEntry& a, const ReadEntry& b) { return a.set < b.set; });
    m_entries.reserve(read.size());
    for (size_t i = 0; i < read.size();) {
        // Finds the end of this set's run before the loop below moves the names out of it.
        size_t end = i;
        while (end < read.size() && read[end].set == read[i].set) ++end;
        bool keyedTaken = false;
        std::unordered_set<uint32_t> taken;
        for (size_t k = i; k < end; ++k) {
            ReadEntry& entry = read[k];
            // catver.ini gives a set one category: the first one named stands.
            bool again = entry.keyed ? keyedTaken : taken.count(entry.value) != 0;
            // With "pacman=Maze" and then "pacman=Action" only Maze stays. As a bare name under
            // [Maze] and [Classic], pacman keeps both, and only a second mention under the same
            // title is dropped.
            if (again) {
                ++m_duplicates;
                continue;
            }
            keyedTaken = keyedTaken || entry.keyed;
            taken.insert(entry.value);
            m_entries.emplace_back(std::move(entry.set), entry.value);
        }
        i = end;
    }

    // The table is complete by now; a caller that passes no string only goes without the report.
    if (problem == nullptr) return;
    problem->clear();
    auto say = [problem](const std::string& what) {
        *problem += (problem->empty() ? "" : "; ") + what;
    };
    if (keyedLines && !sawCategory) say("no [Category] section");
    if (tooLong > 0)
        say(std::to_string(tooLong) + " line" + (tooLong == 1 ? "" : "s") + " longer than " +
            std::to_string(kLongestLine) + " bytes left out");
    if (m_duplicates > 0)
        say(std::to_string(m_duplicates) + " set" + (m_duplicates == 1 ? "" : "s") +
            " named again (the first kept)");
    if (invalidUtf8) say("bytes that are not UTF-8 shown as U+FFFD");
    if (cut) say("too many entries: the rest left out");
}

// Gives the values in the order the file named them, or none for an unknown set. The name may come
// in any ASCII case.
std::vector<uint32_t> CategoryFile::ValuesOf(std::string_view set) const {
    std::string lowered = loweredName(set);
    auto first = std::lower_bound(m_entries.begin(), m_entries.end(), lowered,
                                  [](const std::pair<std::string, uint32_t>& entry,
                                     const std::string& name) { return entry.first < name; });
    std::vector<uint32_t> values;
    for (auto it = first; it != m_entries.end() && it->first == lowered; ++it)
        values.push_back(it->second);
    return values;
}

// `value` is an index into this file's own m_values, so it means nothing for another CategoryFile.
bool CategoryFile::HasValue(std::string_view set, uint32_t value) const {
    std::vector<uint32_t> values = ValuesOf(set);
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string CategoryFile::TextOf(std::string_view set) const {
    std::string text;
    for (uint32_t value : ValuesOf(set)) {
        if (!text.empty()) text += ", ";
        text += m_values[value];
    }
    return text;
}

// A folder that cannot be opened is passed over. When two folders hold the same name, the one
// listed earlier supplies the file.
std::vector<CategoryFileEntry> listCategoryFiles(const std::vector<std::string>& folders) {
    std::vector<CategoryFileEntry> files;
    std::unordered_set<std::string> named;
    for (const std::string& folder : folders) {
        DIR* directory = opendir(folder.c_str());
        if (directory == nullptr) continue;
        std::vector<CategoryFileEntry> here;
        while (const dirent* entry = readdir(directory)) {
            std::string_view name(entry->d_name);
            if (name.size() <= 4 || !equalsIgnoringCase(name.substr(name.size() - 4), ".ini"))
                continue;
            // A name is shown in the picker: no control bytes in it.
            if (std::any_of(name.begin(), name.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                continue;
            std::string path = folder + "/" + std::string(name);
            struct stat status {};
            // lstat does not follow links, so a symbolic link is left out, as are folders.
            if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
            here.push_back({std::string(name), path});
        }
        closedir(directory);
        // Names are compared exactly here: "Catver.ini" and "catver.ini" both stay in the list.
        for (CategoryFileEntry& entry : here)
            if (named.insert(entry.name).second) files.push_back(std::move(entry));
    }
    std::sort(
        files.begin(), files.end(),
        [](const CategoryFileEntry& a, const CategoryFileEntry& b) { return a.name < b.name; });
    return files;
}

// Returns a usable object even on failure: a file that cannot be opened gives one with the entry's
// name and no entries.
CategoryFile readCategoryFile(const CategoryFileEntry& entry) {
    off_t size = 0;
    std::FILE* stream = openRegularFile(entry.path, &size);
    if (stream == nullptr) {
        std::fprintf(stderr, "joyvault: cannot read the category file %s (%s)\n",
                     entry.path.c_str(), openErrorText(errno).c_str());
        return CategoryFile({}, entry.name);
    }
    std::string text(std::min<size_t>(static_cast<size_t>(size), CategoryFile::kLargestFile), '\0');
    size_t got = std::fread(text.data(), 1, text.size(), stream);
    std::fclose(stream);
    // Fewer bytes than the size promised may arrive, for instance when the file has shrunk since;
    // the padding must not reach the parser.
    text.resize(got);
    std::string problem;
    CategoryFile file(text, entry.name, &problem);
    // Added after the constructor has run, because that clears `problem` first.
    if (static_cast<size_t>(size) > CategoryFile::kLargestFile)
        problem += std::string(problem.empty() ? "" : "; ") + "only its first " +
                   std::to_string(CategoryFile::kLargestFile >> 20) + " MB read";
    if (!problem.empty())
        std::fprintf(stderr, "joyvault: the category file %s: %s\n", entry.path.c_str(),
                     problem.c_str());
    return file;
}

const CategoryFileEntry* categoryTextFile(const std::vector<CategoryFileEntry>& files) {
    for (const char* wanted : {"catver.ini", "genre.ini", "catlist.ini"})
        for (const CategoryFileEntry& entry : files)
            if (equalsIgnoringCase(entry.name, wanted)) return &entry;
    return nullptr;
}

}  // namespace jv
