// SPDX-License-Identifier: MIT
// The game facts of a catalogue built before they were kept: read once from
// today's MAME's XML listing, on a thread of their own, and saved beside
// ROMList for the next start.
#pragma once

#include <catalogue/GameFacts.h>
#include <emulator/ChildRun.h>

#include <string>
#include <vector>

namespace jv {

// The facts of the games named, in their order, from the emulator in
// `folder`, and in `supportSets` the BIOS sets and devices with ROMs; empty
// when it is not today's MAME, its listing is not whole or says nothing of
// these games, or `cancel` was cancelled meanwhile (which ends the listing at
// once).
GameFactsTable gatherGameFacts(const std::string& folder, const std::vector<std::string>& names,
                               ListingCancel& cancel, SupportSets* supportSets = nullptr);

// `read` (in any order) put in the order of `names`; a name the listing did
// not give gets facts that filter nothing out. Empty when none matched.
GameFactsTable factsInOrder(GameFactsTable read, const std::vector<std::string>& names);

// Whether `facts` is one for each of `names`, in their order.
bool factsFit(const GameFactsTable& facts, const std::vector<std::string>& names);

}  // namespace jv
