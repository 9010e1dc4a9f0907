// SPDX-License-Identifier: MIT
// The first row of each ROM name among some of the catalogue's rows, found
// by the name: how a set's verdict finds its row. It holds a row number a
// row, not a copy of the name, and is made only when verification starts.
#pragma once

#include <SupportDefs.h>
#include <catalogue/ROMType.h>

#include <functional>
#include <string_view>
#include <vector>

namespace jv {

class RowsByName {
public:
    // Rows 0 to count - 1 of `records` for which `chosen` holds. The records
    // must outlive this index and keep their names.
    RowsByName(const ROMType* records, int32 count, const std::function<bool(int32)>& chosen);

    // The first chosen row named `name`; -1 when there is none.
    int32 Find(std::string_view name) const;
    bool Empty() const { return m_rows.empty(); }

private:
    const ROMType* m_records;
    std::vector<int32> m_rows;  // by name, one a name
};

}  // namespace jv
