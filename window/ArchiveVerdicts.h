// SPDX-License-Identifier: MIT
// Whether each game whose archive ROMS/ lists, untried, is there: found out
// by whichever thread asks first and kept. The display asks for the rows it
// paints, so the rows shown first are tried as they are painted; a thread of
// the window's tries the rest once the window shows (TryAll). Every answer is
// the archive's own try, so no row is ever shown as it is not.
#pragma once

#include <ROMType.h>
#include <SupportDefs.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "GameRows.h"
#include "RomArchives.h"

namespace jv {

class ArchiveVerdicts final : public PendingLooks {
public:
    // `untried` are records of `records`, in ascending order, whose archives
    // `archives` lists untried; `keeper` keeps the records where they are.
    ArchiveVerdicts(const ROMType* records, std::shared_ptr<const void> keeper,
                    RomArchives archives, std::vector<int32> untried);

    // Safe on any thread at once; tries the record's archive the first time.
    bool Greyed(int32 record) const override;
    // Tries every record not yet tried, a few threads at a time, until done
    // or `stop` is set.
    void TryAll(const std::atomic<bool>& stop) const;
    const std::vector<int32>& Untried() const { return m_untried; }

private:
    enum Verdict : std::uint8_t { kUntried, kThere, kMissing };

    const ROMType* m_records;
    std::shared_ptr<const void> m_keeper;
    RomArchives m_archives;
    std::vector<int32> m_untried;
    // By record, up to the last untried one.
    mutable std::vector<std::atomic<std::uint8_t>> m_verdicts;
};

}  // namespace jv
