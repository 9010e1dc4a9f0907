#include <Emulator.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TempFolder.h"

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

TEST(EmulatorTest, QuotedTextReachesTheProgramAsOneUninterpretedWord) {
    const std::string texts[] = {"",     "plain", "two words", "it's",   "$(touch pwned)",
                                 "`id`", "a;b",   "x\ny",      "\"\\\"", "*"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(output("printf '[%s]' " + jv::quoteForShell(text)), "[" + text + "]");
    }
}

}  // namespace
