// SPDX-License-Identifier: MIT
// SharedText: an immutable text whose copies share one block of bytes. A
// list hands its rows to the display on every change; with 45,000 titles a
// copy that costs a count, not an allocation and the bytes, is what keeps
// that hand-over cheap. The count is atomic: the display lets go of its rows
// on its own thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

namespace jv {

class SharedText {
public:
    SharedText() = default;
    // Implicit, as a std::string's are: a text is a text, however shared.
    SharedText(const char* text)
        : SharedText(text != nullptr ? std::string_view(text) : std::string_view()) {}
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(std::string_view text) {
        if (text.empty()) return;
        void* bytes = ::operator new(sizeof(Block) + text.size() + 1);
        m_block = new (bytes) Block{text.size()};
        std::memcpy(m_block->Chars(), text.data(), text.size());
        m_block->Chars()[text.size()] = '\0';
    }
    SharedText(const SharedText& other) noexcept : m_block(other.m_block) {
        if (m_block != nullptr) m_block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    SharedText& operator=(SharedText other) noexcept {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~SharedText() { Release(); }

    const char* c_str() const { return m_block != nullptr ? m_block->Chars() : ""; }
    std::string_view view() const {
        return m_block != nullptr ? std::string_view(m_block->Chars(), m_block->size)
                                  : std::string_view();
    }
    std::string str() const { return std::string(view()); }
    size_t size() const { return m_block != nullptr ? m_block->size : 0; }
    bool empty() const { return m_block == nullptr; }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.m_block == b.m_block || a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }

private:
    // The bytes follow the block itself, in the same allocation.
    struct Block {
        explicit Block(size_t length) : size(length) {}
        char* Chars() { return reinterpret_cast<char*>(this + 1); }
        std::atomic<uint32_t> refs{1};
        size_t size;
    };

    void Release() noexcept {
        if (m_block == nullptr) return;
        // The last holder, whichever thread it is on, must see every write
        // the others made before they let go.
        if (m_block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_block->~Block();
            ::operator delete(m_block);
        }
        m_block = nullptr;
    }

    Block* m_block = nullptr;
};

// For test output.
inline void PrintTo(const SharedText& text, std::ostream* out) {
    *out << '"' << text.view() << '"';
}

}  // namespace jv
