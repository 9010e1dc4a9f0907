// SPDX-License-Identifier: MIT
// The remembered verdicts: kept while a set and the emulator stay the same,
// written atomically and read tolerantly.
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <catalogue/SetVerdicts.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace jv::test {
namespace {

// Takes verdicts through a file and back: Remember fills a table made for one emulator name, Write
// saves it, and Read, given an emulator name again, returns a table that Find searches by set name
// and identity. The identity is a path, a size and a modification time, and a change in one of
// them is expected to lose the verdict. The tests also pin the file's exact bytes, and that
// damaged input gives an empty table and one line on stderr.
const SetIdentity kPacman{"/arcade/ROMS/pacman.zip", 4096, 1700000000123456789};
// The words hold a line end, a backslash and a tab, which would break a record of tab-parted
// fields on one line if written raw. Finding kBad equal after the round trip therefore covers the
// escaping too.
const VerifiedSet kBad{SetVerdict::Bad,
                       "pacman      : pacman.6f (4096 bytes) - NOT FOUND\n"
                       "romset pacman [puckman] is bad\\ \t"};

TEST(SetVerdictsTest, AVerdictHoldsWhileItsSetAndEmulatorStayTheSame) {
    TempFolder folder;
    SetVerdicts verdicts("mame 0.251");
    verdicts.Remember("pacman", kPacman, kBad);
    verdicts.Remember("pong", {"/arcade/ROMS/pong.zip", 10, 20}, {SetVerdict::Good, "ok"});
    ASSERT_TRUE(verdicts.Write(folder / "VerifiedSets"));

    SetVerdicts read = SetVerdicts::Read(folder / "VerifiedSets", "mame 0.251");
    EXPECT_EQ(read.Count(), 2u);
    EXPECT_EQ(read.Find("pacman", kPacman), kBad);

    struct Changed {
        const char* what;
        SetIdentity identity;
    };
    // Each case differs from kPacman in a single field. The time moves by one nanosecond, a step a
    // double would lose, since near 1.7e18 its neighbouring values lie 256 apart; the time has to
    // stay a 64-bit integer all the way through the file.
    for (const Changed& c : std::vector<Changed>{
             {"another path", {"/other/pacman.zip", kPacman.size, kPacman.modifiedNanoseconds}},
             {"another size", {kPacman.path, 4097, kPacman.modifiedNanoseconds}},
             {"another mtime", {kPacman.path, kPacman.size, kPacman.modifiedNanoseconds + 1}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read.Find("pacman", c.identity), std::nullopt);
    }
    EXPECT_EQ(read.Find("galaga", kPacman), std::nullopt);
    // Another emulator's verdicts are no verdicts, and that is no damage.
    jv::test::captureStderr();
    EXPECT_EQ(SetVerdicts::Read(folder / "VerifiedSets", "mame 0.252").Count(), 0u);
    EXPECT_EQ(jv::test::capturedStderr(), "");
}

TEST(SetVerdictsTest, TheFileIsItsRecordsEscaped) {
    TempFolder folder;
    SetVerdicts verdicts("mame\t0.251");
    verdicts.Remember("pacman", {"/ROMS/pac\\man.zip", 4096, 17}, kBad);
    ASSERT_TRUE(verdicts.Write(folder / "VerifiedSets"));
    // The literal escapes once more for C++: four backslashes in the path are two on disk,
    // standing for the one remembered. Real tabs part the fields, which run: name, path, size,
    // time, verdict, words.
    EXPECT_EQ(readFile(folder / "VerifiedSets"),
              "Joyvault verified sets 1\n"
              "emulator\tmame\\t0.251\n"
              "set\tpacman\t/ROMS/pac\\\\man.zip\t4096\t17\tbad\t"
              "pacman      : pacman.6f (4096 bytes) - NOT FOUND\\n"
              "romset pacman [puckman] is bad\\\\ \\t\n");
}

TEST(SetVerdictsTest, AMissingFileIsNoVerdictsAndADamagedOneSaysSoOnce) {
    TempFolder folder;
    {
        jv::test::captureStderr();
        EXPECT_EQ(SetVerdicts::Read(folder / "VerifiedSets", "mame").Count(), 0u);
        EXPECT_EQ(jv::test::capturedStderr(), "");
    }
    // A valid start, so that the cases built on it can fail in their record alone.
    const std::string head = "Joyvault verified sets 1\nemulator\tmame\n";
    struct Damage {
        const char* what;
        std::string text;
    };
    // The size past its range, 9999999999999999999, is above the signed 64-bit limit of
    // 9223372036854775807, though an unsigned one could hold it. The binary case gives its length
    // because the text starts with a zero byte, where a plain C string would end.
    for (const Damage& c :
         std::vector<Damage>{{"another format", "Joyvault verified sets 2\nemulator\tmame\n"},
                             {"no emulator line", "Joyvault verified sets 1\n"},
                             {"a short record", head + "set\tpacman\t/a.zip\t1\n"},
                             {"a bad size", head + "set\tpacman\t/a.zip\tx\t2\tgood\tw\n"},
                             {"an unknown verdict", head + "set\tpacman\t/a.zip\t1\t2\tfine\tw\n"},
                             {"a size past its range",
                              head + "set\tpacman\t/a.zip\t9999999999999999999\t2\tgood\tw\n"},
                             {"a broken escape", head + "set\tpacman\t/a.zip\t1\t2\tgood\tw\\\n"},
                             {"binary", std::string("\0\1\2", 3)}}) {
        SCOPED_TRACE(c.what);
        writeFile(folder / "VerifiedSets", c.text);
        jv::test::captureStderr();
        EXPECT_EQ(SetVerdicts::Read(folder / "VerifiedSets", "mame").Count(), 0u);
        std::string err = jv::test::capturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
}  // namespace jv::test
