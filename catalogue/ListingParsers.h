// SPDX-License-Identifier: MIT
// What the emulator's three listings say, read from their lines. Running the
// emulator is not done here (see EmulatorListings.h): these take the lines,
// so captured output can be fed in directly.
//
// Lines are split only at the blank, the double quote and the colon; a tab
// is no separator. A line is whole whatever its length and never holds its
// line feed, so no value read from it does.
#pragma once

#include <catalogue/LineSource.h>
#include <catalogue/ROMType.h>

namespace jv {

// "mame -list": the number after the first colon of the last line (the whole
// line when it has no colon), as a decimal integer with leading white space
// and an optional sign; 0 without digits or without lines. A number beyond
// the range of int gives the nearest end of that range.
int readCountListing(LineSource& lines);

// "mame -listfull": the first line is skipped; the k-th line after it gives
// record k its `name` (the text before the first blank) and its `desc` (the
// text between the first two double quotes; all after the first when there is
// no second; the whole line when there is none). Lines past `count` are read
// and dropped.
void readFullListing(LineSource& lines, ROMType* table, int count);

// "mame -listgames": the k-th line gives record k its `year` (the first 4
// characters) and its `manu` (the 36 characters from the sixth on, padding
// blanks kept). A shorter line gives what it has; a line of 5 characters or
// fewer gives an empty `manu`. Lines past `count` are read and dropped.
void readGamesListing(LineSource& lines, ROMType* table, int count);

}  // namespace jv
