// SPDX-License-Identifier: MIT
// Fuzz target: any bytes, in pieces of a size the input's first byte says
// (1 to 128 bytes, or 512 to 65,536), read by the XML listing reader with the
// empty-element filter before it and without.
// Whatever comes in, nothing may crash, no game handed over carries a line
// end, and the filtered reading gives exactly the games, facts (set layouts
// and what each game is) and support sets of the unfiltered one, failing
// where it fails.
#include <catalogue/GameFacts.h>
#include <catalogue/UnreadElementFilter.h>
#include <catalogue/XmlListing.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Reading {
    std::vector<ROMType> games;
    jv::GameFactsTable facts;
    jv::SupportSets supportSets;
    bool failed = false;
    bool isMame = false;
};

Reading readIn(const char* text, size_t length, size_t piece, jv::UnreadElementFilter* filter) {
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
    size_t at = 0;
    do {
        size_t size = length - at < piece ? length - at : piece;
        bool last = at + size == length;
        if (!feed(text + at, size, last)) break;
        at += size;
    } while (at < length);
    reading.supportSets = reader.TakeSupportSets();
    reading.failed = reader.Failed();
    reading.isMame = reader.IsMameDocument();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = data[0] < 128 ? data[0] + size_t{1} : (data[0] - size_t{127}) * 512;
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;
    Reading direct = readIn(text, length, piece, nullptr);
    jv::UnreadElementFilter filter;
    Reading filtered = readIn(text, length, piece, &filter);
    if (filtered.games != direct.games || filtered.facts != direct.facts ||
        filtered.supportSets != direct.supportSets || filtered.failed != direct.failed ||
        filtered.isMame != direct.isMame)
        std::abort();
    return 0;
}
