#include "CatalogueLoad.h"

#include <HostPath.h>

#include <cstdio>
#include <string>

#include "LineSource.h"
#include "RomFile.h"
#include "TraceLine.h"

namespace {

std::FILE* openRomFile() {
    return std::fopen(jv::hostPath(jv::kRomListPath).c_str(), "r");
}

}  // namespace

bool jvCheckRomFile() {
    std::FILE* file = openRomFile();
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

int jvGetRomCount() {
    std::FILE* file = openRomFile();
    if (file == nullptr) return 0;
    jv::StreamLines lines(file);
    int count = jv::readRomFileCount(lines);
    std::fclose(file);
    return count;
}

void jvPopulateRoms(RomTable& romTable) {
    jv::RomFileLoad load = jv::loadRomFile(romTable);
    jv::printTraceLine(std::to_string(load.count));
    jv::printTraceLine(load.recordsRead > 0 ? romTable[load.recordsRead - 1].desc : "");
}

namespace jv {

RomFileLoad loadRomFile(RomTable& romTable) {
    RomFileLoad load;
    std::FILE* file = openRomFile();
    if (file == nullptr) return load;
    StreamLines lines(file);
    load.count = readRomFileCount(lines);
    if (romTable.size() < static_cast<size_t>(load.count)) romTable.resize(load.count);
    load.recordsRead = readRomFileRecords(lines, romTable.data(), load.count);
    std::fclose(file);
    return load;
}

}  // namespace jv
