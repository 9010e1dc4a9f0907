// SPDX-License-Identifier: MIT
// The catalogue file ROMList: where it lies, and how records are written to
// it and read back from it.
//
//   line 1                 the game count N, in decimal
//   then six lines a game  name, desc, year, manu, reserved1, reserved2
//
// Every line ends in a line feed; there is no header or quoting. One CR before
// a line feed belongs to the line end, not to the value (a file saved by a
// Windows editor reads as its original): a value that ends in CR itself is
// written with one CR more. `name`, `desc` and `manu` are otherwise whole
// lines, kept byte for byte (blanks, CR and NUL included): an XML listing
// may name a machine with a blank in it, and a name cut at the blank would
// launch another game. The three others are words: a word value is the first word of
// its line (TextScan.h), so a tail after it or an empty line moves no later
// value. A line past kLongestLine (LineSource.h) keeps its first kLongestLine
// bytes. A file whose names and word values are single non-empty words and
// whose titles and manufacturers hold no line feed and end in no CR reads as
// it always has.
#pragma once

#include <catalogue/LineSource.h>
#include <catalogue/ROMType.h>
#include <emulator/SettingsFolder.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace jv {

inline constexpr const char* kRomListPath = JV_SETTINGS_FOLDER "/ROMList";

// Writes the count, then records 0 to count - 1. A word value is written as
// its first word, which is all a read gives back of it; so what is written
// reads back exactly. A value holding a line feed cannot be kept in this
// format; the listing readers never make one.
void writeRomFile(std::FILE* out, const ROMType* table, int count);
// The same with the records in the given order: order[k] is the index of the
// k-th record to write (see titleOrder); the count is order's size.
void writeRomFile(std::FILE* out, const ROMType* table, const std::vector<std::uint32_t>& order);

// The count of line 1, after any white space before it: 0 when it cannot be
// read or is negative, and never above kRomCountBound; `cut`, when given, says
// whether line 1 counted more. The rest of its line is not read.
int readRomFileCount(LineSource& lines, bool* cut = nullptr);

struct RomFileLoad {
    int count = 0;        // the bounded count of line 1
    int recordsRead = 0;  // records of which the file held at least one line
    bool cut = false;     // line 1 counted more than kRomCountBound
};

// ROMList's text held whole: its count and records into `table`, first grown
// to count records when it holds fewer. A large one is read in a few shares
// side by side, of `recordsPerShare` records or more; each share starts on a
// record's first line, so every record is read exactly as a reading from the
// top (readRomFileCount, readRomFileRecords) reads it. Each share reads
// `recordsPerShare` records at a time; `read`, when given, is told of the
// text of each such stretch once it is in the table, on the share's thread.
inline constexpr size_t kRomRecordsPerShare = 8000;
RomFileLoad readRomFileText(std::string_view text, RomTable& table,
                            size_t recordsPerShare = kRomRecordsPerShare,
                            const std::function<void(std::string_view)>& read = {});

// Reads the records that follow the count line into records 0 to count - 1
// of `table`, one line per value, each value replacing its member. A file that
// ends early leaves the members it does not reach as they were. Gives the
// number of records of which at least one line was read.
int readRomFileRecords(LineSource& lines, ROMType* table, int count);

}  // namespace jv
