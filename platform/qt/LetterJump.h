// SPDX-License-Identifier: MIT
// Letter jumps in a list of titles in catalogue order: to the first title of
// the next letter, or to the first of the letter before the selected one's.
// Letters are compared without case (ASCII), so that "pac-man" and
// "Pac-Land" start with the same one.
#pragma once

#include <ViewState.h>

namespace jv::qt {

enum class LetterJump { Next, Previous };

// The row a jump from `row` (-1 for none) lands on; `row` itself when there
// is no letter to go to.
int32 letterJumpRow(const RowSource& rows, int32 row, LetterJump jump);

}  // namespace jv::qt
