// SPDX-License-Identifier: MIT
#include "window/RowsByName.h"

#include <algorithm>

namespace jv {

RowsByName::RowsByName(const ROMType* records, int32 count,
                       const std::function<bool(int32)>& chosen)
    : m_records(records) {
    for (int32 row = 0; row < count; ++row)
        if (chosen(row)) m_rows.push_back(row);
    // Equal names are ordered by row number, so that the erase below keeps the lowest: rows 7 and
    // 2 of one name sort as 2, 7, and 2 stays.
    auto byName = [records](int32 a, int32 b) {
        const std::string& first = records[a].name;
        const std::string& second = records[b].name;
        return first != second ? first < second : a < b;
    };
    std::sort(m_rows.begin(), m_rows.end(), byName);
    auto sameName = [records](int32 a, int32 b) { return records[a].name == records[b].name; };
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end(), sameName), m_rows.end());
}

int32 RowsByName::Find(std::string_view name) const {
    // The search relies on the order the constructor sorted by. It stops at the first name not
    // less than the wanted one, which may be another name or the end, hence the check after it.
    auto found = std::lower_bound(m_rows.begin(), m_rows.end(), name,
                                  [this](int32 row, std::string_view wanted) {
                                      return std::string_view(m_records[row].name) < wanted;
                                  });
    if (found == m_rows.end() || m_records[*found].name != name) return -1;
    return *found;
}

}  // namespace jv
