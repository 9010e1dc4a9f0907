// SPDX-License-Identifier: MIT
// The names of a folder, looked up by a view of a name without a copy. The
// names sit back to back in one block and are found through a table of
// their places: a folder of 45,000 archives costs some hundreds of
// kilobytes, where a set of strings would cost a node and a string each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

class FolderNames {
public:
    // Room for `count` names of `bytes` bytes in all, so that a listing of
    // known size is taken without growing.
    void Reserve(size_t count, size_t bytes);
    // A name already there, or one holding a NUL, is not added again.
    void Add(std::string_view name);
    bool Contains(std::string_view name) const;
    size_t Size() const { return m_count; }

private:
    bool IsAt(uint64_t slot, std::string_view name) const;
    size_t SlotOf(std::string_view name, size_t hash) const;
    void Rehash(size_t slots);

    std::string m_bytes;  // each name followed by a NUL
    // A name's place in m_bytes plus one, in the low 32 bits (0 is a free
    // slot), and its hash's high 32 bits above: most names looked for and
    // not there are told apart without reading m_bytes.
    std::vector<uint64_t> m_slots;
    size_t m_count = 0;
};

}  // namespace jv
