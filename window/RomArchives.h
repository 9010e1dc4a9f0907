// Which games' archives are there: "ROMS/" + name + ".zip" can be opened for
// reading. The folder is read once, so that a missing archive costs a lookup
// instead of a failed open; an archive that is listed is still tested for
// reading. Where the folder cannot be read, every archive is tried in turn.
#pragma once

#include <string>
#include <unordered_set>

namespace jv {

class RomArchives {
public:
    // Reads the folder "ROMS/" of the current folder.
    RomArchives();

    bool Present(const std::string& romName) const;

private:
    static bool Readable(const std::string& path);

    bool m_listed = false;
    std::unordered_set<std::string> m_names;  // file names in ROMS/
};

}  // namespace jv
