// The catalogue load: whether ROMList exists, its count, its games.
//
// The window calls jvCheckRomFile, then (after a build if it was missing)
// jvGetRomCount, whose result is its number of games, then
// jvPopulateRoms(romTable). Both read the count afresh and bound it alike, so
// the number of games never exceeds the records romTable holds afterwards.
#pragma once

#include <FileIdentity.h>

#include <functional>
#include <optional>
#include <string>

#include "ROMType.h"

// Whether ROMList can be opened for reading.
bool jvCheckRomFile();

// The count of ROMList's first line, 0 to kRomCountBound; 0 without a file.
int jvGetRomCount();

// Reads ROMList into records 0 to count - 1 of `romTable`, first growing the
// table to count records when it holds fewer. Records the file does not reach
// keep their values. Prints the count, then the title of the last record read
// (an empty line when none was).
//
// When the process read ROMList ahead (romFileReading) and the file is still
// the one read, the records come from there: `romTable` must then be as the
// window makes it, kMaxRoms default records.
void jvPopulateRoms(RomTable& romTable);

namespace jv {

struct RomFileLoad {
    int count = 0;        // the bounded count of line 1
    int recordsRead = 0;  // records of which the file held at least one line
};

// jvPopulateRoms without its output.
RomFileLoad loadRomFile(RomTable& romTable);

// What a ReadAhead started with the process does for the load: ROMList read
// into a table of kMaxRoms default records. At 45,000 games that takes some
// fifteen milliseconds, which the display's start then hides.
struct RomFileAhead {
    RomTable table;
    RomFileLoad load;
    std::optional<FileIdentity> file;  // none when ROMList could not be read
};
// ROMList's place is found at once, on the calling thread: the environment is
// not for one thread to read while another may change it.
std::function<RomFileAhead()> romFileReading();

}  // namespace jv
