// SPDX-License-Identifier: MIT
#include "emulator/EmulatorSetup.h"

#include <HostPath.h>
#include <SideFile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace jv {
namespace {

// A rompath of thousands of folders fits a line; nothing real comes near the rest.
constexpr SideFileFormat kFormat{"Joyvault emulators",         2, 2, 8 << 20, 1 << 20, 1024,
                                 SideFileFormat::Holds::Learnt};
constexpr size_t kFixedFields = 6;  // before the two lists' entries
constexpr size_t kOldFieldCount = 7;

bool isExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Variables as MAME expands them in its paths: $NAME and ${NAME}; one that is
// not set stays as written, so the path names nothing rather than another place.
std::string expandVariables(const std::string& text) {
    std::string expanded;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            expanded += text[i++];
            continue;
        }
        size_t start = i + 1, end = start;
        bool braced = start < text.size() && text[start] == '{';
        if (braced) {
            end = text.find('}', start + 1);
            if (end == std::string::npos) {
                expanded += text.substr(i);
                break;
            }
        } else {
            while (end < text.size() && isNameCharacter(text[end])) ++end;
        }
        std::string name =
            braced ? text.substr(start + 1, end - start - 1) : text.substr(start, end - start);
        size_t after = braced ? end + 1 : end;
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr)
            expanded += value;
        else
            expanded += text.substr(i, after - i);
        i = after;
    }
    return expanded;
}

std::string resolveEntry(std::string entry, const std::string& emulatorFolder) {
    if (entry == "~" || entry.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home != nullptr) entry = home + entry.substr(1);
    }
    entry = expandVariables(entry);
    if (!entry.empty() && entry[0] != '/' && !emulatorFolder.empty())
        entry = entry == "." ? emulatorFolder : emulatorFolder + "/" + entry;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    return entry;
}

std::vector<std::string> resolveList(const std::string& value, const std::string& emulatorFolder) {
    std::vector<std::string> entries;
    for (std::string& entry : split(value, ';')) {
        if (entry.empty()) continue;
        entries.push_back(resolveEntry(std::move(entry), emulatorFolder));
    }
    return entries;
}

std::optional<EmulatorKind> parseKind(const std::string& word) {
    if (word == "classic") return EmulatorKind::Classic;
    if (word == "current") return EmulatorKind::Current;
    return std::nullopt;
}

// path, size, mtime, kind, snapname, the rompath's count, then the rompath's
// entries and the snapshot folders.
std::optional<EmulatorSetup> parseRecord(const std::vector<std::string>& fields) {
    EmulatorSetup setup;
    size_t romPaths = 0;
    std::optional<EmulatorKind> kind;
    if (fields.size() < kFixedFields || fields[0].empty() ||
        !parseSideNumber(fields[1], setup.identity.size) ||
        !parseSideNumber(fields[2], setup.identity.modifiedNs) || !(kind = parseKind(fields[3])) ||
        !parseSideNumber(fields[5], romPaths) || romPaths > fields.size() - kFixedFields)
        return std::nullopt;
    auto entries = fields.begin() + static_cast<std::ptrdiff_t>(kFixedFields);
    auto snapshots = entries + static_cast<std::ptrdiff_t>(romPaths);
    if (std::any_of(entries, fields.end(), [](const std::string& entry) { return entry.empty(); }))
        return std::nullopt;
    setup.identity.path = fields[0];
    setup.kind = *kind;
    setup.folders.snapname = fields[4];
    setup.folders.romPaths.assign(entries, snapshots);
    setup.folders.snapshotFolders.assign(snapshots, fields.end());
    return setup;
}

// Version 1 kept the lists in one field each, their entries parted by ";",
// which a field escaped as "\s".
constexpr std::string_view kOldEscapes = "s;";

bool parseOldList(std::string_view raw, std::vector<std::string>* entries) {
    if (raw.empty()) return true;
    for (const std::string& part : split(raw, ';')) {
        std::string entry;
        if (!unescapeField(part, entry, kOldEscapes) || entry.empty()) return false;
        entries->push_back(std::move(entry));
    }
    return true;
}

std::optional<EmulatorSetup> parseOldRecord(const std::vector<std::string>& raw) {
    if (raw.size() != kOldFieldCount) return std::nullopt;
    std::vector<std::string> fields(kFixedFields);
    size_t at = 0;
    for (size_t i : {0, 1, 2, 3, 6})
        if (!unescapeField(raw[i], fields[at++], kOldEscapes)) return std::nullopt;
    fields[5] = "0";  // no entries among the fields: the lists follow
    std::optional<EmulatorSetup> setup = parseRecord(fields);
    if (setup && (!parseOldList(raw[4], &setup->folders.romPaths) ||
                  !parseOldList(raw[5], &setup->folders.snapshotFolders)))
        return std::nullopt;
    return setup;
}

std::vector<std::string> formatRecord(const EmulatorSetup& setup) {
    const EmulatorIdentity& id = setup.identity;
    std::vector<std::string> fields = {
        id.path,
        sideNumber(id.size),
        sideNumber(id.modifiedNs),
        setup.kind == EmulatorKind::Current ? "current" : "classic",
        setup.folders.snapname,
        sideNumber(static_cast<long long>(setup.folders.romPaths.size()))};
    fields.insert(fields.end(), setup.folders.romPaths.begin(), setup.folders.romPaths.end());
    fields.insert(fields.end(), setup.folders.snapshotFolders.begin(),
                  setup.folders.snapshotFolders.end());
    return fields;
}

}  // namespace

std::string emulatorFile(const std::string& folder, const std::string& program) {
    if (program.empty()) return "";
    if (!folder.empty()) {
        std::string beside = folder + "/" + program;
        if (isExecutableFile(beside)) return beside;
    }
    if (program.find('/') != std::string::npos) return "";
    const char* path = std::getenv("PATH");
    if (path == nullptr) return "";
    for (const std::string& entry : split(path, ':')) {
        // An empty entry is the current folder, as the shell takes it.
        std::string candidate = (entry.empty() ? std::string(".") : entry) + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
    }
    return "";
}

std::optional<EmulatorIdentity> identifyEmulator(const std::string& folder,
                                                 const std::string& program) {
    std::string file = emulatorFile(folder, program);
    struct stat status;
    if (file.empty() || stat(file.c_str(), &status) != 0) return std::nullopt;
    EmulatorIdentity identity;
    identity.path = file;
    identity.size = status.st_size;
    identity.modifiedNs =
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return identity;
}

std::optional<MameFolders> parseShowConfig(std::string_view text,
                                           const std::string& emulatorFolder) {
    MameFolders folders;
    bool sawRomPath = false;
    for (std::string line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t keyEnd = std::min(line.find_first_of(" \t"), line.size());
        std::string key = line.substr(0, keyEnd);
        size_t valueStart = line.find_first_not_of(" \t", keyEnd);
        std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        // A value with blanks in it is written in quotes.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key == "rompath") {
            sawRomPath = true;
            folders.romPaths = resolveList(value, emulatorFolder);
        } else if (key == "snapshot_directory") {
            folders.snapshotFolders = resolveList(value, emulatorFolder);
        } else if (key == "snapname") {
            folders.snapname = value;
        }
    }
    if (!sawRomPath) return std::nullopt;
    return folders;
}

namespace {

std::vector<EmulatorSetup> readSetups(Quietly quietly) {
    std::vector<EmulatorSetup> setups;
    SideFileReader file(hostPath(kEmulatorsPath), kFormat);
    SideFileSay say = quietly == Quietly::No ? SideFileSay::Yes : SideFileSay::No;
    SideFileHead head = file.Head();
    // Nothing remembered yet is no fault: the emulator is asked once.
    if (head == SideFileHead::Missing) return setups;
    if (head == SideFileHead::NotOurs || head == SideFileHead::Unreadable) {
        if (say == SideFileSay::Yes)
            std::fprintf(stderr,
                         "joyvault: %s is not a list of emulators; the emulator is asked again\n",
                         file.Path().c_str());
        file.Finish(SideFileSay::No);
        return setups;
    }
    std::vector<std::string> fields;
    while (file.Next(fields)) {
        std::optional<EmulatorSetup> setup =
            file.Version() == 1 ? parseOldRecord(fields) : parseRecord(fields);
        if (setup)
            setups.push_back(std::move(*setup));
        else
            file.MarkDamaged();
    }
    file.Finish(say);
    return setups;
}

}  // namespace

std::vector<EmulatorSetup> readEmulatorSetups() {
    return readSetups(Quietly::No);
}

bool writeEmulatorSetups(const std::vector<EmulatorSetup>& setups) {
    SideFileWriter file(hostPath(kEmulatorsPath), kFormat);
    for (const EmulatorSetup& setup : setups) file.Record(formatRecord(setup));
    return file.Commit();
}

std::optional<EmulatorSetup> rememberedSetup(const EmulatorIdentity& identity, Quietly quietly) {
    for (EmulatorSetup& setup : readSetups(quietly)) {
        if (setup.identity == identity) return std::move(setup);
    }
    return std::nullopt;
}

bool rememberSetup(const EmulatorSetup& setup) {
    // Whoever keeps a setup has just looked for one: a damaged file is said once.
    std::vector<EmulatorSetup> setups = readSetups(Quietly::Yes);
    std::erase_if(
        setups, [&](const EmulatorSetup& old) { return old.identity.path == setup.identity.path; });
    setups.push_back(setup);
    return writeEmulatorSetups(setups);
}

}  // namespace jv
