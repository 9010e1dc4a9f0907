// SPDX-License-Identifier: MIT
#include "ArchiveVerdicts.h"

#include <Shares.h>

#include <utility>

namespace jv {
namespace {

constexpr size_t kTriesPerShare = 20000;
constexpr unsigned kMostShares = 4;

}  // namespace

// m_verdicts is sized from the member m_untried, so m_untried must stay declared before it and be
// ascending: {3, 7} gives 8 slots. The slots start at zero, which is kUntried.
ArchiveVerdicts::ArchiveVerdicts(const ROMType* records, std::shared_ptr<const void> keeper,
                                 RomArchives archives, std::vector<int32> untried)
    : m_records(records),
      m_keeper(std::move(keeper)),
      m_archives(std::move(archives)),
      m_untried(std::move(untried)),
      m_verdicts(m_untried.empty() ? 0 : static_cast<size_t>(m_untried.back()) + 1) {
    // Only archives the folder listed are asked for, each once.
    m_archives.ForgetListing();
}

// A record past the last untried one, or a negative one, has no slot and is not greyed.
bool ArchiveVerdicts::Greyed(int32 record) const {
    if (record < 0 || static_cast<size_t>(record) >= m_verdicts.size()) return false;
    std::atomic<std::uint8_t>& verdict = m_verdicts[static_cast<size_t>(record)];
    std::uint8_t known = verdict.load(std::memory_order_acquire);
    if (known == kUntried) {
        // Two threads that try the same archive at once find the same.
        known = m_archives.Present(m_records[record].name) ? kThere : kMissing;
        verdict.store(known, std::memory_order_release);
    }
    return known == kMissing;
}

void ArchiveVerdicts::TryAll(const std::atomic<bool>& stop) const {
    std::vector<size_t> bounds = shareBounds(m_untried.size(), kTriesPerShare, kMostShares);
    runShares(bounds, [&](size_t k) {
        // `stop` is read before each record, so a share finishes the try it is in and starts no
        // other. Records already painted return their kept verdict without a second try.
        for (size_t i = bounds[k]; i < bounds[k + 1] && !stop; ++i) Greyed(m_untried[i]);
    });
}

}  // namespace jv
