// SPDX-License-Identifier: MIT
#include <TempFolder.h>
#include <emulator/Emulator.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

std::string output(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "<no pipe>";
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
    return text;
}

void makeMame(const std::string& folder, const std::string& says) {
    jv::test::writeFile(folder + "/mame", "#!/bin/sh\necho " + says + "\n", 0755);
}

TEST(EmulatorTest, TheMameBesideTheLauncherWinsOverOneElsewhereOnPath) {
    jv::test::TempFolder emulatorFolder, elsewhere;
    makeMame(emulatorFolder.Path(), "beside");
    makeMame(elsewhere.Path(), "elsewhere");
    jv::test::ScopedEnv path("PATH", (elsewhere.Path() + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(output(jv::emulatorShellCommand("mame -list", emulatorFolder.Path())), "beside\n");
}

TEST(EmulatorTest, AMameElsewhereOnPathIsFoundWhenTheFolderHasNone) {
    jv::test::TempFolder emulatorFolder, elsewhere;
    makeMame(elsewhere.Path(), "elsewhere");
    jv::test::ScopedEnv path("PATH", (elsewhere.Path() + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(output(jv::emulatorShellCommand("mame -list", emulatorFolder.Path())), "elsewhere\n");
}

TEST(EmulatorTest, AFolderWithBlanksAndQuotesStillLeadsThePath) {
    jv::test::TempFolder root;
    std::string folder = root / "it's $HOME `x`";
    ASSERT_EQ(system(("mkdir " + jv::quoteForShell(folder)).c_str()), 0);
    makeMame(folder, "quoted");
    EXPECT_EQ(output(jv::emulatorShellCommand("mame", folder)), "quoted\n");
}

TEST(EmulatorTest, TheMameBesideTheLauncherWinsWhenItsFolderHoldsAColon) {
    jv::test::TempFolder root, elsewhere;
    // On PATH, "a:b" would be the two folders "a" and "b"; the mame elsewhere would win.
    for (const char* name : {"a:b", "a:", ":b", "::"}) {
        SCOPED_TRACE(name);
        std::string folder = root / name;
        ASSERT_EQ(system(("mkdir " + jv::quoteForShell(folder)).c_str()), 0);
        makeMame(folder, "beside");
        makeMame(elsewhere.Path(), "elsewhere");
        jv::test::ScopedEnv path("PATH", (elsewhere.Path() + ":/usr/bin:/bin").c_str());
        EXPECT_EQ(output(jv::emulatorShellCommand("mame -list", folder)), "beside\n");
    }
}

TEST(EmulatorTest, TheCommandKeepsItsArgumentsAndAMameThatCannotRunIsPassedOver) {
    jv::test::TempFolder emulatorFolder, elsewhere;
    jv::test::writeFile(emulatorFolder / "mame", "#!/bin/sh\necho beside \"$@\"\n", 0644);
    jv::test::writeFile(elsewhere / "mame", "#!/bin/sh\necho elsewhere \"$@\"\n", 0755);
    jv::test::ScopedEnv path("PATH", (elsewhere.Path() + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(output(jv::emulatorShellCommand("mame 'a b' -x", emulatorFolder.Path())),
              "elsewhere a b -x\n");
    ASSERT_EQ(chmod((emulatorFolder / "mame").c_str(), 0755), 0);
    EXPECT_EQ(output(jv::emulatorShellCommand("mame 'a b' -x", emulatorFolder.Path())),
              "beside a b -x\n");
}

TEST(EmulatorTest, QuotedTextReachesTheProgramAsOneUninterpretedWord) {
    const std::string texts[] = {"",     "plain", "two words", "it's",   "$(touch pwned)",
                                 "`id`", "a;b",   "x\ny",      "\"\\\"", "*"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(output("printf '[%s]' " + jv::quoteForShell(text)), "[" + text + "]");
    }
}

}  // namespace
