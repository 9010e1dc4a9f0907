// SPDX-License-Identifier: MIT
// GameTexts: each game's history text, from the history files MAME's own
// interface reads: the first history.xml and the first mameinfo.dat in its
// historypath (MameUiFolders::historyPaths).
//
// Index() finds the files and takes where each game's text lies from the
// side file "GameTexts" in the settings folder when it was made from those
// files as they are now (path, size, modification time, inode); otherwise it
// reads the files through (TextIndex.h) and keeps what it found there. It
// reads tens of megabytes, so it is for a thread of its own, never for the
// start. Once it has returned, TextFor reads one text from its file. A file
// that cannot be read whole is said once on standard error; what could be
// read of it is shown.
#pragma once

#include <FileIdentity.h>
#include <emulator/SettingsFolder.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace jv {

inline constexpr const char* kGameTextsPath = JV_SETTINGS_FOLDER "/GameTexts";

// Larger than any history file of today by far; a file past it is not read.
inline constexpr long long kLargestTextFile = 256LL << 20;

class GameTexts {
public:
    explicit GameTexts(std::vector<std::string> historyFolders);

    // Finds, and reads or takes the kept index of, the history files. Once
    // `stop` is set the reading ends early and nothing is kept.
    void Index(const std::atomic<bool>* stop = nullptr);
    bool Indexed() const { return m_indexed; }
    // Whether any history file was found.
    bool HasFiles() const;

    // The game's texts (its history, then its mameinfo text), or those of
    // `parent` for a text it has none of its own; empty when there are none
    // or a file has changed since it was indexed.
    std::string TextFor(const std::string& name, const std::string& parent) const;

private:
    struct Place {
        uint64_t offset = 0;
        uint32_t length = 0;
    };
    struct Source {
        const char* fileName;  // "history.xml", "mameinfo.dat"
        std::string path;      // empty when none was found
        long long size = 0, modifiedNs = 0, inode = 0;
        std::unordered_map<std::string, Place> places;
    };

    void Find();
    bool TakeKeptIndex();
    void ReadSource(Source& source, size_t kind, const std::atomic<bool>* stop);
    void KeepIndex() const;
    std::string TextOf(const Source& source, size_t kind, const std::string& name) const;

    std::vector<std::string> m_folders;
    Source m_sources[2] = {{"history.xml", {}, 0, 0, 0, {}}, {"mameinfo.dat", {}, 0, 0, 0, {}}};
    bool m_indexed = false;
};

}  // namespace jv
