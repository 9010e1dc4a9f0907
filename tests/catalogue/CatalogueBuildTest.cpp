// SPDX-License-Identifier: MIT
#include <Application.h>
#include <CapturedOutput.h>
#include <FileSizeLimit.h>
#include <OrdinaryUser.h>
#include <StandInEmulator.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/EmulatorListings.h>
#include <emulator/MamePath.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace {

using jv::test::game;
using jv::test::readFile;

const std::string kData = JV_TEST_DATA_DIR;
// Each default record, as the file holds it.
const std::string kDefaultRecord = "\n\n\n\nN/A\nN/A\n";

// A build leaves the process in the emulator's folder. Members are destroyed in reverse order, so
// keepFolder, declared last, goes before the temporary folders do.
class CatalogueBuildTest : public testing::Test {
protected:
    // Called by each test that wants the six fixture games; the others set listings of their own
    // or need none.
    void UseFixtureListings() {
        emulator.SetListing("-list", readFile(kData + "/list.txt"));
        emulator.SetListing("-listfull", readFile(kData + "/listfull.txt"));
        emulator.SetListing("-listgames", readFile(kData + "/listgames.txt"));
    }

    // Drops the BuildOutcome. A test that checks it calls jv::createRomFile or jv::buildRomFile
    // itself.
    void Build() { jv::createRomFile(emulator.Folder(), jv::readListedGames); }

    jv::test::SettingsFolder settings;
    jv::test::StandInEmulator emulator;
    jv::test::TempFolder elsewhere;
    // Without the emulator's folder, no "mame" is found: not the system's either.
    jv::test::ScopedEnv path{"PATH", "/usr/bin:/bin"};
    jv::test::ScopedCurrentFolder keepFolder;
};

std::vector<std::string> arguments(const std::vector<jv::test::StandInEmulator::Run>& runs) {
    std::vector<std::string> result;
    for (const auto& run : runs) result.push_back(run.arguments);
    return result;
}

TEST_F(CatalogueBuildTest, WritesTheListedGamesSortedByTitle) {
    UseFixtureListings();
    // Starts away from the emulator's folder, so that the build's own change of folder shows in
    // the check below.
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    jv::test::CapturedOutput output;
    Build();
    EXPECT_EQ(output.Text(), "jvCreateRomFile\n");
    EXPECT_EQ(readFile(settings.RomList()), readFile(kData + "/ROMList.expected"));
    EXPECT_EQ(jv::test::currentFolder(), emulator.Folder());
    std::vector<jv::test::StandInEmulator::Run> runs = emulator.Runs();
    // Compares the whole list, so a listing run twice, left out or run in another order fails.
    EXPECT_EQ(arguments(runs), (std::vector<std::string>{"-list", "-listfull", "-listgames"}));
    for (const auto& run : runs) EXPECT_EQ(run.folder, emulator.Folder());
}

TEST_F(CatalogueBuildTest, TheFileIsMode0664LessTheUmaskAndNoTemporaryFileIsLeft) {
    UseFixtureListings();
    jv::test::CapturedOutput output;
    {
        // 0664 less 022 is 0644, the mode expected below. The block ends the mask's life before
        // the checks.
        jv::test::ScopedUmask mask(022);
        Build();
    }
    struct stat info {};
    ASSERT_EQ(stat(settings.RomList().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(settings.Folder()))
        entries.push_back(entry.path().filename());
    // The folder's full contents are compared, so a leftover under whatever name would show.
    EXPECT_EQ(entries, std::vector<std::string>{"ROMList"});
}

TEST_F(CatalogueBuildTest, WithROMListPresentOnlyTheCurrentFolderChanges) {
    UseFixtureListings();
    const std::string old = "1\nold\nOld Game\n1970\nOld Co\nN/A\nN/A\n";
    // Mode 0600 differs from the 0644 or 0664 of a newly built file, so a rewrite that reset the
    // mode would be seen.
    jv::test::writeFile(settings.RomList(), old, 0600);
    struct stat before {};
    ASSERT_EQ(stat(settings.RomList().c_str(), &before), 0);
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    jv::test::CapturedOutput output;
    Build();
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(emulator.Runs().size(), 0u);
    EXPECT_EQ(jv::test::currentFolder(), emulator.Folder());
    struct stat after {};
    ASSERT_EQ(stat(settings.RomList().c_str(), &after), 0);
    EXPECT_EQ(readFile(settings.RomList()), old);
    // The inode tells whether another file was renamed into place, and the times below whether the
    // same file was written again with equal bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

struct ListingCase {
    const char* what;
    std::string count;
    std::string full;
    std::string games;
    std::string file;  // empty: none is written
};

// The number in the -list text decides how many records are written, not the number of games in
// the other two. With a count of 3 and one game, two records stay at their defaults; their empty
// titles sort before "A", so abc comes last. With a count of 1 and two games, abc is kept and def
// dropped. A count that is zero, negative or absent gives no file, even where a game is listed.
TEST_F(CatalogueBuildTest, TheCountListingSizesTheCatalogue) {
    const std::string header = "Name:     Description:\n";
    const ListingCase cases[] = {
        {"no games", "Total ROM sets supported: 0\n", header, "", ""},
        {"no count listing", "", header + "abc \"A\"\n", "1981 A Co\n", ""},
        {"a negative count", "Total: -5\n", header + "abc \"A\"\n", "1981 A Co\n", ""},
        {"fewer game lines than the count", "Total: 3\n", header + "abc \"A\"\n", "1981 A Co\n",
         "3\n" + kDefaultRecord + kDefaultRecord + "abc\nA\n1981\nA Co\nN/A\nN/A\n"},
        {"more game lines than the count", "Total: 1\n", header + "abc \"A\"\ndef \"B\"\n",
         "1981 A Co\n1982 B Co\n", "1\nabc\nA\n1981\nA Co\nN/A\nN/A\n"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A build does nothing while ROMList is there, so the file of the case before must go
        // first.
        std::filesystem::remove(settings.RomList());
        emulator.SetListing("-list", c.count);
        emulator.SetListing("-listfull", c.full);
        emulator.SetListing("-listgames", c.games);
        jv::test::CapturedOutput output;
        Build();
        EXPECT_EQ(output.Text(), "jvCreateRomFile\n");
        // An absent file reads as empty text below, so this check is the one that tells no file
        // from an empty one.
        EXPECT_EQ(jv::test::exists(settings.RomList()), !c.file.empty());
        EXPECT_EQ(readFile(settings.RomList()), c.file);
    }
}

TEST_F(CatalogueBuildTest, WithoutAnEmulatorNothingIsWrittenAndTheReasonIsGiven) {
    jv::test::TempFolder noEmulator;
    jv::test::CapturedOutput output;
    jv::test::captureStderr();
    jv::BuildOutcome outcome = jv::createRomFile(noEmulator.Path(), jv::readListedGames);
    // After the shell's own word that it found no "mame".
    const std::string said = jv::test::capturedStderr();
    const std::string reason =
        "jvCreateRomFile: no game list written: mame -list: the emulator was not found\n";
    // A shorter text would make the unsigned subtraction below wrap round and substr throw, so the
    // test stops here instead.
    ASSERT_GE(said.size(), reason.size());
    EXPECT_EQ(said.substr(said.size() - reason.size()), reason);
    EXPECT_EQ(output.Text(), "jvCreateRomFile\n");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.failure, "mame -list: the emulator was not found");
    EXPECT_FALSE(jv::test::exists(settings.RomList()));
}

// A count of two thousand million would take hundreds of gigabytes of records
// and a file of tens of gigabytes; the build stops at kRomCountBound.
TEST_F(CatalogueBuildTest, AnAbsurdCountIsBounded) {
    // Two thousand million still fits a signed 32-bit int, whose largest value is 2147483647, so
    // the bound is tried here and not an overflow.
    emulator.SetListing("-list", "Total ROM sets supported: 2000000000\n");
    emulator.SetListing("-listfull", "Name:     Description:\nabc \"A\"\n");
    emulator.SetListing("-listgames", "1981 A Co\n");
    jv::test::CapturedOutput output;
    jv::test::captureStderr();
    Build();
    EXPECT_EQ(jv::test::capturedStderr(),
              "jvCreateRomFile: the listing holds 2000000000 games; only the first 1000000 are "
              "kept\n");
    const std::string bound = std::to_string(jv::kRomCountBound);
    const std::string file = readFile(settings.RomList());
    // The count line takes 7 digits and a line feed, each default record 12 bytes and the game 24:
    // 8 + 999999 * 12 + 24 = 12000020 bytes.
    EXPECT_EQ(file.size(), bound.size() + 1 + (jv::kRomCountBound - 1) * kDefaultRecord.size() +
                               std::string("abc\nA\n1981\nA Co\nN/A\nN/A\n").size());
    EXPECT_EQ(file.substr(0, bound.size() + 1), bound + "\n");
    // Begins with the last line of the record before, which shows that abc starts on a record's
    // border at the very end.
    const std::string tail = "N/A\nabc\nA\n1981\nA Co\nN/A\nN/A\n";
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_EQ(jvGetRomCount(), jv::kRomCountBound);
}

TEST_F(CatalogueBuildTest, WithoutTheSettingsFolderNothingIsWrittenAndStandardErrorSaysSo) {
    UseFixtureListings();
    // The build does not make the folder anew: it reports the failed write, and ROMList is still
    // missing afterwards.
    std::filesystem::remove_all(settings.Folder());
    jv::test::CapturedOutput output;
    jv::test::captureStderr();
    Build();
    EXPECT_EQ(jv::test::capturedStderr(),
              "jvCreateRomFile: no game list written: ROMList could not be written\n");
    EXPECT_EQ(output.Text(), "jvCreateRomFile\n");
    EXPECT_FALSE(jvCheckRomFile());
}

// A ROMList the user may not read is no file of ours to replace: the build
// says why and runs no listing.
TEST_F(CatalogueBuildTest, AnUnreadableCatalogueIsNotBuiltOver) {
    UseFixtureListings();
    const std::string old = "1\nold\nOld Game\n1970\nOld Co\nN/A\nN/A\n";
    // Mode 0200 lets the owner write but not read, so the refusal comes from the failed reading
    // and not from a lack of write permission.
    jv::test::writeFile(settings.RomList(), old, 0200);
    const std::string folder = settings.Folder();
    // Root would read the file despite its mode, hence the ordinary user. The result is a single
    // int, so the lambda folds its checks into 1 or 0. The path given, two levels above the
    // settings folder, is the temporary root.
    int outcome = jv::test::runAsOrdinaryUser(folder + "/../..", [this] {
        jv::test::captureStdout();
        jv::test::captureStderr();
        jv::BuildOutcome built = jv::createRomFile(emulator.Folder(), jv::readListedGames);
        std::string said = jv::test::capturedStderr();
        jv::test::capturedStdout();
        const std::string failure =
            "ROMList cannot be read (Permission denied); it is left as it is";
        bool right = !built.written && built.failure == failure &&
                     said == "jvCreateRomFile: no game list written: " + failure + "\n" &&
                     emulator.Runs().empty();
        return right ? 1 : 0;
    });
    EXPECT_EQ(outcome, 1);
    // Gives back the right to read, without which the comparison below could not open the file.
    chmod(settings.RomList().c_str(), 0644);
    EXPECT_EQ(readFile(settings.RomList()), old);
}

// A link to a regular file is the user's way of keeping it elsewhere: a
// rebuild writes through it.
TEST_F(CatalogueBuildTest, ARebuildWritesThroughALinkToARegularFile) {
    UseFixtureListings();
    const std::string kept = elsewhere.Path() + "/ROMList.kept";
    jv::test::writeFile(kept, "1\nold\nOld Game\n1970\nOld Co\nN/A\nN/A\n");
    ASSERT_EQ(symlink(kept.c_str(), settings.RomList().c_str()), 0);
    jv::test::CapturedOutput output;
    // createRomFile leaves a ROMList that is present alone; buildRomFile is the call that writes
    // over one.
    EXPECT_TRUE(jv::buildRomFile(emulator.Folder(), jv::readListedGames).written);
    struct stat status {};
    // lstat looks at the link itself. stat would follow it and report a regular file whether or
    // not the link had survived.
    ASSERT_EQ(lstat(settings.RomList().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(readFile(kept), readFile(kData + "/ROMList.expected"));
}

// A disk that fills part way: the stream takes the first block, then every
// write fails. The list is some 100 KB, so that the last block, too, goes
// past the stream's buffer and nothing is left for the final flush to fail on.
TEST_F(CatalogueBuildTest, AWriteCutShortLeavesTheOldCatalogueAndSaysItWasNotWritten) {
    const std::string old = "1\nold\nOld Game\n1970\nOld Co\nN/A\nN/A\n";
    jv::test::writeFile(settings.RomList(), old);
    RomTable games;
    // A record comes to about 110 bytes, so the 16 KB limit below is met after some 150 of the
    // 1000 games.
    for (int k = 0; k < 1000; ++k)
        games.push_back(game("g" + std::to_string(k), std::string(80, 'a') + std::to_string(k),
                             "1990", "Some Co"));
    auto source = [&](const std::string&) { return games; };
    jv::test::CapturedOutput output;
    jv::test::captureStderr();
    jv::BuildOutcome outcome;
    {
        // The limit covers the build alone and is lifted before the checks run.
        jv::test::FileSizeLimit limit(rlim_t{16} * 1024);
        outcome = jv::buildRomFile(emulator.Folder(), source);
    }
    EXPECT_EQ(jv::test::capturedStderr(),
              "jvCreateRomFile: no game list written: ROMList could not be written\n");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.failure, "ROMList could not be written");
    EXPECT_EQ(readFile(settings.RomList()), old);
    EXPECT_FALSE(jv::test::exists(settings.RomList() + ".new"));
}

TEST_F(CatalogueBuildTest, TheGamesOfAnotherSourceAreSortedAndWrittenAlike) {
    std::string askedFolder;
    auto source = [&](const std::string& folder) {
        askedFolder = folder;
        // Given in the wrong order, so that the file shows the sort by title: Alpha before Zed.
        return RomTable{game("zz", "Zed", "1990", "Z Co"), game("aa", "Alpha", "1980", "A Co")};
    };
    jv::test::CapturedOutput output;
    jv::createRomFile(emulator.Folder(), source);
    EXPECT_EQ(askedFolder, emulator.Folder());
    EXPECT_EQ(emulator.Runs().size(), 0u);
    EXPECT_EQ(readFile(settings.RomList()),
              "2\naa\nAlpha\n1980\nA Co\nN/A\nN/A\nzz\nZed\n1990\nZ Co\nN/A\nN/A\n");
}

// The entry points with the launcher's own names find the emulator through
// the launcher's folder and then the search path, as the running launcher does.
class EmulatorBesideTheLauncherTest : public CatalogueBuildTest {
protected:
    EmulatorBesideTheLauncherTest() { UseFixtureListings(); }

    // A process may have one BApplication at a time; as a member it lasts for the whole test and
    // ends with it.
    BApplication app{"application/x-vnd.test"};
    // Base members are built first, so emulator.Folder() is ready here and this PATH replaces the
    // narrower one the base has set.
    jv::test::ScopedEnv searchPath{"PATH", (emulator.Folder() + ":/usr/bin:/bin").c_str()};
};

TEST_F(EmulatorBesideTheLauncherTest, CreateRomFileWorksFromTheLaunchersFolder) {
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    jv::test::CapturedOutput output;
    jvCreateRomFile();
    EXPECT_EQ(output.Text(), "jvCreateRomFile\n");
    EXPECT_EQ(jv::test::currentFolder(), jvGetMamePath());
    EXPECT_EQ(readFile(settings.RomList()), readFile(kData + "/ROMList.expected"));
}

TEST_F(EmulatorBesideTheLauncherTest, TheReadersFillACallersTable) {
    ASSERT_EQ(jvGetRomCount_fromMame(), 6);
    // The caller provides the storage and passes its size; the count asserted above is what makes
    // six entries right.
    std::vector<ROMType> table(6);
    jvGetFullDetails(table.data(), 6);
    // The maker's name has 35 characters and is filled up to 36 with one blank; the one below has
    // 31 and gets five.
    EXPECT_EQ(table[0], game("aquajet", "Aqua Jet Rally", "1987",
                             jv::test::padded("Harbourline Electronic Games Co Ltd", 36)));
    EXPECT_EQ(table[5], game("zetafgt", "zeta fighter", "1991",
                             jv::test::padded("Vexa Soft (licensed to Kestrel)", 36)));
    EXPECT_EQ(arguments(emulator.Runs()),
              (std::vector<std::string>{"-list", "-listfull", "-listgames"}));
}

}  // namespace
