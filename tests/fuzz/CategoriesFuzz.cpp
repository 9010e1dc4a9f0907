// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the category files' reader as a catver.ini, then
// asks it of a few sets: every value it gives must be valid UTF-8 and every
// index must name one of its values.
#include <catalogue/Categories.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && lead < 0xC2) return false;
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    jv::CategoryFile file(text, "catver.ini", &problem);
    require(problem.find('\n') == std::string::npos);
    for (const std::string& value : file.Values()) require(isValidUtf8(value));
    for (const char* set : {"vxrally", "tolzap", "", "a"}) {
        for (uint32_t value : file.ValuesOf(set)) require(value < file.Values().size());
        require(isValidUtf8(file.TextOf(set)));
    }
    return 0;
}
