// Fuzz target: any bytes, in two pieces split where the input says, through
// the empty-element filter into the XML listing reader. Whatever comes in,
// nothing may crash, and every game handed over carries no line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XmlListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t split = data[0] % size;
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;
    split = split > length ? length : split;
    jv::EmptyElementFilter filter;
    jv::MameXmlReader reader([](ROMType&& game) {
        for (const std::string* value : {&game.name, &game.desc, &game.year, &game.manu})
            if (value->find_first_of("\r\n") != std::string::npos) std::abort();
    });
    const std::string& first = filter.Filter(text, split, false);
    if (reader.Feed(first.data(), first.size(), false)) {
        const std::string& rest = filter.Filter(text + split, length - split, true);
        reader.Feed(rest.data(), rest.size(), true);
    }
    return 0;
}
