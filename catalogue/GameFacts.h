// SPDX-License-Identifier: MIT
// What today's MAME says of each game beyond ROMList's four values: whether it
// is a clone and of which parent, a mechanical machine or a BIOS set, how
// well its driver works, and whether it needs any ROM files at all.
//
// They come from the XML listing while the catalogue is built and are kept
// in the side file GameFacts beside ROMList (SideFile.h), one record a game
// in ROMList's order, then one a support set:
//
//   line 1      "Joyvault game facts 3"
//   a game      name TAB cloneof TAB status TAB mechanical TAB bios TAB files
//               TAB romof TAB players TAB buttons TAB vertical TAB screens
//               TAB emulation TAB savestate TAB sampleof TAB sourcefile TAB media
//               TAB n TAB n device names TAB n TAB n disk names
//               TAB n TAB n pairs of control type and ways
//               TAB n TAB n pairs of feature type and status
//   a set       (empty) TAB name TAB "bios" or "device"
//
// cloneof is empty for a parent; status is MAME's driver status ("good",
// "imperfect", "preliminary", empty when the listing gave none); the flags
// are 0 or 1. Version 2 holds the first six fields alone, and version 1 the
// same unescaped: they still read, and say they are old. A classic MAME says
// none of this, so its catalogue has no such file.
#pragma once

#include <emulator/SettingsFolder.h>

#include <string>
#include <vector>

namespace jv {

class SideFileReader;

inline constexpr const char* kGameFactsPath = JV_SETTINGS_FOLDER "/GameFacts";

// One of a game's controls, as its listing's <input> gives it.
struct GameControl {
    std::string
        type;      // MAME's name: "joy", "stick", "trackball", "dial", "paddle", "lightgun", ...
    int ways = 0;  // 2, 4 or 8 for a joystick; 0 when the listing says none

    bool operator==(const GameControl&) const = default;
};

// A part of the machine its driver emulates imperfectly or not at all:
// "sound" "imperfect", "graphics" "unemulated", "color" "imperfect", ...
struct GameFeature {
    std::string type;
    std::string status;

    bool operator==(const GameFeature&) const = default;
};

struct GameFacts {
    std::string name;
    std::string cloneOf;
    std::string status;
    bool mechanical = false;
    bool bios = false;
    bool needsFiles = false;  // any <rom> or <disk>

    // Where its files are: the set it takes ROMs from (a parent, or a BIOS
    // set), the device sets with ROMs of their own that it needs, and the
    // disks (CHD names, without ".chd") it cannot run without: neither
    // optional nor without a dump.
    std::string romOf;
    std::vector<std::string> devices;
    std::vector<std::string> disks;

    // What it is.
    int players = 0;
    int buttons = 0;
    std::vector<GameControl> controls;
    bool vertical = false;  // its first screen is turned by 90 or 270 degrees
    int screens = 0;
    std::string emulation;  // the driver's emulation: "good", "imperfect", "preliminary"
    std::string saveState;  // "supported", "unsupported", or empty
    std::vector<GameFeature> features;
    std::string sampleOf;
    std::string sourceFile;
    bool media =
        false;  // it takes cartridges, floppies, ... or software lists: a computer or console

    // MAME marks a machine that does not work with a "preliminary" driver.
    bool Works() const { return status != "preliminary"; }
    bool IsClone() const { return !cloneOf.empty(); }

    bool operator==(const GameFacts&) const = default;
};

// A set whose ROMs games need that is not a game of its own: a BIOS set, or
// a device with ROMs.
struct SupportSet {
    std::string name;
    bool bios = false;  // else a device

    bool operator==(const SupportSet&) const = default;
};
using SupportSets = std::vector<SupportSet>;

using GameFactsTable = std::vector<GameFacts>;

// The file's content as read at start: the games' facts and the support sets.
struct StoredFacts {
    GameFactsTable games;
    SupportSets supportSets;
    // Of a version that knew neither the set layouts nor what each game is:
    // the games hold their first six fields only, and are to be gathered anew.
    bool old = false;
};

// False, with `facts` empty, when the file holds no facts; a record that
// cannot be read is left out, so that the facts no longer fit their
// catalogue and are gathered anew.
bool readGameFacts(SideFileReader& file, StoredFacts& facts);

// Replaces GameFacts atomically, mode 0664.
bool saveGameFacts(const GameFactsTable& facts, const SupportSets& supportSets = {});
// GameFacts as saved; empty with one line on standard error when it exists
// but is not a facts file, empty and silent when it is missing.
StoredFacts loadStoredFacts();
// Its games alone.
GameFactsTable loadGameFacts();
// Whether GameFacts is there in a version older than this one's; reads its first line only.
bool gameFactsAreOld();
// A catalogue built from a classic MAME keeps no facts.
void removeGameFacts();

// Once the whole listing is read (devices come after the games in it): each
// game keeps, of the devices it names, those that are support sets, each
// once. A reference that cannot be followed is dropped, so that its game falls
// back to its own set alone: a cloneof that names no game of the listing, a
// romof that names neither a game nor a support set or that leads round in a
// loop, a disk whose name is empty or holds "/" or "..". A support set listed
// twice is kept once. The number of games mended, with the support sets
// listed twice.
int settleSetLayouts(GameFactsTable& facts, SupportSets& supportSets);
// settleSetLayouts, and one line on standard error for the whole listing,
// after `who`, when anything was mended.
void settleSetLayouts(GameFactsTable& facts, SupportSets& supportSets, const char* who);

}  // namespace jv
