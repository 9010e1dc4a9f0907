// SPDX-License-Identifier: MIT
#include "gameinfo/GameTexts.h"

#include <HostPath.h>
#include <RegularFile.h>
#include <SideFile.h>
#include <gameinfo/TextIndex.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace jv {
namespace {

// Some 60,000 places of today's files, with room for many times that.
constexpr SideFileFormat kFormat{"Joyvault game texts",        1, 1, 256 << 20, 4096, 4'000'000,
                                 SideFileFormat::Holds::Learnt};

long long nanoseconds(const struct timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

}  // namespace

GameTexts::GameTexts(std::vector<std::string> historyFolders)
    : m_folders(std::move(historyFolders)) {}

bool GameTexts::HasFiles() const {
    return !m_sources[0].path.empty() || !m_sources[1].path.empty();
}

void GameTexts::Find() {
    for (Source& source : m_sources) {
        for (const std::string& folder : m_folders) {
            std::string path = folder + "/" + source.fileName;
            struct stat status;
            if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
            source.path = path;
            source.size = status.st_size;
            source.modifiedNs = nanoseconds(status.st_mtim);
            source.inode = static_cast<long long>(status.st_ino);
            break;
        }
    }
}

void GameTexts::Index(const std::atomic<bool>* stop) {
    Find();
    if (!TakeKeptIndex()) {
        for (size_t kind = 0; kind < 2; ++kind) ReadSource(m_sources[kind], kind, stop);
        if (stop != nullptr && stop->load()) return;
        KeepIndex();
    }
    m_indexed = true;
}

bool GameTexts::TakeKeptIndex() {
    SideFileReader file(hostPath(kGameTextsPath), kFormat);
    if (file.Head() != SideFileHead::Ours) {
        file.Finish(file.Head() == SideFileHead::Missing ? SideFileSay::No : SideFileSay::Yes);
        return false;
    }
    // The index counts only for the files it was made from, as they are now.
    bool matches[2] = {false, false};
    bool listed[2] = {false, false};
    std::vector<std::string> fields;
    while (file.Next(fields)) {
        size_t kind = 0;
        long long size = 0, modified = 0, inode = 0;
        if (fields.size() == 6 && fields[0] == "file" && parseSideNumber(fields[1], kind) &&
            kind < 2 && parseSideNumber(fields[3], size) && parseSideNumber(fields[4], modified) &&
            parseSideNumber(fields[5], inode)) {
            const Source& source = m_sources[kind];
            listed[kind] = true;
            matches[kind] = source.path == fields[2] && source.size == size &&
                            source.modifiedNs == modified && source.inode == inode;
            continue;
        }
        Place place;
        if (fields.size() == 4 && parseSideNumber(fields[0], kind) && kind < 2 &&
            !fields[1].empty() && parseSideNumber(fields[2], place.offset) &&
            parseSideNumber(fields[3], place.length)) {
            m_sources[kind].places[fields[1]] = place;
            continue;
        }
        file.MarkDamaged();
    }
    file.Finish();
    bool whole = !file.Damaged() && !file.Cut();
    // A file found now, or gone since, that the index does not stand for.
    for (size_t kind = 0; kind < 2; ++kind)
        if (listed[kind] != !m_sources[kind].path.empty() || (listed[kind] && !matches[kind]))
            whole = false;
    if (!whole)
        for (Source& source : m_sources) source.places.clear();
    return whole;
}

void GameTexts::ReadSource(Source& source, size_t kind, const std::atomic<bool>* stop) {
    if (source.path.empty()) return;
    if (source.size > kLargestTextFile) {
        std::fprintf(stderr, "joyvault: %s is larger than %lld MB; its texts are not shown\n",
                     source.path.c_str(), kLargestTextFile >> 20);
        return;
    }
    struct stat status;
    int descriptor = openRegularDescriptor(source.path, &status);
    if (descriptor < 0) {
        std::fprintf(stderr, "joyvault: %s could not be read (%s); its texts are not shown\n",
                     source.path.c_str(), openErrorText(errno).c_str());
        return;
    }
    // Only what the file held when it was found: one that grows meanwhile
    // is indexed again next time.
    long long left = source.size;
    ByteSource bytes = [&](char* buffer, size_t size) -> size_t {
        if (left <= 0 || (stop != nullptr && stop->load())) return 0;
        size_t want = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(size)));
        for (;;) {
            ssize_t got = read(descriptor, buffer, want);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return 0;
            left -= got;
            return static_cast<size_t>(got);
        }
    };
    IndexedTexts indexed = kind == 0 ? indexHistoryXml(bytes) : indexMameInfo(bytes);
    close(descriptor);
    if (stop != nullptr && stop->load()) return;
    if (indexed.damaged)
        std::fprintf(stderr, "joyvault: %s could not be read whole; what was read of it is shown\n",
                     source.path.c_str());
    // The first text of a game in its file is the one shown, as MAME shows it.
    for (const TextPlace& place : indexed.places)
        source.places.try_emplace(place.name, Place{place.offset, place.length});
}

void GameTexts::KeepIndex() const {
    SideFileWriter file(hostPath(kGameTextsPath), kFormat);
    for (size_t kind = 0; kind < 2; ++kind) {
        const Source& source = m_sources[kind];
        if (source.path.empty()) continue;
        file.Record({"file", sideNumber(static_cast<long long>(kind)), source.path,
                     sideNumber(source.size), sideNumber(source.modifiedNs),
                     sideNumber(source.inode)});
        for (const auto& [name, place] : source.places)
            file.Record({sideNumber(static_cast<long long>(kind)), name,
                         sideNumber(static_cast<long long>(place.offset)),
                         sideNumber(place.length)});
    }
    file.Commit();
}

std::string GameTexts::TextOf(const Source& source, size_t kind, const std::string& name) const {
    auto found = source.places.find(name);
    if (found == source.places.end()) return "";
    struct stat status;
    int descriptor = openRegularDescriptor(source.path, &status);
    if (descriptor < 0) return "";
    std::string raw;
    // A file changed since it was indexed holds its texts elsewhere now.
    if (status.st_size == source.size && nanoseconds(status.st_mtim) == source.modifiedNs) {
        raw.resize(found->second.length);
        ssize_t got =
            pread(descriptor, raw.data(), raw.size(), static_cast<off_t>(found->second.offset));
        raw.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(descriptor);
    return kind == 0 ? historyText(raw) : mameInfoText(raw);
}

std::string GameTexts::TextFor(const std::string& name, const std::string& parent) const {
    std::string shown;
    for (size_t kind = 0; kind < 2; ++kind) {
        const Source& source = m_sources[kind];
        std::string text = TextOf(source, kind, name);
        if (text.empty() && !parent.empty()) text = TextOf(source, kind, parent);
        if (text.empty()) continue;
        if (!shown.empty()) shown += "\n\n";
        shown += text;
    }
    return shown;
}

}  // namespace jv
