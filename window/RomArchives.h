// SPDX-License-Identifier: MIT
// Which games' archives are there: "ROMS/" + name + ".zip" can be opened for
// reading. The folder is read once, so that a missing archive costs a lookup
// instead of a failed open; an archive that is listed is still tested for
// reading. Where the folder cannot be read, every archive is tried in turn;
// where there is none, no archive is. The tries of the listed archives are
// made as the folder is read, or, when asked for later, by whoever asks
// first: a start-up that shows the rows first has them tried afterwards.
#pragma once

#include <string>
#include <string_view>

#include "FolderNames.h"

namespace jv {

class RomArchives {
public:
    enum class Tries {
        WhileListing,  // every listed archive, a few threads at a time, before the reading ends
        WhenAsked,     // each listed archive once Present asks for it
    };
    // Reads the folder `folder` (an emulator's "ROMS/") and tries each
    // archive in it for reading: an open takes a system call apiece, and a
    // full set holds tens of thousands.
    explicit RomArchives(const std::string& folder, Tries when = Tries::WhileListing);
    ~RomArchives();
    RomArchives(RomArchives&& other) noexcept;
    RomArchives& operator=(RomArchives&&) = delete;
    RomArchives(const RomArchives&) = delete;
    RomArchives& operator=(const RomArchives&) = delete;

    // Safe on any thread at once.
    bool Present(std::string_view romName) const;
    // Whether Present would have to try the archive, a system call, rather
    // than answer from the listing: the folder lists it, untried.
    bool Untried(std::string_view romName) const;
    // Lets go of the listing, megabytes for a full set: from then on every
    // archive asked for is tried, as one the folder listed.
    void ForgetListing();
    // Whether `path` names the folder that was read.
    bool IsFolder(const char* path) const;

private:
    bool Readable(const char* file) const;
    // The archive's file name, when the listing answers for it.
    static bool ListedName(std::string_view romName, std::string* file);

    std::string m_path;
    bool m_listed = false;
    int m_folder = -1;  // ROMS/, opened for lookups only; -1 when it would not open
    bool m_triesAsked = false;
    // The listed archives that could be opened for reading; every listed one
    // when the tries are made as asked.
    FolderNames m_readable;
};

}  // namespace jv
