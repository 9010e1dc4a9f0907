// SPDX-License-Identifier: MIT
#include "TestZip.h"

#include <zlib.h>

#include <stdexcept>

namespace jv::test {
namespace {

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string rawDeflate(const std::string& content) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string makeZip(const std::vector<ZipEntry>& entries, const std::string& comment) {
    std::string file;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        std::string data = entry.deflate ? rawDeflate(entry.content) : entry.content;
        uint32_t crc =
            static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(entry.content.data()),
                                        static_cast<uInt>(entry.content.size())));
        if (entry.claimedCrc >= 0) crc = static_cast<uint32_t>(entry.claimedCrc);
        uint32_t size = entry.claimedSize >= 0 ? static_cast<uint32_t>(entry.claimedSize)
                                               : static_cast<uint32_t>(entry.content.size());
        uint32_t offset = static_cast<uint32_t>(file.size());
        uint16_t method = entry.deflate ? 8 : 0;

        put32(file, 0x04034b50);
        put16(file, 20);
        put16(file, entry.flags);
        put16(file, method);
        put32(file, 0);  // time and date
        put32(file, crc);
        put32(file, static_cast<uint32_t>(data.size()));
        put32(file, size);
        put16(file, static_cast<uint32_t>(entry.name.size()));
        put16(file, 0);
        file += entry.name;
        file += data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, entry.flags);
        put16(directory, method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, static_cast<uint32_t>(data.size()));
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(entry.name.size()));
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += entry.name;
    }
    uint32_t directoryOffset = static_cast<uint32_t>(file.size());
    file += directory;
    put32(file, 0x06054b50);
    put16(file, 0);
    put16(file, 0);
    put16(file, static_cast<uint32_t>(entries.size()));
    put16(file, static_cast<uint32_t>(entries.size()));
    put32(file, static_cast<uint32_t>(directory.size()));
    put32(file, directoryOffset);
    put16(file, static_cast<uint32_t>(comment.size()));
    file += comment;
    return file;
}

}  // namespace jv::test
