// SPDX-License-Identifier: MIT
#include "catalogue/TextScan.h"

#include <climits>

namespace jv {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int leadingDecimal(std::string_view text) {
    constexpr long long kPastMax = static_cast<long long>(INT_MAX) + 1;
    size_t at = 0;
    while (at < text.size() && isWhiteSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kPastMax) value = kPastMax;
    }
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string_view firstWord(std::string_view line) {
    // Words are a few bytes long: a plain scan beats a library search's set-up.
    size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;
    size_t end = start;
    while (end < line.size() && line[end] != ' ') ++end;
    return line.substr(start, end - start);
}

}  // namespace jv
