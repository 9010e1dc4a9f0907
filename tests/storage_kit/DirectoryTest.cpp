// SPDX-License-Identifier: MIT
#include <Directory.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(DirectoryTest, CreatesTheFolderAndEveryMissingParentUnderTheSettingsRoot) {
    jv::test::TempFolder root;
    jv::test::ScopedEnv config("XDG_CONFIG_HOME", root.Path().c_str());
    ASSERT_EQ(create_directory("/boot/home/config/settings/Tolvo/Joyvault", 0777), B_OK);
    struct stat info {};
    ASSERT_EQ(stat((root / "Tolvo/Joyvault").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Already there: still fine.
    EXPECT_EQ(create_directory("/boot/home/config/settings/Tolvo/Joyvault", 0777), B_OK);
}

TEST(DirectoryTest, FailsWhereAFileStandsInTheWay) {
    jv::test::TempFolder root;
    jv::test::writeFile(root / "Tolvo", "not a folder");
    std::string path = root / "Tolvo/Joyvault";
    EXPECT_EQ(create_directory(path.c_str(), 0777), B_ERROR);
}
