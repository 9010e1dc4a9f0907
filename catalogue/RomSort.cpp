#include <algorithm>

#include "CatalogueBuild.h"

namespace {

// std::string compares through char_traits<char>, which orders bytes as
// unsigned char and puts a prefix first: the catalogue's order, locale-free.
bool titleBefore(const ROMType& a, const ROMType& b) { return a.desc < b.desc; }

}  // namespace

void jvSortRoms(ROMType* table, int count) {
    if (count < 2) return;
    std::stable_sort(table, table + count, titleBefore);
}
