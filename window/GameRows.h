// SPDX-License-Identifier: MIT
// The game list's rows, read from the catalogue itself: each record costs
// the list one byte for its look and no object of its own, so that a list
// of a million games is shown as soon as a list of thirty.
//
// GameRowLooks keeps, on the window's thread, how each record's row looks
// (greyed, italic, starred, tagged for options of its own, its tool tip) and hands the list rows
// that share those looks. Rows once handed never change: a change of look is made on a copy, and
// the list is handed new rows.
#pragma once

#include <SupportDefs.h>
#include <ViewState.h>
#include <catalogue/ROMType.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jv {

// The tool tip of a row given none of its own, worked out only when a
// display asks for it: a list of tens of thousands of greyed games keeps no
// words for each. Asked from whichever thread reads the rows; what it gives
// stays valid while it lives.
class RowReasons {
public:
    virtual ~RowReasons() = default;
    virtual std::string_view ReasonOf(int32 record) const = 0;
};

class GameRowLooks {
public:
    enum Look : std::uint8_t {
        kGreyed = 1,      // its archive is nowhere to be found
        kItalic = 2,      // its set was verified and found not good
        kMarked = 4,      // a favourite
        kOwnOptions = 8,  // it launches with options of its own
    };
    // The records a filter shows, in ascending order, each below Count().
    using RowRecords = std::shared_ptr<const std::vector<int32>>;

    // A new catalogue: records 0 to count - 1 of `records`, with one look a
    // record in `looks` (missing ones plain) and no tool tips. `keeper` keeps
    // the records where they are for as long as any rows handed out live.
    void Reset(const ROMType* records, int32 count, std::shared_ptr<const void> keeper,
               std::vector<std::uint8_t> looks);
    int32 Count() const { return m_count; }
    bool Has(int32 record, Look look) const;
    void Set(int32 record, Look look, bool on);
    // An empty tip shows none, nor the record's reason.
    void SetToolTip(int32 record, std::string tip);
    // The tips of the records given none with SetToolTip; none when null.
    void SetReasons(std::shared_ptr<const RowReasons> reasons);

    // Rows for the records of `records`, or for every record when it is null:
    // the rows last made, when nothing has changed since.
    std::shared_ptr<const RowSource> Rows(RowRecords records = nullptr);

private:
    struct Shared;
    class SharedRows;
    // What the next change may write to: a copy, if rows handed out share it.
    Shared& Unshared();

    const ROMType* m_records = nullptr;
    int32 m_count = 0;
    std::shared_ptr<const void> m_keeper;
    std::shared_ptr<Shared> m_shared;
    // The rows last handed out, while they share m_shared unchanged.
    std::shared_ptr<const RowSource> m_lastRows;
    RowRecords m_lastRecords;
};

}  // namespace jv
