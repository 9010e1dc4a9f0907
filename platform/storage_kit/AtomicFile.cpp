// SPDX-License-Identifier: MIT
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace jv {
namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The end of the chain of links that starts at `path`, which need not exist
// yet (a dangling link is written through too). Empty for a loop.
std::string endOfLinks(std::string path) {
    for (int hop = 0; hop < kMostLinks; ++hop) {
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) return path;
        std::string next(target, static_cast<size_t>(length));
        path = next[0] == '/' ? next : folderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return {};
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path, mode_t mode, Durability durability, Links links)
    : m_mode(mode), m_durability(durability) {
    m_path = links == Links::WriteThrough ? endOfLinks(path) : path;
    if (m_path.empty()) {
        Fail(ELOOP);
        return;
    }
    if (links == Links::WriteThrough) {
        struct stat existing {};
        if (lstat(m_path.c_str(), &existing) == 0) {
            // A FIFO, a device or a folder, or a file we could not read back
            // or write, is the user's doing: it stays as it is.
            if (!S_ISREG(existing.st_mode)) {
                Fail(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
                return;
            }
            if (faccessat(AT_FDCWD, m_path.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
                Fail(errno);
                return;
            }
            m_keepMode = true;
            m_mode = existing.st_mode & 07777;
            m_group = existing.st_gid;
        } else if (errno != ENOENT) {
            Fail(errno);
            return;
        }
    }
    const std::string temporary = TemporaryNameFor(m_path);
    if (!RemoveStaleTemporary()) return;
    int descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) {
        Fail(errno);
        return;
    }
    // Held until the rename, so that no other writer takes ours for stale.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 ||
        (m_stream = fdopen(descriptor, "w")) == nullptr) {
        Fail(errno);
        unlink(temporary.c_str());
        close(descriptor);
        return;
    }
    m_temporary = temporary;
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

// A temporary file of ours that no writer holds was left by one that died.
bool AtomicFile::RemoveStaleTemporary() {
    const std::string temporary = TemporaryNameFor(m_path);
    struct stat named {};
    if (lstat(temporary.c_str(), &named) != 0) return errno == ENOENT || Fail(errno);
    if (!S_ISREG(named.st_mode) || named.st_uid != geteuid()) return Fail(EEXIST);
    int descriptor = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Fail(errno);
    struct stat opened {};
    bool removed = false;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        Fail(errno == EWOULDBLOCK ? EBUSY : errno);
    } else if (fstat(descriptor, &opened) == 0 && sameFile(opened, named)) {
        removed = unlink(temporary.c_str()) == 0 || errno == ENOENT;
        if (!removed) Fail(errno);
    } else {
        Fail(EEXIST);
    }
    close(descriptor);
    return removed;
}

// Removes the temporary file, if its name is still ours, while its lock is held.
void AtomicFile::Discard() {
    struct stat opened {
    }, named{};
    if (m_stream != nullptr && !m_temporary.empty() && fstat(fileno(m_stream), &opened) == 0 &&
        lstat(m_temporary.c_str(), &named) == 0 && sameFile(opened, named))
        unlink(m_temporary.c_str());
    m_temporary.clear();
    if (m_stream != nullptr) std::fclose(m_stream);
    m_stream = nullptr;
}

bool AtomicFile::Commit() {
    if (m_stream == nullptr) return Fail(EBADF);
    int descriptor = fileno(m_stream);
    bool written = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    if (!written) Fail(errno);
    if (written && m_keepMode) {
        // The group before the mode, since a change of group may clear the
        // set-ID bits. A group the writer may not give stays as the folder
        // gives it, as in a file that writer made anew.
        [[maybe_unused]] int ignored = fchown(descriptor, static_cast<uid_t>(-1), m_group);
    }
    if (written && m_keepMode && fchmod(descriptor, m_mode) != 0) written = Fail(errno);
    if (written && m_durability == Durability::Synced && fsync(descriptor) != 0)
        written = Fail(errno);
    // The name must still be ours: the rename moves whatever it names.
    struct stat opened {
    }, named{};
    if (written && (fstat(descriptor, &opened) != 0 || lstat(m_temporary.c_str(), &named) != 0 ||
                    !sameFile(opened, named)))
        written = Fail(ESTALE);
    bool renamed = written && rename(m_temporary.c_str(), m_path.c_str()) == 0;
    if (written && !renamed) Fail(errno);
    if (renamed) m_temporary.clear();
    Discard();
    if (renamed && m_durability == Durability::Synced) {
        // The rename itself lasts only once the folder is on disk.
        int folder = open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
    return renamed;
}

}  // namespace jv
