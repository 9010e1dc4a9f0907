// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the three listing parsers and to the catalogue
// file's reader, and checks what must hold whatever the bytes: no value holds
// a line feed, the titles come out in order, and a catalogue written from
// the parsed records reads back as exactly those records.
#include <catalogue/LineSource.h>
#include <catalogue/ListingParsers.h>
#include <catalogue/RomFile.h>
#include <catalogue/RomSort.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records past this many show nothing new and only slow each run down.
constexpr int kMostRecords = 300;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool holdsLineFeed(const ROMType& record) {
    for (const std::string* value : {&record.name, &record.desc, &record.year, &record.manu})
        if (value->find('\n') != std::string::npos) return true;
    return false;
}

// What the file keeps of a word value: its first blank-separated word.
std::string firstWordOf(const std::string& value) {
    size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return value.substr(start, value.find(' ', start) - start);
}

ROMType asStored(ROMType record) {
    for (std::string* word : {&record.year, &record.reserved1, &record.reserved2})
        *word = firstWordOf(*word);
    return record;
}

std::string written(const RomTable& table, const std::vector<std::uint32_t>& order) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    jv::writeRomFile(out, table.data(), order);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

void checkListings(FuzzedDataProvider& input) {
    jv::TextLines count(input.ConsumeRandomLengthString());
    jv::TextLines full(input.ConsumeRandomLengthString());
    jv::TextLines games(input.ConsumeRemainingBytesAsString());
    const int size = std::min(jv::boundedRomCount(jv::readCountListing(count)), kMostRecords);
    RomTable table(size);
    jv::readFullListing(full, table.data(), size);
    jv::readGamesListing(games, table.data(), size);
    for (const ROMType& record : table) require(!holdsLineFeed(record));

    const std::vector<std::uint32_t> order = jv::titleOrder(table.data(), size);
    for (size_t k = 1; k < order.size(); ++k) {
        const std::string& before = table[order[k - 1]].desc;
        const std::string& after = table[order[k]].desc;
        require(before < after || (before == after && order[k - 1] < order[k]));
    }
    RomTable sorted = table;
    jvSortRoms(sorted.data(), size);
    for (int k = 0; k < size; ++k) require(sorted[k] == table[order[k]]);

    jv::TextLines file(written(table, order));
    require(jv::readRomFileCount(file) == size);
    RomTable back(size);
    require(jv::readRomFileRecords(file, back.data(), size) == size);
    for (int k = 0; k < size; ++k) require(back[k] == asStored(table[order[k]]));
    std::string_view rest;
    require(!file.Next(rest));
}

void checkRomFile(const uint8_t* data, size_t size) {
    jv::TextLines file(std::string(reinterpret_cast<const char*>(data), size));
    const int count = jv::readRomFileCount(file);
    require(count >= 0 && count <= jv::kRomCountBound);
    const int records = std::min(count, kMostRecords);
    RomTable table(records);
    const int read = jv::readRomFileRecords(file, table.data(), records);
    require(read >= 0 && read <= records);
    for (int k = read; k < records; ++k) require(table[k] == ROMType());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRomFile(data, size);
    FuzzedDataProvider input(data, size);
    checkListings(input);
    return 0;
}
