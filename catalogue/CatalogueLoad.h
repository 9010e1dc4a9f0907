// The catalogue load: whether ROMList exists, its count, its games.
//
// The window calls jvCheckRomFile, then (after a build if it was missing)
// jvGetRomCount, whose result is its number of games, then
// jvPopulateRoms(romTable). Both read the count afresh and bound it alike, so
// the number of games never exceeds the records romTable holds afterwards.
#pragma once

#include "ROMType.h"

// Whether ROMList can be opened for reading.
bool jvCheckRomFile();

// The count of ROMList's first line, 0 to kRomCountBound; 0 without a file.
int jvGetRomCount();

// Reads ROMList into records 0 to count - 1 of `romTable`, first growing the
// table to count records when it holds fewer. Records the file does not reach
// keep their values. Prints the count, then the title of the last record read
// (an empty line when none was).
void jvPopulateRoms(RomTable& romTable);

namespace jv {

struct RomFileLoad {
    int count = 0;        // the bounded count of line 1
    int recordsRead = 0;  // records of which the file held at least one line
};

// jvPopulateRoms without its output.
RomFileLoad loadRomFile(RomTable& romTable);

}  // namespace jv
