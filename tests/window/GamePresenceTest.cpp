// SPDX-License-Identifier: MIT
// The game list's rows by MAME's set layouts and its verdicts: greyed,
// italic or plain, the first line of each tool tip in words, and what
// "Available only" counts, before and after the verdicts come.
#include <ListView.h>
#include <OrdinaryUser.h>
#include <StringView.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <window/GameList.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace jv::test {
namespace {

// Sets up seven games beside a temporary ROM folder and checks what a GameList makes of them. The
// fixture writes archives, states the games' needs as facts, derives the set layouts and fills the
// list; the tests then feed in verdicts or plays by game name and read the rows back as Look
// values. The helpers share one list and its current filter: looks() sees just the rows shown, and
// availableCount() leaves its filter on. A game's record number is its position in m_table.
ROMType record(std::string name, std::string desc) {
    ROMType game;
    game.name = std::move(name);
    game.desc = std::move(desc);
    return game;
}

GameFacts facts(std::string name, std::string cloneOf = "", std::string romOf = "") {
    GameFacts game;
    game.name = std::move(name);
    game.cloneOf = std::move(cloneOf);
    game.romOf = std::move(romOf);
    game.needsFiles = true;
    return game;
}

struct Look {
    bool enabled = true, italic = false;
    std::string toolTip;
    bool operator==(const Look&) const = default;
};

// gtest picks this up to print a mismatch, which would otherwise show raw bytes. The row of kinst2
// prints as: greyed [Needs the disk kinst2.chd].
std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << (look.enabled ? "enabled" : "greyed") << (look.italic ? " italic" : "") << " ["
               << look.toolTip << "]";
}

class GamePresenceTest : public ::testing::Test {
protected:
    GamePresenceTest()
        : m_home("HOME", (m_root / "home").c_str()),
          m_config("XDG_CONFIG_HOME", (m_root / "config").c_str()),
          m_list(BRect(0, 0, 100, 100), "jvListView"),
          m_status(BRect(0, 0, 100, 10), "status", "") {
        std::filesystem::create_directories(romPath());
        std::filesystem::create_directories(m_root / "config/Tolvo/Joyvault");
        // pacman and mspacmab get no archive. The first can still be played from puckman.zip,
        // while the second finds neither its own nor mspacman.zip. Two bytes are all an archive
        // holds, so no expected row rests on its contents.
        for (const char* set : {"puckman", "mslug", "kov", "kovsh", "kinst2"})
            writeFile(romPath() + "/" + set + ".zip", "PK");
        // In title order, as the catalogue holds them.
        m_table = {record("kinst2", "Killer Instinct 2"),
                   record("kov", "Knights of Valour"),
                   record("kovsh", "Knights of Valour Superheroes"),
                   record("mslug", "Metal Slug"),
                   record("mspacmab", "Ms. Pac-Man (bootleg)"),
                   record("pacman", "Pac-Man (Midway)"),
                   record("puckman", "Puck Man (Japan)")};
        GameFacts kinst2 = facts("kinst2");
        kinst2.disks = {"kinst2"};
        GameFactsTable table{kinst2,
                             facts("kov", "", "pgm"),
                             facts("kovsh", "", "pgm"),
                             facts("mslug", "", "neogeo"),
                             facts("mspacmab", "mspacman", "mspacman"),
                             facts("pacman", "puckman", "puckman"),
                             facts("puckman")};
        std::shared_ptr<const SetLayouts> layouts =
            layoutsOf(table, {{"pgm", true}, {"neogeo", true}});
        // mslug's BIOS is there; kov's and kovsh's are not.
        writeFile(romPath() + "/neogeo.zip", "PK");
        m_games.ShowIn(&m_list, &m_status);
        // Comes after the archives are written and m_table is filled. No arcade/ROMS folder is
        // created, which leaves romPath() as the one place with archives.
        m_games.Fill(static_cast<int32>(m_table.size()), RomArchives(m_root / "arcade/ROMS"),
                     RomPathSets({romPath()}), layouts);
        m_games.ShowAll({});
    }

    // Lies under the HOME set above, which is why a tool tip can name it ~/mame/roms.
    std::string romPath() const { return m_root / "home/mame/roms"; }
    // Brings the rows up to date first, then keys them by game name. RecordAt translates the row,
    // because under a filter row 0 need not be record 0.
    std::map<std::string, Look> looks() {
        m_games.ShowLooks();
        std::map<std::string, Look> found;
        for (int32 row = 0; row < m_list.CountItems(); ++row) {
            RowView view = m_list.RowAt(row);
            found[m_games.RecordAt(row)->name] = {view.enabled, view.italic,
                                                  std::string(view.toolTip)};
        }
        return found;
    }
    int32 recordOf(const std::string& name) const {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].name == name) return static_cast<int32>(i);
        return -1;
    }
    void verdict(const std::string& name, SetVerdict verdict, const std::string& words) {
        m_games.SetVerdict(recordOf(name), {verdict, words});
    }
    // The count is read from the status line, such as "3 of 7 games". The filter stays on, so
    // ShowAll is needed before the full list can be read again.
    std::string availableCount() {
        FindSettings available;
        available.availableOnly = true;
        m_games.Show(available);
        return m_status.Text();
    }

    // Declared first, because the two environment settings below are built from its path and
    // members are initialised in declaration order.
    TempFolder m_root;
    ScopedEnv m_home, m_config;
    RomTable m_table;
    GameList m_games{m_table};
    BListView m_list;
    BStringView m_status;
};

TEST_F(GamePresenceTest, RowsSayWhyTheyCannotBePlayedBeforeAnyVerdict) {
    const std::map<std::string, Look> expected{
        {"kinst2", {false, false, "Needs the disk kinst2.chd"}},
        {"kov", {false, false, "Needs the BIOS set pgm"}},
        {"kovsh", {false, false, "Needs the BIOS set pgm"}},
        {"mslug", {true, false, ""}},
        {"mspacmab", {false, false, "No mspacmab.zip or mspacman.zip in ~/mame/roms"}},
        {"pacman", {true, false, ""}},  // a merged clone, in puckman.zip
        {"puckman", {true, false, ""}}};
    EXPECT_EQ(looks(), expected);
    // The games it needs nothing more for: mslug, pacman and puckman.
    EXPECT_EQ(availableCount(), "3 of 7 games");
    // Verified are those whose own files may be there.
    std::map<std::string, bool> candidates;
    for (const ROMType& game : m_table)
        candidates[game.name] = m_games.IsCandidate(recordOf(game.name));
    // A missing BIOS does not rule a game out: kov and kovsh are greyed yet still candidates, as
    // their own archives are there. kinst2 lacks its disk and mspacmab any archive.
    EXPECT_EQ(candidates, (std::map<std::string, bool>{{"kinst2", false},
                                                       {"kov", true},
                                                       {"kovsh", true},
                                                       {"mslug", true},
                                                       {"mspacmab", false},
                                                       {"pacman", true},
                                                       {"puckman", true}}));
}

TEST_F(GamePresenceTest, VerdictsDecideTheLookTheWordsAndTheCount) {
    // Three files are reported, 6e, 6f and 6h; the EXPECTED and FOUND lines belong to 6e and must
    // not raise the count.
    verdict("pacman", SetVerdict::Bad,
            "pacman      : pacman.6e (4096 bytes) - INCORRECT CHECKSUM:\n"
            "EXPECTED: CRC(c1e6ab10) SHA1(e87e059c5be45753f7e9f33dff851f16d6751181)\n"
            "   FOUND: CRC(c71c0011)\n"
            "pacman      : pacman.6f (4096 bytes) - NOT FOUND\n"
            "pacman      : pacman.6h (4096 bytes) - NOT FOUND\n"
            "romset pacman [puckman] is bad");
    verdict("puckman", SetVerdict::Incomplete, "romset \"puckman\" not found!");
    verdict("mslug", SetVerdict::Good, "romset mslug [neogeo] is good");
    // A non-merged set carries its BIOS: MAME's word overrules the missing archive.
    verdict("kovsh", SetVerdict::Good, "romset kovsh is good");
    // The one file missing belongs to the BIOS, so the row stays greyed with the BIOS named,
    // instead of turning italic with a count of files.
    verdict("kov", SetVerdict::Bad,
            "kov         : pgm_p01s.u20 (131072 bytes) - NOT FOUND (BIOS)\n"
            "romset kov is bad");
    // A set MAME is not asked about takes no verdict.
    verdict("kinst2", SetVerdict::Good, "romset kinst2 is good");
    const std::map<std::string, Look> expected{
        {"kinst2", {false, false, "Needs the disk kinst2.chd"}},
        {"kov", {false, false, "Needs the BIOS set pgm"}},
        {"kovsh", {true, false, ""}},
        {"mslug", {true, false, ""}},
        {"mspacmab", {false, false, "No mspacmab.zip or mspacman.zip in ~/mame/roms"}},
        {"pacman",
         {true, true, "MAME found 3 files missing or wrong: pacman.6e, pacman.6f, pacman.6h"}},
        {"puckman", {true, true, "MAME found none of its files"}}};
    EXPECT_EQ(looks(), expected);
    // Down from three before the verdicts: pacman and puckman drop out though their rows stay
    // enabled, and kovsh joins mslug.
    EXPECT_EQ(availableCount(), "2 of 7 games");  // kovsh and mslug

    // Mended and verified again, a set is plain once more.
    verdict("pacman", SetVerdict::Good, "romset pacman [puckman] is good");
    EXPECT_EQ(availableCount(), "3 of 7 games");
    m_games.ShowAll({});
    EXPECT_EQ(looks()["pacman"], (Look{true, false, ""}));
}

TEST_F(GamePresenceTest, ThePlaysFollowTheReasonOnASecondLine) {
    m_games.CountPlay(recordOf("kinst2"));
    m_games.CountPlay(recordOf("mslug"));
    std::map<std::string, Look> shown = looks();
    const std::string played = "Played 1 time, last on ";
    std::string tip = shown["kinst2"].toolTip;
    // With the line break at index 25 the cut is 25 + 1 + 23 = 49 characters, which ends just
    // before the date. Were there no line break, npos + 1 would wrap to 0 and the 23 characters
    // left could not match.
    EXPECT_EQ(tip.substr(0, tip.find('\n') + 1 + played.size()),
              "Needs the disk kinst2.chd\n" + played)
        << tip;
    // A game that lacks nothing has only its plays.
    EXPECT_EQ(shown["mslug"].toolTip.substr(0, played.size()), played);
    EXPECT_EQ(shown["mslug"].toolTip.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace jv::test
