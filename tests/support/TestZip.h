// SPDX-License-Identifier: MIT
// Zip files written at test time, entry by entry, stored or deflated, with
// room to lie in them: a wrong CRC, a size claimed past the truth, a flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jv::test {

struct ZipEntry {
    std::string name;
    std::string content;
    bool deflate = false;
    uint16_t flags = 0;
    // Written in the place of the true values when set.
    int64_t claimedSize = -1;
    int64_t claimedCrc = -1;
};

// The zip file's bytes: local headers with their data, the central
// directory, the end record with `comment`.
std::string makeZip(const std::vector<ZipEntry>& entries, const std::string& comment = "");

}  // namespace jv::test
