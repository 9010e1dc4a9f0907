// SPDX-License-Identifier: MIT
// What the details of a game say, line by line, in words: its full title,
// its parent or its number of clones, players, controls, screen, status,
// category, year and maker. A line whose fact is not known is left out, so
// a classic emulator's game shows its title, year and maker alone.
#pragma once

#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>

#include <string>
#include <vector>

namespace jv {

struct GameDetailsFacts {
    const GameFacts* facts = nullptr;  // none when the listing gave none
    int clones = 0;
    std::string category;  // empty when no category file names it
};

std::string detailsText(const ROMType& record, const GameDetailsFacts& known);

// The parts of the text, for the lines that are built from lists.
std::string controlsInWords(const GameFacts& facts);
std::string statusInWords(const GameFacts& facts);

}  // namespace jv
