// SPDX-License-Identifier: MIT
#include "catalogue/LineSource.h"

#include <algorithm>
#include <cstring>

namespace jv {
namespace {

constexpr size_t kBlockSize = size_t{64} * 1024;

}  // namespace

bool ViewLines::Next(std::string_view& line) {
    if (m_rest.empty()) return false;
    size_t end = m_rest.find('\n');
    if (end == std::string_view::npos) {
        line = m_rest.substr(0, kLongestLine);
        m_rest = {};
    } else {
        line = m_rest.substr(0, std::min(end, kLongestLine));
        m_rest.remove_prefix(end + 1);
    }
    return true;
}

StreamLines::StreamLines(std::FILE* stream) : m_stream(stream), m_block(kBlockSize) {}

bool StreamLines::Refill() {
    m_begin = 0;
    m_end = m_stream == nullptr ? 0 : std::fread(m_block.data(), 1, m_block.size(), m_stream);
    return m_end > 0;
}

bool StreamLines::Next(std::string_view& line) {
    bool spanning = false;
    m_spanning.clear();
    for (;;) {
        if (m_begin == m_end && !Refill()) {
            if (!spanning) return false;
            line = m_spanning;
            return true;
        }
        const char* start = m_block.data() + m_begin;
        size_t available = m_end - m_begin;
        const void* feed = std::memchr(start, '\n', available);
        // What of this piece the line keeps: nothing past the bound.
        auto kept = [this](size_t length) {
            return std::min(length, kLongestLine - std::min(kLongestLine, m_spanning.size()));
        };
        if (feed != nullptr) {
            size_t length = static_cast<const char*>(feed) - start;
            m_begin += length + 1;
            if (!spanning) {
                line = std::string_view(start, std::min(length, kLongestLine));
            } else {
                m_spanning.append(start, kept(length));
                line = m_spanning;
            }
            return true;
        }
        m_spanning.append(start, kept(available));
        spanning = true;
        m_begin = m_end;
    }
}

}  // namespace jv
