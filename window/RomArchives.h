// Which games' archives are there: "ROMS/" + name + ".zip" can be opened for
// reading. The folder is read once, so that a missing archive costs a lookup
// instead of a failed open; an archive that is listed is still tested for
// reading. Where the folder cannot be read, every archive is tried in turn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// The names of one folder, in one block, found by open addressing: tens of
// thousands of them cost two allocations and a lookup touches one or two lines.
class FolderNames {
public:
    void Add(std::string_view name);
    // Makes the table; names added afterwards are not found.
    void Seal();
    bool Contains(std::string_view name) const;

private:
    std::string_view NameAt(uint32_t index) const;

    std::string m_block;             // every name, each ended by a NUL
    std::vector<uint32_t> m_starts;  // where each name begins in the block
    std::vector<uint32_t> m_slots;   // 1 + the name's index, 0 for none
};

class RomArchives {
public:
    // Reads the folder "ROMS/" of the current folder, or `folder`, and tries
    // each archive in it for reading, a few threads at a time: an open takes
    // a system call apiece, and a full set holds tens of thousands.
    RomArchives() : RomArchives("ROMS") {}
    explicit RomArchives(const std::string& folder);
    ~RomArchives();
    RomArchives(RomArchives&& other) noexcept;
    RomArchives& operator=(RomArchives&&) = delete;
    RomArchives(const RomArchives&) = delete;
    RomArchives& operator=(const RomArchives&) = delete;

    bool Present(std::string_view romName) const;
    // Whether `path` names the folder that was read.
    bool IsFolder(const char* path) const;

private:
    bool Readable(const std::string& file) const;

    std::string m_path;
    bool m_listed = false;
    int m_folder = -1;       // ROMS/, opened for lookups only; -1 when it would not open
    FolderNames m_readable;  // the listed archives that could be opened for reading
};

}  // namespace jv
