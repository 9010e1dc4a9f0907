// SPDX-License-Identifier: MIT
#include "window/GameFinder.h"

#include <string_view>

namespace jv {
namespace {

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void appendLowered(std::string& text, const std::string& value) {
    for (char c : value) text.push_back(lowered(c));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void GameFinder::SetCatalogue(const ROMType* records, int32 count) {
    m_records = records;
    m_count = count > 0 ? count : 0;
    m_flags.assign(static_cast<size_t>(m_count), 0);
    m_text.clear();
    m_textStart.clear();
}

void GameFinder::SetFlag(int32 record, Flag flag, bool on) {
    if (record < 0 || record >= m_count) return;
    std::uint8_t& flags = m_flags[static_cast<size_t>(record)];
    flags = on ? (flags | flag) : (flags & ~flag);
}

bool GameFinder::HasFlag(int32 record, Flag flag) const {
    if (record < 0 || record >= m_count) return false;
    return (m_flags[static_cast<size_t>(record)] & flag) != 0;
}

std::vector<std::string> GameFinder::Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(lowered(c));
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

void GameFinder::BuildText() const {
    if (!m_textStart.empty() || m_count == 0) return;
    m_textStart.reserve(static_cast<size_t>(m_count) + 1);
    for (int32 i = 0; i < m_count; ++i) {
        const ROMType& record = m_records[i];
        m_textStart.push_back(static_cast<std::uint32_t>(m_text.size()));
        // A byte no word holds keeps a word from matching across two values.
        appendLowered(m_text, record.desc);
        m_text.push_back('\n');
        appendLowered(m_text, record.name);
        m_text.push_back('\n');
        appendLowered(m_text, record.manu);
        m_text.push_back('\n');
    }
    m_textStart.push_back(static_cast<std::uint32_t>(m_text.size()));
}

std::vector<int32> GameFinder::Matching(const FindSettings& settings) const {
    std::vector<std::string> words = Words(settings.words);
    std::uint8_t required = settings.availableOnly ? kPresent : 0;
    if (settings.favouritesOnly) required |= kFavourite;
    std::uint8_t refused = 0;
    if (settings.hideClones) refused |= kClone;
    if (settings.hideMachines) refused |= kMachine;
    if (!words.empty()) BuildText();
    std::vector<int32> matching;
    std::string_view all(m_text);
    for (int32 i = 0; i < m_count; ++i) {
        std::uint8_t flags = m_flags[static_cast<size_t>(i)];
        if ((flags & required) != required || (flags & refused) != 0) continue;
        if (!words.empty()) {
            size_t start = m_textStart[static_cast<size_t>(i)];
            std::string_view text =
                all.substr(start, m_textStart[static_cast<size_t>(i) + 1] - start);
            bool every = true;
            for (const std::string& word : words) {
                if (text.find(word) == std::string_view::npos) {
                    every = false;
                    break;
                }
            }
            if (!every) continue;
        }
        matching.push_back(i);
    }
    return matching;
}

}  // namespace jv
