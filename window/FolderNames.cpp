// SPDX-License-Identifier: MIT
#include "window/FolderNames.h"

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

constexpr uint64_t kTagBits = 0xffffffff00000000u;

size_t hashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

uint64_t tagOf(size_t hash) {
    return static_cast<uint64_t>(hash) & kTagBits;
}

}  // namespace

void FolderNames::Reserve(size_t count, size_t bytes) {
    m_bytes.reserve(bytes + count);
    if (slotsFor(count) > m_slots.size()) Rehash(slotsFor(count));
}

void FolderNames::Add(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return;
    // Places are held in 32 bits; a folder's names never come near that.
    if (m_bytes.size() + name.size() + 1 >= std::numeric_limits<uint32_t>::max()) return;
    if (2 * (m_count + 1) > m_slots.size()) Rehash(slotsFor(m_count + 1));
    // One look finds the name or the slot it goes in: a folder of half a
    // million archives is a cache miss a name, and the window waits for them.
    size_t hash = hashOf(name);
    size_t slot = SlotOf(name, hash);
    if (m_slots[slot] != 0) return;
    uint64_t place = m_bytes.size() + 1;
    m_bytes.append(name).push_back('\0');
    m_slots[slot] = tagOf(hash) | place;
    ++m_count;
}

bool FolderNames::Contains(std::string_view name) const {
    if (m_slots.empty()) return false;
    return m_slots[SlotOf(name, hashOf(name))] != 0;
}

bool FolderNames::IsAt(uint64_t slot, std::string_view name) const {
    size_t place = static_cast<uint32_t>(slot) - 1;
    return m_bytes.size() - place > name.size() &&
           std::memcmp(m_bytes.data() + place, name.data(), name.size()) == 0 &&
           m_bytes[place + name.size()] == '\0';
}

// The slot that holds `name`, or the free one where it would go.
size_t FolderNames::SlotOf(std::string_view name, size_t hash) const {
    size_t mask = m_slots.size() - 1;
    uint64_t tag = tagOf(hash);
    size_t slot = hash & mask;
    while (m_slots[slot] != 0 && !((m_slots[slot] & kTagBits) == tag && IsAt(m_slots[slot], name)))
        slot = (slot + 1) & mask;
    return slot;
}

void FolderNames::Rehash(size_t slots) {
    std::vector<uint64_t> old = std::move(m_slots);
    m_slots.assign(slots, 0);
    size_t mask = slots - 1;
    for (uint64_t taken : old) {
        if (taken == 0) continue;
        const char* name = m_bytes.data() + static_cast<uint32_t>(taken) - 1;
        size_t slot = hashOf(name) & mask;
        while (m_slots[slot] != 0) slot = (slot + 1) & mask;
        m_slots[slot] = taken;
    }
}

}  // namespace jv
