// SPDX-License-Identifier: MIT
// The set layouts read from GameFacts for the rows' presence at start: the
// same names and lists the whole facts hold, from a file of today's version
// and from an old one, with what cannot be read left out.
#include <TempFolder.h>
#include <catalogue/GameFacts.h>
#include <catalogue/SetLayouts.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace jv::test {
namespace {

// Puts a facts file in the settings folder, loads it back as set layouts and compares the result,
// entry by entry and in order, with a literal list. SetLayouts is read by index through its
// accessors, so layoutsIn turns each index into a Layout; the defaulted equality then compares
// whole lists, and the stream operator shows a mismatch field by field. Neither saveGameFacts nor
// loadSetLayouts is given a path, so each test makes its SettingsFolder before it saves or loads.
struct Layout {
    std::string name, cloneOf, romOf;
    bool bios = false, needsFiles = true;
    std::vector<std::string> devices, disks;
    bool operator==(const Layout&) const = default;
};

// GoogleTest finds this operator through Layout's namespace, so it has to stay beside the type;
// without it a failed comparison would print raw bytes. A comma follows each device and disk, so
// an empty list prints nothing.
std::ostream& operator<<(std::ostream& out, const Layout& layout) {
    out << layout.name << " cloneof=" << layout.cloneOf << " romof=" << layout.romOf
        << " bios=" << layout.bios << " files=" << layout.needsFiles << " devices=";
    for (const std::string& device : layout.devices) out << device << ",";
    out << " disks=";
    for (const std::string& disk : layout.disks) out << disk << ",";
    return out;
}

// The strings are owned copies, so the list stays valid after the layouts it was read from are
// gone.
std::vector<Layout> layoutsIn(const SetLayouts& layouts) {
    std::vector<Layout> found;
    for (size_t i = 0; i < layouts.Size(); ++i) {
        // The values are given by position and must follow the order of Layout's members. The two
        // flags are neighbours of the same type, so swapping them would still compile.
        Layout layout{std::string(layouts.Name(i)),
                      std::string(layouts.CloneOf(i)),
                      std::string(layouts.RomOf(i)),
                      layouts.Bios(i),
                      layouts.NeedsFiles(i),
                      {},
                      {}};
        for (std::string_view device : layouts.Devices(i)) layout.devices.emplace_back(device);
        for (std::string_view disk : layouts.Disks(i)) layout.disks.emplace_back(disk);
        found.push_back(std::move(layout));
    }
    return found;
}

TEST(SetLayoutsTest, AreReadFromTheFactsAsSaved) {
    SettingsFolder settings;
    GameFacts rally, rallyj, fight, disc, pong;
    rally.name = "vxrally";
    rally.needsFiles = true;
    rally.devices = {"vxvoice"};
    rally.players = 2;  // what a game is stays out of its layout
    rallyj.name = "vxrallyj";
    // Both parents are set here, while the fight game below sets romOf alone; a loader that mixed
    // up the two fields would fail on one of them.
    rallyj.cloneOf = rallyj.romOf = "vxrally";
    rallyj.needsFiles = true;
    rallyj.devices = {"vxvoice"};
    fight.name = "nvfight";
    fight.romOf = "nvbios";
    fight.needsFiles = true;
    disc.name = "vxdisc";
    disc.needsFiles = true;
    disc.disks = {"vxdisc", "vxdisc2"};
    disc.devices = {"vxide", "vxvoice"};
    pong.name = "tolpong";
    ASSERT_TRUE(
        saveGameFacts({rally, rallyj, fight, disc, pong}, {{"nvbios", true}, {"vxvoice", false}}));
    SetLayouts layouts = loadSetLayouts();
    EXPECT_EQ(layoutsIn(layouts),
              (std::vector<Layout>{
                  {"vxrally", "", "", false, true, {"vxvoice"}, {}},
                  {"vxrallyj", "vxrally", "vxrally", false, true, {"vxvoice"}, {}},
                  {"nvfight", "", "nvbios", false, true, {}, {}},
                  {"vxdisc", "", "", false, true, {"vxide", "vxvoice"}, {"vxdisc", "vxdisc2"}},
                  {"tolpong", "", "", false, false, {}, {}}}));
    EXPECT_EQ(layouts.support, (SupportSets{{"nvbios", true}, {"vxvoice", false}}));
}

TEST(SetLayoutsTest, AnOldFileGivesItsParentsAndADamagedRecordIsLeftOut) {
    SettingsFolder settings;
    // In these records the second field gives the parent, the fifth the BIOS flag and the sixth
    // whether files are needed: nvbios ends in 1 and 1 and is expected as true, true. The record
    // named broken has "yes" where a 0 or 1 belongs; it is dropped alone, and tolpong after it
    // still loads.
    writeFile(settings.Folder() + "/GameFacts",
              "Joyvault game facts 2\n"
              "vxrally\t\tgood\t0\t0\t1\n"
              "vxrallyj\tvxrally\timperfect\t0\t0\t1\n"
              "nvbios\t\t\t0\t1\t1\n"
              "broken\t\tgood\t0\tyes\t1\n"
              "tolpong\t\tgood\t0\t0\t0\n");
    EXPECT_EQ(layoutsIn(loadSetLayouts()),
              (std::vector<Layout>{{"vxrally", "", "", false, true, {}, {}},
                                   {"vxrallyj", "vxrally", "", false, true, {}, {}},
                                   {"nvbios", "", "", true, true, {}, {}},
                                   {"tolpong", "", "", false, false, {}, {}}}));
}

TEST(SetLayoutsTest, NoFileGivesNoGames) {
    SettingsFolder settings;
    EXPECT_EQ(loadSetLayouts().Size(), 0u);
    // A file whose first line is not a known heading counts the same as no file.
    writeFile(settings.Folder() + "/GameFacts", "something else\n");
    EXPECT_EQ(loadSetLayouts().Size(), 0u);
}

}  // namespace
}  // namespace jv::test
