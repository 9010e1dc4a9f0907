// SPDX-License-Identifier: MIT
// Fuzz target: any bytes, in two pieces split where the input says, read by
// the XML listing reader with the empty-element filter before it and without.
// Whatever comes in, nothing may crash, no game handed over carries a line
// end, and the filtered reading gives exactly the games and facts of the
// unfiltered one, failing where it fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameFacts.h"
#include "XmlListing.h"

namespace {

struct Reading {
    std::vector<ROMType> games;
    jv::GameFactsTable facts;
    bool failed = false;
    bool isMame = false;
};

Reading readIn(const char* text, size_t length, size_t split, jv::EmptyElementFilter* filter) {
    Reading reading;
    jv::MameXmlReader reader([&](ROMType&& game) {
        for (const std::string* value : {&game.name, &game.desc, &game.year, &game.manu})
            if (value->find_first_of("\r\n") != std::string::npos) std::abort();
        reading.games.push_back(std::move(game));
    });
    reader.SetFactsHandler(
        [&](jv::GameFacts&& facts) { reading.facts.push_back(std::move(facts)); });
    auto feed = [&](const char* data, size_t size, bool last) {
        if (filter == nullptr) return reader.Feed(data, size, last);
        const std::string& kept = filter->Filter(data, size, last);
        return reader.Feed(kept.data(), kept.size(), last);
    };
    if (feed(text, split, false)) feed(text + split, length - split, true);
    reading.failed = reader.Failed();
    reading.isMame = reader.IsMameDocument();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t split = data[0] % size;
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;
    split = split > length ? length : split;
    Reading direct = readIn(text, length, split, nullptr);
    jv::EmptyElementFilter filter;
    Reading filtered = readIn(text, length, split, &filter);
    if (filtered.games != direct.games || filtered.facts != direct.facts ||
        filtered.failed != direct.failed || filtered.isMame != direct.isMame)
        std::abort();
    return 0;
}
