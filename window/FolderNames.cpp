// SPDX-License-Identifier: MIT
#include "FolderNames.h"

#include <cstring>
#include <functional>
#include <limits>

namespace jv {
namespace {

// At most half the slots in use keeps the probes short.
size_t slotsFor(size_t count) {
    size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
}

}  // namespace

void FolderNames::Reserve(size_t count, size_t bytes) {
    m_bytes.reserve(bytes + count);
    if (slotsFor(count) > m_slots.size()) Rehash(slotsFor(count));
}

void FolderNames::Add(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || Contains(name)) return;
    // Places are held in 32 bits; a folder's names never come near that.
    if (m_bytes.size() + name.size() + 1 >= std::numeric_limits<uint32_t>::max()) return;
    if (2 * (m_count + 1) > m_slots.size()) Rehash(slotsFor(m_count + 1));
    auto place = static_cast<uint32_t>(m_bytes.size());
    m_bytes.append(name).push_back('\0');
    m_slots[SlotOf(name)] = place + 1;
    ++m_count;
}

bool FolderNames::Contains(std::string_view name) const {
    if (m_slots.empty()) return false;
    return m_slots[SlotOf(name)] != 0;
}

std::string_view FolderNames::NameAt(uint32_t place) const {
    const char* start = m_bytes.data() + place;
    return std::string_view(start, std::strlen(start));
}

// The slot that holds `name`, or the free one where it would go.
size_t FolderNames::SlotOf(std::string_view name) const {
    size_t mask = m_slots.size() - 1;
    size_t slot = std::hash<std::string_view>{}(name)&mask;
    while (m_slots[slot] != 0 && NameAt(m_slots[slot] - 1) != name) slot = (slot + 1) & mask;
    return slot;
}

void FolderNames::Rehash(size_t slots) {
    std::vector<uint32_t> old = std::move(m_slots);
    m_slots.assign(slots, 0);
    for (uint32_t taken : old)
        if (taken != 0) m_slots[SlotOf(NameAt(taken - 1))] = taken;
}

}  // namespace jv
