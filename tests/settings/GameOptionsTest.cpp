// SPDX-License-Identifier: MIT
// The games' own options as the side file GameOptions keeps them: what a
// load makes of good, damaged, CRLF, duplicated and foreign files, what the
// next save writes, and two launchers saving into one folder.
#include <CapturedOutput.h>
#include <SideFile.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <settings/GameOptions.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace jv::test {
namespace {

class GameOptionsFileTest : public ::testing::Test {
protected:
    GameOptionsFileTest() { std::filesystem::create_directories(folder()); }

    std::string folder() const { return m_root / "Tolvo/Joyvault"; }
    std::string file() const { return folder() + "/GameOptions"; }

    TempFolder m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.Path().c_str()};
};

// The loaded options of the names the cases use, one line each, and the common window.
std::string describe(const GameOptions& options) {
    std::string text = std::string("window ") + (options.RunInWindow() ? "1" : "0") + "\n";
    for (const char* name : {"pixpel", "tab\tname", "zaptron", "gone"}) {
        const LaunchOptions* own = options.Find(name);
        if (own == nullptr) continue;
        text += name;
        for (int32 flag : own->flags) text += " " + std::to_string(flag);
        text += " " + own->xResolution + "x" + own->yResolution + (own->window ? " window" : "");
        text += "\n";
    }
    return text;
}

const char* kHead = "Joyvault game options 1\n";
const char* kPixpel = "game\tpixpel\t1\t1\t0\t0\t1\t640\t480\t0\n";
const char* kZaptron = "game\tzaptron\t0\t0\t1\t1\t0\t1024\t768\t1\n";

struct FileCase {
    const char* name;
    std::string text;  // empty: no file
    std::string loaded;
    std::string said;   // what the load says on standard error, after "joyvault: <path> "
    std::string saved;  // the file after a save with nothing changed; empty: left as it was
    bool keptAside;     // whether the save kept the file as GameOptions.damaged first
};

TEST_F(GameOptionsFileTest, EachFileGivesWhatIsGoodInItAndKeepsTheRestAside) {
    const std::string good = std::string(kHead) + "window\t1\n" + kPixpel + kZaptron;
    const FileCase cases[] = {
        {"NoFileYet", "", "window 0\n", "", std::string(kHead) + "window\t0\n", false},
        {"RoundTrip", good,
         "window 1\npixpel 1 1 0 0 1 640x480\nzaptron 0 0 1 1 0 1024x768 window\n", "", good,
         false},
        {"EscapedNameAndTexts",
         std::string(kHead) + "window\t0\ngame\ttab\\tname\t7\t0\t0\t0\t0\t6\\\\4\t4\\n8\t1\n",
         "window 0\ntab\tname 7 0 0 0 0 6\\4x4\n8 window\n", "",
         std::string(kHead) + "window\t0\ngame\ttab\\tname\t7\t0\t0\t0\t0\t6\\\\4\t4\\n8\t1\n",
         false},
        {"Crlf",
         "Joyvault game options 1\r\nwindow\t1\r\ngame\tpixpel\t1\t1\t0\t0\t1\t640\t480\t0\r\n",
         "window 1\npixpel 1 1 0 0 1 640x480\n", "", std::string(kHead) + "window\t1\n" + kPixpel,
         false},
        {"DamagedLines",
         std::string(kHead) + kPixpel + "game\tgone\t1\t0\n" +
             "game\tgone\t1\t0\t0\t0\t0\t640\t480\tyes\n" + "window\tmaybe\n" + kZaptron,
         "window 0\npixpel 1 1 0 0 1 640x480\nzaptron 0 0 1 1 0 1024x768 window\n",
         "holds damaged records; they are skipped\n",
         std::string(kHead) + "window\t0\n" + kPixpel + kZaptron, true},
        // The later line is the one a hand added last, to change the game.
        {"DuplicatedNameLastWins",
         std::string(kHead) + kPixpel + "game\tpixpel\t0\t0\t1\t0\t0\t320\t240\t1\n",
         "window 0\npixpel 0 0 1 0 0 320x240 window\n", "holds damaged records; they are skipped\n",
         std::string(kHead) + "window\t0\ngame\tpixpel\t0\t0\t1\t0\t0\t320\t240\t1\n", true},
        {"NotOurs", std::string("Joyvault game history 2\npixpel\t1\t0\t0\n"), "window 0\n",
         "is not a game options file; every game uses the common options\n",
         std::string(kHead) + "window\t0\n", true},
        {"LaterVersion", std::string("Joyvault game options 2\n") + kPixpel, "window 0\n",
         "is of a later version of Joyvault; it is left as it is\n", "", false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        std::filesystem::remove(file() + ".damaged");
        sideFileNotices();
        if (!c.text.empty()) writeFile(file(), c.text);
        captureStderr();
        GameOptions loaded = GameOptions::Load();
        std::string said = capturedStderr();
        EXPECT_EQ(describe(loaded), c.loaded);
        EXPECT_EQ(said, c.said.empty() ? "" : "joyvault: " + file() + " " + c.said);

        captureStderr();
        EXPECT_EQ(loaded.Save(), !c.saved.empty());
        capturedStderr();
        EXPECT_EQ(readFile(file()), c.saved.empty() ? c.text : c.saved);
        EXPECT_EQ(std::filesystem::exists(file() + ".damaged"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(readFile(file() + ".damaged"), c.text);
        }
    }
}

TEST_F(GameOptionsFileTest, GamesNoLongerInTheCatalogueStayThroughAChangeOfAnother) {
    writeFile(file(), std::string(kHead) + "window\t0\n" + "game\tgone\t0\t0\t0\t0\t1\t1\t2\t0\n" +
                          kPixpel);
    GameOptions options = GameOptions::Load();
    options.Drop("pixpel");
    LaunchOptions zaptron;
    zaptron.flags[2] = 1;
    zaptron.xResolution = "800";
    zaptron.yResolution = "600";
    options.Set("zaptron", zaptron);
    ASSERT_TRUE(options.Save());
    EXPECT_EQ(readFile(file()), std::string(kHead) +
                                    "window\t0\n"
                                    "game\tgone\t0\t0\t0\t0\t1\t1\t2\t0\n"
                                    "game\tzaptron\t0\t0\t1\t0\t0\t800\t600\t0\n");
}

TEST_F(GameOptionsFileTest, TwoLaunchersOnOneFolderKeepEachOthersGamesAndWindow) {
    GameOptions first = GameOptions::Load();
    GameOptions second = GameOptions::Load();
    LaunchOptions own;
    own.flags[4] = 1;
    own.xResolution = "640";
    own.yResolution = "480";
    first.Set("pixpel", own);
    ASSERT_TRUE(first.Save());
    own.window = true;
    second.Set("zaptron", own);
    second.SetRunInWindow(true);
    ASSERT_TRUE(second.Save());
    // The first still holds pixpel alone; its drop goes over the second's save, no more.
    first.Drop("pixpel");
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(readFile(file()), std::string(kHead) +
                                    "window\t1\n"
                                    "game\tzaptron\t0\t0\t0\t0\t1\t640\t480\t1\n");
    EXPECT_EQ(describe(GameOptions::Load()), "window 1\nzaptron 0 0 0 0 1 640x480 window\n");
}

}  // namespace
}  // namespace jv::test
