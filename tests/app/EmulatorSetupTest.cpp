// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <emulator/EmulatorSetup.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace jv::test {
namespace {

struct ShowConfigCase {
    const char* name;
    const char* text;
    std::vector<std::string> romPaths;
    std::vector<std::string> snapshotFolders;
    std::string snapname;
};

// HOME is /home/player and the emulator's folder /opt/arcade in every case.
const ShowConfigCase kShowConfigCases[] = {
    {"DebiansDefaults",
     "#\n# CORE SEARCH PATH OPTIONS\n#\nhomepath                  .\n"
     "rompath                   $HOME/mame/roms;/usr/local/share/games/mame/roms;"
     "/usr/share/games/mame/roms\n"
     "hashpath                  /usr/share/games/mame/hash\n"
     "snapshot_directory        $HOME/.mame/snap\n"
     "snapname                  %g/%i\n",
     {"/home/player/mame/roms", "/usr/local/share/games/mame/roms", "/usr/share/games/mame/roms"},
     {"/home/player/.mame/snap"},
     "%g/%i"},
    {"RelativeEntriesAreTakenFromTheEmulatorsFolder",
     "rompath roms;./more;.\nsnapshot_directory snap\nsnapname %g\n",
     {"/opt/arcade/roms", "/opt/arcade/./more", "/opt/arcade"},
     {"/opt/arcade/snap"},
     "%g"},
    {"TildeBracesQuotesAndEmptyEntries",
     "rompath \"~/my roms;;${HOME}/b/;/c//\"\r\nsnapshot_directory ~\r\n",
     {"/home/player/my roms", "/home/player/b", "/c"},
     {"/home/player"},
     ""},
    {"AnUnsetVariableStaysAsWritten",
     "rompath $JV_SURELY_UNSET/roms;$;${JV_OPEN\n",
     {"/opt/arcade/$JV_SURELY_UNSET/roms", "/opt/arcade/$", "/opt/arcade/${JV_OPEN"},
     {},
     ""},
    {"AnEmptyRompath", "rompath\nsnapshot_directory  \n", {}, {}, ""},
    {"TheLastSayingWins", "rompath /a\nrompath /b\n", {"/b"}, {}, ""},
};

class ShowConfigTest : public ::testing::TestWithParam<ShowConfigCase> {};

TEST_P(ShowConfigTest, FoldersAreExpandedSplitAndMadeAbsolute) {
    ScopedEnv home("HOME", "/home/player");
    const ShowConfigCase& c = GetParam();
    std::optional<MameFolders> folders = parseShowConfig(c.text, "/opt/arcade");
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(folders->romPaths, c.romPaths);
    EXPECT_EQ(folders->snapshotFolders, c.snapshotFolders);
    EXPECT_EQ(folders->snapname, c.snapname);
}

INSTANTIATE_TEST_SUITE_P(Table, ShowConfigTest, ::testing::ValuesIn(kShowConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowConfigTest, TextWithoutARompathIsNotTodaysMamesConfiguration) {
    const char* texts[] = {"", "Error: unknown option: -showconfig\n", "# rompath /a\n",
                           "rompathx /a\n", "snapshot_directory /snap\nsnapname %g\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseShowConfig(text, "/opt/arcade").has_value());
    }
}

class EmulatorsFileTest : public ::testing::Test {
protected:
    EmulatorsFileTest() { std::filesystem::create_directories(folder()); }
    std::string folder() const { return m_root / "Tolvo/Joyvault"; }
    std::string file() const { return folder() + "/Emulators"; }

    TempFolder m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.Path().c_str()};
};

EmulatorSetup currentSetup(const std::string& path) {
    return {{path, 356894752, 1672400000123456789LL},
            EmulatorKind::Current,
            {{"/home/player/mame/roms", "/usr/share/games/mame/roms"},
             {"/home/player/.mame/snap"},
             "%g/%i"},
            {}};
}

TEST_F(EmulatorsFileTest, SetupsComeBackAsTheyWereWrittenWhateverTheirPathsHold) {
    EmulatorSetup awkward = {{"/opt/a\tb\\c;d\ne\rf/mame", 1, -2},
                             EmulatorKind::Current,
                             {{"/x;y", "/tab\there", "/back\\slash"}, {"/s;n\\ap"}, "%g;\t%i"},
                             {}};
    EmulatorSetup classic = {{"/opt/classic/mame", 4096, 5}, EmulatorKind::Classic, {}, {}};
    std::vector<EmulatorSetup> setups = {currentSetup("/usr/games/mame"), awkward, classic};
    ASSERT_TRUE(writeEmulatorSetups(setups));
    EXPECT_EQ(readEmulatorSetups(), setups);
    std::string text = readFile(file());
    EXPECT_EQ(text.substr(0, text.find('\n')), "Joyvault emulators 3");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    struct stat status {};
    ASSERT_EQ(stat(file().c_str(), &status), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0664u & ~mask);
}

TEST_F(EmulatorsFileTest, ARecordIsItsFieldsEscapedWithEachListCountedBeforeItsEntries) {
    EmulatorSetup setup = {{"/opt/a\tb\\c;d/mame", 10, -2},
                           EmulatorKind::Current,
                           {{"/x;y", "/r\nr"}, {"/snap"}, "%g\r", {"/h/.mame", "/etc/mame"}},
                           {{"/h/mame/history"}, {}, {"/t"}, {}, {}, {"/c1", "/c2"}, {}, {"/p"}},
                           {"/h/.mame/ui.ini", 300, 7},
                           true};
    ASSERT_TRUE(writeEmulatorSetups({setup, {{"/c/mame", 4, 5}, EmulatorKind::Classic, {}, {}}}));
    EXPECT_EQ(readFile(file()),
              "Joyvault emulators 3\n"
              "/opt/a\\tb\\\\c;d/mame\t10\t-2\tcurrent\t%g\\r\tui\t/h/.mame/ui.ini\t300\t7"
              "\t2\t/x;y\t/r\\nr\t1\t/snap\t2\t/h/.mame\t/etc/mame"
              "\t1\t/h/mame/history\t0\t1\t/t\t0\t0\t2\t/c1\t/c2\t0\t1\t/p\n"
              "/c/mame\t4\t5\tclassic\t\t-\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(readEmulatorSetups()[0], setup);
}

TEST_F(EmulatorsFileTest, TheSecondVersionReadsAsNotYetLookedForItsUiIni) {
    writeFile(file(),
              "Joyvault emulators 2\n"
              "/usr/games/mame\t10\t20\tcurrent\t%g/%i\t2\t/a\t/b\t/snap\n");
    std::vector<EmulatorSetup> setups = readEmulatorSetups();
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].folders.romPaths, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_FALSE(setups[0].uiLookedFor);
    EXPECT_EQ(setups[0].ui, MameUiFolders{});
}

TEST_F(EmulatorsFileTest, TheFirstVersionStillReads) {
    // As the first version wrote it: lists parted by ";", their own ";" as "\s".
    writeFile(file(),
              "Joyvault emulators 1\r\n"
              "/opt/a\\tb\\sc/mame\t10\t20\tcurrent\t/a\\sb;/c\t/snap\t%g/%i\r\n"
              "/c/mame\t4\t5\tclassic\t\t\t\n");
    std::vector<EmulatorSetup> expected = {{{"/opt/a\tb;c/mame", 10, 20},
                                            EmulatorKind::Current,
                                            {{"/a;b", "/c"}, {"/snap"}, "%g/%i"},
                                            {}},
                                           {{"/c/mame", 4, 5}, EmulatorKind::Classic, {}, {}}};
    EXPECT_EQ(readEmulatorSetups(), expected);
}

TEST_F(EmulatorsFileTest, ARecordCountsOnlyForTheFileItWasMadeFrom) {
    EmulatorSetup setup = currentSetup("/usr/games/mame");
    ASSERT_TRUE(rememberSetup(setup));
    EXPECT_EQ(rememberedSetup(setup.identity), setup);
    EmulatorIdentity changed[] = {
        {"/usr/games/mame", setup.identity.size + 1, setup.identity.modifiedNs},
        {"/usr/games/mame", setup.identity.size, setup.identity.modifiedNs + 1},
        {"/usr/local/bin/mame", setup.identity.size, setup.identity.modifiedNs}};
    for (const EmulatorIdentity& identity : changed) {
        SCOPED_TRACE(identity.path);
        EXPECT_FALSE(rememberedSetup(identity).has_value());
    }
}

TEST_F(EmulatorsFileTest, KeepingASetupReplacesTheOneOfTheSamePathOnly) {
    ASSERT_TRUE(rememberSetup(currentSetup("/usr/games/mame")));
    ASSERT_TRUE(rememberSetup(currentSetup("/opt/arcade/mame")));
    EmulatorSetup updated = currentSetup("/usr/games/mame");
    updated.identity.size = 7;
    updated.folders.snapname = "%g";
    ASSERT_TRUE(rememberSetup(updated));
    std::vector<EmulatorSetup> setups = readEmulatorSetups();
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[0], currentSetup("/opt/arcade/mame"));
    EXPECT_EQ(setups[1], updated);
}

struct DamagedCase {
    const char* name;
    std::string text;
    size_t setupsKept;
};

const std::string kGoodRecord = "/usr/games/mame\t10\t20\tcurrent\t/a;/b\t/snap\t%g/%i\n";
const std::string kGoodSecondRecord = "/usr/games/mame\t10\t20\tcurrent\t%g/%i\t2\t/a\t/b\t/snap\n";
const std::string kGoodThirdRecord =
    "/usr/games/mame\t10\t20\tcurrent\t%g/%i\tui\t\t0\t0\t2\t/a\t/b\t1\t/snap"
    "\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";

const DamagedCase kDamagedCases[] = {
    {"Empty", "", 0},
    {"ALaterVersion", "Joyvault emulators 4\n" + kGoodRecord, 0},
    {"NoFormatLine", kGoodRecord, 0},
    {"BinaryNoise", std::string("\x7f\x45LF\0\1\2", 7), 0},
    {"TooFewFields", "Joyvault emulators 1\n/usr/games/mame\t10\t20\tcurrent\n" + kGoodRecord, 1},
    {"UnknownKind", "Joyvault emulators 1\n/m\t10\t20\tmodern\t\t\t\n" + kGoodRecord, 1},
    {"NotANumber", "Joyvault emulators 1\n/m\t1O\t20\tclassic\t\t\t\n" + kGoodRecord, 1},
    {"BadEscape", "Joyvault emulators 1\n/m\\q\t10\t20\tclassic\t\t\t\n" + kGoodRecord, 1},
    {"EmptyListEntry", "Joyvault emulators 1\n/m\t10\t20\tcurrent\t/a;;/b\t\t\n" + kGoodRecord, 1},
    {"ARompathCountPastTheEntries",
     "Joyvault emulators 2\n/m\t10\t20\tcurrent\t\t3\t/a\t/b\n" + kGoodSecondRecord, 1},
    {"ANumberPastItsRange",
     "Joyvault emulators 2\n/m\t99999999999999999999\t20\tclassic\t\t0\n" + kGoodSecondRecord, 1},
    {"NoPath", "Joyvault emulators 1\n\t10\t20\tclassic\t\t\t\n" + kGoodRecord, 1},
    {"AListCountPastTheFields",
     "Joyvault emulators 3\n/m\t1\t2\tcurrent\t\tui\t\t0\t0\t5\t/a\n" + kGoodThirdRecord, 1},
    {"AFieldAfterTheLastList",
     "Joyvault emulators 3\n/m\t1\t2\tclassic\t\t-\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t/x\n" +
         kGoodThirdRecord,
     1},
    {"AnUnknownUiWord",
     "Joyvault emulators 3\n/m\t1\t2\tclassic\t\tyes\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n" +
         kGoodThirdRecord,
     1},
    {"AHugeLine",
     "Joyvault emulators 1\n/" + std::string(1 << 21, 'm') + "\t1\t2\tclassic\t\t\t\n" +
         kGoodRecord,
     1},
};

class DamagedEmulatorsFileTest : public EmulatorsFileTest,
                                 public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedEmulatorsFileTest, GivesTheGoodRecordsAndOneLineOnStandardError) {
    writeFile(file(), GetParam().text);
    jv::test::captureStderr();
    std::vector<EmulatorSetup> setups = readEmulatorSetups();
    std::string said = jv::test::capturedStderr();
    ASSERT_EQ(setups.size(), GetParam().setupsKept);
    if (!setups.empty()) {
        EXPECT_EQ(setups[0].folders.romPaths, (std::vector<std::string>{"/a", "/b"}));
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedEmulatorsFileTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmulatorsFileTest, AMissingFileGivesNoneSilentlyAFolderInItsPlaceOneLine) {
    for (bool folderInPlace : {false, true}) {
        SCOPED_TRACE(folderInPlace);
        if (folderInPlace) std::filesystem::create_directories(file());
        jv::test::captureStderr();
        EXPECT_TRUE(readEmulatorSetups().empty());
        std::string said = jv::test::capturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), folderInPlace ? 1 : 0) << said;
    }
}

TEST_F(EmulatorsFileTest, QuietlyADamagedFileIsNotSaid) {
    writeFile(file(), "Joyvault emulators 1\nnot a record\n");
    jv::test::captureStderr();
    EXPECT_FALSE(rememberedSetup({"/usr/games/mame", 1, 2}, Quietly::Yes).has_value());
    EXPECT_EQ(jv::test::capturedStderr(), "");
}

// HOME is /home/player and the emulator's folder /opt/arcade in every case.
const MameUiFolders kDefaults = {
    {"/home/player/mame/history", "/home/player/mame/dats", "/home/player/mame",
     "/home/player/.mame/history", "/home/player/.mame/dats", "/home/player/.mame"},
    {"/home/player/mame/folders", "/home/player/.mame/folders"},
    {"/home/player/mame/titles", "/home/player/.mame/titles"},
    {"/home/player/mame/flyers", "/home/player/.mame/flyers"},
    {"/home/player/mame/marquees", "/home/player/.mame/marquees"},
    {"/home/player/mame/cabinets", "/home/player/mame/cabdevs", "/home/player/.mame/cabinets",
     "/home/player/.mame/cabdevs"},
    {"/home/player/mame/cpanel", "/home/player/.mame/cpanel"},
    {"/home/player/mame/pcb", "/home/player/.mame/pcb"}};

MameUiFolders withDefaults(std::vector<std::string> MameUiFolders::*field,
                           std::vector<std::string> folders) {
    MameUiFolders ui = kDefaults;
    ui.*field = std::move(folders);
    return ui;
}

struct UiIniCase {
    const char* name;
    std::string text;
    MameUiFolders expected;
};

const UiIniCase kUiIniCases[] = {
    {"NothingSaidIsMamesDefaultsUnderTheUsersFolders", "", kDefaults},
    {"AsMameWritesIt",
     "#\n# UI SEARCH PATH OPTIONS\n#\nhistorypath               $HOME/dats;history\n"
     "categorypath              ~/folders\n"
     "cabinets_directory        cabinets;cabdevs\ncpanels_directory         cpanel\n"
     "pcbs_directory            pcb\nflyers_directory          /art/flyers\n"
     "titles_directory          \"/art/my titles;titles\"\nends_directory ends\n"
     "marquees_directory        marquees\r\n",
     {{"/home/player/dats", "/opt/arcade/history"},
      {"/home/player/folders"},
      {"/art/my titles", "/opt/arcade/titles"},
      {"/art/flyers"},
      {"/opt/arcade/marquees"},
      {"/opt/arcade/cabinets", "/opt/arcade/cabdevs"},
      {"/opt/arcade/cpanel"},
      {"/opt/arcade/pcb"}}},
    {"AnEmptyValueNamesNoFolder", "historypath\n", withDefaults(&MameUiFolders::historyPaths, {})},
    {"TheLastSayingWins", "titles_directory /a\ntitles_directory /b\n",
     withDefaults(&MameUiFolders::titleFolders, {"/b"})},
    {"AVariableWhoseValueNamesItselfIsExpandedOnce", "historypath $JV_LOOP/x;${JV_LOOP}\n",
     withDefaults(&MameUiFolders::historyPaths,
                  {"/opt/arcade/$JV_LOOP/x", "/opt/arcade/$JV_LOOP"})},
    {"AVariableHoldingALineFeedStaysInOnePath", "historypath $JV_NEWLINE/dats\n",
     withDefaults(&MameUiFolders::historyPaths, {"/a\nb/dats"})},
    {"AHugeLineIsPassedOver",
     "historypath /" + std::string(100 << 10, 'h') + "\ncategorypath /cats\n",
     withDefaults(&MameUiFolders::categoryPaths, {"/cats"})},
    {"CommentsAndOtherOptionsAreNotFolders", "# historypath /no\nhistorypathx /no\nui_path ui\n",
     kDefaults},
};

class UiIniTest : public ::testing::TestWithParam<UiIniCase> {};

TEST_P(UiIniTest, FoldersAreReadAsMameReadsThemOrItsDefaultsTaken) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv loop("JV_LOOP", "$JV_LOOP");
    ScopedEnv newline("JV_NEWLINE", "/a\nb");
    EXPECT_EQ(parseUiIni(GetParam().text, "/opt/arcade"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UiIniTest, ::testing::ValuesIn(kUiIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiIniTest, WithoutAHomeThereAreNoDefaultFolders) {
    ScopedEnv home("HOME", "");
    EXPECT_EQ(defaultUiFolders(), MameUiFolders{});
}

TEST(ShowConfigTest, TheInipathIsReadToo) {
    ScopedEnv home("HOME", "/home/player");
    std::optional<MameFolders> folders = parseShowConfig(
        "rompath /r\ninipath                   $HOME/.mame;/etc/mame;ini\n", "/opt/arcade");
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(folders->iniPaths,
              (std::vector<std::string>{"/home/player/.mame", "/etc/mame", "/opt/arcade/ini"}));
}

class UiIniFileTest : public ::testing::Test {
protected:
    UiIniFileTest() {
        setup.kind = EmulatorKind::Current;
        setup.folders.iniPaths = {m_root / "first", m_root / "second"};
        std::filesystem::create_directories(m_root / "first");
        std::filesystem::create_directories(m_root / "second");
    }
    std::string first() const { return m_root / "first/ui.ini"; }
    std::string second() const { return m_root / "second/ui.ini"; }

    TempFolder m_root;
    ScopedEnv m_home{"HOME", "/home/player"};
    EmulatorSetup setup;
};

TEST_F(UiIniFileTest, TheFirstUiIniOnTheInipathIsReadAndAgainOnlyWhenItChanges) {
    writeFile(second(), "historypath /second\n");
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_TRUE(setup.uiLookedFor);
    EXPECT_EQ(setup.uiIni.path, second());
    EXPECT_EQ(setup.ui.historyPaths, (std::vector<std::string>{"/second"}));
    EXPECT_FALSE(refreshUiFolders(setup, "/opt/arcade"));

    // Another file first on the path, then a longer one, then only a newer one.
    writeFile(first(), "historypath /first\n");
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(setup.uiIni.path, first());
    EXPECT_EQ(setup.ui.historyPaths, (std::vector<std::string>{"/first"}));
    writeFile(first(), "historypath /first;/longer\n");
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(setup.ui.historyPaths, (std::vector<std::string>{"/first", "/longer"}));
    writeFile(first(), "historypath /first;/other!\n");
    std::filesystem::last_write_time(
        first(), std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(setup.ui.historyPaths, (std::vector<std::string>{"/first", "/other!"}));

    // None left: MAME's defaults.
    std::filesystem::remove(first());
    std::filesystem::remove(second());
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(setup.uiIni, EmulatorIdentity{});
    EXPECT_EQ(setup.ui, kDefaults);
    EXPECT_FALSE(refreshUiFolders(setup, "/opt/arcade"));
}

TEST_F(UiIniFileTest, AUiIniTooLargeGivesTheDefaultsAndOneLine) {
    writeFile(first(), "historypath /first\n" + std::string(2 << 20, '#'));
    jv::test::captureStderr();
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    std::string said = jv::test::capturedStderr();
    EXPECT_EQ(setup.ui, kDefaults);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(UiIniFileTest, AFolderOrAFifoNamedUiIniIsNoUiIni) {
    std::filesystem::create_directories(first());
    ASSERT_EQ(mkfifo(second().c_str(), 0600), 0);
    jv::test::captureStderr();
    ASSERT_TRUE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(jv::test::capturedStderr(), "");
    EXPECT_EQ(setup.uiIni.path, "");
    EXPECT_EQ(setup.ui, kDefaults);
}

TEST_F(UiIniFileTest, AClassicEmulatorHasNoInterfaceFolders) {
    writeFile(first(), "historypath /first\n");
    setup.kind = EmulatorKind::Classic;
    EXPECT_FALSE(refreshUiFolders(setup, "/opt/arcade"));
    EXPECT_EQ(setup.ui, MameUiFolders{});
    EXPECT_FALSE(setup.uiLookedFor);
}

class EmulatorFileTest : public ::testing::Test {
protected:
    TempFolder m_beside, m_elsewhere, m_later;
    ScopedEnv m_path{"PATH", (m_elsewhere.Path() + "::" + m_later.Path()).c_str()};
};

TEST_F(EmulatorFileTest, TheEmulatorBesideTheLauncherThenTheFirstOneOnPath) {
    writeFile(m_later / "mame", "#!/bin/sh\n", 0755);
    EXPECT_EQ(emulatorFile(m_beside.Path(), "mame"), m_later / "mame");
    writeFile(m_elsewhere / "mame", "#!/bin/sh\n", 0755);
    EXPECT_EQ(emulatorFile(m_beside.Path(), "mame"), m_elsewhere / "mame");
    writeFile(m_beside / "mame", "#!/bin/sh\n", 0755);
    EXPECT_EQ(emulatorFile(m_beside.Path(), "mame"), m_beside / "mame");
}

TEST_F(EmulatorFileTest, FilesThatCannotBeRunAreNotTheEmulator) {
    writeFile(m_beside / "mame", "#!/bin/sh\n", 0644);
    std::filesystem::create_directories(m_elsewhere / "mame");
    writeFile(m_later / "mame", "#!/bin/sh\n", 0755);
    EXPECT_EQ(emulatorFile(m_beside.Path(), "mame"), m_later / "mame");
    std::filesystem::remove(m_later / "mame");
    EXPECT_EQ(emulatorFile(m_beside.Path(), "mame"), "");
    EXPECT_FALSE(identifyEmulator(m_beside.Path(), "mame").has_value());
}

TEST_F(EmulatorFileTest, TheIdentityFollowsTheFilesSizeAndTime) {
    writeFile(m_beside / "mame", "#!/bin/sh\n", 0755);
    std::optional<EmulatorIdentity> first = identifyEmulator(m_beside.Path(), "mame");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->path, m_beside / "mame");
    EXPECT_EQ(first->size, 10);
    EXPECT_EQ(identifyEmulator(m_beside.Path(), "mame"), first);
    std::filesystem::last_write_time(
        m_beside / "mame", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::optional<EmulatorIdentity> touched = identifyEmulator(m_beside.Path(), "mame");
    ASSERT_TRUE(touched.has_value());
    EXPECT_NE(touched->modifiedNs, first->modifiedNs);
}

}  // namespace
}  // namespace jv::test
