#include "CatalogueLoad.h"

#include <HostPath.h>
#include <ReadAhead.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "LineSource.h"
#include "RomFile.h"
#include "TraceLine.h"

namespace {

std::FILE* openRomFile() {
    return std::fopen(jv::hostPath(jv::kRomListPath).c_str(), "r");
}

jv::RomFileLoad readOpenRomFile(std::FILE* file, RomTable& romTable) {
    jv::RomFileLoad load;
    jv::StreamLines lines(file);
    load.count = jv::readRomFileCount(lines);
    if (romTable.size() < static_cast<size_t>(load.count)) romTable.resize(load.count);
    load.recordsRead = jv::readRomFileRecords(lines, romTable.data(), load.count);
    return load;
}

jv::RomFileAhead readRomFileAhead(const std::string& path) {
    jv::RomFileAhead ahead;
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return ahead;
    struct stat status;
    std::FILE* file = fstat(descriptor, &status) == 0 ? fdopen(descriptor, "r") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        return ahead;
    }
    ahead.table = RomTable(kMaxRoms);
    ahead.load = readOpenRomFile(file, ahead.table);
    ahead.file = jv::identityOf(status);
    std::fclose(file);
    return ahead;
}

// The records read ahead, when there are and ROMList is still the file they
// came from.
bool takeRomFileAhead(RomTable& romTable, jv::RomFileLoad& load) {
    std::optional<jv::RomFileAhead> ahead = jv::ReadAhead<jv::RomFileAhead>::Take();
    if (!ahead || !ahead->file || romTable.size() != static_cast<size_t>(kMaxRoms)) return false;
    if (jv::identityOf(jv::hostPath(jv::kRomListPath).c_str()) != ahead->file) return false;
    romTable.swap(ahead->table);
    load = ahead->load;
    return true;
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
    jv::RomFileLoad load;
    if (!takeRomFileAhead(romTable, load)) load = jv::loadRomFile(romTable);
    jv::printTraceLine(std::to_string(load.count));
    jv::printTraceLine(load.recordsRead > 0 ? romTable[load.recordsRead - 1].desc : "");
}

namespace jv {

RomFileLoad loadRomFile(RomTable& romTable) {
    std::FILE* file = openRomFile();
    if (file == nullptr) return {};
    RomFileLoad load = readOpenRomFile(file, romTable);
    std::fclose(file);
    return load;
}

std::function<RomFileAhead()> romFileReading() {
    return [path = hostPath(kRomListPath)] { return readRomFileAhead(path); };
}

}  // namespace jv
