// SPDX-License-Identifier: MIT
// AtomicFile: writes a file so that readers see the old content or the new,
// never a torn one. The text goes to a temporary file beside the destination,
// which Commit renames over it. Dropping an uncommitted AtomicFile removes
// the temporary file and leaves the destination alone.
//
// Each destination has one temporary name, "<name>.new", created exclusively
// and held under a lock while it is written: one that a killed writer left
// behind is ours to remove at the next write, one that another writer holds
// is not touched.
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
    // WriteThrough: a symbolic link at the destination is written through to
    // its target (a user's dotfiles), the target's mode is kept, and its group
    // where the writer may give it (a file shared with a group stays shared),
    // and a file there that is not a regular one we may read and write is
    // left alone.
    // Replace: whatever stands at the destination is replaced by a new file,
    // a link included, never followed (a shared folder such as /var/tmp).
    enum class Links { WriteThrough, Replace };

    // `path` is a host path. A new file gets `mode` less the umask. Stream()
    // is null when the temporary file could not be made, or the destination
    // is not ours to replace; Error() then says why.
    AtomicFile(const std::string& path, mode_t mode, Durability durability = Durability::Synced,
               Links links = Links::WriteThrough);
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* Stream() const { return m_stream; }
    // Flushes, syncs (when Synced) and renames; false when any write failed
    // (the destination is then unchanged).
    bool Commit();
    // The errno of the first failure, 0 while there was none.
    int Error() const { return m_error; }
    // The file that is replaced: `path`, or the end of its links.
    const std::string& Destination() const { return m_path; }

    static std::string TemporaryNameFor(const std::string& path) { return path + ".new"; }

private:
    bool Fail(int error);
    bool RemoveStaleTemporary();
    void Discard();

    std::string m_path;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    mode_t m_mode;
    bool m_keepMode = false;
    gid_t m_group = 0;  // of the file replaced, when m_keepMode
    Durability m_durability;
    int m_error = 0;
};

}  // namespace jv
