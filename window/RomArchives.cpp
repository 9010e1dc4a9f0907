// SPDX-License-Identifier: MIT
#include "RomArchives.h"

#include <Shares.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace jv {
namespace {

constexpr size_t kNamesPerShare = 1024;
constexpr unsigned kMostShares = 8;

}  // namespace

RomArchives::RomArchives(const std::string& folder) : m_path(folder) {
    // A folder that can be searched but not read still answers lookups.
    m_folder = open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // No folder, so no archive in it: the common case of an emulator
        // installed without one, which would otherwise cost a call a game.
        m_listed = true;
        return;
    }
    DIR* listing = opendir(m_path.c_str());
    if (listing == nullptr) return;
    // The archives' names back to back, each ended by its NUL, as the tries want them.
    std::string names;
    std::vector<size_t> places;
    while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".zip") continue;
        places.push_back(names.size());
        names.append(name).push_back('\0');
    }
    closedir(listing);
    std::vector<char> readable(places.size(), 0);
    std::vector<size_t> bounds = shareBounds(places.size(), kNamesPerShare, kMostShares);
    runShares(bounds, [&](size_t k) {
        for (size_t i = bounds[k]; i < bounds[k + 1]; ++i)
            readable[i] = Readable(names.c_str() + places[i]) ? 1 : 0;
    });
    m_readable.Reserve(places.size(), names.size());
    for (size_t i = 0; i < places.size(); ++i) {
        if (readable[i]) m_readable.Add(names.c_str() + places[i]);
    }
    m_listed = true;
}

RomArchives::~RomArchives() {
    if (m_folder >= 0) close(m_folder);
}

RomArchives::RomArchives(RomArchives&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_listed(other.m_listed),
      m_folder(other.m_folder),
      m_readable(std::move(other.m_readable)) {
    other.m_folder = -1;
    other.m_listed = false;
}

bool RomArchives::Present(std::string_view romName) const {
    // No file name holds a NUL; the path would stop at it and name another file.
    if (romName.find('\0') != std::string_view::npos) return false;
    std::string file;
    file.reserve(romName.size() + 4);
    file.append(romName).append(".zip");
    // A name with a folder in it is not among the folder's own entries.
    if (m_listed && file.find('/') == std::string::npos) return m_readable.Contains(file);
    return Readable(file.c_str());
}

bool RomArchives::IsFolder(const char* path) const {
    struct stat read, named;
    return m_folder >= 0 && fstat(m_folder, &read) == 0 && stat(path, &named) == 0 &&
           read.st_dev == named.st_dev && read.st_ino == named.st_ino;
}

bool RomArchives::Readable(const char* file) const {
    if (m_folder >= 0) return faccessat(m_folder, file, R_OK, AT_EACCESS) == 0;
    return faccessat(AT_FDCWD, (m_path + "/" + file).c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace jv
