// SPDX-License-Identifier: MIT
// Which of the catalogue's games MAME could run from the sets there are, and
// why not, in words, when one cannot.
//
// With the facts of today's MAME a game is a candidate for MAME's
// verification when a folder searched (ROMS/ beside the launcher, or one of
// MAME's rompath) holds an archive that may hold its files, its own or its
// parent's, and each disk it needs lies at <folder>/<set or parent>/<disk>.chd.
// It is present when the BIOS and the device sets it takes ROMs from are
// there too; for one that lacks them MAME's verdict decides. Without facts
// (a classic emulator) a game is present when its own archive is there, as
// it always was.
//
// GameList makes one with each catalogue on the window's thread; it never
// changes afterwards, so that a display may ask it for a row's reason from
// its own thread.
#pragma once

#include <catalogue/GameFacts.h>
#include <catalogue/SetLayouts.h>
#include <window/RomArchives.h>
#include <window/RomPathSets.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jv {

// GameFacts' set layouts as saved, for the rows' presence; null when there are none.
std::shared_ptr<const SetLayouts> loadSharedLayouts();
// The set layouts of `facts` and `support`, as gathered.
std::shared_ptr<const SetLayouts> layoutsOf(const GameFactsTable& facts,
                                            const SupportSets& support);

// Whether `name` may stand for an entry of a folder: names from a listing
// never lead outside the folders searched.
bool isSetEntryName(std::string_view name);

// Where sets and disks are: ROMS/ beside the launcher and MAME's rompath.
class SetPlaces {
public:
    SetPlaces(RomArchives archives, RomPathSets sets);

    bool HasSet(std::string_view name) const;
    bool HasDisk(std::string_view set, std::string_view disk) const;
    // The folders searched: MAME's rompath, then ROMS/ when it is there.
    std::vector<std::string> Folders() const;
    // Where a set may lie, in the order MAME looks.
    std::vector<std::string> PlacesOf(const std::string& name) const;

private:
    RomArchives m_archives;
    RomPathSets m_sets;
};

struct Presence {
    enum class Lack : std::uint8_t { Nothing, Archive, Disk, Bios, Device };
    Lack lack = Lack::Nothing;
    std::string missing;  // the disk, BIOS set or device set it lacks

    // MAME is asked about it: its own files may be there.
    bool Candidate() const { return lack != Lack::Archive && lack != Lack::Disk; }
    bool operator==(const Presence&) const = default;
};

class SetPresence {
public:
    // `layouts` is null, or does not fit the catalogue, for the classic rule.
    // `home` is shown as "~" in the folders a reason names.
    SetPresence(std::shared_ptr<const SetPlaces> places, std::shared_ptr<const SetLayouts> layouts,
                std::string home);
    SetPresence(const SetPresence&) = delete;
    SetPresence& operator=(const SetPresence&) = delete;

    bool HasFacts() const { return m_layouts != nullptr; }
    // Record `record` of the catalogue, whose ROM name is `name`.
    Presence Of(int32_t record, std::string_view name) const;
    // In one line, why the record cannot be played; empty when it lacks nothing.
    std::string Reason(int32_t record, const Presence& presence) const;

    // The other sets whose archives the record's verdict depends on: its
    // parent's, its BIOS's and its devices', in that order.
    std::vector<std::string> SetsDependedOn(int32_t record) const;
    const SetPlaces& Places() const { return *m_places; }
    // The same places, for a presence by other layouts.
    std::shared_ptr<const SetPlaces> SharedPlaces() const { return m_places; }

private:
    // The game of that name, -1 for none.
    int32_t GameOf(std::string_view name) const;
    // Its own set, then its parent's: where its files may be. Views of the
    // layouts' names, as many as are given back.
    struct OwnSetNames {
        std::string_view names[3];
        size_t count = 0;
        const std::string_view* begin() const { return names; }
        const std::string_view* end() const { return names + count; }
    };
    OwnSetNames OwnSets(int32_t record) const;
    std::string BiosOf(int32_t record) const;
    std::vector<std::string> DevicesOf(int32_t record) const;

    std::shared_ptr<const SetPlaces> m_places;
    std::shared_ptr<const SetLayouts> m_layouts;
    std::string m_home;
    // A game's place plus one by its name's hash, probed on to the next
    // slot: tens of thousands of games cost a vector and no node apiece.
    std::vector<uint32_t> m_games;
    std::unordered_map<std::string_view, bool> m_support;  // a support set's bios flag by name
};

}  // namespace jv
