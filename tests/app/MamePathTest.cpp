// SPDX-License-Identifier: MIT
#include <Application.h>
#include <TempFolder.h>
#include <emulator/MamePath.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

std::string executableFolder() {
    char path[PATH_MAX + 1] = {};
    if (readlink("/proc/self/exe", path, PATH_MAX) <= 0) return "";
    std::string text = path;
    return text.substr(0, text.rfind('/'));
}

TEST(MamePathTest, IsTheExecutablesFolderWithoutATrailingSlash) {
    BApplication app("application/x-vnd.test");
    std::string folder = jvGetMamePath();
    EXPECT_EQ(folder, executableFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(chdir(folder.c_str()), 0);
}

TEST(MamePathTest, DoesNotDependOnTheCurrentFolder) {
    BApplication app("application/x-vnd.test");
    jv::test::ScopedCurrentFolder keep;
    std::string before = jvGetMamePath();
    jv::test::TempFolder elsewhere;
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    EXPECT_EQ(jvGetMamePath(), before);
}

TEST(MamePathTest, IsEmptyWithoutAnApplication) {
    EXPECT_EQ(jvGetMamePath(), "");
}

}  // namespace
