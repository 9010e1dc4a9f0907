#include <AtomicFile.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"

namespace {

size_t entriesIn(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFileTest, CommitReplacesTheFileWithMode0664) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    jv::test::writeFile(path, "old\n", 0600);
    {
        jv::AtomicFile file(path, 0664);
        ASSERT_NE(file.Stream(), nullptr);
        std::fputs("new\n", file.Stream());
        EXPECT_EQ(jv::test::readFile(path), "old\n");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(jv::test::readFile(path), "new\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, AnUncommittedWriteLeavesTheOldFileAndNoLeftovers) {
    jv::test::TempFolder folder;
    std::string path = folder / "ROMList";
    jv::test::writeFile(path, "1\nold\n");
    {
        jv::AtomicFile file(path, 0664);
        std::fputs("half a fi", file.Stream());
    }
    EXPECT_EQ(jv::test::readFile(path), "1\nold\n");
    EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

TEST(AtomicFileTest, AMissingFolderGivesNoStreamAndNoCommit) {
    jv::test::TempFolder folder;
    jv::AtomicFile file(folder / "missing/ROMList", 0664);
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_FALSE(file.Commit());
}

TEST(AtomicFileTest, AFailedRenameReportsFailureAndLeavesNoTemporaryFile) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    jv::AtomicFile file(path, 0664);
    ASSERT_NE(file.Stream(), nullptr);
    std::fputs("new\n", file.Stream());
    // A non-empty folder where the file should go cannot be renamed over.
    std::filesystem::create_directory(path);
    jv::test::writeFile(path + "/keep", "x");
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(entriesIn(folder.Path()), 1u);
}

}  // namespace
