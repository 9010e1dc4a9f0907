#include "RomArchives.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace jv {

RomArchives::RomArchives() {
    DIR* folder = opendir("ROMS");
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) m_names.insert(entry->d_name);
    closedir(folder);
    m_listed = true;
}

bool RomArchives::Present(const std::string& romName) const {
    std::string file = romName + ".zip";
    // A name with a folder in it is not among the folder's own entries.
    if (m_listed && file.find('/') == std::string::npos && m_names.count(file) == 0) return false;
    return Readable("ROMS/" + file);
}

bool RomArchives::Readable(const std::string& path) {
    return faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace jv
