// SPDX-License-Identifier: MIT
#include "SideFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "AtomicFile.h"
#include "RegularFile.h"

namespace jv {
namespace {

constexpr size_t kSmallestBuffer = 1 << 16;
constexpr int kMostAsideNames = 1000;
constexpr const char* kLockName = "SideFiles.lock";
// A holder keeps the lock for one read and one write of a file.
constexpr int kLockTries = 500;
constexpr long kLockPauseNs = 10'000'000;

// What the readers learnt for the writers and the window: which files are to
// be kept aside before they are written over, and what is to be said.
struct Noted {
    std::mutex mutex;
    std::map<std::string, FileIdentity> unreadWhole;
    std::vector<std::string> notices;
};

Noted& noted() {
    static Noted instance;
    return instance;
}

void notice(const std::string& text) {
    Noted& state = noted();
    std::lock_guard lock(state.mutex);
    if (std::find(state.notices.begin(), state.notices.end(), text) == state.notices.end())
        state.notices.push_back(text);
}

void noteUnreadWhole(const std::string& path, const FileIdentity& identity) {
    Noted& state = noted();
    std::lock_guard lock(state.mutex);
    state.unreadWhole.insert_or_assign(path, identity);
}

// Whether the file now at `path` is one a reader could not read whole; the
// note is used up.
bool takeUnreadWhole(const std::string& path, const FileIdentity& identity) {
    Noted& state = noted();
    std::lock_guard lock(state.mutex);
    auto found = state.unreadWhole.find(path);
    if (found == state.unreadWhole.end()) return false;
    bool same = found->second == identity;
    state.unreadWhole.erase(found);
    return same;
}

std::string fileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string errorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

template <typename Fields>
void appendRecord(std::string& out, const Fields& fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) out += '\t';
        first = false;
        appendEscaped(out, field);
    }
    out += '\n';
}

// A copy, for a second name that cannot be a link (another file system).
bool copyAside(const std::string& path, const std::string& aside) {
    std::FILE* in = openRegularFile(path);
    if (in == nullptr) return false;
    int out = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (out < 0) {
        int error = errno;
        std::fclose(in);
        errno = error;
        return false;
    }
    std::vector<char> block(kSmallestBuffer);
    bool copied = true;
    size_t got = 0;
    while (copied && (got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        for (size_t done = 0; copied && done < got;) {
            ssize_t put = write(out, block.data() + done, got - done);
            if (put > 0)
                done += static_cast<size_t>(put);
            else if (put < 0 && errno != EINTR)
                copied = false;
        }
    }
    int error = errno;
    if (std::ferror(in)) copied = false;
    std::fclose(in);
    if (close(out) != 0) copied = false;
    if (!copied) {
        unlink(aside.c_str());
        errno = error != 0 ? error : EIO;
    }
    return copied;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view plain) {
    for (char c : plain) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
                break;
        }
    }
}

bool unescapeField(std::string_view escaped, std::string& plain, std::string_view legacy) {
    // Most fields hold no escape at all: taken whole, and the rest in runs
    // between escapes, not a byte at a time.
    size_t run = escaped.find('\\');
    plain.assign(escaped.substr(0, run));
    if (run == std::string_view::npos) return true;
    for (size_t i = run; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            size_t next = escaped.find('\\', i);
            plain.append(escaped.substr(i, next - i));
            if (next == std::string_view::npos) break;
            i = next;
        }
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
            case '\\':
                plain += '\\';
                break;
            case 't':
                plain += '\t';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            default: {
                size_t at = 0;
                while (at + 1 < legacy.size() && legacy[at] != escaped[i]) at += 2;
                if (at + 1 >= legacy.size()) return false;
                plain += legacy[at + 1];
            }
        }
    }
    return true;
}

std::string sideFormatLine(const SideFileFormat& format) {
    return std::string(format.name) + " " + std::to_string(format.version) + "\n";
}

void appendSideRecord(std::string& out, std::initializer_list<std::string_view> fields) {
    appendRecord(out, fields);
}

void appendSideRecord(std::string& out, const std::vector<std::string>& fields) {
    appendRecord(out, fields);
}

std::string sideNumber(long long value) {
    char text[24];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

SideFileReader::SideFileReader(const std::string& path, const SideFileFormat& format)
    : m_format(format), m_path(path) {
    struct stat status {};
    m_descriptor = openRegularDescriptor(path, &status);
    if (m_descriptor < 0) {
        m_openError = errno;
        m_head = errno == ENOENT ? SideFileHead::Missing : SideFileHead::Unreadable;
        return;
    }
    m_identity = identityOf(status);
    ReadHead();
}

SideFileReader::SideFileReader(std::string_view text, const SideFileFormat& format,
                               std::string path)
    : m_format(format), m_path(std::move(path)), m_text(text) {
    ReadHead();
}

SideFileReader::~SideFileReader() {
    Finish(SideFileSay::No);
    if (m_descriptor >= 0) close(m_descriptor);
}

void SideFileReader::ReadHead() {
    // Room for the longest line, its CR and its LF.
    m_buffer.resize(std::max(kSmallestBuffer, m_format.longestLine + 2));
    std::string_view line;
    if (!NextLine(line) || m_damaged) {
        // A first line too long is no record: the head alone is not ours.
        m_damaged = false;
        m_head = SideFileHead::NotOurs;
        return;
    }
    std::string_view name = m_format.name;
    int version = 0;
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
        line[name.size()] != ' ' || !parseSideNumber(line.substr(name.size() + 1), version) ||
        version < 1) {
        m_head = SideFileHead::NotOurs;
        return;
    }
    m_version = version;
    m_head = version > m_format.version ? SideFileHead::Later : SideFileHead::Ours;
}

bool SideFileReader::Fill() {
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    off_t allowed = m_format.largestFile - m_taken;
    // At the bound, one byte more tells a file that ends there from one cut there.
    size_t room = m_buffer.size() - m_end;
    size_t wanted = allowed > 0 ? std::min(room, static_cast<size_t>(allowed)) : 1;
    char probe = 0;
    char* into = allowed > 0 ? m_buffer.data() + m_end : &probe;
    size_t got = 0;
    if (m_descriptor >= 0) {
        ssize_t read_ = 0;
        do read_ = read(m_descriptor, into, wanted);
        while (read_ < 0 && errno == EINTR);
        if (read_ < 0) m_damaged = true;
        got = read_ > 0 ? static_cast<size_t>(read_) : 0;
    } else if (m_descriptor < 0 && !m_text.empty()) {
        got = std::min(wanted, m_text.size() - m_textOffset);
        std::memcpy(into, m_text.data() + m_textOffset, got);
        m_textOffset += got;
    }
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    if (allowed <= 0) {
        m_cutAt = CutAt::Size;
        m_atEnd = true;
        return false;
    }
    m_end += got;
    m_taken += static_cast<off_t>(got);
    return true;
}

bool SideFileReader::NextLine(std::string_view& line) {
    bool skipping = false;  // inside a line too long, until its end
    for (;;) {
        const char* from = m_buffer.data() + m_start;
        const void* found = std::memchr(from, '\n', m_end - m_start);
        size_t length = found != nullptr
                            ? static_cast<size_t>(static_cast<const char*>(found) - from)
                            : m_end - m_start;
        if (found == nullptr && !m_atEnd) {
            if (length > m_format.longestLine + 1) {
                skipping = true;
                m_start = m_end;
            }
            Fill();
            continue;
        }
        if (found == nullptr && (length == 0 || m_cutAt == CutAt::Size)) {
            // The line a size bound cuts through is no record.
            m_start = m_end;
            if (skipping) m_damaged = true;
            return false;
        }
        m_start += found != nullptr ? length + 1 : length;
        if (length > 0 && from[length - 1] == '\r') --length;
        if (skipping || length > m_format.longestLine) {
            m_damaged = true;
            skipping = false;
            continue;
        }
        line = std::string_view(from, length);
        return true;
    }
}

bool SideFileReader::NextRecordLine(std::string_view& line) {
    if (m_head != SideFileHead::Ours || m_cutAt != CutAt::Nowhere) return false;
    while (NextLine(line)) {
        if (line.empty()) continue;
        if (m_records == m_format.mostRecords) {
            m_cutAt = CutAt::Records;
            return false;
        }
        ++m_records;
        return true;
    }
    return false;
}

bool SideFileReader::Next(std::vector<std::string>& fields) {
    if (m_head != SideFileHead::Ours || m_cutAt != CutAt::Nowhere) return false;
    bool escaped = m_version >= m_format.firstEscaped;
    std::string_view line;
    while (NextLine(line)) {
        if (line.empty()) continue;
        if (m_records == m_format.mostRecords) {
            m_cutAt = CutAt::Records;
            return false;
        }
        size_t count = static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
        fields.resize(count);
        bool whole = true;
        for (size_t i = 0; i < count; ++i) {
            size_t tab = line.find('\t');
            std::string_view field = line.substr(0, tab);
            line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
            if (escaped)
                whole = whole && unescapeField(field, fields[i]);
            else
                fields[i].assign(field);
        }
        if (!whole) {
            m_damaged = true;
            continue;
        }
        ++m_records;
        return true;
    }
    return false;
}

void SideFileReader::Finish(SideFileSay say) {
    if (m_finished) return;
    m_finished = true;
    bool unreadWhole =
        m_head == SideFileHead::NotOurs || (m_head == SideFileHead::Ours && (m_damaged || Cut()));
    if (unreadWhole && m_identity) noteUnreadWhole(m_path, *m_identity);
    if (say == SideFileSay::No) return;
    const char* path = m_path.c_str();
    if (m_head == SideFileHead::Later)
        std::fprintf(stderr,
                     "joyvault: %s is of a later version of Joyvault; it is left as it is\n", path);
    if (m_cutAt == CutAt::Size)
        std::fprintf(stderr, "joyvault: %s is larger than %lld bytes; the rest is left out\n", path,
                     static_cast<long long>(m_format.largestFile));
    if (m_cutAt == CutAt::Records)
        std::fprintf(stderr, "joyvault: %s holds more than %zu records; the rest are left out\n",
                     path, m_format.mostRecords);
    if (m_head == SideFileHead::Ours && m_damaged)
        std::fprintf(stderr, "joyvault: %s holds damaged records; they are skipped\n", path);
    if (m_format.holds != SideFileFormat::Holds::UsersOwn) return;
    std::string name = fileName(m_path);
    if (m_head == SideFileHead::Later)
        notice(name + " is of a later version of Joyvault; it is left as it is");
    else if (unreadWhole)
        notice(name + " could not be read whole; it is kept aside before it is saved");
    else if (m_head == SideFileHead::Unreadable)
        notice(name + " cannot be read: " + openErrorText(m_openError));
}

SideFileWriter::SideFileWriter(const std::string& path, const SideFileFormat& format) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        bool keepAside = status.st_size > format.largestFile;
        {
            SideFileReader there(path, format);
            if (there.Head() == SideFileHead::Later) {
                std::fprintf(
                    stderr,
                    "joyvault: %s is of a later version of Joyvault; it is not written over\n",
                    path.c_str());
                if (format.holds == SideFileFormat::Holds::UsersOwn)
                    notice(fileName(path) +
                           " is of a later version of Joyvault; it is left as it is");
                return;
            }
            if (there.Head() == SideFileHead::NotOurs && status.st_size > 0) keepAside = true;
        }
        if (takeUnreadWhole(path, identityOf(status))) keepAside = true;
        if (keepAside) {
            std::string aside;
            if (!keepSideFileAside(path, &aside)) {
                std::fprintf(stderr,
                             "joyvault: could not keep %s aside (%s); it is not written over\n",
                             path.c_str(), errorText(errno).c_str());
                return;
            }
            std::fprintf(stderr, "joyvault: %s could not be read whole; it is kept as %s\n",
                         path.c_str(), aside.c_str());
        }
    }
    m_file = std::make_unique<AtomicFile>(path, 0664);
    if (m_file->Stream() == nullptr) return;
    m_line = sideFormatLine(format);
    Put();
}

SideFileWriter::~SideFileWriter() = default;

bool SideFileWriter::Ready() const {
    return m_file != nullptr && m_file->Stream() != nullptr;
}

void SideFileWriter::Put() {
    if (Ready()) std::fwrite(m_line.data(), 1, m_line.size(), m_file->Stream());
    m_line.clear();
}

void SideFileWriter::Record(std::initializer_list<std::string_view> fields) {
    appendRecord(m_line, fields);
    Put();
}

void SideFileWriter::Record(const std::vector<std::string>& fields) {
    appendRecord(m_line, fields);
    Put();
}

bool SideFileWriter::Commit() {
    return Ready() && m_file->Commit();
}

bool keepSideFileAside(const std::string& path, std::string* aside) {
    for (int n = 1; n <= kMostAsideNames; ++n) {
        std::string candidate = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        // A second link holds the old content once the writer renames a new file over it.
        bool kept =
            linkat(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!kept && errno != EEXIST) kept = copyAside(path, candidate);
        if (kept) {
            if (aside != nullptr) *aside = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

std::vector<std::string> sideFileNotices() {
    Noted& state = noted();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> notices;
    notices.swap(state.notices);
    return notices;
}

SideFileLock::SideFileLock(const std::string& folder) {
    std::string path = folder + "/" + kLockName;
    m_descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (m_descriptor < 0) return;
    for (int tries = 0; tries < kLockTries; ++tries) {
        if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        struct timespec pause = {0, kLockPauseNs};
        nanosleep(&pause, nullptr);
    }
}

SideFileLock::~SideFileLock() {
    if (m_descriptor >= 0) close(m_descriptor);
}

}  // namespace jv
