// SPDX-License-Identifier: MIT
#pragma once

#include <catalogue/ROMType.h>

#include <cstdint>
#include <vector>

namespace jv {

// The catalogue's order of records 0 to count - 1 without moving them: the
// k-th entry is the index of the record that goes k-th. Ascending `desc`,
// compared byte by byte as unsigned values, a title before any longer title
// it begins, equal titles in table order. O(n log n).
std::vector<std::uint32_t> titleOrder(const ROMType* table, int count);

}  // namespace jv

// Records 0 to count - 1 in ascending order of `desc`, compared byte by byte
// as unsigned values, a title before any longer title it begins; records with
// equal titles keep their order. O(n log n).
void jvSortRoms(ROMType* table, int count);
