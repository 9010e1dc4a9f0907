// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <gameinfo/GameTexts.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace jv::test {
namespace {

const std::string kStarHopperStart = "- TECHNICAL -\n\nTolvo Vexa hardware, 1982.";
const std::string kStarHopperInfo = "Star Hopper (c) 1982 Tolvo.\n\n- CONTRIBUTE -\nNothing yet.";

class GameTextsTest : public ::testing::Test {
protected:
    GameTextsTest() {
        std::filesystem::create_directories(empty());
        std::filesystem::create_directories(dats());
        std::filesystem::create_directories(m_root / "config/Tolvo/Joyvault");
    }
    std::string empty() const { return m_root / "history"; }
    std::string dats() const { return m_root / "dats"; }
    std::string keptIndex() const { return m_root / "config/Tolvo/Joyvault/GameTexts"; }
    void stageFixtures() {
        writeFile(dats() + "/history.xml", readFile(JV_TEST_DATA_DIR "/history.xml"));
        writeFile(dats() + "/mameinfo.dat", readFile(JV_TEST_DATA_DIR "/mameinfo.dat"));
    }
    GameTexts indexed() {
        GameTexts texts({empty(), dats()});
        texts.Index();
        return texts;
    }

    TempFolder m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root / "config").c_str()};
};

TEST_F(GameTextsTest, AGameShowsItsHistoryThenItsMameinfoAndACloneItsParents) {
    stageFixtures();
    jv::test::captureStderr();
    GameTexts texts = indexed();
    EXPECT_EQ(jv::test::capturedStderr(), "");
    ASSERT_TRUE(texts.HasFiles());
    struct Case {
        const char* name;
        const char* parent;
        std::string startsWith;
        std::string endsWith;
    };
    const Case cases[] = {
        {"starhop", "", kStarHopperStart, "\n\n" + kStarHopperInfo},
        // Its own history, and its parent's mameinfo text, which it has none of.
        {"starhopj", "starhop", kStarHopperStart, "\n\n" + kStarHopperInfo},
        {"starhopb", "starhop", kStarHopperStart, "\n\n" + kStarHopperInfo},
        {"mudrunb", "", "Mud Run runs.", "Mud Run runs."},
        {"mudrun", "", "Mud Run <beta> & more.\n\nMud Run runs.", "Mud Run runs."},
        {"nosuch", "", "", ""},
        {"nosuch", "nosuchparent", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = texts.TextFor(c.name, c.parent);
        EXPECT_EQ(text.substr(0, c.startsWith.size()), c.startsWith) << text;
        ASSERT_GE(text.size(), c.endsWith.size()) << text;
        EXPECT_EQ(text.substr(text.size() - c.endsWith.size()), c.endsWith) << text;
    }
    std::string own = texts.TextFor("starhopj", "");
    EXPECT_EQ(own.substr(own.size() - 18), "scenes came later!");
}

TEST_F(GameTextsTest, TheKeptIndexIsTakenWhileTheFilesAreAsTheyWere) {
    stageFixtures();
    indexed();
    std::string kept = readFile(keptIndex());
    EXPECT_EQ(kept.rfind("Joyvault game texts 1\n", 0), 0u);
    // An index of our own making for the same files: "starhop" at "Tolvo Vexa hardware".
    struct stat status {};
    ASSERT_EQ(stat((dats() + "/history.xml").c_str(), &status), 0);
    size_t at = readFile(dats() + "/history.xml").find("Tolvo Vexa");
    long long modified = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    std::string record = "file\t0\t" + dats() + "/history.xml\t" + std::to_string(status.st_size) +
                         "\t" + std::to_string(modified) + "\t" + std::to_string(status.st_ino);
    writeFile(keptIndex(), "Joyvault game texts 1\n" + record + "\n0\tstarhop\t" +
                               std::to_string(at) + "\t10\n");
    std::filesystem::remove(dats() + "/mameinfo.dat");
    EXPECT_EQ(indexed().TextFor("starhop", ""), "Tolvo Vexa");

    // A file the index does not stand for, found since: read again.
    writeFile(dats() + "/mameinfo.dat", "$info=starhop\n$mame\nNew notes.\n$end\n");
    std::string both = indexed().TextFor("starhop", "");
    EXPECT_EQ(both.substr(0, kStarHopperStart.size()), kStarHopperStart);
    EXPECT_EQ(both.substr(both.size() - 10), "New notes.");
    std::filesystem::remove(dats() + "/mameinfo.dat");

    // The file changed since: read again, and the index kept anew.
    writeFile(dats() + "/history.xml", readFile(JV_TEST_DATA_DIR "/history.xml") + "\n");
    GameTexts again = indexed();
    EXPECT_EQ(again.TextFor("starhop", "").substr(0, kStarHopperStart.size()), kStarHopperStart);
    EXPECT_NE(readFile(keptIndex()).find("\tmudrun\t"), std::string::npos);
}

TEST_F(GameTextsTest, AFileChangedAfterItsIndexShowsNoTextRatherThanAnotherGames) {
    stageFixtures();
    GameTexts texts = indexed();
    writeFile(dats() + "/history.xml", "<history>" + readFile(JV_TEST_DATA_DIR "/history.xml"));
    EXPECT_EQ(texts.TextFor("mudrun", ""), "Mud Run runs.");
}

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    int linesSaid;
    std::string alphaText;  // what "alpha" shows
};

const std::string kAlpha =
    "<entry><systems><system name=\"alpha\"/></systems><text>Alpha text.</text></entry>\n";

const BadFileCase kBadFiles[] = {
    {"AGigabyteSparseFile",
     [](const std::string& path) {
         writeFile(path, kAlpha);
         ASSERT_EQ(truncate(path.c_str(), 1LL << 30), 0);
     },
     1, ""},
    {"CutInTheMiddle",
     [](const std::string& path) { writeFile(path, kAlpha + kAlpha.substr(0, 40)); }, 1,
     "Alpha text."},
    {"NoEntries", [](const std::string& path) { writeFile(path, "<history></history>\n"); }, 0, ""},
    {"InvalidUtf8",
     [](const std::string& path) {
         writeFile(
             path,
             "<entry><systems><system name=\"alpha\"/></systems><text>\xFE\xFF</text></entry>");
     },
     0, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"AFifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 0, ""},
    {"AFolder", [](const std::string& path) { std::filesystem::create_directories(path); }, 0, ""},
};

class BadHistoryFileTest : public GameTextsTest,
                           public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadHistoryFileTest, GivesWhatCanBeReadAndAtMostOneLine) {
    GetParam().make(dats() + "/history.xml");
    jv::test::captureStderr();
    GameTexts texts = indexed();
    std::string said = jv::test::capturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), GetParam().linesSaid) << said;
    EXPECT_EQ(texts.TextFor("alpha", ""), GetParam().alphaText);
}

INSTANTIATE_TEST_SUITE_P(Table, BadHistoryFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTextsTest, WithNoHistoryFilesThereIsNothingToShowAndNothingSaid) {
    jv::test::captureStderr();
    GameTexts texts = indexed();
    EXPECT_EQ(jv::test::capturedStderr(), "");
    EXPECT_FALSE(texts.HasFiles());
    EXPECT_EQ(texts.TextFor("starhop", "parent"), "");
}

}  // namespace
}  // namespace jv::test
