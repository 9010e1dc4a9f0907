// SPDX-License-Identifier: MIT
#include "emulator/EmulatorSetup.h"

#include <HostPath.h>
#include <RegularFile.h>
#include <SideFile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace jv {
namespace {

// A rompath of thousands of folders fits a line; nothing real comes near the rest.
constexpr SideFileFormat kFormat{"Joyvault emulators",         3, 2, 8 << 20, 1 << 20, 1024,
                                 SideFileFormat::Holds::Learnt};
constexpr size_t kFixedFields = 6;  // before the two lists' entries, in version 2
constexpr size_t kOldFieldCount = 7;
constexpr size_t kHeadFields = 9;  // before the lists, in version 3
constexpr size_t kLists = 11;
constexpr const char* kUiLookedFor = "ui";
constexpr const char* kUiNotLookedFor = "-";

// A ui.ini MAME wrote is some ten kilobytes; far more is not one.
constexpr off_t kLargestUiIni = 1 << 20;
constexpr size_t kLongestUiLine = 64 << 10;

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

// The lists of a version 3 record, in the order they are written.
std::vector<std::vector<std::string>*> recordLists(EmulatorSetup& setup) {
    MameUiFolders& ui = setup.ui;
    return {&setup.folders.romPaths, &setup.folders.snapshotFolders,
            &setup.folders.iniPaths, &ui.historyPaths,
            &ui.categoryPaths,       &ui.titleFolders,
            &ui.flyerFolders,        &ui.marqueeFolders,
            &ui.cabinetFolders,      &ui.controlPanelFolders,
            &ui.pcbFolders};
}

std::optional<EmulatorSetup> parseRecordOfLists(const std::vector<std::string>& fields) {
    EmulatorSetup setup;
    std::optional<EmulatorKind> kind;
    if (fields.size() < kHeadFields + kLists || fields[0].empty() ||
        !parseSideNumber(fields[1], setup.identity.size) ||
        !parseSideNumber(fields[2], setup.identity.modifiedNs) || !(kind = parseKind(fields[3])) ||
        (fields[5] != kUiLookedFor && fields[5] != kUiNotLookedFor) ||
        !parseSideNumber(fields[7], setup.uiIni.size) ||
        !parseSideNumber(fields[8], setup.uiIni.modifiedNs))
        return std::nullopt;
    setup.identity.path = fields[0];
    setup.kind = *kind;
    setup.folders.snapname = fields[4];
    setup.uiLookedFor = fields[5] == kUiLookedFor;
    setup.uiIni.path = fields[6];
    size_t at = kHeadFields;
    for (std::vector<std::string>* list : recordLists(setup)) {
        size_t count = 0;
        if (at >= fields.size() || !parseSideNumber(fields[at], count) ||
            count > fields.size() - at - 1)
            return std::nullopt;
        ++at;
        for (size_t i = 0; i < count; ++i, ++at) {
            if (fields[at].empty()) return std::nullopt;
            list->push_back(fields[at]);
        }
    }
    if (at != fields.size()) return std::nullopt;
    return setup;
}

std::vector<std::string> formatRecord(const EmulatorSetup& setup) {
    const EmulatorIdentity& id = setup.identity;
    std::vector<std::string> fields = {id.path,
                                       sideNumber(id.size),
                                       sideNumber(id.modifiedNs),
                                       setup.kind == EmulatorKind::Current ? "current" : "classic",
                                       setup.folders.snapname,
                                       setup.uiLookedFor ? kUiLookedFor : kUiNotLookedFor,
                                       setup.uiIni.path,
                                       sideNumber(setup.uiIni.size),
                                       sideNumber(setup.uiIni.modifiedNs)};
    EmulatorSetup copy = setup;
    for (const std::vector<std::string>* list : recordLists(copy)) {
        fields.push_back(sideNumber(static_cast<long long>(list->size())));
        fields.insert(fields.end(), list->begin(), list->end());
    }
    return fields;
}

// A ui.ini option's name and its value, quotes taken off, as MAME writes them.
bool splitIniLine(std::string line, std::string& key, std::string& value) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') return false;
    size_t keyEnd = std::min(line.find_first_of(" \t"), line.size());
    key = line.substr(0, keyEnd);
    size_t valueStart = line.find_first_not_of(" \t", keyEnd);
    value = valueStart == std::string::npos ? "" : line.substr(valueStart);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    // A value with blanks in it is written in quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return true;
}

struct UiOption {
    const char* key;
    const char* defaultValue;  // MAME's own
    std::vector<std::string> MameUiFolders::*folders;
};

const UiOption kUiOptions[] = {
    {"historypath", "history;dats;.", &MameUiFolders::historyPaths},
    {"categorypath", "folders", &MameUiFolders::categoryPaths},
    {"titles_directory", "titles", &MameUiFolders::titleFolders},
    {"flyers_directory", "flyers", &MameUiFolders::flyerFolders},
    {"marquees_directory", "marquees", &MameUiFolders::marqueeFolders},
    {"cabinets_directory", "cabinets;cabdevs", &MameUiFolders::cabinetFolders},
    {"cpanels_directory", "cpanel", &MameUiFolders::controlPanelFolders},
    {"pcbs_directory", "pcb", &MameUiFolders::pcbFolders},
};

// MAME's default of an option, its entries taken from each of the user's MAME folders in turn.
std::vector<std::string> defaultFolders(const UiOption& option) {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return folders;
    for (const char* base : {"/mame", "/.mame"}) {
        std::string root = std::string(home) + base;
        for (std::string& entry : resolveList(option.defaultValue, root))
            folders.push_back(std::move(entry));
    }
    return folders;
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
        } else if (key == "inipath") {
            folders.iniPaths = resolveList(value, emulatorFolder);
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
        std::optional<EmulatorSetup> setup = file.Version() == 1   ? parseOldRecord(fields)
                                             : file.Version() == 2 ? parseRecord(fields)
                                                                   : parseRecordOfLists(fields);
        if (setup)
            setups.push_back(std::move(*setup));
        else
            file.MarkDamaged();
    }
    file.Finish(say);
    return setups;
}

}  // namespace

MameUiFolders parseUiIni(std::string_view text, const std::string& emulatorFolder) {
    MameUiFolders folders;
    bool given[std::size(kUiOptions)] = {};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string key, value;
        if (line.size() > kLongestUiLine || !splitIniLine(std::string(line), key, value)) continue;
        for (size_t i = 0; i < std::size(kUiOptions); ++i) {
            if (key != kUiOptions[i].key) continue;
            folders.*kUiOptions[i].folders = resolveList(value, emulatorFolder);
            given[i] = true;
        }
    }
    for (size_t i = 0; i < std::size(kUiOptions); ++i)
        if (!given[i]) folders.*kUiOptions[i].folders = defaultFolders(kUiOptions[i]);
    return folders;
}

MameUiFolders defaultUiFolders() {
    MameUiFolders folders;
    for (const UiOption& option : kUiOptions) folders.*option.folders = defaultFolders(option);
    return folders;
}

std::optional<EmulatorIdentity> findUiIni(const std::vector<std::string>& iniPaths) {
    for (const std::string& folder : iniPaths) {
        std::string path = folder + "/ui.ini";
        struct stat status;
        if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        return EmulatorIdentity{
            path, status.st_size,
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
    }
    return std::nullopt;
}

namespace {

// The whole of a ui.ini, or none when it is not one to read.
std::optional<std::string> readUiIni(const std::string& path) {
    struct stat status;
    int descriptor = openRegularDescriptor(path, &status);
    if (descriptor < 0) {
        std::fprintf(stderr,
                     "joyvault: %s could not be read (%s); MAME's default folders are used\n",
                     path.c_str(), openErrorText(errno).c_str());
        return std::nullopt;
    }
    std::string text;
    char buffer[16 << 10];
    bool tooLarge = false;
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (static_cast<off_t>(text.size()) + got > kLargestUiIni) {
            tooLarge = true;
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    close(descriptor);
    if (tooLarge) {
        std::fprintf(stderr,
                     "joyvault: %s is larger than a ui.ini can be; MAME's default folders are "
                     "used\n",
                     path.c_str());
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool refreshUiFolders(EmulatorSetup& setup, const std::string& emulatorFolder) {
    if (setup.kind != EmulatorKind::Current) return false;
    std::optional<EmulatorIdentity> found = findUiIni(setup.folders.iniPaths);
    EmulatorIdentity now = found.value_or(EmulatorIdentity{});
    if (setup.uiLookedFor && now == setup.uiIni) return false;
    setup.uiLookedFor = true;
    setup.uiIni = now;
    std::optional<std::string> text;
    if (found) text = readUiIni(found->path);
    setup.ui = text ? parseUiIni(*text, emulatorFolder) : defaultUiFolders();
    return true;
}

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
