// SPDX-License-Identifier: MIT
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <window/CommandLine.h>

#include <filesystem>

namespace jv {
namespace {

// Turns launch requests into emulator command lines and checks each in two forms, the text to
// print and the text quoted for a shell. Rows of one table type carry the request's values, the
// builder to call and both expected strings, and a single parameterised test copies a row into a
// LaunchRequest, builds it and compares. One table runs against classicCommandLine and the other
// against currentCommandLine, under separate prefixes of the same suite. A last test works in a
// temporary current folder and checks how besideAndConfigured joins a folder found there with the
// configured ones.
struct LineCase {
    const char* name;
    // The builder travels in the row, so both tables share one test body; classicCommandLine and
    // currentCommandLine must keep this same signature.
    CommandLine (*build)(const LaunchRequest&);
    const char* program;
    // Integers rather than bools, because some rows pass 7 to tell "equal to 1" from "not zero".
    // In {0, 1, 1, 0, 1} the ones at index 1, 2 and 4 give -resolution, -scanlines and -sound,
    // while the zeros give -notweak and -nostretch.
    int32 options[5];  // tweak, resolution, scanlines, stretch, sound
    // Sizes are texts that go into the line as they are: two empty ones print "-resolution x" and
    // reach the shell as ''x''.
    const char* x;
    const char* y;
    const char* printed;
    // Only values are quoted here: the ROM name, each half of the resolution and the folder lists.
    // The program, the option words and the x between the sizes stay bare.
    const char* shell;
    // Rows are filled by position, so the defaults let a row stop after the shell text, but a row
    // that sets window must write out both paths first.
    const char* romPath = "";
    const char* snapshotPath = "";
    bool window = false;  // "Run in a window"
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in LineCase's namespace. Without it a failure would show the struct as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// Resolution is written only when its flag is exactly 1, so 7 leaves it out, while 7 counts as set
// for the other four. With xmame.SDL only sound and scanlines have an effect; mame and mame64 take
// the full set. The two rows that ask for a window expect no word for it.
const LineCase kLines[] = {
    {"MameExample",
     classicCommandLine,
     "mame",
     {0, 1, 1, 0, 1},
     "640",
     "480",
     "mame demo1 -sound -nostretch -notweak -resolution 640x480 -scanlines",
     "mame 'demo1' -sound -nostretch -notweak -resolution '640'x'480' -scanlines"},
    {"XmameExample",
     classicCommandLine,
     "xmame.SDL",
     {0, 0, 1, 0, 0},
     "800",
     "600",
     "xmame.SDL demo1 -nosound -scanlines",
     "xmame.SDL 'demo1' -nosound -scanlines"},
    {"AllClear",
     classicCommandLine,
     "mame",
     {0, 0, 0, 0, 0},
     "800",
     "600",
     "mame demo1 -nosound -nostretch -notweak -noscanlines",
     "mame 'demo1' -nosound -nostretch -notweak -noscanlines"},
    {"XmameIgnoresStretchTweakAndResolution",
     classicCommandLine,
     "xmame.SDL",
     {1, 1, 0, 1, 0},
     "800",
     "600",
     "xmame.SDL demo1 -nosound -noscanlines",
     "xmame.SDL 'demo1' -nosound -noscanlines"},
    {"EmptyResolutionTexts",
     classicCommandLine,
     "mame",
     {0, 1, 0, 0, 0},
     "",
     "",
     "mame demo1 -nosound -nostretch -notweak -resolution x -noscanlines",
     "mame 'demo1' -nosound -nostretch -notweak -resolution ''x'' -noscanlines"},
    {"ResolutionFlagSevenIsNotForced",
     classicCommandLine,
     "mame",
     {7, 7, 7, 7, 7},
     "640",
     "480",
     "mame demo1 -sound -stretch -tweak -scanlines",
     "mame 'demo1' -sound -stretch -tweak -scanlines"},
    {"AnyOtherProgramTakesTheFullSet",
     classicCommandLine,
     "mame64",
     {0, 0, 0, 0, 0},
     "1",
     "2",
     "mame64 demo1 -nosound -nostretch -notweak -noscanlines",
     "mame64 'demo1' -nosound -nostretch -notweak -noscanlines"},
    {"ClassicMameLeavesOutTheWindowAskedFor",
     classicCommandLine,
     "mame",
     {0, 0, 1, 0, 1},
     "800",
     "600",
     "mame demo1 -sound -nostretch -notweak -scanlines",
     "mame 'demo1' -sound -nostretch -notweak -scanlines",
     "",
     "",
     true},
    {"XmameLeavesOutTheWindowAskedFor",
     classicCommandLine,
     "xmame.SDL",
     {0, 0, 0, 0, 0},
     "800",
     "600",
     "xmame.SDL demo1 -nosound -noscanlines",
     "xmame.SDL 'demo1' -nosound -noscanlines",
     "",
     "",
     true},
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, PrintsThePlainLineAndQuotesTheShellOne) {
    const LineCase& c = GetParam();
    LaunchRequest request;
    request.program = c.program;
    request.romName = "demo1";
    // The order of the five values is the contract with the builders, which tell the options apart
    // by index alone.
    std::copy(std::begin(c.options), std::end(c.options), request.options);
    request.xResolution = c.x;
    request.yResolution = c.y;
    request.romPath = c.romPath;
    request.snapshotPath = c.snapshotPath;
    request.window = c.window;
    CommandLine line = c.build(request);
    // Whole strings are compared, so the order of the options and the spacing are fixed too.
    EXPECT_EQ(line.printed, c.printed);
    EXPECT_EQ(line.shell, c.shell);
}

// Today's MAME takes other words for the same choices, and the folders only when asked.
const LineCase kCurrentLines[] = {
    {"AllClearNoFolders",
     currentCommandLine,
     "mame",
     {0, 0, 0, 0, 0},
     "800",
     "600",
     "mame demo1 -sound none -keepaspect -effect none",
     "mame 'demo1' -sound none -keepaspect -effect none"},
    {"AllSetBothFolders",
     currentCommandLine,
     "mame",
     {1, 1, 1, 1, 1},
     "640",
     "480",
     "mame demo1 -sound auto -nokeepaspect -resolution 640x480 -effect scanlines -rompath "
     "ROMS;/home/p/mame/roms;/usr/share/games/mame/roms -snapshot_directory SNAP;/home/p/my snap",
     "mame 'demo1' -sound auto -nokeepaspect -resolution '640'x'480' -effect scanlines -rompath "
     "'ROMS;/home/p/mame/roms;/usr/share/games/mame/roms' -snapshot_directory 'SNAP;/home/p/my "
     "snap'",
     "ROMS;/home/p/mame/roms;/usr/share/games/mame/roms",
     "SNAP;/home/p/my snap"},
    {"ResolutionFlagSevenIsNotForcedRomsOnly",
     currentCommandLine,
     "mame",
     {0, 7, 7, 7, 7},
     "640",
     "480",
     "mame demo1 -sound auto -nokeepaspect -effect scanlines -rompath ROMS",
     "mame 'demo1' -sound auto -nokeepaspect -effect scanlines -rompath 'ROMS'",
     "ROMS"},
    {"SnapshotsOnlyWithAQuoteInTheFolder",
     currentCommandLine,
     "mame",
     {0, 0, 0, 0, 0},
     "800",
     "600",
     "mame demo1 -sound none -keepaspect -effect none -snapshot_directory SNAP;/home/it's",
     "mame 'demo1' -sound none -keepaspect -effect none -snapshot_directory 'SNAP;/home/it'\\''s'",
     "",
     "SNAP;/home/it's"},
    {"InAWindow",
     currentCommandLine,
     "mame",
     {0, 0, 0, 0, 1},
     "800",
     "600",
     "mame demo1 -sound auto -keepaspect -effect none -window",
     "mame 'demo1' -sound auto -keepaspect -effect none -window",
     "",
     "",
     true},
    {"InAWindowAheadOfTheFolders",
     currentCommandLine,
     "mame",
     {0, 1, 1, 0, 0},
     "640",
     "480",
     "mame demo1 -sound none -keepaspect -resolution 640x480 -effect scanlines -window -rompath "
     "ROMS -snapshot_directory SNAP",
     "mame 'demo1' -sound none -keepaspect -resolution '640'x'480' -effect scanlines -window "
     "-rompath 'ROMS' -snapshot_directory 'SNAP'",
     "ROMS",
     "SNAP",
     true},
};

INSTANTIATE_TEST_SUITE_P(Classic, CommandLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });
// A row name may repeat across the two tables, since the prefix keeps the full test names apart.
// In these rows the tweak flag adds no word, an empty folder text leaves its option out, and
// -window comes before the folders. A quote inside a folder closes the quoting, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
INSTANTIATE_TEST_SUITE_P(Current, CommandLineTest, ::testing::ValuesIn(kCurrentLines),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty value is what the command line rows above take as "no folder option", so a missing
// folder drops the configured ones as well.
struct FolderCase {
    const char* name;
    bool besideIsThere;
    std::vector<std::string> configured;
    std::string value;
};

TEST(BesideAndConfiguredTest, TheFolderBesideLeadsTheConfiguredOnesOnlyWhenItIsThere) {
    jv::test::TempFolder arcade;
    // Made before the chdir and, as locals go in reverse order, destroyed before the temporary
    // folder is.
    jv::test::ScopedCurrentFolder keep;
    // The folder names below are relative, so going on after a failed chdir would look for them in
    // the wrong place.
    ASSERT_EQ(chdir(arcade.Path().c_str()), 0);
    std::filesystem::create_directories(arcade / "ROMS");
    jv::test::writeFile(arcade / "SNAP", "a file, not a folder");
    const FolderCase cases[] = {
        {"ThereWithConfigured",
         true,
         {"/home/p/mame/roms", "/usr/share/games/mame/roms"},
         "ROMS;/home/p/mame/roms;/usr/share/games/mame/roms"},
        {"ThereAlone", true, {}, "ROMS"},
        {"MissingWithConfigured", false, {"/home/p/mame/roms"}, ""},
        {"MissingAlone", false, {}, ""},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // NONE is never created, so it stands for the folder that is missing.
        EXPECT_EQ(besideAndConfigured(c.besideIsThere ? "ROMS" : "NONE", c.configured), c.value);
    }
    // SNAP exists but is a plain file, so a check for mere existence would wrongly return
    // "SNAP;/home/p/.mame/snap".
    EXPECT_EQ(besideAndConfigured("SNAP", {"/home/p/.mame/snap"}), "");
}

}  // namespace
}  // namespace jv
