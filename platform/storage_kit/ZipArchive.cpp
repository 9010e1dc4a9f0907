// SPDX-License-Identifier: MIT
#include "ZipArchive.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "RegularFile.h"

namespace jv {
namespace {

// Lists a zip's entries and gives out their bytes on demand. Both factories wrap their source in a
// read callback, and all parsing goes through it, so a file on disk and a block of memory meet the
// same checks. The directory must parse before a factory returns an archive; that fills the entry
// list and the name index, which every later lookup shares. Reading an entry then checks its
// claimed sizes and offsets before allocating, and its CRC after unpacking.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMostCommentSize = 0xFFFF;
// The directory of 65,535 entries with long names stays below this.
constexpr uint64_t kMostDirectoryBytes = uint64_t{32} << 20;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncrypted = 1;

// Put together byte by byte, so `at` needs no alignment and the host's byte order does not matter:
// 34 12 gives 0x1234. The unsigned cast keeps bytes from 0x80 up from sign-extending.
uint16_t little16(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t little32(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // overflow when shifted by 24.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
}

// A name that stays inside the folder it is looked up in.
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// The file stays open while any copy of the archive reads from it.
struct OpenFile {
    int descriptor = -1;
    ~OpenFile() {
        if (descriptor >= 0) close(descriptor);
    }
};

// `out` must come in already sized to what the entry claims, since that size is the output limit.
// One Z_FINISH call has to reach the stream's end and fill it exactly, so a stream that is shorter
// or longer than claimed fails.
bool inflateWhole(const std::string& compressed, std::string& out) {
    z_stream stream{};
    // Raw deflate: a zip entry has no zlib header of its own.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = inflate(&stream, Z_FINISH);
    bool whole = result == Z_STREAM_END && stream.total_out == out.size();
    inflateEnd(&stream);
    return whole;
}

}  // namespace

std::optional<ZipArchive> ZipArchive::Open(const std::string& path) {
    struct stat status {};
    auto file = std::make_shared<OpenFile>();
    file->descriptor = openRegularDescriptor(path, &status);
    if (file->descriptor < 0) return std::nullopt;
    // The callback owns a share of the open file, so copying the archive shares one descriptor.
    // pread takes its own offset, so the copies do not disturb each other's position.
    ReadAt read = [file](uint64_t offset, size_t size, char* into) {
        size_t done = 0;
        while (done < size) {
            ssize_t got = pread(file->descriptor, into + done, size - done,
                                static_cast<off_t>(offset + done));
            // A short read goes round again for the rest; an error, or the end of the file when it
            // has shrunk since opening, fails the whole read.
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    };
    ZipArchive archive(std::move(read), static_cast<uint64_t>(status.st_size));
    if (!archive.ReadDirectory()) return std::nullopt;
    return archive;
}

std::optional<ZipArchive> ZipArchive::FromBytes(std::string_view bytes) {
    ReadAt read = [bytes](uint64_t offset, size_t size, char* into) {
        // The size is compared with what remains after `offset`, as adding the two could wrap
        // round.
        if (offset > bytes.size() || size > bytes.size() - offset) return false;
        std::memcpy(into, bytes.data() + offset, size);
        return true;
    };
    ZipArchive archive(std::move(read), bytes.size());
    if (!archive.ReadDirectory()) return std::nullopt;
    return archive;
}

bool ZipArchive::ReadDirectory() {
    if (m_fileSize < kEndSize) return false;
    // The end record is the last thing in the file but for its comment.
    uint64_t tailSize = std::min<uint64_t>(m_fileSize, kEndSize + kMostCommentSize);
    std::string tail(tailSize, '\0');
    uint64_t tailStart = m_fileSize - tailSize;
    if (!m_read(tailStart, tail.size(), tail.data())) return false;
    std::optional<size_t> end;
    // Searches backwards from the last place a record fits. The decrement sits in the test, so
    // offset 0 is still tried and the unsigned counter never wraps within the body.
    for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (little32(&tail[at]) != kEndSignature) continue;
        // The signature's bytes may also turn up inside a comment, so the record's comment must
        // end exactly at the end of the file: in 100 bytes with a 10-byte comment, only 68 + 22 +
        // 10 fits.
        if (at + kEndSize + little16(&tail[at + 20]) != tail.size()) continue;
        end = at;
        break;
    }
    if (!end) return false;
    const char* record = &tail[*end];
    uint16_t disk = little16(record + 4);
    uint16_t directoryDisk = little16(record + 6);
    uint16_t entriesHere = little16(record + 8);
    uint16_t entries = little16(record + 10);
    uint64_t directorySize = little32(record + 12);
    uint64_t directoryOffset = little32(record + 16);
    uint64_t endOffset = tailStart + *end;
    // One disk only, and no zip64: a picture zip needs neither.
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) return false;
    // The directory must end no later than the end record starts, and its size is capped before
    // memory is taken for it.
    if (directoryOffset > endOffset || directorySize > endOffset - directoryOffset ||
        directorySize > kMostDirectoryBytes)
        return false;
    std::string directory(directorySize, '\0');
    if (!m_read(directoryOffset, directory.size(), directory.data())) return false;
    m_directoryOffset = directoryOffset;

    size_t at = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        // `at` never passes the directory's size, because each whole record is checked before it
        // is stepped over, so this subtraction cannot wrap.
        if (directory.size() - at < kCentralSize) return false;
        const char* header = directory.data() + at;
        if (little32(header) != kCentralSignature) return false;
        size_t nameSize = little16(header + 28);
        size_t extraSize = little16(header + 30);
        size_t commentSize = little16(header + 32);
        size_t recordSize = kCentralSize + nameSize + extraSize + commentSize;
        if (directory.size() - at < recordSize) return false;
        Entry entry;
        entry.name.assign(header + kCentralSize, nameSize);
        entry.method = little16(header + 10);
        entry.crc = little32(header + 16);
        entry.compressedSize = little32(header + 20);
        entry.size = little32(header + 24);
        entry.localOffset = little32(header + 42);
        uint16_t flags = little16(header + 8);
        // Stepped on before the test below, so that a skipped entry still leads to the next
        // record.
        at += recordSize;
        // Such an entry is dropped without failing the archive; of two with the same name, the
        // first stays.
        if ((flags & kEncrypted) != 0 || !isPlainName(entry.name) || Find(entry.name) != nullptr)
            continue;
        // Must come before the push: the size is then the new entry's index, and its name has not
        // been moved away yet.
        m_byName.emplace(entry.name, m_entries.size());
        m_entries.push_back(std::move(entry));
    }
    return true;
}

const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
    auto found = m_byName.find(std::string(name));
    return found != m_byName.end() ? &m_entries[found->second] : nullptr;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries) names.push_back(entry.name);
    return names;
}

bool ZipArchive::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

std::optional<std::string> ZipArchive::Read(std::string_view name, uint64_t most) const {
    const Entry* entry = Find(name);
    if (entry == nullptr || entry->size > most || entry->size > kMostEntryBytes)
        return std::nullopt;
    if (entry->method != kStored && entry->method != kDeflated) return std::nullopt;
    if (entry->method == kStored && entry->compressedSize != entry->size) return std::nullopt;
    // Deflate never packs better than about 1032 to 1: more claimed is a lie.
    if (entry->method == kDeflated && entry->size / 1032 > entry->compressedSize)
        return std::nullopt;
    char local[kLocalSize];
    // The local header must lie wholly before the directory; the first test keeps the subtraction
    // from wrapping.
    if (entry->localOffset > m_directoryOffset ||
        m_directoryOffset - entry->localOffset < kLocalSize ||
        !m_read(entry->localOffset, kLocalSize, local) || little32(local) != kLocalSignature)
        return std::nullopt;
    // The name and extra lengths come from the local header, as its extra field may differ in
    // length from the directory's. At offset 0, a 10-byte name and no extra put the data at 40.
    uint64_t dataOffset =
        entry->localOffset + kLocalSize + little16(local + 26) + little16(local + 28);
    // This also bounds the allocation below by the archive's own size.
    if (dataOffset > m_directoryOffset || entry->compressedSize > m_directoryOffset - dataOffset)
        return std::nullopt;
    try {
        std::string compressed(entry->compressedSize, '\0');
        if (!m_read(dataOffset, compressed.size(), compressed.data())) return std::nullopt;
        std::string bytes;
        if (entry->method == kStored) {
            bytes = std::move(compressed);
        } else {
            bytes.assign(entry->size, '\0');
            // zlib counts its input in a uInt, so a larger size would be cut off by the cast.
            if (compressed.size() > UINT_MAX || !inflateWhole(compressed, bytes))
                return std::nullopt;
        }
        // The CRC is of the unpacked bytes, whichever the method.
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                          static_cast<uInt>(bytes.size()));
        if (crc != entry->crc) return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace jv
