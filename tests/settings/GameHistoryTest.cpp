// SPDX-License-Identifier: MIT
// Favourites and plays kept against two launchers on one folder, awkward
// names, old and damaged files, and a later version's file.
#include <CapturedOutput.h>
#include <OrdinaryUser.h>
#include <SideFile.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <settings/FindSettings.h>
#include <settings/GameHistory.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace jv::test {
namespace {

// Drives the game history, and the find settings beside it, through real files in a temporary
// settings folder. The tests plant a file or let a launcher save one, load it, change it and save
// again, then compare the bytes on disk. Each GameHistory stands for one launcher: it keeps what
// it loaded, and its save brings its own changes into what the file holds by then. A file that was
// damaged is copied to a ".damaged" name before it is replaced, and one of a later version is left
// as it is.
class HistoryFileTest : public ::testing::Test {
protected:
    HistoryFileTest() { std::filesystem::create_directories(folder()); }

    std::string folder() const { return m_root / "Tolvo/Joyvault"; }
    std::string history() const { return folder() + "/GameHistory"; }
    std::string find() const { return folder() + "/FindSettings"; }

    TempFolder m_root;
    // Declared after m_root, whose path it needs; members are built in this order.
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.Path().c_str()};
};

TEST_F(HistoryFileTest, TwoLaunchersOnOneFolderKeepEachOthersFavouritesAndPlays) {
    writeFile(history(), "Joyvault game history 2\ngone\t1\t0\t0\n");
    // Both load before either saves, so each knows only "gone" and must not take the other's later
    // records for removed ones.
    GameHistory first = GameHistory::Load();
    GameHistory second = GameHistory::Load();
    first.SetFavourite("zaptron", true);
    ASSERT_TRUE(first.Save());
    second.SetFavourite("pixpel", true);
    second.SetFavourite("gone", false);
    ASSERT_TRUE(second.Save());
    first.CountPlay("zaptron", 1700000000);
    ASSERT_TRUE(first.Save());
    // The first still holds "gone" as loaded; its save leaves it removed.
    EXPECT_TRUE(first.IsFavourite("gone"));
    // This launcher never loaded the first one's play. The file already has 1 play at 1700000000,
    // and the save must add to that, giving 2 plays and the later time; writing its own count
    // would give 1.
    second.CountPlay("zaptron", 1700000100);
    ASSERT_TRUE(second.Save());

    EXPECT_EQ(readFile(history()),
              "Joyvault game history 2\n"
              "pixpel\t1\t0\t0\n"
              "zaptron\t1\t2\t1700000100\n");
}

TEST_F(HistoryFileTest, LaunchersSavingAtOnceLoseNoneOfEachOthersFavourites) {
    constexpr int kLaunchers = 8;
    std::vector<pid_t> launchers;
    for (int i = 0; i < kLaunchers; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GameHistory history = GameHistory::Load();
            history.SetFavourite("game" + std::to_string(i), true);
            // _exit ends the child without running destructors or the rest of the test, which
            // belong to the parent; the exit status carries the result of the save back to it.
            _exit(history.Save() ? 0 : 1);
        }
        launchers.push_back(pid);
    }
    // A launcher that never got the lock would hold the test: the alarm ends it.
    alarm(30);
    for (pid_t pid : launchers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The children are done, so the alarm must not strike a later test.
    alarm(0);
    GameHistory saved = GameHistory::Load();
    // Without a lock around reading and writing back, two children could start from the same file
    // and the later save would drop the other's game, leaving fewer than 8.
    EXPECT_EQ(saved.Size(), static_cast<size_t>(kLaunchers));
    for (int i = 0; i < kLaunchers; ++i) EXPECT_TRUE(saved.IsFavourite("game" + std::to_string(i)));
}

TEST_F(HistoryFileTest, ANameWithATabOrABackslashKeepsItsFavourite) {
    GameHistory history;
    history.SetFavourite("tab\tname", true);
    history.CountPlay("back\\slash", 1700000000);
    ASSERT_TRUE(history.Save());
    // Spelled with this-> because the local history hides the fixture's method of that name. In
    // the file a tab within a name becomes \t and a backslash is doubled, so that a real tab only
    // ever parts fields.
    EXPECT_EQ(readFile(this->history()),
              "Joyvault game history 2\n"
              "back\\\\slash\t0\t1\t1700000000\n"
              "tab\\tname\t1\t0\t0\n");
    GameHistory read = GameHistory::Load();
    EXPECT_TRUE(read.IsFavourite("tab\tname"));
    ASSERT_NE(read.Find("back\\slash"), nullptr);
    EXPECT_EQ(read.Find("back\\slash")->plays, 1u);
}

TEST_F(HistoryFileTest, TheFirstVersionStillReadsWithCrlfLineEnds) {
    // As the first version wrote it: the name as it is, a backslash plain.
    writeFile(history(),
              "Joyvault game history 1\r\nzap\\tron\t1\t3\t1700000000\r\npixpel\t0\t1\t5\r\n");
    captureStderr();
    GameHistory read = GameHistory::Load();
    EXPECT_EQ(capturedStderr(), "");
    EXPECT_EQ(read.Size(), 2u);
    // The first line of the file decides how names are read: under version 2 the \t in "zap\tron"
    // would turn into a tab, while under version 1 it stays a backslash and a t.
    EXPECT_EQ(*read.Find("zap\\tron"), (GamePlays{true, 3, 1700000000}));
    EXPECT_EQ(*read.Find("pixpel"), (GamePlays{false, 1, 5}));
}

TEST_F(HistoryFileTest, AHistoryNotReadWholeIsKeptAsideAndALaterOneIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::string text;
        bool saved;
        size_t kept;  // favourites read from it
    } cases[] = {
        {"DamagedHead", "Joyvault game hist\n", true, 0},
        {"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), true, 0},
        {"DamagedRecord", "Joyvault game history 2\nzaptron\t1\t0\t0\npixpel\tyes\t0\t0\n", true,
         1},
        {"ANumberPastItsRange", "Joyvault game history 2\npixpel\t1\t99999999999\t0\n", true, 0},
        {"LaterVersion", "Joyvault game history 3\nzaptron\t1\t0\t0\tstars\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the notices left by earlier steps, so that the one counted at the end of the
        // loop is this case's own.
        sideFileNotices();
        std::filesystem::remove(history() + ".damaged");
        writeFile(history(), c.text);
        captureStderr();
        GameHistory loaded = GameHistory::Load();
        loaded.SetFavourite("vexa", true);
        EXPECT_EQ(loaded.Save(), c.saved);
        std::string said = capturedStderr();
        EXPECT_EQ(loaded.IsFavourite("zaptron"), c.kept == 1);
        if (c.saved) {
            EXPECT_EQ(readFile(history() + ".damaged"), c.text);
            EXPECT_NE(readFile(history()).find("vexa\t1\t0\t0\n"), std::string::npos);
        } else {
            // The refused save must leave the later version's file byte for byte, with the field
            // "stars" that this version does not know.
            EXPECT_EQ(readFile(history()), c.text);
            EXPECT_FALSE(std::filesystem::exists(history() + ".damaged"));
        }
        // Said on standard error at the load and at the save, and once in the window.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        EXPECT_EQ(sideFileNotices().size(), 1u);
    }
}

TEST_F(HistoryFileTest, FindSettingsOfTheFirstVersionReadAndNewOnesEscapeTheWords) {
    writeFile(find(), "Joyvault find 1\r\nwords\tzap\tpel\r\navailable\t1\r\nclones\t0\r\n");
    bool existed = false;
    FindSettings read = loadFindSettings(&existed);
    EXPECT_TRUE(existed);
    // In version 1 the tab is part of the words, not the start of another field, so everything
    // after the first tab is kept.
    EXPECT_EQ(read.words, "zap\tpel");
    EXPECT_TRUE(read.availableOnly);
    EXPECT_FALSE(read.hideClones);

    // A line feed here would split the record in two if it were written plain; it goes out as \n,
    // and the closing backslash as two.
    read.words = "two\nlines\\";
    read.favouritesOnly = true;
    ASSERT_TRUE(saveFindSettings(read));
    EXPECT_EQ(readFile(find()),
              "Joyvault find 2\nwords\ttwo\\nlines\\\\\navailable\t1\nclones\t0\nmachines\t0\n"
              "favourites\t1\n");
    EXPECT_EQ(loadFindSettings(), read);
}

TEST_F(HistoryFileTest, FindSettingsNotReadAreKeptAsideOrLeftAlone) {
    for (const char* text : {"words\tzap\n", "Joyvault find 4\nwords\tzap\n"}) {
        SCOPED_TRACE(text);
        std::filesystem::remove(find() + ".damaged");
        writeFile(find(), text);
        captureStderr();
        FindSettings read = loadFindSettings();
        EXPECT_EQ(read, FindSettings{});
        read.words = "pel";
        // Of the two texts only the later version's begins with the heading, so its first letter
        // tells them apart. The other has no heading and counts as damaged, so it may be replaced
        // once it is kept aside.
        bool later = text[0] == 'J';
        EXPECT_EQ(saveFindSettings(read), !later);
        // Ends the capture; what was said is not compared here.
        capturedStderr();
        if (later) {
            EXPECT_EQ(readFile(find()), text);
        } else {
            EXPECT_EQ(readFile(find() + ".damaged"), text);
        }
    }
}

}  // namespace
}  // namespace jv::test
