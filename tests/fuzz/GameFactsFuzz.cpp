// SPDX-License-Identifier: MIT
// Fuzz target: any bytes read as GameFacts' content. Nothing may crash, every
// game read has a name, and what was read, written out again, reads back as
// the same facts and writes out as the same bytes.
#include <catalogue/GameFacts.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    jv::StoredFacts read = jv::readGameFactsText(text);
    for (const jv::GameFacts& game : read.games) require(!game.name.empty());
    for (const jv::SupportSet& set : read.supportSets) require(!set.name.empty());
    std::string written = jv::gameFactsText(read.games, read.supportSets);
    jv::StoredFacts again = jv::readGameFactsText(written);
    require(again.games == read.games && again.supportSets == read.supportSets && !again.old);
    require(jv::gameFactsText(again.games, again.supportSets) == written);
    return 0;
}
