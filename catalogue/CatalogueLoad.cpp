// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueLoad.h"

#include <HostPath.h>
#include <RegularFile.h>
#include <catalogue/LineSource.h>
#include <catalogue/RomFile.h>
#include <emulator/TraceLine.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ROMList when it is a plain file (through a link or not); anything else in
// its place (a pipe that would hold the open, a device that never ends, a
// folder) is no catalogue.
std::FILE* openRomFile() {
    int descriptor =
        open(jv::hostPath(jv::kRomListPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "r");
    if (file == nullptr) close(descriptor);
    return file;
}

jv::RomFileLoad readOpenRomFile(std::FILE* file, RomTable& romTable) {
    jv::RomFileLoad load;
    jv::StreamLines lines(file);
    load.count = jv::readRomFileCount(lines, &load.cut);
    if (romTable.size() < static_cast<size_t>(load.count)) romTable.resize(load.count);
    load.recordsRead = jv::readRomFileRecords(lines, romTable.data(), load.count);
    return load;
}

// The whole of an open file; false when reading it failed.
bool readWhole(int descriptor, off_t sizeHint, std::string& text) {
    text.resize(static_cast<size_t>(sizeHint > 0 ? sizeHint : 0) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) text.resize(text.size() * 2);
        ssize_t got = read(descriptor, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    text.resize(filled);
    return true;
}

// A plain file's text, mapped whole where it can be, read otherwise. Mapped,
// the text is the file's own cached pages: read, it would be megabytes of
// new memory, and touching new memory is most of what reading costs at start.
// ROMList is only ever replaced whole (written aside, then renamed), so the
// mapped file never shrinks under the parse.
class FileText {
public:
    FileText(int descriptor, off_t size) {
        if (size > 0) {
            void* mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ,
                                MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
            if (mapped != MAP_FAILED) {
                m_mapped = static_cast<const char*>(mapped);
                m_size = static_cast<size_t>(size);
                m_read = true;
                return;
            }
        }
        m_read = readWhole(descriptor, size, m_text);
    }
    ~FileText() {
        if (m_mapped != nullptr) munmap(const_cast<char*>(m_mapped), m_size);
    }
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    bool Read() const { return m_read; }
    // Lets go of the pages that hold nothing but `part` of the text, which
    // is not read again: a million records are 80 MB of text, not to be
    // held beside the table they are read into. Read again, they would
    // come back from the file as they were.
    void LetGo(std::string_view part) const {
        if (m_mapped == nullptr || part.empty()) return;
        // The mapping starts on a page, so places in it round as addresses do.
        auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        auto first = static_cast<size_t>(part.data() - m_mapped);
        size_t begin = (first + page - 1) / page * page;
        size_t end = (first + part.size()) / page * page;
        if (end > begin) madvise(const_cast<char*>(m_mapped) + begin, end - begin, MADV_DONTNEED);
    }
    std::string_view Text() const {
        if (m_mapped != nullptr) return {m_mapped, m_size};
        return m_text;
    }

private:
    const char* m_mapped = nullptr;
    size_t m_size = 0;
    std::string m_text;
    bool m_read = false;
};

}  // namespace

namespace jv {

std::string whyRomFileCannotBeRead() {
    int descriptor =
        open(jv::hostPath(jv::kRomListPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno == ENOENT ? "" : openErrorText(errno);
    struct stat status {};
    std::string why;
    if (fstat(descriptor, &status) != 0)
        why = openErrorText(errno);
    else if (S_ISDIR(status.st_mode))
        why = "it is a folder";
    else if (S_ISFIFO(status.st_mode))
        why = "it is a FIFO";
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        why = "it is a device";
    else if (!S_ISREG(status.st_mode))
        why = "it is not a regular file";
    close(descriptor);
    return why;
}

RomFileAhead readRomFileAhead(const std::string& path) {
    RomFileAhead ahead;
    // Only a plain file is read ahead; a pipe in its place must not hold the thread.
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return ahead;
    // A file far past any real catalogue is left to the load, which reads
    // only the records it counts.
    constexpr off_t kLargestReadAhead = off_t{256} << 20;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kLargestReadAhead) {
        close(descriptor);
        return ahead;
    }
    FileText text(descriptor, status.st_size);
    close(descriptor);
    if (!text.Read()) return ahead;
    // Made once at its full size: growing it would make every record twice.
    ViewLines head(text.Text());
    ahead.table.resize(static_cast<size_t>(std::max(kMaxRoms, readRomFileCount(head))));
    ahead.load = readRomFileText(text.Text(), ahead.table, kRomRecordsPerShare,
                                 [&text](std::string_view read) { text.LetGo(read); });
    ahead.file = identityOf(status);
    return ahead;
}

}  // namespace jv

namespace {

// The records read ahead, when ROMList is still the file they came from.
bool takeRomFileAhead(RomTable& romTable, jv::RomFileAhead& ahead, jv::RomFileLoad& load) {
    bool asMade = romTable.empty() || romTable.size() == static_cast<size_t>(kMaxRoms);
    if (!ahead.file || !asMade) return false;
    if (jv::identityOf(jv::hostPath(jv::kRomListPath).c_str()) != ahead.file) return false;
    romTable.swap(ahead.table);
    load = ahead.load;
    return true;
}

void printLoad(const RomTable& romTable, const jv::RomFileLoad& load) {
    // The build never writes such a count; a file that holds one was made
    // elsewhere, and its user is told why games are missing.
    if (load.cut)
        std::fprintf(stderr,
                     "jvPopulateRoms: ROMList counts more than %d games; only the first %d are "
                     "read\n",
                     jv::kRomCountBound, jv::kRomCountBound);
    jv::printTraceLine(std::to_string(load.count));
    jv::printTraceLine(load.recordsRead > 0 ? romTable[load.recordsRead - 1].desc : "");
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
    printLoad(romTable, jv::loadRomFile(romTable));
}

void jvPopulateRoms(RomTable& romTable, jv::RomFileAhead ahead) {
    jv::RomFileLoad load;
    if (!takeRomFileAhead(romTable, ahead, load)) {
        if (romTable.size() < static_cast<size_t>(kMaxRoms)) romTable.resize(kMaxRoms);
        load = jv::loadRomFile(romTable);
    }
    printLoad(romTable, load);
}

namespace jv {

RomFileLoad loadRomFile(RomTable& romTable) {
    std::FILE* file = openRomFile();
    if (file == nullptr) return {};
    RomFileLoad load = readOpenRomFile(file, romTable);
    std::fclose(file);
    return load;
}

}  // namespace jv
