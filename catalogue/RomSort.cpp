#include "RomSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

#include "CatalogueBuild.h"

namespace jv {
namespace {

// A title's first 16 bytes as two big-endian numbers, short titles padded
// with zeros. Keys that differ order their titles as a byte-by-byte
// comparison would (a zero pad is below every byte, as a shorter title is
// before a longer one), so most titles are placed by the keys alone; equal
// keys fall back to the whole titles.
struct TitleKey {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t index;
};

std::uint64_t bigEndianAt(const std::string& text, size_t offset) {
    std::uint64_t value = 0;
    if (offset < text.size())
        std::memcpy(&value, text.data() + offset, std::min<size_t>(8, text.size() - offset));
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
}

// A stable sort on `head`. For a catalogue of thousands, a radix sort two
// bytes at a time from the last: no comparison, so no branch to mispredict,
// and table order kept among equal heads; two bytes that all keys share cost
// one counting pass. Its tables of counts would cost more than a small sort.
void sortByHead(std::vector<TitleKey>& keys) {
    constexpr size_t kRadixFrom = 2048;
    if (keys.size() < kRadixFrom) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const TitleKey& a, const TitleKey& b) { return a.head < b.head; });
        return;
    }
    constexpr int kDigitBits = 16;
    constexpr size_t kDigits = size_t{1} << kDigitBits;
    std::vector<TitleKey> spare(keys.size());
    std::vector<std::uint32_t> starts(kDigits + 1);
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const TitleKey& key : keys) ++starts[(key.head >> shift & (kDigits - 1)) + 1];
        if (std::find(starts.begin() + 1, starts.end(), keys.size()) != starts.end()) continue;
        for (size_t digit = 0; digit < kDigits; ++digit) starts[digit + 1] += starts[digit];
        for (const TitleKey& key : keys) spare[starts[key.head >> shift & (kDigits - 1)]++] = key;
        keys.swap(spare);
    }
}

}  // namespace

std::vector<std::uint32_t> titleOrder(const ROMType* table, int count) {
    if (count <= 0) return {};
    std::vector<TitleKey> keys(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = {bigEndianAt(table[i].desc, 0), bigEndianAt(table[i].desc, 8),
                   static_cast<std::uint32_t>(i)};
    }
    sortByHead(keys);
    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned char and puts a prefix first: the catalogue's order, locale-free.
    auto before = [table](const TitleKey& a, const TitleKey& b) {
        if (a.next != b.next) return a.next < b.next;
        return table[a.index].desc < table[b.index].desc;
    };
    // Equal heads come in small runs (a game and its clones, mostly): an
    // insertion sort there, which is stable, costs no allocation.
    constexpr std::ptrdiff_t kShortRun = 16;
    for (auto run = keys.begin(); run != keys.end();) {
        auto end =
            std::find_if(run, keys.end(), [&](const TitleKey& k) { return k.head != run->head; });
        if (end - run > kShortRun) {
            std::stable_sort(run, end, before);
        } else {
            for (auto next = run + 1; next < end; ++next) {
                TitleKey moving = *next;
                auto place = next;
                for (; place != run && before(moving, *(place - 1)); --place) *place = *(place - 1);
                *place = moving;
            }
        }
        run = end;
    }
    std::vector<std::uint32_t> order(count);
    for (int i = 0; i < count; ++i) order[i] = keys[i].index;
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
