// SPDX-License-Identifier: MIT
#include "window/FactsGathering.h"

#include <catalogue/EmulatorKind.h>
#include <catalogue/XmlListing.h>

#include <unordered_map>

namespace jv {

// Reads the facts of MAME's games from its XML listing and lines them up with a catalogue's names,
// so that one index serves both. gatherGameFacts gives up with an empty table at any doubt,
// settles the set layouts while the whole listing is at hand, then leaves the ordering to
// factsInOrder. factsFit checks that same alignment name by name.
GameFactsTable gatherGameFacts(const std::string& folder, const std::vector<std::string>& names,
                               ListingCancel& cancel, SupportSets* supportSets) {
    if (cancel.Cancelled() || emulatorKind(folder, &cancel) != EmulatorKind::Current) return {};
    GameFactsTable read;
    XmlListingEnd end = readXmlGames(
        folder, [](ROMType&&) {}, nullptr, &cancel,
        [&read](GameFacts&& facts) { read.push_back(std::move(facts)); });
    if (!end.isMame || !end.failure.empty() || cancel.Cancelled()) return {};
    settleSetLayouts(read, end.supportSets, "joyvault");
    if (supportSets != nullptr) *supportSets = std::move(end.supportSets);
    return factsInOrder(std::move(read), names);
}

GameFactsTable factsInOrder(GameFactsTable read, const std::vector<std::string>& names) {
    std::unordered_map<std::string, size_t> byName;
    byName.reserve(read.size());
    // emplace keeps the first entry when the listing repeats a name.
    for (size_t i = 0; i < read.size(); ++i) byName.emplace(read[i].name, i);
    GameFactsTable ordered(names.size());
    size_t matched = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        auto found = byName.find(names[i]);
        if (found != byName.end()) {
            ordered[i] = std::move(read[found->second]);
            ++matched;
        } else {
            // The placeholder keeps ordered[i] in step with names[i].
            ordered[i].name = names[i];
            ordered[i].needsFiles = true;
        }
    }
    // A table of placeholders alone would pass factsFit, so it is emptied.
    if (matched == 0) ordered.clear();
    return ordered;
}

bool factsFit(const GameFactsTable& facts, const std::vector<std::string>& names) {
    // An empty table never fits, not even an empty list of names.
    if (facts.size() != names.size() || facts.empty()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (facts[i].name != names[i]) return false;
    return true;
}

}  // namespace jv
