// SPDX-License-Identifier: MIT
// The launcher's own side files (favourites and plays, the find settings,
// what it learnt of the emulator and of the catalogue), read and written one
// way. A side file is plain text:
//
//   line 1      the format's name and version: "Joyvault game history 2"
//   then        one record a line, its fields parted by tabs
//
// A field's backslashes, tabs, line feeds and carriage returns are written
// "\\", "\t", "\n" and "\r", so that a field may hold any byte; formats older
// than their format's first escaped version hold their fields as they are.
// CRLF reads as LF. Each format bounds the file's size, a line's length and
// the number of records: what lies past a bound is left out, and said.
//
// A file that could not be read whole (its first line not the format's, a
// record damaged, a bound reached) is kept aside under a name of its own
// ("GameHistory.damaged", then "GameHistory.damaged-2", ...) before anything
// is written over it; a file of a later version is never written over.
#pragma once

#include <sys/types.h>

#include <charconv>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileIdentity.h"

namespace jv {

class AtomicFile;

struct SideFileFormat {
    // What a user made (favourites, plays, find settings) is said in the
    // window when it cannot be read; what the launcher learnt and can learn
    // again is said on standard error only.
    enum class Holds { UsersOwn, Learnt };

    std::string_view name;  // the first line without its version: "Joyvault game history"
    int version;            // the version written
    int firstEscaped;       // the first version whose fields are escaped
    off_t largestFile;      // bytes
    size_t longestLine;     // bytes, without the line end
    size_t mostRecords;
    Holds holds;
};

enum class SideFileHead {
    Missing,     // no file: nothing kept yet
    Ours,        // a version this launcher reads
    NotOurs,     // its first line is not the format's
    Later,       // a later version: read as nothing, never written over
    Unreadable,  // not a regular file, or it could not be opened
};

enum class SideFileSay { Yes, No };

// Reads a side file record by record. Only a regular file is read, and the
// open never waits for the writer of a FIFO put in its place.
class SideFileReader {
public:
    // The host file at `path`.
    SideFileReader(const std::string& path, const SideFileFormat& format);
    // `text` as if it were the file's content, named `path` in what is said.
    SideFileReader(std::string_view text, const SideFileFormat& format, std::string path);
    ~SideFileReader();

    SideFileReader(const SideFileReader&) = delete;
    SideFileReader& operator=(const SideFileReader&) = delete;

    SideFileHead Head() const { return m_head; }
    // The first line's version, when the head is ours.
    int Version() const { return m_version; }
    // The errno of a failed open, when unreadable.
    int OpenError() const { return m_openError; }
    const std::string& Path() const { return m_path; }

    // The next record's fields, unescaped in an escaped version. False at
    // the end or at a bound. Empty lines are passed over; a line too long
    // or with a broken escape counts as damaged and is passed over too.
    bool Next(std::vector<std::string>& fields);
    // The next record's line as it stands, escapes and tabs and all, for a
    // caller that splits it itself (unescapeField); the bounds hold as for Next.
    bool NextRecordLine(std::string_view& line);
    // Whether the fields of this file's version are escaped.
    bool Escaped() const { return m_version >= m_format.firstEscaped; }
    // The caller could not make a record of the fields it was given.
    void MarkDamaged() { m_damaged = true; }
    bool Damaged() const { return m_damaged; }
    // Whether the reading stopped at a bound.
    bool Cut() const { return m_cutAt != CutAt::Nowhere; }

    // Says on standard error what was left out and why (a later version, a
    // bound, damaged records), and notes the file for keeping aside before
    // it is next written over. Called once the caller has read what it wants.
    void Finish(SideFileSay say = SideFileSay::Yes);

private:
    enum class CutAt { Nowhere, Size, Records };

    void ReadHead();
    bool NextLine(std::string_view& line);
    bool Fill();

    const SideFileFormat& m_format;
    std::string m_path;
    int m_descriptor = -1;
    std::string_view m_text;  // the content, when read from memory
    size_t m_textOffset = 0;
    std::vector<char> m_buffer;
    size_t m_start = 0, m_end = 0;
    off_t m_taken = 0;  // bytes taken from the file so far
    bool m_atEnd = false;
    SideFileHead m_head = SideFileHead::Missing;
    int m_version = 0;
    int m_openError = 0;
    size_t m_records = 0;
    bool m_damaged = false;
    CutAt m_cutAt = CutAt::Nowhere;
    std::optional<FileIdentity> m_identity;  // of the file opened
    bool m_finished = false;
};

// Writes a side file atomically (AtomicFile), in the format's newest version.
class SideFileWriter {
public:
    // Refused, and said on standard error, when the file there is of a later
    // version, or was not read whole and could not be kept aside.
    SideFileWriter(const std::string& path, const SideFileFormat& format);
    ~SideFileWriter();

    SideFileWriter(const SideFileWriter&) = delete;
    SideFileWriter& operator=(const SideFileWriter&) = delete;

    bool Ready() const;
    void Record(std::initializer_list<std::string_view> fields);
    void Record(const std::vector<std::string>& fields);
    // False when anything failed; the file is then as it was.
    bool Commit();

private:
    void Put();

    std::unique_ptr<AtomicFile> m_file;
    std::string m_line;
};

// The escape scheme, for a field alone. `legacy` holds pairs of an escape
// letter and the byte it stands for, for an old format with escapes of its own.
void appendEscaped(std::string& out, std::string_view plain);
bool unescapeField(std::string_view escaped, std::string& plain, std::string_view legacy = {});

// The first line of `format`'s newest version, with its line end. (A record
// of one empty field would be an empty line, which reads as no record.)
std::string sideFormatLine(const SideFileFormat& format);
// One record's line, escaped, with its line end.
void appendSideRecord(std::string& out, std::initializer_list<std::string_view> fields);
void appendSideRecord(std::string& out, const std::vector<std::string>& fields);

// A whole decimal number, nothing before or after it, within T's range.
template <typename T>
bool parseSideNumber(std::string_view text, T& value) {
    T parsed{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
std::string sideNumber(long long value);

// Gives the file at `path` a second name beside it that keeps what it holds
// now ("<path>.damaged", or "-2", "-3"... after it: never a name that is
// taken), while `path` stays as it is to be written over. False, with errno
// set, when that could not be done.
bool keepSideFileAside(const std::string& path, std::string* aside = nullptr);

// What the window should say once of side files it could not read or will
// not write over; each notice is given once.
std::vector<std::string> sideFileNotices();

// An advisory lock of a folder's side files, on a lock file in it, held by
// this open file description until it goes: two launchers on one folder
// take turns, and so do two holders in one process.
class SideFileLock {
public:
    explicit SideFileLock(const std::string& folder);
    ~SideFileLock();
    SideFileLock(const SideFileLock&) = delete;
    SideFileLock& operator=(const SideFileLock&) = delete;
    // False when the lock could not be had in a few seconds.
    bool Held() const { return m_held; }

private:
    int m_descriptor = -1;
    bool m_held = false;
};

}  // namespace jv
