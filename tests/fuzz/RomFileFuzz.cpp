// SPDX-License-Identifier: MIT
// Fuzz target: any bytes as ROMList, read as the start-up's read-ahead reads
// it (the whole text, in shares side by side, their size from the input's
// first byte) and as the load reads it from the top of the open file. Both
// must give the same count, the same records read and the same table.
#include <catalogue/LineSource.h>
#include <catalogue/RomFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Larger counts show nothing new and only slow each run down.
constexpr int kMostRecords = 5000;
constexpr size_t kTable = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t perShare = 1 + data[0] % 64;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        jv::TextLines lines(text);
        if (jv::readRomFileCount(lines) > kMostRecords) return 0;
    }

    RomTable ahead(kTable);
    jv::RomFileLoad aheadLoad = jv::readRomFileText(text, ahead, perShare);

    RomTable streamed(kTable);
    jv::RomFileLoad streamedLoad;
    std::FILE* file = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r");
    {
        jv::StreamLines lines(file);
        streamedLoad.count = jv::readRomFileCount(lines);
        if (streamed.size() < static_cast<size_t>(streamedLoad.count))
            streamed.resize(streamedLoad.count);
        streamedLoad.recordsRead =
            jv::readRomFileRecords(lines, streamed.data(), streamedLoad.count);
    }
    if (file != nullptr) std::fclose(file);

    if (aheadLoad.count != streamedLoad.count ||
        aheadLoad.recordsRead != streamedLoad.recordsRead || ahead != streamed)
        std::abort();
    return 0;
}
