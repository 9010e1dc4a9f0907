// SPDX-License-Identifier: MIT
#include "catalogue/RomSort.h"

#include <algorithm>
#include <numeric>

namespace jv {

std::vector<std::uint32_t> titleOrder(const ROMType* table, int count) {
    if (count <= 0) return {};
    std::vector<std::uint32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0u);
    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned char and puts a prefix first: the catalogue's order, locale-free.
    std::stable_sort(order.begin(), order.end(), [table](std::uint32_t a, std::uint32_t b) {
        return table[a].desc < table[b].desc;
    });
    return order;
}

}  // namespace jv

void jvSortRoms(ROMType* table, int count) {
    std::vector<std::uint32_t> from = jv::titleOrder(table, count);
    // Each cycle of the permutation is followed once: every record moves once,
    // through one held record per cycle, and no second table is made.
    for (std::uint32_t start = 0; start < from.size(); ++start) {
        if (from[start] == start) continue;
        ROMType held = std::move(table[start]);
        std::uint32_t at = start;
        while (from[at] != start) {
            std::uint32_t next = from[at];
            table[at] = std::move(table[next]);
            from[at] = at;
            at = next;
        }
        table[at] = std::move(held);
        from[at] = at;
    }
}
