// SPDX-License-Identifier: MIT
#include "catalogue/VerifyListing.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace jv {
namespace {

// A bad set's lines come before its verdict; a long list of missing files is
// cut, although far beyond what a tool tip names, so that their count holds
// for all but the largest sets.
constexpr size_t kMostLinesPerSet = 64;
// A tool tip names the first few files; the count says how many more.
constexpr size_t kFilesNamed = 6;

struct Pending {
    std::vector<std::string> lines;
    size_t more = 0;
};

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "pacman      : pacman.6e (4096 bytes) - NOT FOUND": the set a file line is about.
std::string_view fileLineSet(std::string_view line) {
    size_t colon = line.find(" : ");
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.find(' ') != std::string_view::npos) return {};
    return name;
}

// Between quotes, as in `romset "pacman" not found!` and `... for 'x'`.
std::string_view quoted(std::string_view line, char quote) {
    size_t open = line.find(quote);
    if (open == std::string_view::npos) return {};
    size_t close = line.find(quote, open + 1);
    if (close == std::string_view::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

std::string joined(const Pending& pending, std::string_view last) {
    std::string words;
    for (const std::string& line : pending.lines) words += line + "\n";
    if (pending.more > 0) words += "(" + std::to_string(pending.more) + " more lines)\n";
    words += last;
    return words;
}

}  // namespace

std::map<std::string, VerifiedSet> readVerifyListing(LineSource& lines,
                                                     const std::vector<std::string>& asked) {
    std::set<std::string, std::less<>> wanted(asked.begin(), asked.end());
    std::map<std::string, VerifiedSet> verdicts;
    std::set<std::string, std::less<>> unknown;
    std::map<std::string, Pending, std::less<>> pending;
    std::string lastSet;  // the set of the last file line, for its EXPECTED/FOUND lines
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (startsWith(line, "romset ")) {
            lastSet.clear();
            std::string_view rest = line.substr(7);
            if (!rest.empty() && rest.front() == '"') {
                std::string name(quoted(rest, '"'));
                if (!wanted.count(name)) continue;
                bool noRoms = endsWith(line, "has no roms!");
                verdicts[name] = {noRoms ? SetVerdict::Good : SetVerdict::Incomplete,
                                  joined(pending[name], line)};
                continue;
            }
            std::string name(rest.substr(0, rest.find(' ')));
            if (!wanted.count(name)) continue;
            SetVerdict verdict;
            if (endsWith(line, " is good") || endsWith(line, " is best available"))
                verdict = SetVerdict::Good;
            else if (endsWith(line, " is bad"))
                verdict = SetVerdict::Bad;
            else
                continue;
            verdicts[name] = {verdict, joined(pending[name], line)};
            continue;
        }
        if (startsWith(line, "No matching systems found for ")) {
            unknown.insert(std::string(quoted(line, '\'')));
            continue;
        }
        std::string_view set = fileLineSet(line);
        bool continuation =
            !lastSet.empty() && (startsWith(line, "EXPECTED:") || startsWith(line, "   FOUND:"));
        if (set.empty() && continuation) set = lastSet;
        if (set.empty() || !wanted.count(set)) {
            // MAME's complaints about an archive name its file, not its set.
            for (const std::string& name : asked)
                if (line.find("/" + name + ".zip ") != std::string_view::npos) {
                    set = name;
                    break;
                }
            if (set.empty()) continue;
        }
        lastSet = std::string(set);
        Pending& about = pending[lastSet];
        if (about.lines.size() < kMostLinesPerSet)
            about.lines.emplace_back(line);
        else
            ++about.more;
    }
    for (const std::string& name : asked) {
        if (verdicts.count(name) || unknown.count(name)) continue;
        verdicts[name] = {SetVerdict::Incomplete,
                          joined(pending[name], "romset \"" + name + "\" not found!")};
    }
    return verdicts;
}

bool isVerifiableName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::vector<std::string> wrongFiles(const std::string& words) {
    std::vector<std::string> files;
    std::string_view rest = words;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A file with no good dump known is one MAME does not hold against the set.
        if (fileLineSet(line).empty() || line.find("NO GOOD DUMP KNOWN") != std::string_view::npos)
            continue;
        std::string_view file = line.substr(line.find(" : ") + 3);
        while (!file.empty() && file.front() == ' ') file.remove_prefix(1);
        size_t stop = std::min(file.find(" ("), file.find(" - "));
        file = file.substr(0, stop);
        if (file.empty()) continue;
        bool known = false;
        for (const std::string& seen : files) known = known || seen == file;
        if (!known) files.emplace_back(file);
    }
    return files;
}

std::string verdictReason(const VerifiedSet& verified) {
    if (verified.verdict == SetVerdict::Good) return {};
    std::vector<std::string> files = wrongFiles(verified.words);
    if (files.empty())
        return verified.verdict == SetVerdict::Bad ? "MAME found its files wrong"
                                                   : "MAME found none of its files";
    bool cut = verified.words.find(" more lines)\n") != std::string::npos;
    std::string reason =
        std::string("MAME found ") + (cut ? "at least " : "") + std::to_string(files.size()) +
        (files.size() == 1 ? " file missing or wrong: " : " files missing or wrong: ");
    for (size_t i = 0; i < files.size() && i < kFilesNamed; ++i)
        reason += (i > 0 ? ", " : "") + files[i];
    if (files.size() > kFilesNamed)
        reason += " and " + std::to_string(files.size() - kFilesNamed) + " more";
    return reason;
}

const char* verdictWord(SetVerdict verdict) {
    switch (verdict) {
        case SetVerdict::Good:
            return "good";
        case SetVerdict::Bad:
            return "bad";
        case SetVerdict::Incomplete:
            return "incomplete";
    }
    return "good";
}

}  // namespace jv
