// SPDX-License-Identifier: MIT
// The catalogue load: whether ROMList exists, its count, its games.
//
// The window calls jvCheckRomFile, then (after a build if it was missing)
// jvGetRomCount, whose result is its number of games, then
// jvPopulateRoms(romTable). Both read the count afresh and bound it alike, so
// the number of games never exceeds the records romTable holds afterwards.
#pragma once

#include <FileIdentity.h>
#include <catalogue/ROMType.h>
#include <catalogue/RomFile.h>

#include <optional>
#include <string>

// Whether ROMList is a plain file that can be opened for reading. Nothing
// here waits on a pipe or reads a device in ROMList's place.
bool jvCheckRomFile();

// The count of ROMList's first line, 0 to kRomCountBound; 0 without a file.
int jvGetRomCount();

namespace jv {

// Why what stands at ROMList's name cannot be read as a catalogue ("it is a
// FIFO", "it is a folder", "it is a device", or the open's own error), for
// the user; empty when ROMList is missing or a plain file that can be read.
// Like jvCheckRomFile it never waits on a pipe.
std::string whyRomFileCannotBeRead();

// ROMList as read ahead while the display starts (readRomFileAhead): read
// into a table of kMaxRoms records, or as many as the file counts when that
// is more, and which file it was.
struct RomFileAhead {
    RomTable table;
    RomFileLoad load;
    std::optional<FileIdentity> file;  // none when ROMList could not be read
};

// Reads the ROMList at `path` (an absolute path, found before any thread
// starts: the environment is not for one thread to read while another may
// change it) whole and parses it in a few shares side by side. Only a plain
// file of sane size is read; anything else gives no file, for the load to
// read from the top. At 45,000 games it takes some ten milliseconds.
RomFileAhead readRomFileAhead(const std::string& path);

// jvPopulateRoms without its output.
RomFileLoad loadRomFile(RomTable& romTable);

}  // namespace jv

// Reads ROMList into records 0 to count - 1 of `romTable`, first growing the
// table to count records when it holds fewer. Records the file does not reach
// keep their values. Prints the count, then the title of the last record read
// (an empty line when none was).
void jvPopulateRoms(RomTable& romTable);

// The same, with the records taken from `ahead` when ROMList is still the
// file it read and `romTable` is as the window makes it (no records yet, or
// kMaxRoms default records); otherwise read from the top, as above, into a
// table of at least kMaxRoms records.
void jvPopulateRoms(RomTable& romTable, jv::RomFileAhead ahead);
