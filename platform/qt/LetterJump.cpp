// SPDX-License-Identifier: MIT
#include "LetterJump.h"

namespace jv::qt {
namespace {

char letterOf(const RowSource& rows, int32 row) {
    std::string_view text = rows.Row(row).text;
    if (text.empty()) return '\0';
    char first = text.front();
    return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
}

// The first row of the titles that start as `row`'s does and come right before it.
int32 firstOfLetter(const RowSource& rows, int32 row) {
    char letter = letterOf(rows, row);
    while (row > 0 && letterOf(rows, row - 1) == letter) --row;
    return row;
}

}  // namespace

int32 letterJumpRow(const RowSource& rows, int32 row, LetterJump jump) {
    int32 count = rows.Count();
    if (count == 0) return row;
    if (row < 0 || row >= count) return 0;
    if (jump == LetterJump::Next) {
        char letter = letterOf(rows, row);
        int32 next = row + 1;
        while (next < count && letterOf(rows, next) == letter) ++next;
        return next < count ? next : row;
    }
    int32 first = firstOfLetter(rows, row);
    if (first == 0) return row;
    return firstOfLetter(rows, first - 1);
}

}  // namespace jv::qt
