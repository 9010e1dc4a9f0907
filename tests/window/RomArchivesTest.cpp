#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "RomArchives.h"
#include "TempFolder.h"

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
    RomArchives archives;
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

TEST(RomArchivesTest, WithoutAFolderNothingIsThere) {
    TempFolder arcade;
    ScopedCurrentFolder keep;
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    RomArchives archives;
    EXPECT_FALSE(archives.Present("alpha"));
}

TEST(RomArchivesTest, AFolderThatCannotBeListedIsTriedNameByName) {
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    TempFolder arcade;
    ScopedCurrentFolder keep;
    std::filesystem::create_directories(arcade / "ROMS");
    writeFile(arcade / "ROMS/alpha.zip", "PK");
    std::filesystem::permissions(arcade / "ROMS", std::filesystem::perms::owner_exec);
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    RomArchives archives;
    EXPECT_TRUE(archives.Present("alpha"));
    EXPECT_FALSE(archives.Present("bravo"));
}

}  // namespace
}  // namespace jv::test
