// SPDX-License-Identifier: MIT
// What the catalogue's tests share: a settings folder of their own for
// ROMList, and short ways to write records and texts.
#pragma once

#include <TempFolder.h>
#include <catalogue/ROMType.h>
#include <emulator/ChildRun.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Lets a failed comparison show which member differs.
inline void PrintTo(const ROMType& record, std::ostream* out) {
    *out << "{" << testing::PrintToString(record.name) << ", "
         << testing::PrintToString(record.desc) << ", " << testing::PrintToString(record.year)
         << ", " << testing::PrintToString(record.manu) << ", "
         << testing::PrintToString(record.reserved1) << ", "
         << testing::PrintToString(record.reserved2) << "}";
}

namespace jv::test {

// The probes' time limit for as long as it lives, then the one before.
class ScopedProbeTimeLimit {
public:
    explicit ScopedProbeTimeLimit(std::chrono::milliseconds limit) : m_before(probeTimeLimit()) {
        setProbeTimeLimit(limit);
    }
    ~ScopedProbeTimeLimit() { setProbeTimeLimit(m_before); }
    ScopedProbeTimeLimit(const ScopedProbeTimeLimit&) = delete;
    ScopedProbeTimeLimit& operator=(const ScopedProbeTimeLimit&) = delete;

private:
    std::chrono::milliseconds m_before;
};

// Points the settings root at a temporary folder holding "Tolvo/Joyvault".
class SettingsFolder {
public:
    SettingsFolder()
        : m_config("XDG_CONFIG_HOME", m_root.Path().c_str()), m_folder(m_root / "Tolvo/Joyvault") {
        std::filesystem::create_directories(m_folder);
    }
    const std::string& Folder() const { return m_folder; }
    std::string RomList() const { return m_folder + "/ROMList"; }

private:
    TempFolder m_root;
    ScopedEnv m_config;
    std::string m_folder;
};

inline ROMType game(std::string name, std::string desc, std::string year = "",
                    std::string manu = "") {
    ROMType record;
    record.name = std::move(name);
    record.desc = std::move(desc);
    record.year = std::move(year);
    record.manu = std::move(manu);
    return record;
}

// `text` padded with blanks to `width` characters.
inline std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

}  // namespace jv::test
