// SPDX-License-Identifier: MIT
#include <Shares.h>
#include <catalogue/RomFile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace jv {
namespace {

// Where record `first` begins in `records`, the text after the count line,
// scanning on from record `from` at `offset`; the text's end when it ends first.
// Whole blocks of lines are counted and passed over at once: a million
// records are six million lines, too many to look for one by one.
size_t recordStart(std::string_view records, int from, size_t offset, int first) {
    constexpr size_t kBlock = 4096;
    size_t linesToSkip = static_cast<size_t>(first - from) * 6;
    while (linesToSkip > 0 && records.size() - offset > kBlock) {
        size_t feeds = 0;
        for (char c : records.substr(offset, kBlock)) feeds += c == '\n' ? 1 : 0;
        if (feeds >= linesToSkip) break;
        linesToSkip -= feeds;
        offset += kBlock;
    }
    while (linesToSkip > 0 && offset < records.size()) {
        const void* feed = std::memchr(records.data() + offset, '\n', records.size() - offset);
        if (feed == nullptr) return records.size();
        offset = static_cast<size_t>(static_cast<const char*>(feed) - records.data()) + 1;
        --linesToSkip;
    }
    return linesToSkip == 0 ? offset : records.size();
}

}  // namespace

RomFileLoad readRomFileText(std::string_view text, RomTable& romTable, size_t recordsPerShare,
                            const std::function<void(std::string_view)>& read) {
    constexpr unsigned kMostShares = 8;
    ViewLines lines(text);
    RomFileLoad load;
    load.count = readRomFileCount(lines, &load.cut);
    if (romTable.size() < static_cast<size_t>(load.count)) romTable.resize(load.count);
    std::string_view records = lines.Rest();
    std::vector<size_t> bounds =
        shareBounds(static_cast<size_t>(load.count), recordsPerShare, kMostShares);
    size_t shares = bounds.size() - 1;
    std::vector<size_t> start(shares + 1, 0);
    std::vector<int> taken(shares, 0);
    for (size_t k = 1; k <= shares; ++k)
        start[k] = recordStart(records, static_cast<int>(bounds[k - 1]), start[k - 1],
                               static_cast<int>(bounds[k]));
    // A share of a large text is read a stretch at a time, so that `read`
    // can let go of each before the next.
    auto perStretch = static_cast<int>(std::clamp<size_t>(recordsPerShare, 1, INT32_MAX));
    runShares(bounds, [&](size_t k) {
        ViewLines share(records.substr(start[k], start[k + 1] - start[k]));
        auto wanted = static_cast<int>(bounds[k + 1] - bounds[k]);
        for (int done = 0; done < wanted;) {
            const char* from = share.Rest().data();
            int stretch = std::min(perStretch, wanted - done);
            int got = readRomFileRecords(share, romTable.data() + bounds[k] + done, stretch);
            taken[k] += got;
            done += stretch;
            if (read) read(std::string_view(from, static_cast<size_t>(share.Rest().data() - from)));
            if (got < stretch) break;  // the text ended
        }
    });
    // As from the top: the records up to the first share that ran out of lines.
    load.recordsRead = load.count;
    for (size_t k = 0; k < shares; ++k) {
        if (taken[k] < static_cast<int>(bounds[k + 1] - bounds[k])) {
            load.recordsRead = static_cast<int>(bounds[k]) + taken[k];
            break;
        }
    }
    return load;
}

}  // namespace jv
