// SPDX-License-Identifier: MIT
// Which games are there by MAME's set layouts, against folders of made-up
// sets: merged and split clones, BIOS games with and without their BIOS, a
// game needing a device's ROMs, disk games with and without their disk, and
// names from a listing that would lead outside the folders searched.
#include <OrdinaryUser.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <window/SetPresence.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace jv::test {
namespace {

using Lack = Presence::Lack;

GameFacts game(std::string name, std::string cloneOf = "", std::string romOf = "") {
    GameFacts facts;
    facts.name = std::move(name);
    facts.cloneOf = std::move(cloneOf);
    facts.romOf = std::move(romOf);
    facts.needsFiles = true;
    return facts;
}

class SetPresenceTest : public ::testing::Test {
protected:
    SetPresenceTest() : m_home("HOME", (m_root / "home").c_str()) {
        std::filesystem::create_directories(romPath());
        std::filesystem::create_directories(m_root / "arcade/ROMS");
        // In ROMS/ beside the launcher, zips alone.
        for (const char* set : {"puckman", "neogeo", "badref"})
            writeFile(m_root / ("arcade/ROMS/" + std::string(set) + ".zip"), "PK");
        // In MAME's rompath, any of its three forms.
        writeFile(romPath() + "/pacmanf.7z", "7z");
        writeFile(romPath() + "/mslug.zip", "PK");
        writeFile(romPath() + "/kov.zip", "PK");
        writeFile(romPath() + "/galaga.zip", "PK");
        writeFile(romPath() + "/namco51.zip", "PK");
        writeFile(romPath() + "/bosco.zip", "PK");
        writeFile(romPath() + "/cyc1.zip", "PK");
        std::filesystem::create_directories(romPath() + "/kinst");
        writeFile(romPath() + "/kinst/kinst.chd", "MComprHD");
        writeFile(romPath() + "/kinst2.zip", "PK");
        writeFile(romPath() + "/kinstp.zip", "PK");
        // What a name with ".." would reach if it were followed.
        writeFile(m_root / "home/mame/outside.zip", "PK");
        std::filesystem::create_directories(m_root / "home/mame/outside");
        writeFile(m_root / "home/mame/outside/disk.chd", "MComprHD");

        GameFacts kinst = game("kinst"), kinst2 = game("kinst2", "kinst", "kinst"),
                  kinstp = game("kinstp", "kinst", "kinst"), galaga = game("galaga"),
                  bosco = game("bosco"), pong = game("pong"),
                  badref = game("badref", "../outside", "../outside"),
                  clonebad = game("clonebad", "../outside", "../outside");
        kinst.disks = {"kinst"};
        kinst2.disks = {"kinst2"};
        kinstp.disks = {"kinst"};  // its parent's disk, in its parent's folder
        galaga.devices = {"namco51"};
        bosco.devices = {"namco54"};
        pong.needsFiles = false;
        badref.disks = {"../outside/disk"};
        GameFacts neogeo = game("neogeo"), pgm = game("pgm");
        neogeo.bios = pgm.bios = true;
        m_facts = {game("puckman"),
                   game("pacman", "puckman", "puckman"),   // merged: in puckman.zip
                   game("pacmanf", "puckman", "puckman"),  // split: its own and the parent's
                   game("mspacmab", "mspacman", "mspacman"),
                   neogeo,
                   game("mslug", "", "neogeo"),
                   game("kov", "", "pgm"),
                   pgm,
                   galaga,
                   bosco,
                   kinst,
                   kinst2,
                   kinstp,
                   pong,
                   badref,
                   clonebad,
                   game("cyc1", "", "cyc2"),
                   game("cyc2", "", "cyc1"),
                   game("mspacmab2", "", "mspacmab"),
                   game("../../home/mame/outside")};
        m_layouts = layoutsOf(
            m_facts, {{"neogeo", true}, {"pgm", true}, {"namco51", false}, {"namco54", false}});
    }

    std::string romPath() const { return m_root / "home/mame/roms"; }
    SetPlaces places() const {
        return SetPlaces(RomArchives(m_root / "arcade/ROMS"), RomPathSets({romPath()}));
    }
    std::unique_ptr<SetPresence> presence(std::shared_ptr<const SetLayouts> layouts) const {
        return std::make_unique<SetPresence>(std::make_shared<const SetPlaces>(places()),
                                             std::move(layouts), m_root / "home");
    }
    int32_t recordOf(const std::string& name) const {
        for (size_t i = 0; i < m_facts.size(); ++i)
            if (m_facts[i].name == name) return static_cast<int32_t>(i);
        return -1;
    }

    TempFolder m_root;
    ScopedEnv m_home;
    GameFactsTable m_facts;
    std::shared_ptr<const SetLayouts> m_layouts;
};

TEST_F(SetPresenceTest, AGameIsThereByItsSetLayout) {
    struct Case {
        const char* name;
        Presence expected;
        bool candidate;
    } cases[] = {
        {"puckman", {Lack::Nothing, ""}, true},
        {"pacman", {Lack::Nothing, ""}, true},   // merged clone, through its parent
        {"pacmanf", {Lack::Nothing, ""}, true},  // split clone, in a .7z
        {"mspacmab", {Lack::Archive, ""}, false},
        {"neogeo", {Lack::Nothing, ""}, true},
        {"mslug", {Lack::Nothing, ""}, true},
        {"kov", {Lack::Bios, "pgm"}, true},  // still asked: a non-merged set may carry it
        {"pgm", {Lack::Archive, ""}, false},
        {"galaga", {Lack::Nothing, ""}, true},
        {"bosco", {Lack::Device, "namco54"}, true},
        {"kinst", {Lack::Nothing, ""}, true},
        {"kinst2", {Lack::Disk, "kinst2"}, false},
        {"kinstp", {Lack::Nothing, ""}, true},
        {"pong", {Lack::Nothing, ""}, true},
        // Names leading outside the folders are taken for sets that are not there.
        {"badref", {Lack::Disk, "../outside/disk"}, false},
        {"clonebad", {Lack::Archive, ""}, false},
        {"cyc1", {Lack::Nothing, ""}, true},        // a cycle of romof ends
        {"cyc2", {Lack::Nothing, ""}, true},        // its romof is a game whose set is there
        {"mspacmab2", {Lack::Archive, ""}, false},  // a romof naming a clone that is nowhere
        {"../../home/mame/outside", {Lack::Archive, ""}, false},  // its own name alike
    };
    std::unique_ptr<SetPresence> sets = presence(m_layouts);
    ASSERT_TRUE(sets->HasFacts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Presence found = sets->Of(recordOf(c.name), c.name);
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(found.Candidate(), c.candidate);
    }
}

TEST_F(SetPresenceTest, TheReasonSaysWhatIsMissingAndWhere) {
    struct Case {
        const char* name;
        std::string reason;
    } cases[] = {
        {"puckman", ""},
        {"mspacmab",
         "No mspacmab.zip or mspacman.zip in ~/mame/roms or " + (m_root / "arcade/ROMS")},
        {"mspacmab2",
         "No mspacmab2.zip or mspacmab.zip in ~/mame/roms or " + (m_root / "arcade/ROMS")},
        {"clonebad", "No clonebad.zip in ~/mame/roms or " + (m_root / "arcade/ROMS")},
        {"kov", "Needs the BIOS set pgm"},
        {"bosco", "Needs the device set namco54"},
        {"kinst2", "Needs the disk kinst2.chd"},
    };
    std::unique_ptr<SetPresence> sets = presence(m_layouts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t record = recordOf(c.name);
        EXPECT_EQ(sets->Reason(record, sets->Of(record, c.name)), c.reason);
    }
}

TEST_F(SetPresenceTest, AVerdictDependsOnTheParentsTheBiosAndTheDevices) {
    struct Case {
        const char* name;
        std::vector<std::string> sets;
    } cases[] = {
        {"puckman", {}},
        {"pacman", {"puckman"}},
        {"mslug", {"neogeo"}},
        {"galaga", {"namco51"}},
        {"kinstp", {"kinst"}},
        {"clonebad", {}},
        {"mspacmab", {"mspacman"}},
        {"neogeo", {}},
    };
    std::unique_ptr<SetPresence> sets = presence(m_layouts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sets->SetsDependedOn(recordOf(c.name)), c.sets);
    }
}

TEST_F(SetPresenceTest, WithoutFactsAGameIsThereByItsOwnArchiveAlone) {
    std::unique_ptr<SetPresence> sets = presence(nullptr);
    EXPECT_FALSE(sets->HasFacts());
    EXPECT_EQ(sets->Of(0, "puckman").lack, Lack::Nothing);
    EXPECT_EQ(sets->Of(1, "pacman").lack,
              Lack::Archive);  // its parent's archive counts for nothing
    EXPECT_EQ(sets->Of(13, "pong").lack, Lack::Archive);
    EXPECT_EQ(sets->Of(5, "mslug").lack, Lack::Nothing);
    // The classic rows say nothing they did not say before.
    EXPECT_EQ(sets->Reason(1, sets->Of(1, "pacman")), "");
}

TEST_F(SetPresenceTest, PlacesAreWhereMameLooksInItsOrder) {
    EXPECT_EQ(
        places().PlacesOf("pacman"),
        (std::vector<std::string>{m_root / "arcade/ROMS/pacman.zip", romPath() + "/pacman.zip",
                                  romPath() + "/pacman.7z", romPath() + "/pacman"}));
}

}  // namespace
}  // namespace jv::test
