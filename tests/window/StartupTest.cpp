// SPDX-License-Identifier: MIT
#include <Alert.h>
#include <CapturedOutput.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <window/RomArchives.h>
#include <window/Startup.h>

#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

const char* kList = "Name:     Description:\nTotal ROMS:  3\n";
const char* kFull =
    "Name:     Description:\n"
    "zulu      \"Zulu Attack\"\n"
    "alpha     \"alpha strike\"\n"
    "bravo     \"Bravo 2\"\n";
const char* kGames =
    "1983 Vexa Games                          Zulu Attack\n"
    "1981 Tolvo                               alpha strike\n"
    "1982 Vexa Games                          Bravo 2\n";

std::vector<std::string> rowTexts(VaulterWindow* window) {
    std::vector<std::string> texts;
    for (int32 i = 0; i < window->list_view->CountItems(); ++i)
        texts.push_back(std::string(window->list_view->RowAt(i).text));
    return texts;
}

class StartupTest : public LauncherFixture {};

TEST_F(StartupTest, AMissingCatalogueAsksWithTheAlert) {
    display.QueueAlertAnswer(1);
    setListings(kList, kFull, kGames);
    VaulterWindow* window = open();
    std::vector<jv::AlertState> alerts = display.Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "romalert");
    EXPECT_EQ(alerts[0].text, "My ROMFile doesn't exist.");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Quit", "Go For It", "What?"}));
    EXPECT_EQ(alerts[0].escapeButton, 0);
    EXPECT_EQ(alerts[0].buttonWidth, B_WIDTH_AS_USUAL);
    EXPECT_EQ(alerts[0].spacing, B_OFFSET_SPACING);
    EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
    close(window);
}

struct AlertAnswer {
    const char* name;
    bool escape;
    int32 button;
    bool builds;
};
void PrintTo(const AlertAnswer& c, std::ostream* out) {
    *out << c.name;
}

class AlertAnswerTest : public LauncherFixture,
                        public ::testing::WithParamInterface<AlertAnswer> {};

TEST_P(AlertAnswerTest, QuitAndEscapeCloseAtOnceTheOthersBuildTheCatalogue) {
    const AlertAnswer& answer = GetParam();
    if (answer.escape)
        display.QueueAlertKey(jv::HeadlessDisplay::AlertKey::Escape);
    else
        display.QueueAlertAnswer(answer.button);
    setListings(kList, kFull, kGames);
    jv::test::captureStdout();
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
    if (answer.builds) {
        EXPECT_TRUE(exists(romList()));
        EXPECT_EQ(rowTexts(window),
                  (std::vector<std::string>{"Bravo 2", "Zulu Attack", "alpha strike"}));
        EXPECT_STREQ(window->status_view->Text(), "3 Total ROMS Supported");
        window->Show();
        close(window);
    } else {
        EXPECT_FALSE(exists(romList()));
        EXPECT_EQ(window->list_view->CountItems(), 0);
        EXPECT_EQ(emulatorRuns(), 0);
        // The window is built and shown in full, and closes as soon as it runs.
        window->Show();
        jv::waitForWindows();
        EXPECT_TRUE(display.WasClosed(window));
        std::string settings = readFile(settingsFile());
        EXPECT_EQ(lines(settings).size(), 13u);
    }
    std::string out = jv::test::capturedStdout();
    EXPECT_EQ(out.find("jvCreateRomFile\n") != std::string::npos, answer.builds) << out;
}

const AlertAnswer kAnswers[] = {
    {"Quit", false, 0, false},
    {"Escape", true, 0, false},
    {"GoForIt", false, 1, true},
    {"What", false, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Table, AlertAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RowsStandForTheirRecordsAndMissingArchivesAreGreyed) {
    writeCatalogue({{"first", "A first", "1980", "Vexa", false},
                    {"second", "B second", "1981", "Vexa", true},
                    {"third", "C third", "1982", "Vexa", false}});
    VaulterWindow* window = open();
    EXPECT_TRUE(display.Alerts().empty());
    onWindow(window, [&] {
        ASSERT_EQ(window->list_view->CountItems(), 3);
        EXPECT_EQ(rowTexts(window), (std::vector<std::string>{"A first", "B second", "C third"}));
        EXPECT_FALSE(window->list_view->RowAt(0).enabled);
        EXPECT_TRUE(window->list_view->RowAt(1).enabled);
        EXPECT_FALSE(window->list_view->RowAt(2).enabled);
        EXPECT_STREQ(window->status_view->Text(), "Number 0 in list loads first");
    });
    close(window);
}

TEST_F(StartupTest, TheCountIsInTheStatusLineWhenTheWindowIsFirstShown) {
    writeCatalogue(
        {{"first", "A", "1980", "V"}, {"second", "B", "1981", "V"}, {"third", "C", "1982", "V"}});
    // A saved row outside the list: nothing is selected, so the count stays.
    writeSettings("100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    onWindow(window, [&] {
        EXPECT_STREQ(window->status_view->Text(), "3 Total ROMS Supported");
        EXPECT_EQ(window->list_view->CurrentSelection(0), -1);
        EXPECT_STREQ(window->info_name->Text(), "ROM Name: ");
    });
    close(window);
}

TEST_F(StartupTest, AnEmptyCatalogueGivesAnEmptyList) {
    writeCatalogue({});
    VaulterWindow* window = open();
    onWindow(window, [&] {
        EXPECT_EQ(window->list_view->CountItems(), 0);
        EXPECT_EQ(window->list_view->CurrentSelection(0), -1);
        EXPECT_STREQ(window->status_view->Text(), "0 Total ROMS Supported");
    });
    close(window);
}

TEST_F(StartupTest, ACatalogueThatCannotBeBuiltSaysWhyAndIsNotWritten) {
    display.QueueAlertAnswer(1);
    // An emulator that prints no count and knows no -listxml.
    setListings("", "", "");
    standIn.ExitWith("-listxml", 1);
    VaulterWindow* window = open();
    onWindow(window, [&] {
        EXPECT_EQ(window->list_view->CountItems(), 0);
        EXPECT_STREQ(window->status_view->Text(),
                     "Game list not built: mame -listxml exited with status 1");
    });
    close(window);
    EXPECT_FALSE(exists(romList()));
}

// Something at ROMList's name that is no catalogue: the alert is the same,
// but the reason goes to stderr and the status line, and a "Go For It" runs
// no listing and leaves the thing as it was.
TEST_F(StartupTest, WhatStandsAtROMListAndIsNoFileOfOursIsSaidAndLeftAlone) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        std::function<bool(const struct stat&)> still;
        std::string reason;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         [](const struct stat& s) { return S_ISFIFO(s.st_mode); }, "it is a FIFO"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         [](const struct stat& s) { return S_ISDIR(s.st_mode); }, "it is a folder"},
        {"a link to /dev/zero",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
         [](const struct stat& s) { return S_ISLNK(s.st_mode); }, "it is a device"},
    };
    setListings(kList, kFull, kGames);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(romList());
        c.plant(romList());
        display.QueueAlertAnswer(1);
        captureStdout();
        captureStderr();
        VaulterWindow* window = open();
        const std::string said = capturedStderr();
        capturedStdout();
        ASSERT_FALSE(display.Alerts().empty());
        EXPECT_EQ(display.Alerts().back().text, "My ROMFile doesn't exist.");
        EXPECT_NE(said.find("joyvault: " + romList() + " cannot be read: " + c.reason + "\n"),
                  std::string::npos)
            << said;
        const std::string failure =
            "ROMList cannot be read (" + c.reason + "); it is left as it is";
        EXPECT_NE(said.find("jvCreateRomFile: no game list written: " + failure + "\n"),
                  std::string::npos)
            << said;
        onWindow(window, [&] {
            EXPECT_EQ(window->list_view->CountItems(), 0);
            EXPECT_EQ(std::string(window->status_view->Text()), "Game list not built: " + failure);
        });
        close(window);
        EXPECT_EQ(emulatorRuns(), 0);
        struct stat status {};
        ASSERT_EQ(lstat(romList().c_str(), &status), 0);
        EXPECT_TRUE(c.still(status));
    }
}

TEST_F(StartupTest, TheSavedRowIsSelectedScrolledToAndShownOnceTheWindowRuns) {
    writeCatalogue({{"first", "A", "1980", "V"},
                    {"second", "B", "1981", "V"},
                    {"third", "C", "1982", "Tolvo"}});
    writeSettings("100\n80\n800\n600\n2\n0\n0\n0\n0\n0\n0\n800\n600\n");
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
    EXPECT_EQ(window->list_view->CurrentSelection(0), 2);
    EXPECT_STREQ(window->info_name->Text(), "ROM Name: ");  // not handled before the loop runs
    window->Show();
    settle(window);
    onWindow(window, [&] {
        EXPECT_STREQ(window->info_name->Text(), "ROM Name: third");
        EXPECT_STREQ(window->info_manu->Text(), "Manufacturer: Tolvo");
        EXPECT_STREQ(window->status_view->Text(), "Number 2 in list loads third");
    });
    EXPECT_EQ(display.FindView(window, "jvListView")->scrollSerial, 1u);
    close(window);
}

// Large enough that its rows' looks are found in several shares: each row
// still stands for its own record, in order, greyed as its own archive says.
TEST_F(StartupTest, ACatalogueBeyondTheFirstTableGrowsIt) {
    std::vector<Game> games;
    for (int i = 0; i < kMaxRoms + 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%05d", i);
        games.push_back({name, name, "1990", "V", i % 3 == 0});
    }
    writeCatalogue(games);
    jv::test::captureStdout();
    VaulterWindow* window = open();
    jv::test::capturedStdout();
    onWindow(window, [&] {
        ASSERT_EQ(window->list_view->CountItems(), kMaxRoms + 5);
        int wrong = 0;
        for (int32 i = 0; i < kMaxRoms + 5; ++i) {
            jv::RowView row = window->list_view->RowAt(i);
            if (games[static_cast<size_t>(i)].name != row.text || row.enabled != (i % 3 == 0))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    });
    close(window);
}

VaulterWindow* openWith(jv::testing::HeadlessUser& user, std::future<StartupData> startup) {
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600), std::move(startup));
    window->Show();
    user.Settle(window);
    return window;
}

// The same reading, once it has ended, ROMS/ too.
std::future<StartupData> untilEnded(std::future<StartupData> reading) {
    if (!reading.valid()) return reading;
    std::promise<StartupData> ended;
    try {
        StartupData data = reading.get();
        if (data.archives.valid()) data.archives.wait();
        ended.set_value(std::move(data));
    } catch (...) {
        ended.set_exception(std::current_exception());
    }
    return ended.get_future();
}

// What main read while its display started, handed to the window: taken when
// it is of the folder at hand; otherwise, or when there was none or it
// failed, the window reads for itself, and a failure says so in one line.
struct Reading {
    const char* name;
    std::function<std::future<StartupData>(const std::string& romList, const std::string& arcade,
                                           const std::string& elsewhere)>
        start;
    bool readAgain;  // the archive written after the reading counts
    const char* error;
};

class StartupReadingTest : public LauncherFixture, public ::testing::WithParamInterface<Reading> {};

TEST_P(StartupReadingTest, IsTakenWhenOfThisFolderAndElseReadAgain) {
    const Reading& reading = GetParam();
    writeCatalogue(
        {{"alpha", "A alpha", "1980", "Vexa", false}, {"bravo", "B bravo", "1981", "Vexa", true}});
    std::filesystem::create_directories(m_root / "elsewhere/ROMS");
    std::future<StartupData> startup =
        untilEnded(reading.start(romList(), arcade(), m_root / "elsewhere"));
    // Once the reading has ended, alpha's archive arrives.
    writeFile(arcade() + "/ROMS/alpha.zip", "PK");
    jv::test::captureStdout();
    jv::test::captureStderr();
    VaulterWindow* window = openWith(user, std::move(startup));
    std::string errors = jv::test::capturedStderr();
    jv::test::capturedStdout();
    EXPECT_EQ(errors, reading.error);
    onWindow(window, [&] {
        ASSERT_EQ(rowTexts(window), (std::vector<std::string>{"A alpha", "B bravo"}));
        EXPECT_EQ(window->list_view->RowAt(0).enabled, reading.readAgain);
        EXPECT_TRUE(window->list_view->RowAt(1).enabled);
    });
    close(window);
}

const Reading kReadings[] = {
    {"OfThisFolder",
     [](const std::string& romList, const std::string& arcade, const std::string&) {
         return startReading(romList, arcade + "/ROMS");
     },
     false, ""},
    {"OfAnotherFolder",
     [](const std::string& romList, const std::string&, const std::string& elsewhere) {
         return startReading(romList, elsewhere + "/ROMS");
     },
     true, ""},
    {"None",
     [](const std::string&, const std::string&, const std::string&) {
         return std::future<StartupData>();
     },
     true, ""},
    {"Failed",
     [](const std::string&, const std::string&, const std::string&) {
         return std::async(std::launch::async,
                           []() -> StartupData { throw std::runtime_error("out of memory"); });
     },
     true, "joyvault: reading the catalogue ahead failed (out of memory)\n"},
    {"ArchivesFailed",
     [](const std::string&, const std::string&, const std::string&) {
         StartupData data;
         data.archives = std::async(std::launch::async, []() -> jv::RomArchives {
             throw std::runtime_error("out of memory");
         });
         std::promise<StartupData> read;
         read.set_value(std::move(data));
         return read.get_future();
     },
     true, "joyvault: reading ROMS/ ahead failed (out of memory)\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, StartupReadingTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.name); });

// When the catalogue was missing, the user was asked and it was built: the
// reading found no ROMList, and ROMS/ may have changed while the user
// answered, so both are read again.
TEST_F(StartupTest, AReadingFromBeforeTheAlertIsReadAgain) {
    setListings(kList, kFull, kGames);
    std::future<StartupData> startup = untilEnded(startReading(romList(), arcade() + "/ROMS"));
    writeFile(arcade() + "/ROMS/zulu.zip", "PK");
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    VaulterWindow* window = openWith(user, std::move(startup));
    jv::test::capturedStdout();
    onWindow(window, [&] {
        ASSERT_EQ(rowTexts(window),
                  (std::vector<std::string>{"Bravo 2", "Zulu Attack", "alpha strike"}));
        EXPECT_TRUE(window->list_view->RowAt(1).enabled);
        EXPECT_FALSE(window->list_view->RowAt(0).enabled);
    });
    close(window);
}

// GameFacts is read with the catalogue, so that a clone found in its
// parent's archive is present at the first paint, whether the start-up
// reading or the window itself read it.
TEST_F(StartupTest, TheFactsMakeAMergedClonePresentAtTheFirstPaint) {
    writeCatalogue({{"vxpuck", "A Vexa Puck", "1980", "Vexa", true},
                    {"vxpac", "B Vexa Pac", "1981", "Vexa", false},
                    {"vxlone", "C Vexa Lone", "1982", "Vexa", false}});
    GameFacts puck, pac, lone;
    puck.name = "vxpuck";
    pac.name = "vxpac";
    pac.cloneOf = pac.romOf = "vxpuck";
    lone.name = "vxlone";
    puck.needsFiles = pac.needsFiles = lone.needsFiles = true;
    ASSERT_TRUE(saveGameFacts({puck, pac, lone}));
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read by the window");
        std::future<StartupData> startup =
            ahead ? untilEnded(startReading(romList(), arcade() + "/ROMS"))
                  : std::future<StartupData>();
        jv::test::captureStdout();
        VaulterWindow* window = openWith(user, std::move(startup));
        jv::test::capturedStdout();
        onWindow(window, [&] {
            ASSERT_EQ(rowTexts(window),
                      (std::vector<std::string>{"A Vexa Puck", "B Vexa Pac", "C Vexa Lone"}));
            EXPECT_TRUE(window->list_view->RowAt(0).enabled);
            EXPECT_TRUE(window->list_view->RowAt(1).enabled);
            EXPECT_FALSE(window->list_view->RowAt(2).enabled);
            EXPECT_EQ(window->list_view->RowAt(2).toolTip,
                      "No vxlone.zip in " + arcade() + "/ROMS");
        });
        close(window);
    }
}

}  // namespace
}  // namespace jv::test
