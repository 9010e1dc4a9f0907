// SPDX-License-Identifier: MIT
#include "catalogue/ListingParsers.h"

#include <catalogue/TextScan.h>

#include <cstddef>
#include <string>

namespace jv {
namespace {

constexpr size_t kYearLength = 4;
constexpr size_t kMakerStart = 5;
constexpr size_t kMakerLength = 36;

size_t tableSize(int count) {
    return count > 0 ? static_cast<size_t>(count) : 0;
}

void fillNameAndTitle(std::string_view line, ROMType& record) {
    record.name.assign(line.substr(0, line.find(' ')));
    size_t open = line.find('"');
    if (open == std::string_view::npos) {
        record.desc.assign(line);
        return;
    }
    size_t close = line.find('"', open + 1);
    record.desc.assign(close == std::string_view::npos ? line.substr(open + 1)
                                                       : line.substr(open + 1, close - open - 1));
}

void fillYearAndMaker(std::string_view line, ROMType& record) {
    record.year.assign(line.substr(0, kYearLength));
    if (line.size() > kMakerStart)
        record.manu.assign(line.substr(kMakerStart, kMakerLength));
    else
        record.manu.clear();
}

}  // namespace

int readCountListing(LineSource& lines) {
    std::string last;
    std::string_view line;
    while (lines.Next(line)) last.assign(line);
    std::string_view text = last;
    if (size_t colon = text.find(':'); colon != std::string_view::npos)
        text.remove_prefix(colon + 1);
    return leadingDecimal(text);
}

void readFullListing(LineSource& lines, ROMType* table, int count) {
    std::string_view line;
    if (!lines.Next(line)) return;
    const size_t records = tableSize(count);
    for (size_t k = 0; lines.Next(line); ++k) {
        if (k < records) fillNameAndTitle(line, table[k]);
    }
}

void readGamesListing(LineSource& lines, ROMType* table, int count) {
    std::string_view line;
    const size_t records = tableSize(count);
    for (size_t k = 0; lines.Next(line); ++k) {
        if (k < records) fillYearAndMaker(line, table[k]);
    }
}

}  // namespace jv
