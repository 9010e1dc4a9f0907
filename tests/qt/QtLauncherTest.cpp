// SPDX-License-Identifier: MIT
// The launcher's own window through the Qt display, in one process: a real
// double click on a list row launches the stand-in emulator with the right
// arguments, and the close button saves the settings and ends Run.
#include <Application.h>
#include <Directory.h>
#include <StandInEmulator.h>
#include <TempFolder.h>
#include <app/VaulterApp.h>
#include <catalogue/EmulatorKind.h>
#include <gmock/gmock.h>
#include <unistd.h>
#include <window/VaulterWindow.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "QtTestSupport.h"

namespace jv::test {

// The shared display behaviours come with the test support; they run in qt_display_tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowBehaviourTest);

namespace {

// An arcade with an empty ROMS/ and the stand-in emulator, and a settings
// folder of its own, for the launcher to start in.
class QtLauncherTest : public ::testing::Test {
protected:
    TempFolder root;
    ScopedCurrentFolder keep;
    ScopedEnv config{"XDG_CONFIG_HOME", (root / "config").c_str()};
    ScopedEnv tmp{"TMPDIR", root.Path().c_str()};
    std::string arcade = madeFolders(root);
    StandInEmulator mame{arcade};
    qt::QtUser user{testDisplay()};

    // Starts the launcher in the arcade, runs `steps` on its window once it
    // shows, then presses its close button; whether Run ended in time.
    bool RunLauncher(const std::function<void(VaulterWindow*)>& steps) {
        jv::setExecutablePath(arcade + "/joyvault");
        jv::setDisplay(&testDisplay());
        bool finished = false;
        {
            BApplication application(kJoyvaultSignature);
            if (chdir(arcade.c_str()) == 0) {
                auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
                window->Show();
                QTimer::singleShot(0, [&] {
                    user.Settle(window);
                    steps(window);
                    user.Settle(window);
                    user.PressClose(window);
                });
                finished = runApplicationWithin(application);
            } else {
                ADD_FAILURE() << "cannot enter " << arcade;
            }
        }
        jv::setDisplay(nullptr);
        jv::setExecutablePath("");
        return finished;
    }

private:
    // The arcade's folder, once it and the settings folder are there.
    static std::string madeFolders(const TempFolder& root) {
        std::filesystem::create_directories(root / "arcade/ROMS");
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        return root / "arcade";
    }
};

TEST_F(QtLauncherTest, ADoubleClickLaunchesTheRowsGameAndTheCloseButtonSavesAndEndsRun) {
    writeFile(arcade + "/ROMS/bravo.zip", "PK");
    writeFile(
        root / "config/Tolvo/Joyvault/ROMList",
        "2\nalpha\nAlpha Run\n1981\nVexa\nN/A\nN/A\nbravo\nBravo Two\n1982\nTolvo\nN/A\nN/A\n");
    writeFile(root / "config/Tolvo/Joyvault/JV.cfg",
              "100\n80\n800\n600\n0\n0\n0\n0\n1\n0\n1\n800\n600\n");
    bool finished = RunLauncher(
        [&](VaulterWindow* window) { user.DoubleClickRow(window, window->list_view, 1); });
    EXPECT_TRUE(finished);
    EXPECT_EQ(mame.Launches(),
              (std::vector<std::vector<std::string>>{
                  {"mame", "bravo", "-sound", "-nostretch", "-notweak", "-scanlines"}}));
    std::string saved = readFile(root / "config/Tolvo/Joyvault/JV.cfg");
    EXPECT_EQ(saved, "100\n80\n800\n600\n1\n0\n0\n0\n1\n0\n1\n800\n600\n");
}

// The keyboard alone: the list has the focus at start, Down selects, a letter
// jumps to the title it starts, Ctrl+F goes to the find field, Down from it
// selects the first match and Enter launches it.
TEST_F(QtLauncherTest, KeysAloneFindSelectAndLaunchAGame) {
    writeFile(root / "config/Tolvo/Joyvault/ROMList",
              "4\nastrobon\nAstro Bonanza\n1981\nVexa\nN/A\nN/A\n"
              "gemcave\nGem Cave Panic\n1984\nTolvo\nN/A\nN/A\n"
              "pixpel\nPixel Pelican 2000\n1990\nVexa\nN/A\nN/A\n"
              "zaptron\nZAPTRON 3000\n1983\nTolvo\nN/A\nN/A\n");
    writeFile(root / "config/Tolvo/Joyvault/JV.cfg",
              "100\n80\n800\n600\n-1\n0\n0\n0\n1\n0\n1\n800\n600\n");
    std::string selected, typedAhead, found;
    bool listFocused = false, fieldFocused = false;
    bool finished = RunLauncher([&](VaulterWindow* window) {
        QWidget* top = testDisplay().WindowWidget(window);
        top->activateWindow();
        bool active = QTest::qWaitForWindowActive(top);
        listFocused = active;
        auto* list = qobject_cast<QListView*>(testDisplay().ViewWidget(window, window->list_view));
        listFocused = listFocused && QApplication::focusWidget() == list;
        auto status = [&] {
            user.Settle(window);
            return testDisplay().Shown(window, window->status_view)->label;
        };
        QTest::keyClick(list, Qt::Key_Down);
        selected = status();
        QTest::keyClick(list, Qt::Key_Z);
        typedAhead = status();
        QTest::keyClick(top, Qt::Key_F, Qt::ControlModifier);
        user.Settle(window);
        QWidget* field = QApplication::focusWidget();
        fieldFocused = qobject_cast<QLineEdit*>(field) != nullptr;
        if (fieldFocused) {
            QTest::keyClicks(field, "pel");
            QTest::keyClick(field, Qt::Key_Down);
            found = status();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(selected, "Number 0 in list loads astrobon");
    EXPECT_EQ(typedAhead, "Number 3 in list loads zaptron");
    EXPECT_TRUE(fieldFocused);
    EXPECT_EQ(found, "Number 2 in list loads pixpel");
    std::vector<std::vector<std::string>> launches = mame.Launches();
    ASSERT_FALSE(launches.empty());
    ASSERT_GE(launches.back().size(), 2u);
    EXPECT_EQ(launches.back()[1], "pixpel");
    EXPECT_EQ(launches.back()[0], "mame");
}

// A game's history text as the screen shows it: the history view's own
// widget holds the text of history.xml in the historypath its ui.ini names,
// wrapped in the column, with its scroll view's bar to read the rest.
TEST_F(QtLauncherTest, TheHistoryViewShowsTheSelectedGamesText) {
    // This emulator is today's MAME: what an earlier test learnt of another goes.
    jv::forgetEmulatorKind();
    ScopedEnv home("HOME", (root / "home").c_str());
    std::filesystem::create_directories(root / "home/.mame");
    std::filesystem::create_directories(root / "dats");
    mame.SetListing("-showconfig", "rompath $HOME/mame/roms\ninipath $HOME/.mame\n");
    writeFile(root / "home/.mame/ui.ini", "historypath " + (root / "dats") + "\n");
    std::string story;
    for (int line = 1; line <= 40; ++line)
        story += "Line " + std::to_string(line) + " of how Bravo Two was made, told at length.\n";
    writeFile(root / "dats/history.xml",
              "<history><entry><systems><system name=\"bravo\"/></systems><text>" + story +
                  "</text></entry></history>\n");
    writeFile(
        root / "config/Tolvo/Joyvault/ROMList",
        "2\nalpha\nAlpha Run\n1981\nVexa\nN/A\nN/A\nbravo\nBravo Two\n1982\nTolvo\nN/A\nN/A\n");
    writeFile(root / "config/Tolvo/Joyvault/JV.cfg",
              "100\n80\n800\n600\n-1\n0\n0\n0\n1\n0\n1\n800\n600\n");
    QString shown, details;
    bool read = false, scrolls = false;
    bool finished = RunLauncher([&](VaulterWindow* window) {
        user.ClickRow(window, window->list_view, 1);
        read = window->WaitForDetails(std::chrono::seconds(10));
        user.Settle(window);
        auto* history = qobject_cast<QPlainTextEdit*>(
            testDisplay().ViewWidget(window, window->FindView("jvHistory")));
        auto* facts = qobject_cast<QPlainTextEdit*>(
            testDisplay().ViewWidget(window, window->FindView("jvDetails")));
        if (history == nullptr || facts == nullptr) return;
        shown = history->toPlainText();
        details = facts->toPlainText();
        scrolls = history->verticalScrollBar()->isVisible() &&
                  history->verticalScrollBar()->maximum() > 0;
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(read);
    story.pop_back();
    EXPECT_EQ(shown.toStdString(), story);
    EXPECT_EQ(details.toStdString(), "Bravo Two\nYear: 1982\nMaker: Tolvo");
    EXPECT_TRUE(scrolls);
    jv::forgetEmulatorKind();
}

// Everything the list's model tells its view, and how many rows it had
// each time: a model seen with none while the find has matches is a blank
// list on the screen.
struct ModelChanges {
    int changes = 0;
    std::vector<int> rowsSeen;
    QObject listening;  // its end ends the connections

    explicit ModelChanges(QAbstractItemModel* model) {
        auto note = [this, model] {
            ++changes;
            rowsSeen.push_back(model->rowCount());
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, &listening, note);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &listening, note);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &listening, note);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &listening, note);
        QObject::connect(model, &QAbstractItemModel::dataChanged, &listening, note);
    }
};

// A key in the find field: the list's rows give way to the new matches in one
// step, never to an empty list between, and a key that leaves the matches as
// they were hands the list no change at all.
TEST_F(QtLauncherTest, AKeyInTheFindFieldNeverEmptiesTheListOnTheScreen) {
    writeFile(root / "config/Tolvo/Joyvault/ROMList",
              "4\nastrobon\nAstro Bonanza\n1981\nVexa\nN/A\nN/A\n"
              "gemcave\nGem Cave Panic\n1984\nTolvo\nN/A\nN/A\n"
              "pixpel\nPixel Pelican 2000\n1990\nVexa\nN/A\nN/A\n"
              "pansy\nPansy Panic\n1983\nTolvo\nN/A\nN/A\n");
    writeFile(root / "config/Tolvo/Joyvault/JV.cfg",
              "100\n80\n800\n600\n-1\n0\n0\n0\n1\n0\n1\n800\n600\n");
    struct Case {
        const char* name;
        const char* typedBefore;
        char key;
        bool rowsChange;
        int rowsAfter;
    };
    const Case cases[] = {
        {"the first key narrows every game to three", "", 'p', true, 3},
        {"a key that narrows three to one", "p", 'i', true, 1},
        {"a key that leaves the one match as it was", "pix", 'e', false, 1},
        {"a key that leaves two matches as they were", "pan", 'i', false, 2},
    };
    struct Seen {
        int changes = -1;
        std::vector<int> rowsSeen;
        int rowsAfter = -1;
    };
    std::vector<Seen> seen;
    bool finished = RunLauncher([&](VaulterWindow* window) {
        auto* list = qobject_cast<QListView*>(testDisplay().ViewWidget(window, window->list_view));
        QWidget* field = testDisplay().ViewWidget(window, window->find_field);
        auto* edit = field != nullptr ? field->findChild<QLineEdit*>() : nullptr;
        if (list == nullptr || edit == nullptr) return;
        for (const Case& one : cases) {
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, one.typedBefore);
            user.Settle(window);
            ModelChanges changes(list->model());
            QTest::keyClick(edit, one.key);
            user.Settle(window);
            seen.push_back({changes.changes, changes.rowsSeen, list->model()->rowCount()});
        }
    });
    EXPECT_TRUE(finished);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].rowsAfter, cases[i].rowsAfter);
        if (cases[i].rowsChange) {
            EXPECT_GT(seen[i].changes, 0);
            EXPECT_THAT(seen[i].rowsSeen, ::testing::Each(::testing::Gt(0)));
        } else {
            EXPECT_EQ(seen[i].changes, 0);
        }
    }
}

}  // namespace
}  // namespace jv::test
