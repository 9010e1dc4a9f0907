// SPDX-License-Identifier: MIT
// The launcher with today's MAME, whose own configuration names its folders:
// a stand-in that answers -showconfig and -listxml and runs games, under a
// temporary HOME.
#include <CapturedOutput.h>
#include <PngWriter.h>
#include <SnapGen.h>
#include <StandInEmulator.h>
#include <catalogue/EmulatorKind.h>
#include <gtest/gtest.h>
#include <window/LaunchOutcome.h>
#include <window/Screenshots.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

const char* kListXml = R"XML(<?xml version="1.0"?>
<mame build="0.251 (stand-in)">
	<machine name="pacman">
		<description>Pac-Man (Vexa rerelease)</description>
		<year>1980</year>
		<manufacturer>Vexa</manufacturer>
		<rom name="pacman.6e" size="4096" crc="c1e6ab10"/>
	</machine>
	<machine name="galaga">
		<description>Galaga (Tolvo)</description>
		<year>1981</year>
		<manufacturer>Tolvo</manufacturer>
		<rom name="gg1_1b.3p" size="4096" crc="ab036c9f"/>
	</machine>
</mame>
)XML";

// The base constructor has already made the arcade and pointed HOME at the temporary folder, so
// this one only adds the configured ROM folder and a default configuration with the snapname
// "%g/%i".
class MameFoldersTest : public LauncherFixture {
protected:
    MameFoldersTest() {
        std::filesystem::create_directories(home() + "/mame/roms");
        configure("%g/%i");
    }

    std::string home() const { return m_root / "home"; }
    std::string third() const { return m_root / "third"; }
    // Three rompath entries: in HOME, relative to the emulator's folder, absolute.
    void configure(const std::string& snapname) {
        // The two relative entries, `shared` and `snaps`, and the `$HOME` ones are written as MAME
        // would print them; configuredRomPath() and configuredSnapshots() hold the same lists in
        // the absolute form expected on a command line.
        mame.SetListing("-showconfig",
                        "#\n# CORE SEARCH PATH OPTIONS\n#\nhomepath .\n"
                        "rompath $HOME/mame/roms;shared;" +
                            third() +
                            "\nsnapshot_directory $HOME/.mame/snap;snaps\n"
                            "snapname " +
                            snapname + "\n");
    }
    // Must stay in step with configure(): the same three entries in the same order, with `$HOME`
    // replaced and `shared` placed under the arcade.
    std::string configuredRomPath() const {
        return home() + "/mame/roms;" + arcade() + "/shared;" + third();
    }
    std::string configuredSnapshots() const {
        return home() + "/.mame/snap;" + arcade() + "/snaps";
    }
    // The width is the picture's identity: tests give each file a different one and learn from the
    // shown width which file was loaded.
    void picture(const std::string& path, int32 width) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(writePng(path, *drawSnapshot("shot", width, 48)));
    }
    // Every run but the background verification's, which has tests of its own.
    std::vector<std::string> arguments() const {
        // The background verification runs at a time of its own, so its runs would make exact
        // comparisons of this list depend on timing.
        std::vector<std::string> result;
        for (const StandInEmulator::Run& run : mame.Runs())
            if (run.arguments.rfind("-verifyroms", 0) != 0) result.push_back(run.arguments);
        return result;
    }

    StandInEmulator& mame = standIn;
};

// The last character of `where` chooses what is made: "/" a folder, "@" a link to a folder,
// anything else a plain file. An empty `where` makes nothing.
struct SetCase {
    const char* name;
    std::string where;  // the file or folder that holds the set, under the test's root
    bool present;
};

// Zip and 7z files, folders and links to folders count as sets; a .rar file and a file without an
// extension do not, though they lie in a configured folder.
TEST_F(MameFoldersTest, AGameIsPresentThroughAnySetKindInAnyRompathEntry) {
    const SetCase cases[] = {
        {"inroms", "arcade/ROMS/inroms.zip", true},
        {"zipped", "home/mame/roms/zipped.zip", true},
        {"sevenz", "home/mame/roms/sevenz.7z", true},
        {"foldered", "home/mame/roms/foldered/", true},
        {"linked", "home/mame/roms/linked@", true},
        {"second", "arcade/shared/second.zip", true},
        {"thirdset", "third/thirdset.7z", true},
        {"rarred", "home/mame/roms/rarred.rar", false},
        {"bare", "home/mame/roms/bare", false},
        {"absent", "", false},
    };
    std::vector<Game> games;
    for (const SetCase& c : cases) {
        // The final false keeps writeCatalogue() from putting a zip in ROMS, which would make
        // every row present and the table meaningless.
        games.push_back({c.name, std::string("T ") + c.name, "1990", "V", false});
        if (c.where.empty()) continue;
        std::string path = m_root / c.where;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (path.back() == '/') {
            std::filesystem::create_directories(path);
        } else if (path.back() == '@') {
            std::filesystem::create_directories(m_root / "elsewhere");
            // The marker is cut off the name, so "linked@" becomes a link called "linked" that
            // leads to a real folder outside the rompath.
            std::filesystem::create_directory_symlink(m_root / "elsewhere",
                                                      path.substr(0, path.size() - 1));
        } else {
            writeFile(path, "PK");
        }
    }
    writeCatalogue(games);
    VaulterWindow* window = open();
    onWindow(window, [&] {
        // Rows are matched to cases by index, which relies on the list keeping the catalogue's
        // order. A failed ASSERT leaves only this lambda, so the window is still closed below.
        ASSERT_EQ(window->list_view->CountItems(), static_cast<int32>(std::size(cases)));
        for (int32 i = 0; i < window->list_view->CountItems(); ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(window->list_view->RowAt(i).enabled, cases[i].present);
        }
    });
    close(window);
}

// One picture lookup: the snapname to configure, the files to create, and the width of the one
// that should win.
struct ShotCase {
    const char* name;
    const char* snapname;
    std::vector<std::pair<std::string, int32>> pictures;  // under the test's root, and widths
    int32 shownWidth;                                     // 0: no screenshot
};

class ScreenshotPlaceTest : public MameFoldersTest,
                            public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ScreenshotPlaceTest, TheFirstPlaceThatHoldsOneIsShown) {
    const ShotCase& c = GetParam();
    // Has to come before open(), so that the window starts with this case's snapname and not the
    // fixture's default.
    configure(c.snapname);
    for (const auto& [where, width] : c.pictures) picture(m_root / where, width);
    writeCatalogue({{"pacman", "Pac-Man", "1980", "Vexa"}});
    // The fifth value is the selected row; -1 starts with no selection, so the click below is what
    // asks for the picture.
    writeSettings("100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    user.ClickRow(window, window->list_view, 0);
    settle(window);
    onWindow(window, [&] {
        if (c.shownWidth == 0) {
            EXPECT_EQ(window->screenshot, nullptr);
            EXPECT_STREQ(window->screen_box->Label(), "No Screen Shot");
        } else {
            ASSERT_NE(window->screenshot, nullptr);
            // A BRect includes both its edges: a picture 40 pixels wide spans 0 to 39, and Width()
            // gives 39.
            EXPECT_EQ(window->bitmap_rect.Width() + 1, c.shownWidth);
        }
    });
    close(window);
}

// With "%g/%i" the first file tried for pacman in a folder is pacman/0000.png, then pacman.png.
// Where two pictures compete, the widths tell them apart: 45 is the plain name and 46 the
// snapname's file in the same folder, so 46 must be shown. SNAP beside the launcher beats both
// configured folders. In the case of width 52, creating pacman.png/0000.png turns pacman.png into
// a folder, and the search has to go on to the second configured folder.
const ShotCase kShotCases[] = {
    {"GameFolderAndIndex", "%g/%i", {{"home/.mame/snap/pacman/0000.png", 40}}, 40},
    {"GameAlone", "%g", {{"home/.mame/snap/pacman.png", 41}}, 41},
    {"TheGamesPngWhenTheSnapnameGivesNone", "%g/%i", {{"home/.mame/snap/pacman.png", 42}}, 42},
    {"ADeviceSnapnameFallsBackToTheGamesPng", "%g/%d_1", {{"home/.mame/snap/pacman.png", 43}}, 43},
    {"TheSecondFolder", "%g/%i", {{"arcade/snaps/pacman/0000.png", 44}}, 44},
    {"TheSnapnameBeforeThePlainName",
     "%g/%i",
     {{"home/.mame/snap/pacman.png", 45}, {"home/.mame/snap/pacman/0000.png", 46}},
     46},
    {"TheFirstFolderBeforeTheSecond",
     "%g",
     {{"arcade/snaps/pacman.png", 47}, {"home/.mame/snap/pacman.png", 48}},
     48},
    {"SnapBesideTheLauncherFirst",
     "%g/%i",
     {{"home/.mame/snap/pacman/0000.png", 49}, {"arcade/SNAP/pacman.png", 50}},
     50},
    {"AFolderInThePlaceOfAPictureIsPassedOver",
     "%g",
     {{"home/.mame/snap/pacman.png/0000.png", 51}, {"arcade/snaps/pacman.png", 52}},
     52},
    {"NoneAnywhere", "%g/%i", {{"home/.mame/snap/galaga/0000.png", 53}}, 0},
};

// The case's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScreenshotPlaceTest, ::testing::ValuesIn(kShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Says which of the launcher's own two folders exist when the window opens.
struct LineCase {
    const char* name;
    bool romsBeside;
    bool snapBeside;
};

class LaunchFoldersTest : public MameFoldersTest, public ::testing::WithParamInterface<LineCase> {};

// Each option is judged by its own folder: with ROMS there and SNAP gone, only -rompath is passed.
// With neither there, no folder option is passed and MAME falls back on its configuration.
TEST_P(LaunchFoldersTest, FoldersBesideTheLauncherLeadTheConfiguredOnesOnlyWhenThere) {
    const LineCase& c = GetParam();
    // The fixture makes both folders for every test, so a case takes away what it does not want
    // before the window opens.
    if (!c.romsBeside) std::filesystem::remove_all(arcade() + "/ROMS");
    if (!c.snapBeside) std::filesystem::remove_all(arcade() + "/SNAP");
    // Without an archive nothing is written under ROMS, which this case may just have removed. The
    // game then has no set anywhere, and the launch is expected all the same.
    writeCatalogue({{"pacman", "Pac-Man", "1980", "Vexa", false}});
    writeSettings("100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    jv::test::captureStdout();
    user.PressEnterOnRow(window, window->list_view, 0);
    settle(window);
    std::string out = jv::test::capturedStdout();
    std::string options = "pacman -sound none -keepaspect -effect none";
    // ROMS stays relative, because the arcade is the current folder, while the configured entries
    // follow it as absolute paths.
    if (c.romsBeside) options += " -rompath ROMS;" + configuredRomPath();
    if (c.snapBeside) options += " -snapshot_directory SNAP;" + configuredSnapshots();
    // The launcher's line, then the game's own.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "Complete command line: mame " + options + "\n");
    std::vector<std::string> runs = arguments();
    ASSERT_FALSE(runs.empty());
    // The last run is compared, since starting the window has already asked the emulator for its
    // configuration.
    EXPECT_EQ(runs.back(), options);
    // After a successful run the status line shows the arcade's folder; a refused game puts its
    // message there instead.
    onWindow(window, [&] { EXPECT_EQ(window->status_view->Text(), arcade()); });
    close(window);
}

const LineCase kLineCases[] = {
    {"BothBeside", true, true},
    {"RomsOnly", true, false},
    {"SnapOnly", false, true},
    {"NeitherLeavesMameItsOwn", false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, LaunchFoldersTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MameFoldersTest, ARefusedGameIsSaidInTheStatusLineAndOnStandardError) {
    writeFile(home() + "/mame/roms/pacman.zip", "");
    writeCatalogue({{"pacman", "Pac-Man", "1980", "Vexa", false}});
    writeSettings("100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    mame.ExitWith("pacman", 2);
    VaulterWindow* window = open();
    jv::test::captureStdout();
    jv::test::captureStderr();
    user.PressEnterOnRow(window, window->list_view, 0);
    settle(window);
    std::string said = jv::test::capturedStderr();
    // Ends the capture and drops the command line printed there; only standard error is compared.
    jv::test::capturedStdout();
    const std::string refusal =
        "pacman: MAME could not run it: required files are missing (exit 2)";
    EXPECT_EQ(said, refusal + "\n");
    // The same sentence must reach both places; only the terminal's copy ends in a newline.
    onWindow(window, [&] { EXPECT_EQ(window->status_view->Text(), refusal); });
    close(window);
}

// The first start builds and saves a catalogue, the second has to live on what was saved. Only the
// launch itself may then run the emulator.
TEST_F(MameFoldersTest, AWarmStartRunsNoEmulatorUntilALaunchAndTheLaunchNoProbe) {
    mame.SetListing("-listxml", kListXml);
    writeFile(home() + "/mame/roms/galaga.7z", "7z");
    // No catalogue was written, so this start has to build one; the answer to its alert must be
    // queued before open(), which would otherwise have nobody to reply.
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    close(open());
    jv::test::capturedStdout();
    // The build notes the version of the MAME it was made from.
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{"-list", "-listxml", "-showconfig", "-version"}));

    // A new run of the launcher: it knows nothing but what it saved.
    jv::forgetEmulatorKind();
    // From here on arguments() lists only what the second start and its launch run.
    mame.ForgetRuns();
    jv::test::captureStderr();
    VaulterWindow* window = open();
    EXPECT_TRUE(arguments().empty());
    int32 galaga = -1;
    onWindow(window, [&] {
        ASSERT_EQ(window->list_view->CountItems(), 2);
        for (int32 i = 0; i < 2; ++i) {
            // The catalogue was built from the listing, so the row is looked up by name instead of
            // being assumed. Only galaga has a set on disk, so its row alone is enabled.
            bool isGalaga = window->romTable[static_cast<size_t>(i)].name == "galaga";
            if (isGalaga) galaga = i;
            EXPECT_EQ(window->list_view->RowAt(i).enabled, isGalaga);
        }
    });
    // The ASSERT in the lambda above leaves only the lambda; this one stops the test before row -1
    // is used.
    ASSERT_GE(galaga, 0);
    jv::test::captureStdout();
    user.PressEnterOnRow(window, window->list_view, galaga);
    settle(window);
    jv::test::capturedStdout();
    // Exactly one run: a probe such as -showconfig before the game would add an entry and fail
    // here.
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{
                  "galaga -sound none -keepaspect -effect none -rompath ROMS;" +
                  configuredRomPath() + " -snapshot_directory SNAP;" + configuredSnapshots()}));
    close(window);
    // Nothing the emulator says reaches the terminal at a warm start or a launch.
    EXPECT_EQ(jv::test::capturedStderr(), "");
}

// When the joined rompath cannot be passed, the option is dropped for verification and launch
// alike, the snapshot option stays, and the notice appears once.
TEST_F(MameFoldersTest, ARompathTooLongForACommandLineIsLeftToMameOnce) {
    // 3,000 configured folders, 171,000 bytes: more than Linux takes in one argument.
    std::string rompath;
    for (int i = 0; i < 3000; ++i) {
        std::string number = std::to_string(i);
        // Each folder is 56 characters: 10 for "/srv/mame/" and 46 for the padded number, so 7
        // becomes 45 times "r" and then "7". With 2,999 semicolons that is 3,000 * 56 + 2,999 =
        // 170,999.
        rompath +=
            (i > 0 ? ";/srv/mame/" : "/srv/mame/") + std::string(46 - number.size(), 'r') + number;
    }
    ASSERT_EQ(rompath.size(), 170999u);
    mame.SetListing("-showconfig", "rompath " + rompath + "\nsnapshot_directory snaps\n");
    mame.SetListing("-listxml", kListXml);
    mame.SetListing("-version", "0.251 (stand-in)\n");
    mame.SetVerify("pacman", StandInEmulator::Verify::Good);
    // None of the configured folders exist, so this archive in ROMS is the game's only set.
    writeFile(arcade() + "/ROMS/pacman.zip", "PK");
    display.QueueAlertAnswer(1);
    jv::test::captureStdout();
    jv::test::captureStderr();
    VaulterWindow* window = open();
    // Until the verification's batch is over and its verdict kept: a launch
    // meanwhile would stop the batch, which then runs again after the game.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Running out of time is no failure here; the checks on the verification's runs below would
    // show it.
    while (readFile(settingsFolder() + "/VerifiedSets").find("pacman") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int32 pacman = -1;
    onWindow(window, [&] {
        for (int32 i = 0; i < window->list_view->CountItems(); ++i)
            if (window->romTable[static_cast<size_t>(i)].name == "pacman") pacman = i;
    });
    // A plain test and not an ASSERT, so that the window is closed and both captures are ended
    // even when the game is missing; the check follows after that.
    if (pacman >= 0) {
        user.PressEnterOnRow(window, window->list_view, pacman);
        settle(window);
    }
    close(window);
    std::string said = jv::test::capturedStderr();
    std::string out = jv::test::capturedStdout();
    EXPECT_GE(pacman, 0);
    // The verification ran, and the game, both with MAME's own rompath.
    EXPECT_EQ(mame.VerifyRuns(), std::vector<std::string>{"pacman"});
    // An empty path means that the verification was given no rompath option either.
    EXPECT_EQ(mame.VerifyRomPath(), "");
    const std::string options =
        "pacman -sound none -keepaspect -effect none -snapshot_directory SNAP;" + arcade() +
        "/snaps";
    EXPECT_NE(out.find("Complete command line: mame " + options + "\n"), std::string::npos);
    ASSERT_FALSE(launches().empty());
    // The program's name and eight arguments: the game, -sound none, -keepaspect, -effect none,
    // and -snapshot_directory with its value. A rompath would make it eleven.
    EXPECT_EQ(launches().back().size(), 9u);
    EXPECT_EQ(arguments().back(), options);
    const std::string line =
        "joyvault: ROMS/ and MAME's rompath are too long for one command line; MAME keeps its "
        "own rompath\n";
    EXPECT_NE(said.find(line), std::string::npos) << said.substr(0, 2000);
    // The first and last places found are the same, so the notice was given once although both the
    // verification and the launch had to leave the rompath out.
    EXPECT_EQ(said.find(line), said.rfind(line));
}

// The counterpart of the warm start: saved answers hold only as long as the emulator's file is the
// one they came from.
TEST_F(MameFoldersTest, AChangedEmulatorIsAskedAgain) {
    writeCatalogue({{"pacman", "Pac-Man", "1980", "Vexa", false}});
    close(open());
    // The catalogue is already there, so no -listxml is needed; only the emulator's kind and
    // folders are asked for.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-list", "-showconfig"}));
    jv::forgetEmulatorKind();
    mame.ForgetRuns();
    // Another build of the same emulator, in the same place.
    writeFile(arcade() + "/mame", readFile(arcade() + "/mame") + "# rebuilt\n", 0755);
    writeFile(home() + "/mame/roms/pacman.zip", "PK");
    VaulterWindow* window = open();
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-list", "-showconfig"}));
    onWindow(window, [&] { EXPECT_TRUE(window->list_view->RowAt(0).enabled); });
    close(window);
}

struct CandidateCase {
    const char* name;
    std::string romName;
    MameFolders folders;
    std::vector<std::string> candidates;
};

// The expected lists are in the order of search, beginning with SNAP beside the launcher. For
// "%i-%g", pacman gives 0000-pacman.png and then pacman.png; for "%g" both names are the same and
// are listed once. A snapname with a code other than %g and %i, or with a lone percent at its end,
// leaves only the plain name. Names that could lead out of a folder get no configured places: ".."
// gives just "SNAP/" + ".." + ".png".
const CandidateCase kCandidateCases[] = {
    {"NoFoldersTheOnePlaceAsEver", "pacman", {}, {"SNAP/pacman.png"}},
    {"GameFolderAndIndex",
     "pacman",
     {{}, {"/s1", "/s2"}, "%g/%i"},
     {"SNAP/pacman.png", "/s1/pacman/0000.png", "/s1/pacman.png", "/s2/pacman/0000.png",
      "/s2/pacman.png"}},
    {"GameAloneIsNotListedTwice",
     "pacman",
     {{}, {"/s"}, "%g"},
     {"SNAP/pacman.png", "/s/pacman.png"}},
    {"IndexFirstThenGame",
     "pacman",
     {{}, {"/s"}, "%i-%g"},
     {"SNAP/pacman.png", "/s/0000-pacman.png", "/s/pacman.png"}},
    {"UnknownCodesAndATrailingPercent",
     "pacman",
     {{}, {"/s"}, "%g/%d_%i"},
     {"SNAP/pacman.png", "/s/pacman.png"}},
    {"ATrailingPercent", "pacman", {{}, {"/s"}, "%g%"}, {"SNAP/pacman.png", "/s/pacman.png"}},
    {"NoSnapnameSaid", "pacman", {{}, {"/s"}, ""}, {"SNAP/pacman.png", "/s/pacman.png"}},
    {"ANameWithAFolderStaysBesideTheLauncher",
     "../../etc/x",
     {{}, {"/s"}, "%g"},
     {"SNAP/../../etc/x.png"}},
    {"DotDot", "..", {{}, {"/s"}, "%g"}, {"SNAP/...png"}},
};

TEST(ScreenshotCandidatesTest, EachFolderGivesTheSnapnamesFileThenTheGamesPng) {
    for (const CandidateCase& c : kCandidateCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screenshotCandidates(c.romName, c.folders), c.candidates);
    }
}

// One wait status and the sentence expected for it; an empty sentence means there is nothing to
// report.
struct OutcomeCase {
    const char* name;
    const char* program;
    EmulatorKind kind;
    int waitStatus;
    std::string said;
};

// Builds a status as wait() reports a normal exit, with the code in the second byte: exited(2) is
// 512. A bare number such as 9 is an end by that signal.
constexpr int exited(int code) {
    return code << 8;
}

// A shell reports a signal as 128 plus its number, so exited(139) must read as signal 11, and its
// 127 means the program was not found. The kind, not the program's name, chooses the wording:
// "mame" as Classic with code 2 gives a bare status, as Current it gives the reason. A status of
// -1 stands for a program that never started.
const OutcomeCase kOutcomeCases[] = {
    {"RanToItsEnd", "mame", EmulatorKind::Current, exited(0), ""},
    {"ValidityChecks", "mame", EmulatorKind::Current, exited(1),
     "pacman: MAME could not run it: it failed MAME's validity checks (exit 1)"},
    {"MissingFiles", "mame", EmulatorKind::Current, exited(2),
     "pacman: MAME could not run it: required files are missing (exit 2)"},
    {"FatalError", "mame", EmulatorKind::Current, exited(3),
     "pacman: MAME could not run it: a fatal error occurred (exit 3)"},
    {"DeviceError", "mame", EmulatorKind::Current, exited(4),
     "pacman: MAME could not run it: a device or media image could not be used (exit 4)"},
    {"NoSuchSystem", "mame", EmulatorKind::Current, exited(5),
     "pacman: MAME could not run it: MAME has no such system (exit 5)"},
    {"InvalidConfiguration", "mame", EmulatorKind::Current, exited(6),
     "pacman: MAME could not run it: MAME's configuration is not valid (exit 6)"},
    {"IdentifiedNonRoms", "mame", EmulatorKind::Current, exited(7),
     "pacman: MAME could not run it: only files that are not ROMs were identified (exit 7)"},
    {"IdentifiedSome", "mame", EmulatorKind::Current, exited(8),
     "pacman: MAME could not run it: only some of the files were identified (exit 8)"},
    {"IdentifiedNone", "mame", EmulatorKind::Current, exited(9),
     "pacman: MAME could not run it: none of the files were identified (exit 9)"},
    {"AnUndocumentedCode", "mame", EmulatorKind::Current, exited(42),
     "pacman: MAME could not run it (exit 42)"},
    {"NotFoundByTheShell", "mame", EmulatorKind::Current, exited(127),
     "pacman: mame was not found"},
    {"KilledBySignal", "mame", EmulatorKind::Current, 9, "pacman: MAME was ended by signal 9"},
    {"KilledAsTheShellSaysIt", "mame", EmulatorKind::Current, exited(128 + 11),
     "pacman: MAME was ended by signal 11"},
    {"NotStarted", "mame", EmulatorKind::Current, -1, "pacman: MAME could not be started"},
    {"ClassicRanToItsEnd", "xmame.SDL", EmulatorKind::Classic, exited(0), ""},
    {"ClassicStatus", "xmame.SDL", EmulatorKind::Classic, exited(3),
     "xmame.SDL exited with status 3"},
    {"ClassicMameStatus", "mame", EmulatorKind::Classic, exited(2), "mame exited with status 2"},
    {"ClassicNotFoundByTheShell", "xmame.SDL", EmulatorKind::Classic, exited(127),
     "xmame.SDL was not found"},
    {"ClassicSignal", "xmame.SDL", EmulatorKind::Classic, 15, "xmame.SDL was ended by signal 15"},
    {"ClassicNotStarted", "mame", EmulatorKind::Classic, -1, "mame could not be started"},
};

TEST(LaunchOutcomeTest, ExitCodesInWordsForTodaysMameAndAsNumbersForOthers) {
    for (const OutcomeCase& c : kOutcomeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launchOutcome(c.program, "pacman", c.kind, c.waitStatus), c.said);
    }
}

}  // namespace
}  // namespace jv::test
