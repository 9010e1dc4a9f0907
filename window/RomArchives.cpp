#include "RomArchives.h"

#include <Shares.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace jv {
namespace {

constexpr size_t kNamesPerShare = 1024;
constexpr unsigned kMostShares = 4;

size_t hashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

void FolderNames::Add(std::string_view name) {
    m_starts.push_back(static_cast<uint32_t>(m_block.size()));
    m_block.append(name);
    m_block.push_back('\0');
}

std::string_view FolderNames::NameAt(uint32_t index) const {
    return m_block.c_str() + m_starts[index];
}

void FolderNames::Seal() {
    size_t size = 16;
    while (size < 2 * m_starts.size()) size *= 2;
    m_slots.assign(size, 0);
    for (uint32_t i = 0; i < m_starts.size(); ++i) {
        size_t slot = hashOf(NameAt(i)) & (size - 1);
        while (m_slots[slot] != 0) slot = (slot + 1) & (size - 1);
        m_slots[slot] = i + 1;
    }
}

bool FolderNames::Contains(std::string_view name) const {
    if (m_slots.empty()) return false;
    size_t mask = m_slots.size() - 1;
    for (size_t slot = hashOf(name) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        if (NameAt(m_slots[slot] - 1) == name) return true;
    }
    return false;
}

RomArchives::RomArchives(const std::string& folder) : m_path(folder) {
    // A folder that can be searched but not read still answers lookups.
    m_folder = open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = opendir(m_path.c_str());
    if (listing == nullptr) return;
    std::vector<std::string> archives;
    while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.size() >= 4 && name.substr(name.size() - 4) == ".zip") archives.emplace_back(name);
    }
    closedir(listing);
    std::vector<char> readable(archives.size(), 0);
    std::vector<size_t> bounds = shareBounds(archives.size(), kNamesPerShare, kMostShares);
    runShares(bounds, [&](size_t k) {
        for (size_t i = bounds[k]; i < bounds[k + 1]; ++i)
            readable[i] = Readable(archives[i]) ? 1 : 0;
    });
    for (size_t i = 0; i < archives.size(); ++i) {
        if (readable[i]) m_readable.Add(archives[i]);
    }
    m_readable.Seal();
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
    return Readable(file);
}

bool RomArchives::IsFolder(const char* path) const {
    struct stat read, named;
    return m_folder >= 0 && fstat(m_folder, &read) == 0 && stat(path, &named) == 0 &&
           read.st_dev == named.st_dev && read.st_ino == named.st_ino;
}

bool RomArchives::Readable(const std::string& file) const {
    if (m_folder >= 0) return faccessat(m_folder, file.c_str(), R_OK, AT_EACCESS) == 0;
    return faccessat(AT_FDCWD, (m_path + "/" + file).c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace jv
