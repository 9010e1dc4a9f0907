// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the zip reader, and checks what must hold
// whatever the bytes: every name it offers is plain, and every entry it
// gives is no larger than asked.
#include <ZipArchive.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr uint64_t kMost = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<jv::ZipArchive> archive = jv::ZipArchive::FromBytes(bytes);
    if (!archive) return 0;
    for (const std::string& name : archive->Names()) {
        require(!name.empty() && name != "." && name != "..");
        require(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
        require(archive->Has(name));
        std::optional<std::string> entry = archive->Read(name, kMost);
        if (entry) require(entry->size() <= kMost);
    }
    require(!archive->Read("../x.png"));
    return 0;
}
