// SPDX-License-Identifier: MIT
#include "window/RomPathSets.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace jv {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

RomPathSets::RomPathSets(std::vector<std::string> folders) : m_folders(std::move(folders)) {
    for (const std::string& folder : m_folders) Read(folder);
}

void RomPathSets::Read(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A link, or a file system that does not say, is looked at.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder =
                fstatat(dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            m_names.Add(name);
        else if (endsWith(name, ".zip"))
            m_names.Add(name.substr(0, name.size() - 4));
        else if (endsWith(name, ".7z"))
            m_names.Add(name.substr(0, name.size() - 3));
    }
    closedir(listing);
}

bool RomPathSets::Present(std::string_view romName) const {
    // A set is an entry of the folder itself; no file name holds a NUL.
    if (romName.find('/') != std::string_view::npos || romName.find('\0') != std::string_view::npos)
        return false;
    return m_names.Contains(romName);
}

}  // namespace jv
