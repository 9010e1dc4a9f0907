// SPDX-License-Identifier: MIT
// What today's MAME printed for -verifyroms, read into one verdict per set
// asked about. The fixtures are MAME 0.251's own output.
#include <TempFolder.h>
#include <catalogue/VerifyListing.h>
#include <gtest/gtest.h>

namespace jv::test {
namespace {

// Reads -verifyroms output into verdicts and turns verdicts into one-line reasons. Recorded files
// from the test data folder and short texts written here go through readVerifyListing, and the map
// it returns is compared whole, words included. The words matter further on: verdictReason works
// from them to count and name the files at fault, so kPacmanBad serves both as the expected
// reading and as input for a reason. A separate table checks which names may be put on the command
// line.
const std::string kData = JV_TEST_DATA_DIR;

// A name that is asked about but absent from the expected map must get no verdict at all; the maps
// are compared whole, so an extra entry fails too.
struct Case {
    const char* name;
    std::string output;
    std::vector<std::string> asked;
    std::map<std::string, VerifiedSet> expected;
};

// Lines are parted by line ends with none after the last, as the expected words have it. Ten files
// are at fault here; the EXPECTED and FOUND lines belong to the first of them.
const std::string kPacmanBad =
    "pacman      : pacman.6e (4096 bytes) - INCORRECT CHECKSUM:\n"
    "EXPECTED: CRC(c1e6ab10) SHA1(e87e059c5be45753f7e9f33dff851f16d6751181)\n"
    "   FOUND: CRC(c71c0011)\n"
    "pacman      : pacman.6f (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.6h (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.6j (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.5e (4096 bytes) - NOT FOUND\n"
    "pacman      : pacman.5f (4096 bytes) - NOT FOUND\n"
    "pacman      : 82s123.7f (32 bytes) - NOT FOUND (puckman)\n"
    "pacman      : 82s126.4a (256 bytes) - NOT FOUND (puckman)\n"
    "pacman      : 82s126.1m (256 bytes) - NOT FOUND (puckman)\n"
    "pacman      : 82s126.3m (256 bytes) - NOT FOUND (puckman)\n"
    "romset pacman [puckman] is bad";

// Some rules show just in the data. A carriage return before a line end is not part of the words.
// A set the emulator does not know has no entry, while one it did not find is Incomplete. Lines
// about a set nobody asked for are dropped, both its result line and its file lines.
std::vector<Case> cases() {
    return {
        {"BadBestAvailableAndSilentNotFound",
         readFile(kData + "/verifyroms-0.251.txt"),
         {"pacman", "pong", "galaga"},
         {{"pacman", {SetVerdict::Bad, kPacmanBad}},
          {"pong", {SetVerdict::Good, "romset pong is best available"}},
          {"galaga", {SetVerdict::Incomplete, "romset \"galaga\" not found!"}}}},
        {"AnEmptyArchiveIsIncompleteWithTheUnzipComplaint",
         readFile(kData + "/verifyroms-empty-zip-0.251.txt"),
         {"pacman"},
         {{"pacman",
           {SetVerdict::Incomplete,
            "unzip: /home/user/mame/roms/pacman.zip couldn't find ECD\n"
            "romset \"pacman\" not found!"}}}},
        {"ASetMameDoesNotKnowGetsNoVerdict",
         readFile(kData + "/verifyroms-unknown-0.251.txt"),
         {"pong", "nosuchgame"},
         {{"pong", {SetVerdict::Good, "romset pong is best available"}}}},
        {"GoodAndNoRomsAreGood",
         "romset vxone [vxbase] is good\r\nromset \"vxtwo\" has no roms!\n",
         {"vxone", "vxtwo"},
         {{"vxone", {SetVerdict::Good, "romset vxone [vxbase] is good"}},
          {"vxtwo", {SetVerdict::Good, "romset \"vxtwo\" has no roms!"}}}},
        {"SetsNotAskedAboutAreLeftOut",
         "romset other is bad\nother       : a.bin (16 bytes) - NOT FOUND\nromset vxone is good\n",
         {"vxone"},
         {{"vxone", {SetVerdict::Good, "romset vxone is good"}}}},
        {"ALongListIsCut",
         [] {
             // 70 file lines, numbered f0 to f69, are more than the words may hold.
             std::string text;
             for (int i = 0; i < 70; ++i)
                 text += "vxone       : f" + std::to_string(i) + " (1 bytes) - NOT FOUND\n";
             return text + "romset vxone is bad\n";
         }(),
         {"vxone"},
         {{"vxone",
           {SetVerdict::Bad,
            [] {
                std::string words;
                // The first 64 lines are kept, and a note counts the rest: 70 - 64 = 6. The result
                // line still comes last, after the note, so a cut list does not lose its verdict.
                for (int i = 0; i < 64; ++i)
                    words += "vxone       : f" + std::to_string(i) + " (1 bytes) - NOT FOUND\n";
                return words + "(6 more lines)\nromset vxone is bad";
            }()}}}},
    };
}

class VerifyListingTest : public ::testing::TestWithParam<Case> {};

TEST_P(VerifyListingTest, ReadsOneVerdictPerSet) {
    TextLines lines(GetParam().output);
    EXPECT_EQ(readVerifyListing(lines, GetParam().asked), GetParam().expected);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. Without this function the cases would be numbered.
INSTANTIATE_TEST_SUITE_P(MameOutput, VerifyListingTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VerifiableNameTest, OnlyMameSetNamesGoToTheCommand) {
    struct Name {
        std::string name;
        bool verifiable;
    };
    // Lower-case letters, digits and the underscore pass, and a digit may come first. The refused
    // names would mean something else on a command line: a star is a pattern, a leading dash looks
    // like an option, and a blank or semicolon can part words or commands.
    for (const Name& c : std::vector<Name>{{"pacman", true},
                                           {"88games", true},
                                           {"a_b", true},
                                           {"", false},
                                           {"pac*", false},
                                           {"-rompath", false},
                                           {"Pacman", false},
                                           {"a b", false},
                                           {"x;rm", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isVerifiableName(c.name), c.verifiable);
    }
}

TEST(VerdictReasonTest, AVerdictIsSaidInOneLineOfTheLaunchersWords) {
    // An empty reason means there is nothing to say, as for a good set.
    struct Reason {
        const char* name;
        VerifiedSet verified;
        std::string reason;
    };
    // Nine files, vx1 to vx9. A reason names at most six, so 9 - 6 = 3 are left for "and 3 more".
    const std::string nineMissing = [] {
        std::string words;
        for (int i = 1; i <= 9; ++i)
            words += "vxone       : vx" + std::to_string(i) + ".bin (16 bytes) - NOT FOUND\n";
        return words + "romset vxone is bad";
    }();
    // kPacmanBad names ten files: six are listed and 4 counted, and its checksum lines are not
    // taken for files. In BiosFileAndNoGoodDump, vxsys.rom appears under two sets but counts once,
    // and vxpal.prom does not count because no good dump is known, which leaves 1. A note of
    // further lines in the words turns the count into "at least", since the lines cut away cannot
    // be checked for repeats.
    for (const Reason& c : std::vector<Reason>{
             {"Good", {SetVerdict::Good, "romset pong is best available"}, ""},
             {"BadWithCrcLines",
              {SetVerdict::Bad, kPacmanBad},
              "MAME found 10 files missing or wrong: pacman.6e, pacman.6f, pacman.6h, pacman.6j, "
              "pacman.5e, pacman.5f and 4 more"},
             {"OneFile",
              {SetVerdict::Bad,
               "vxone       : vx1.bin (16 bytes) - INCORRECT LENGTH: 8 bytes\nromset vxone is bad"},
              "MAME found 1 file missing or wrong: vx1.bin"},
             {"BiosFileAndNoGoodDump",
              {SetVerdict::Bad,
               "vxbios      : vxsys.rom (131072 bytes) - NOT FOUND (BIOS)\n"
               "vxone       : vxpal.prom (32 bytes) - NOT FOUND - NO GOOD DUMP KNOWN\n"
               "vxone       : vxsys.rom (131072 bytes) - NOT FOUND (BIOS)\n"
               "romset vxone [vxbios] is bad"},
              "MAME found 1 file missing or wrong: vxsys.rom"},
             {"ManyFiles",
              {SetVerdict::Bad, nineMissing},
              "MAME found 9 files missing or wrong: vx1.bin, vx2.bin, vx3.bin, vx4.bin, vx5.bin, "
              "vx6.bin and 3 more"},
             {"CutShort",
              {SetVerdict::Bad,
               "vxone       : a.bin (1 bytes) - NOT FOUND\n(70 more lines)\n"
               "romset vxone is bad"},
              "MAME found at least 1 file missing or wrong: a.bin"},
             {"NotFound",
              {SetVerdict::Incomplete, "romset \"vxone\" not found!"},
              "MAME found none of its files"},
             {"EmptyArchive",
              {SetVerdict::Incomplete,
               "unzip: /home/user/mame/roms/pacman.zip couldn't find ECD\n"
               "romset \"pacman\" not found!"},
              "MAME found none of its files"},
             {"BadWithoutFileLines",
              {SetVerdict::Bad, "romset vxone is bad"},
              "MAME found its files wrong"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verdictReason(c.verified), c.reason);
    }
}

}  // namespace
}  // namespace jv::test
