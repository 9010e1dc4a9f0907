// SPDX-License-Identifier: MIT
// What today's MAME says of the sets it was asked to verify ("mame
// -verifyroms a b c", standard output and error together): good, bad or
// not found, each with MAME's own lines about the set.
//
// Running the command is the verifier's; this only reads what it printed.
#pragma once

#include <catalogue/LineSource.h>

#include <map>
#include <string>
#include <vector>

namespace jv {

enum class SetVerdict {
    Good,        // "is good", "is best available", or no ROM files needed
    Bad,         // "is bad": files missing or wrong
    Incomplete,  // MAME finds none of the set's files, although its archive is there
};

struct VerifiedSet {
    SetVerdict verdict = SetVerdict::Good;
    std::string words;  // MAME's lines about the set, one per line, no line feed at the end
    bool operator==(const VerifiedSet&) const = default;
};

// The verdict on each of `asked`, from the complete output of one run. MAME
// says nothing of a set it cannot find when asked about several, so a name
// that the output never mentions is Incomplete, in MAME's words for one set;
// a name MAME does not know at all ("No matching systems found") gets no
// verdict. Only the output of a run that finished may be read this way.
std::map<std::string, VerifiedSet> readVerifyListing(LineSource& lines,
                                                     const std::vector<std::string>& asked);

// The name as it goes to -verifyroms: MAME's set names are lower-case
// letters, digits and underscores, and a name of other bytes could be taken
// for a pattern matching many sets.
bool isVerifiableName(const std::string& name);

const char* verdictWord(SetVerdict verdict);

// The files MAME's lines about a set name missing or wrong, each once, in
// the order given: "pacman.6e" of "pacman : pacman.6e (4096 bytes) - NOT FOUND".
std::vector<std::string> wrongFiles(const std::string& words);
// In one line, in the launcher's words, what a verdict that is not good
// found: "MAME found 3 files missing or wrong: pacman.6e, pacman.6f, pacman.6h".
std::string verdictReason(const VerifiedSet& verified);

}  // namespace jv
