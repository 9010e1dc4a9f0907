// SPDX-License-Identifier: MIT
#include "catalogue/VerifyListing.h"

#include <set>
#include <string_view>

namespace jv {
namespace {

// A bad set's lines come before its verdict; a long list of missing files is
// cut, since the words are shown in a tool tip.
constexpr size_t kMostLinesPerSet = 12;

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
