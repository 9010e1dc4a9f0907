// AtomicFile: writes a file so that readers see the old content or the new,
// never a torn one. The text goes to a temporary file in the same folder,
// which Commit renames over the destination. Dropping an uncommitted
// AtomicFile removes the temporary file and leaves the destination alone.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace jv {

class AtomicFile {
public:
    // Whether Commit waits for the disk. A file that is made anew at every
    // start (a copy) need not: a crash of the process still leaves it whole,
    // and only a power cut could lose it, to be made again next time.
    enum class Durability { Synced, Unsynced };

    // `path` is a host path. Stream() is null when the temporary file could not be made.
    AtomicFile(const std::string& path, mode_t mode, Durability durability = Durability::Synced);
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* Stream() const { return m_stream; }
    // Flushes, syncs (when Synced) and renames; false when any write failed
    // (the destination is then unchanged).
    bool Commit();

private:
    std::string m_path;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    mode_t m_mode;
    Durability m_durability;
};

}  // namespace jv
