// SPDX-License-Identifier: MIT
#include "window/GameRows.h"

#include <utility>

namespace jv {

// Serves list rows straight from the caller's records, keeping their looks in one block that the
// looks object shares with the rows it hands out. Set, SetToolTip and SetReasons write through
// Unshared, which copies the block once rows share it and drops the cached rows. Rows returns the
// same object until a look or the filter vector changes. Reset starts a fresh block without tips
// or reasons, so SetReasons has to follow it.
struct GameRowLooks::Shared {
    std::vector<std::uint8_t> looks;  // by record
    std::unordered_map<int32, std::string> tips;
    std::shared_ptr<const RowReasons> reasons;
};

// The rows themselves: what they read is shared with the looks they were
// made from, and never written again.
class GameRowLooks::SharedRows final : public RowSource {
public:
    SharedRows(const ROMType* records, int32 count, std::shared_ptr<const void> keeper,
               std::shared_ptr<const Shared> shared, RowRecords rowRecords)
        : m_records(records),
          m_count(count),
          m_keeper(std::move(keeper)),
          m_shared(std::move(shared)),
          m_rowRecords(std::move(rowRecords)) {}

    int32 Count() const override {
        // A null m_rowRecords means row i is record i, while an empty vector is a filter that lets
        // nothing through and gives 0 rows.
        return m_rowRecords ? static_cast<int32>(m_rowRecords->size()) : m_count;
    }

    RowView Row(int32 index) const override {
        // With m_rowRecords holding 2, 5, 9, row 1 is record 5. The index must be below Count().
        int32 record = m_rowRecords ? (*m_rowRecords)[static_cast<size_t>(index)] : index;
        std::uint8_t look = m_shared->looks[static_cast<size_t>(record)];
        RowView row;
        row.text = m_records[record].desc;
        row.enabled = (look & kGreyed) == 0;
        row.italic = (look & kItalic) != 0;
        row.marked = (look & kMarked) != 0;
        row.tagged = (look & kOwnOptions) != 0;
        // A tip of the record's own wins over the reason, even when it is empty.
        auto tip = m_shared->tips.empty() ? m_shared->tips.end() : m_shared->tips.find(record);
        if (tip != m_shared->tips.end())
            row.toolTip = tip->second;
        else if (m_shared->reasons != nullptr)
            row.toolTip = m_shared->reasons->ReasonOf(record);
        return row;
    }

private:
    const ROMType* m_records;
    int32 m_count;
    // Never read: holding it keeps the memory behind m_records in place for these rows.
    std::shared_ptr<const void> m_keeper;
    std::shared_ptr<const Shared> m_shared;
    RowRecords m_rowRecords;
};

void GameRowLooks::Reset(const ROMType* records, int32 count, std::shared_ptr<const void> keeper,
                         std::vector<std::uint8_t> looks) {
    m_records = records;
    m_count = count;
    m_keeper = std::move(keeper);
    auto shared = std::make_shared<Shared>();
    shared->looks = std::move(looks);
    // Has and Row index looks by any record below m_count, so a short vector is padded: 3 looks
    // for 5 records leave the last two plain.
    shared->looks.resize(static_cast<size_t>(count), 0);
    m_shared = std::move(shared);
    m_lastRows.reset();
    m_lastRecords.reset();
}

bool GameRowLooks::Has(int32 record, Look look) const {
    if (record < 0 || record >= m_count) return false;
    return (m_shared->looks[static_cast<size_t>(record)] & look) != 0;
}

GameRowLooks::Shared& GameRowLooks::Unshared() {
    // m_lastRows stays set from a call of Rows until the next copy, so a run of changes after one
    // display copies the block once.
    if (m_lastRows != nullptr || m_shared == nullptr) {
        m_shared =
            m_shared != nullptr ? std::make_shared<Shared>(*m_shared) : std::make_shared<Shared>();
        m_lastRows.reset();
        m_lastRecords.reset();
    }
    return *m_shared;
}

void GameRowLooks::Set(int32 record, Look look, bool on) {
    // Setting a look that is already so must not reach Unshared, which would discard the cached
    // rows for nothing.
    if (record < 0 || record >= m_count || Has(record, look) == on) return;
    std::uint8_t& byte = Unshared().looks[static_cast<size_t>(record)];
    // Clearing kMarked (4) in a byte of 5 leaves 1, still greyed.
    byte = static_cast<std::uint8_t>(on ? byte | look : byte & ~look);
}

void GameRowLooks::SetToolTip(int32 record, std::string tip) {
    if (record < 0 || record >= m_count) return;
    auto now = m_shared->tips.find(record);
    // With reasons, an empty tip is kept: it stands for the reason too.
    bool keepEmpty = m_shared->reasons != nullptr;
    bool same = now == m_shared->tips.end() ? tip.empty() && !keepEmpty : now->second == tip;
    if (same) return;
    Shared& shared = Unshared();
    if (tip.empty() && !keepEmpty)
        shared.tips.erase(record);
    else
        shared.tips[record] = std::move(tip);
}

void GameRowLooks::SetReasons(std::shared_ptr<const RowReasons> reasons) {
    if (m_shared != nullptr && m_shared->reasons == reasons) return;
    Unshared().reasons = std::move(reasons);
}

std::shared_ptr<const RowSource> GameRowLooks::Rows(RowRecords records) {
    if (m_shared == nullptr) Reset(nullptr, 0, nullptr, {});
    // Handed out and unchanged since: a display given the same rows keeps its place.
    if (m_lastRows != nullptr && records == m_lastRecords) return m_lastRows;
    // Copied before the next statement moves `records` away. The comparison above is by pointer,
    // so an equal list in another vector gives new rows.
    m_lastRecords = records;
    m_lastRows =
        std::make_shared<SharedRows>(m_records, m_count, m_keeper, m_shared, std::move(records));
    return m_lastRows;
}

}  // namespace jv
