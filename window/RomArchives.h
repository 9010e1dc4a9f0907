// SPDX-License-Identifier: MIT
// Which games' archives are there: "ROMS/" + name + ".zip" can be opened for
// reading. The folder is read once, so that a missing archive costs a lookup
// instead of a failed open; an archive that is listed is still tested for
// reading. Where the folder cannot be read, every archive is tried in turn;
// where there is none, no archive is.
#pragma once

#include <window/FolderNames.h>

#include <string>
#include <string_view>

namespace jv {

class RomArchives {
public:
    // Reads the folder `folder` (an emulator's "ROMS/") and tries
    // each archive in it for reading, a few threads at a time: an open takes
    // a system call apiece, and a full set holds tens of thousands.
    explicit RomArchives(const std::string& folder);
    ~RomArchives();
    RomArchives(RomArchives&& other) noexcept;
    RomArchives& operator=(RomArchives&&) = delete;
    RomArchives(const RomArchives&) = delete;
    RomArchives& operator=(const RomArchives&) = delete;

    bool Present(std::string_view romName) const;
    // Whether `path` names the folder that was read.
    bool IsFolder(const char* path) const;
    const std::string& Folder() const { return m_path; }
    // Whether the folder is there, readable or not.
    bool Exists() const { return m_folder >= 0 || !m_listed; }

private:
    bool Readable(const char* file) const;

    std::string m_path;
    bool m_listed = false;
    int m_folder = -1;       // ROMS/, opened for lookups only; -1 when it would not open
    FolderNames m_readable;  // the listed archives that could be opened for reading
};

}  // namespace jv
