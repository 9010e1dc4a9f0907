// SPDX-License-Identifier: MIT
#include <OrdinaryUser.h>
#include <TempFolder.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <window/RomArchives.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace jv::test {
namespace {

TEST(RomArchivesTest, AnArchiveIsThereWhenItCanBeOpenedForReading) {
    TempFolder arcade;
    ScopedCurrentFolder keep;
    std::filesystem::create_directories(arcade / "ROMS/sub");
    writeFile(arcade / "ROMS/alpha.zip", "PK");
    writeFile(arcade / "ROMS/sub/deep.zip", "PK");
    writeFile(arcade / "ROMS/notzip", "PK");
    std::filesystem::create_symlink(arcade / "ROMS/alpha.zip", arcade / "ROMS/linked.zip");
    std::filesystem::create_symlink(arcade / "ROMS/gone.zip", arcade / "ROMS/dangling.zip");
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    RomArchives archives("ROMS");
    // The game with an empty name has the archive ".zip".
    writeFile(arcade / "ROMS/.zip", "PK");
    RomArchives withEmptyName("ROMS");
    EXPECT_TRUE(withEmptyName.Present(""));
    struct Case {
        const char* name;
        bool present;
    } cases[] = {
        {"alpha", true},     {"bravo", false},        {"notzip", false},   {"sub/deep", true},
        {"sub/none", false}, {"linked", true},        {"dangling", false}, {"", false},
        {"ALPHA", false},    {"../ROMS/alpha", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(archives.Present(c.name), c.present);
    }
}

// A full set is listed in batches that are tried while the listing goes on:
// every archive must come out of them, the first and last of each batch too.
TEST(RomArchivesTest, EveryArchiveOfALargeFolderAnswersForItself) {
    TempFolder arcade;
    std::filesystem::create_directories(arcade / "ROMS");
    constexpr int kGames = 4100;
    // Every seventh is a link to nothing, which no one can open, even root.
    auto readable = [](int game) { return game % 7 != 3; };
    for (int game = 0; game < kGames; ++game) {
        std::string file = arcade / ("ROMS/g" + std::to_string(game) + ".zip");
        if (readable(game))
            writeFile(file, "PK");
        else
            std::filesystem::create_symlink(arcade / "ROMS/gone", file);
    }
    RomArchives archives(arcade / "ROMS");
    int wrong = 0;
    for (int game = 0; game < kGames; ++game)
        if (archives.Present("g" + std::to_string(game)) != readable(game)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(archives.Present("g" + std::to_string(kGames)));
}

TEST(RomArchivesTest, AFolderNamedByItsPathAnswersForItselfWhereverTheProcessIs) {
    TempFolder arcade;
    ScopedCurrentFolder keep;
    std::filesystem::create_directories(arcade / "ROMS");
    std::filesystem::create_directories(arcade / "other/ROMS");
    writeFile(arcade / "ROMS/alpha.zip", "PK");
    RomArchives archives(arcade / "ROMS");
    EXPECT_TRUE(archives.Present("alpha"));
    EXPECT_FALSE(archives.Present("bravo"));
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    EXPECT_TRUE(archives.IsFolder("ROMS"));
    EXPECT_TRUE(archives.IsFolder("./ROMS/"));
    EXPECT_FALSE(archives.IsFolder("other/ROMS"));
    EXPECT_FALSE(archives.IsFolder("missing"));
    EXPECT_FALSE(RomArchives(arcade / "missing").IsFolder("missing"));
}

TEST(RomArchivesTest, WithoutAFolderNothingIsThere) {
    TempFolder arcade;
    ScopedCurrentFolder keep;
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    RomArchives archives("ROMS");
    EXPECT_FALSE(archives.Present("alpha"));
}

// Where the folder is not there, the answer is settled once: an archive that
// turns up later is no more seen than one added to a folder already read.
TEST(RomArchivesTest, AFolderThatIsNotThereIsNotLookedInNameByName) {
    struct Case {
        const char* name;
        const char* folder;  // under the arcade
        bool fileInItsPlace;
    };
    const Case cases[] = {
        {"missing folder", "ROMS", false},
        {"missing parent", "gone/ROMS", false},
        {"a file in its place", "ROMS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder arcade;
        std::filesystem::path folder = arcade / c.folder;
        if (c.fileInItsPlace) writeFile(folder, "not a folder");
        RomArchives archives(folder.string());
        if (c.fileInItsPlace) std::filesystem::remove(folder);
        std::filesystem::create_directories(folder);
        writeFile(folder / "alpha.zip", "PK");
        EXPECT_FALSE(archives.Present("alpha"));
        EXPECT_TRUE(RomArchives(folder.string()).Present("alpha"));
    }
}

TEST(RomArchivesTest, AFolderThatCannotBeListedIsTriedNameByName) {
    TempFolder arcade;
    std::filesystem::create_directories(arcade / "ROMS");
    writeFile(arcade / "ROMS/alpha.zip", "PK");
    std::filesystem::permissions(arcade / "ROMS", std::filesystem::perms::owner_exec);
    // Root lists every folder: the archives are looked for as an ordinary user.
    enum : int { kUnlisted = 1, kAlpha = 2, kBravo = 4, kCutAtNul = 8 };
    int seen = runAsOrdinaryUser(arcade.Path(), [&] {
        if (chdir(arcade.Path().c_str()) != 0) return 64;
        int bits = 0;
        if (DIR* listing = opendir("ROMS"))
            closedir(listing);
        else
            bits |= kUnlisted;
        RomArchives archives("ROMS");
        if (archives.Present("alpha")) bits |= kAlpha;
        if (archives.Present("bravo")) bits |= kBravo;
        // The path would stop at the NUL and name "alpha" itself.
        if (archives.Present(std::string_view("alpha.zip\0x", 11))) bits |= kCutAtNul;
        return bits;
    });
    ASSERT_GE(seen, 0) << "could not run as an ordinary user";
    ASSERT_NE(seen, 64) << "could not enter the arcade";
    EXPECT_TRUE(seen & kUnlisted) << "the folder could be listed after all";
    EXPECT_TRUE(seen & kAlpha);
    EXPECT_FALSE(seen & kBravo);
    EXPECT_FALSE(seen & kCutAtNul);
}

// The names of a folder: every name added is found, through the table's
// growth, and nothing else is, not even a name's own beginning or end.
TEST(FolderNamesTest, FindsWhatWasAddedAndNothingElse) {
    for (size_t reserved : {size_t{0}, size_t{40000}}) {
        SCOPED_TRACE(reserved);
        FolderNames names;
        names.Reserve(reserved, reserved * 12);
        for (int i = 0; i < 40000; ++i) names.Add("g" + std::to_string(i) + ".zip");
        names.Add("");
        names.Add("g7.zip");  // again
        names.Add(std::string_view("nul\0.zip", 8));
        EXPECT_EQ(names.Size(), 40001u);
        int missing = 0;
        for (int i = 0; i < 40000; ++i)
            missing += names.Contains("g" + std::to_string(i) + ".zip") ? 0 : 1;
        EXPECT_EQ(missing, 0);
        for (std::string_view absent :
             {"g40000.zip", "g1", "g1.zi", "1.zip", "G1.zip", "nul", "g1.zip ", "zip"}) {
            SCOPED_TRACE(absent);
            EXPECT_FALSE(names.Contains(absent));
        }
        EXPECT_TRUE(names.Contains(""));
        EXPECT_FALSE(names.Contains(std::string_view("nul\0.zip", 8)));
    }
    EXPECT_FALSE(FolderNames().Contains(""));
}

}  // namespace
}  // namespace jv::test
