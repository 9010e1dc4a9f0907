// SPDX-License-Identifier: MIT
#include "window/SetPresence.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace jv {
namespace {

// A BIOS reached through more parents than this is a cycle of romof.
constexpr int kLongestRomOfChain = 8;

// "a.zip", "a.zip or b.zip", "a.zip, b.zip or c.zip".
std::string orList(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

std::shared_ptr<const SetLayouts> loadSharedLayouts() {
    SetLayouts layouts = loadSetLayouts();
    if (layouts.Size() == 0) return nullptr;
    return std::make_shared<const SetLayouts>(std::move(layouts));
}

std::shared_ptr<const SetLayouts> layoutsOf(const GameFactsTable& facts,
                                            const SupportSets& support) {
    auto layouts = std::make_shared<SetLayouts>();
    for (const GameFacts& game : facts) layouts->Add(game);
    layouts->support = support;
    return layouts;
}

bool isSetEntryName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name != ".";
}

SetPlaces::SetPlaces(RomArchives archives, RomPathSets sets)
    : m_archives(std::move(archives)), m_sets(std::move(sets)) {}

bool SetPlaces::HasSet(std::string_view name) const {
    // ROMS/ beside the launcher first, as always; then MAME's own rompath.
    return m_archives.Present(name) || m_sets.Present(name);
}

bool SetPlaces::HasDisk(std::string_view set, std::string_view disk) const {
    if (!isSetEntryName(set) || !isSetEntryName(disk)) return false;
    std::string inFolder;
    inFolder.append(set).append("/").append(disk).append(".chd");
    for (const std::string& folder : Folders())
        if (faccessat(AT_FDCWD, (folder + "/" + inFolder).c_str(), R_OK, AT_EACCESS) == 0)
            return true;
    return false;
}

std::vector<std::string> SetPlaces::Folders() const {
    std::vector<std::string> folders = m_sets.Folders();
    if (m_archives.Exists() && !m_archives.Folder().empty()) folders.push_back(m_archives.Folder());
    return folders;
}

std::vector<std::string> SetPlaces::PlacesOf(const std::string& name) const {
    std::vector<std::string> places{m_archives.Folder() + "/" + name + ".zip"};
    for (const std::string& folder : m_sets.Folders())
        for (const char* form : {".zip", ".7z", ""}) places.push_back(folder + "/" + name + form);
    return places;
}

SetPresence::SetPresence(std::shared_ptr<const SetPlaces> places,
                         std::shared_ptr<const SetLayouts> layouts, std::string home)
    : m_places(std::move(places)), m_layouts(std::move(layouts)), m_home(std::move(home)) {
    if (m_layouts == nullptr) return;
    size_t slots = 16;
    while (slots < 2 * m_layouts->Size()) slots *= 2;
    m_games.assign(slots, 0);
    for (size_t i = 0; i < m_layouts->Size(); ++i) {
        size_t slot = std::hash<std::string_view>()(m_layouts->Name(i)) & (slots - 1);
        while (m_games[slot] != 0) slot = (slot + 1) & (slots - 1);
        m_games[slot] = static_cast<uint32_t>(i + 1);
    }
    for (const SupportSet& set : m_layouts->support) m_support.emplace(set.name, set.bios);
}

int32_t SetPresence::GameOf(std::string_view name) const {
    if (m_games.empty()) return -1;
    size_t mask = m_games.size() - 1;
    for (size_t slot = std::hash<std::string_view>()(name) & mask; m_games[slot] != 0;
         slot = (slot + 1) & mask) {
        uint32_t game = m_games[slot] - 1;
        if (m_layouts->Name(game) == name) return static_cast<int32_t>(game);
    }
    return -1;
}

SetPresence::OwnSetNames SetPresence::OwnSets(int32_t record) const {
    auto game = static_cast<size_t>(record);
    std::string_view name = m_layouts->Name(game), cloneOf = m_layouts->CloneOf(game),
                     romOf = m_layouts->RomOf(game);
    OwnSetNames sets;
    sets.names[sets.count++] = name;
    if (isSetEntryName(cloneOf) && cloneOf != name) sets.names[sets.count++] = cloneOf;
    // A romof that names a game is the parent whose archive a merged set
    // shares; one that names a BIOS set holds none of the game's own files.
    if (isSetEntryName(romOf) && romOf != name && romOf != cloneOf &&
        m_support.find(romOf) == m_support.end()) {
        int32_t parent = GameOf(romOf);
        if (parent >= 0 && !m_layouts->Bios(static_cast<size_t>(parent)))
            sets.names[sets.count++] = romOf;
    }
    return sets;
}

std::string SetPresence::BiosOf(int32_t record) const {
    std::string_view at = m_layouts->RomOf(static_cast<size_t>(record));
    for (int step = 0; step < kLongestRomOfChain && isSetEntryName(at); ++step) {
        auto support = m_support.find(at);
        if (support != m_support.end()) return support->second ? std::string(at) : std::string();
        int32_t game = GameOf(at);
        if (game < 0) return {};
        if (m_layouts->Bios(static_cast<size_t>(game))) return std::string(at);
        at = m_layouts->RomOf(static_cast<size_t>(game));
    }
    return {};
}

std::vector<std::string> SetPresence::DevicesOf(int32_t record) const {
    std::vector<std::string> devices;
    for (std::string_view device : m_layouts->Devices(static_cast<size_t>(record)))
        if (isSetEntryName(device)) devices.emplace_back(device);
    return devices;
}

Presence SetPresence::Of(int32_t record, std::string_view name) const {
    Presence presence;
    if (m_layouts == nullptr || record < 0 || static_cast<size_t>(record) >= m_layouts->Size()) {
        if (!m_places->HasSet(name)) presence.lack = Presence::Lack::Archive;
        return presence;
    }
    // It runs without any set.
    if (!m_layouts->NeedsFiles(static_cast<size_t>(record))) return presence;
    OwnSetNames own = OwnSets(record);
    bool there = false;
    for (std::string_view set : own)
        there = there || (isSetEntryName(set) && m_places->HasSet(set));
    if (!there) {
        presence.lack = Presence::Lack::Archive;
        return presence;
    }
    for (std::string_view disk : m_layouts->Disks(static_cast<size_t>(record))) {
        bool found = false;
        for (std::string_view set : own) found = found || m_places->HasDisk(set, disk);
        if (found) continue;
        presence.lack = Presence::Lack::Disk;
        presence.missing = disk;
        return presence;
    }
    if (std::string bios = BiosOf(record); !bios.empty() && !m_places->HasSet(bios)) {
        presence.lack = Presence::Lack::Bios;
        presence.missing = std::move(bios);
        return presence;
    }
    for (const std::string& device : DevicesOf(record)) {
        if (m_places->HasSet(device)) continue;
        presence.lack = Presence::Lack::Device;
        presence.missing = device;
        return presence;
    }
    return presence;
}

std::string SetPresence::Reason(int32_t record, const Presence& presence) const {
    switch (presence.lack) {
        case Presence::Lack::Nothing:
            return {};
        case Presence::Lack::Disk:
            return "Needs the disk " + presence.missing + ".chd";
        case Presence::Lack::Bios:
            return "Needs the BIOS set " + presence.missing;
        case Presence::Lack::Device:
            return "Needs the device set " + presence.missing;
        case Presence::Lack::Archive:
            break;
    }
    if (m_layouts == nullptr) return {};
    std::vector<std::string> archives;
    for (std::string_view set : OwnSets(record)) archives.push_back(std::string(set) + ".zip");
    std::vector<std::string> folders = m_places->Folders();
    for (std::string& folder : folders) {
        bool inHome = !m_home.empty() && folder.compare(0, m_home.size(), m_home) == 0 &&
                      (folder.size() == m_home.size() || folder[m_home.size()] == '/');
        if (inHome) folder = "~" + folder.substr(m_home.size());
    }
    if (folders.empty()) return "No " + orList(archives) + " in any ROM folder";
    return "No " + orList(archives) + " in " + orList(folders);
}

std::vector<std::string> SetPresence::SetsDependedOn(int32_t record) const {
    if (m_layouts == nullptr || record < 0 || static_cast<size_t>(record) >= m_layouts->Size())
        return {};
    std::vector<std::string> sets;
    OwnSetNames own = OwnSets(record);
    for (size_t i = 1; i < own.count; ++i) sets.emplace_back(own.names[i]);
    if (std::string bios = BiosOf(record); !bios.empty()) sets.push_back(bios);
    for (std::string& device : DevicesOf(record)) sets.push_back(std::move(device));
    return sets;
}

}  // namespace jv
