// SPDX-License-Identifier: MIT
// The verdicts of today's MAME on the sets it verified, kept in a file of our
// own in the settings folder ("VerifiedSets"), so that a warm start verifies
// only the sets that changed. A verdict holds while its set's archive is the
// same file (path, size, mtime), and so is each other archive it depends on
// (a parent's, a BIOS's: a line of its own after the path, path TAB size TAB
// mtime), and the emulator is the one that gave it.
//
//   Joyvault verified sets 1
//   emulator <TAB> what the emulator is (its identity, one line)
//   set <TAB> name <TAB> path <TAB> size <TAB> mtime <TAB> good|bad|incomplete <TAB> words
//
// Every field is escaped as SideFile.h has it, so MAME's words, line feeds
// and tabs included, stay on their record's line.
#pragma once

#include <catalogue/VerifyListing.h>
#include <emulator/SettingsFolder.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace jv {

inline constexpr const char* kVerifiedSetsPath = JV_SETTINGS_FOLDER "/VerifiedSets";

struct SetIdentity {
    std::string path;
    int64_t size = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const SetIdentity&) const = default;
};

// None when nothing is there to be looked at.
std::optional<SetIdentity> setIdentityOf(const std::string& path);

class SetVerdicts {
public:
    SetVerdicts() = default;
    explicit SetVerdicts(std::string emulator) : m_emulator(std::move(emulator)) {}

    // The verdicts in the file at `path` (a host path) given by `emulator`.
    // A missing file, or one of another emulator, gives none; a damaged one
    // gives none and says so in one line on standard error.
    static SetVerdicts Read(const std::string& path, const std::string& emulator);
    // Atomically; false when the file could not be written.
    bool Write(const std::string& path) const;

    // The verdict on `name` while its set is still `identity`.
    std::optional<VerifiedSet> Find(const std::string& name, const SetIdentity& identity) const;
    void Remember(const std::string& name, const SetIdentity& identity,
                  const VerifiedSet& verified);
    size_t Count() const { return m_sets.size(); }

private:
    struct Entry {
        SetIdentity set;
        VerifiedSet verified;
    };

    std::string m_emulator;
    std::map<std::string, Entry> m_sets;
};

}  // namespace jv
