#include "AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace jv {

AtomicFile::AtomicFile(const std::string& path, mode_t mode, Durability durability)
    : m_path(path), m_mode(mode), m_durability(durability) {
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    int descriptor = mkstemp(name.data());
    if (descriptor < 0) return;
    m_temporary = name.data();
    m_stream = fdopen(descriptor, "w");
    if (m_stream == nullptr) {
        close(descriptor);
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (m_stream != nullptr) std::fclose(m_stream);
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

bool AtomicFile::Commit() {
    if (m_stream == nullptr) return false;
    bool written = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    int descriptor = fileno(m_stream);
    written = written && fchmod(descriptor, m_mode) == 0;
    if (m_durability == Durability::Synced) written = written && fsync(descriptor) == 0;
    written = (std::fclose(m_stream) == 0) && written;
    m_stream = nullptr;
    bool renamed = written && rename(m_temporary.c_str(), m_path.c_str()) == 0;
    if (!renamed) unlink(m_temporary.c_str());
    m_temporary.clear();
    return renamed;
}

}  // namespace jv
