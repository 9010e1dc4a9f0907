// SPDX-License-Identifier: MIT
// ZipArchive: the entries of a zip file, read as MAME's artwork zips hold
// them (titles.zip beside a titles folder, snap.zip beside snap).
//
// Only the central directory is read when the archive opens, every offset
// and size in it checked against the file before it is used. An entry is
// offered only under a plain name ("pacman.png"): a name with a folder in
// it, an absolute one or "..", and an encrypted entry, are left out. Entries
// are stored or deflated; each is read whole, its size bounded before any
// inflating and its CRC checked. Nothing is ever written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jv {

class ZipArchive {
public:
    // Far beyond any picture; an entry that claims more is not read.
    static constexpr uint64_t kMostEntryBytes = uint64_t{64} << 20;

    // The archive in the regular file at `path`; none, quietly, when the
    // file is missing, not regular, or not a zip.
    static std::optional<ZipArchive> Open(const std::string& path);
    // The archive in `bytes`, which must outlive it.
    static std::optional<ZipArchive> FromBytes(std::string_view bytes);

    // The plain names of the entries it can give, in the archive's order.
    std::vector<std::string> Names() const;
    bool Has(std::string_view name) const;
    // The entry's bytes; none when it is not there, larger than `most`, or
    // damaged (cut short, a bad CRC, a method other than stored or deflate).
    std::optional<std::string> Read(std::string_view name, uint64_t most = kMostEntryBytes) const;

private:
    // Reads `size` bytes at `offset` into `into`; false when they are not all there.
    using ReadAt = std::function<bool(uint64_t offset, size_t size, char* into)>;
    struct Entry {
        std::string name;
        uint16_t method = 0;
        uint32_t crc = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint64_t localOffset = 0;
    };

    ZipArchive(ReadAt read, uint64_t fileSize) : m_read(std::move(read)), m_fileSize(fileSize) {}
    bool ReadDirectory();
    const Entry* Find(std::string_view name) const;

    ReadAt m_read;
    uint64_t m_fileSize = 0;
    uint64_t m_directoryOffset = 0;  // the entries' data lies before it
    std::vector<Entry> m_entries;
    // Where each name's entry is in m_entries: an art zip holds tens of
    // thousands, looked up one a selection.
    std::unordered_map<std::string, size_t> m_byName;
};

}  // namespace jv
