#include <gtest/gtest.h>

#include "CommandLine.h"

namespace jv {
namespace {

struct LineCase {
    const char* name;
    const char* program;
    int32 options[5];  // tweak, resolution, scanlines, stretch, sound
    const char* x;
    const char* y;
    const char* printed;
    const char* shell;
};

const LineCase kLines[] = {
    {"MameExample", "mame", {0, 1, 1, 0, 1}, "640", "480",
     "mame demo1 -sound -nostretch -notweak -resolution 640x480 -scanlines",
     "mame 'demo1' -sound -nostretch -notweak -resolution '640'x'480' -scanlines"},
    {"XmameExample", "xmame.SDL", {0, 0, 1, 0, 0}, "800", "600",
     "xmame.SDL demo1 -nosound -scanlines", "xmame.SDL 'demo1' -nosound -scanlines"},
    {"AllClear", "mame", {0, 0, 0, 0, 0}, "800", "600",
     "mame demo1 -nosound -nostretch -notweak -noscanlines",
     "mame 'demo1' -nosound -nostretch -notweak -noscanlines"},
    {"XmameIgnoresStretchTweakAndResolution", "xmame.SDL", {1, 1, 0, 1, 0}, "800", "600",
     "xmame.SDL demo1 -nosound -noscanlines", "xmame.SDL 'demo1' -nosound -noscanlines"},
    {"EmptyResolutionTexts", "mame", {0, 1, 0, 0, 0}, "", "",
     "mame demo1 -nosound -nostretch -notweak -resolution x -noscanlines",
     "mame 'demo1' -nosound -nostretch -notweak -resolution ''x'' -noscanlines"},
    {"ResolutionFlagSevenIsNotForced", "mame", {7, 7, 7, 7, 7}, "640", "480",
     "mame demo1 -sound -stretch -tweak -scanlines",
     "mame 'demo1' -sound -stretch -tweak -scanlines"},
    {"AnyOtherProgramTakesTheFullSet", "mame64", {0, 0, 0, 0, 0}, "1", "2",
     "mame64 demo1 -nosound -nostretch -notweak -noscanlines",
     "mame64 'demo1' -nosound -nostretch -notweak -noscanlines"},
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, PrintsThePlainLineAndQuotesTheShellOne) {
    const LineCase& c = GetParam();
    LaunchRequest request;
    request.program = c.program;
    request.romName = "demo1";
    std::copy(std::begin(c.options), std::end(c.options), request.options);
    request.xResolution = c.x;
    request.yResolution = c.y;
    CommandLine line = classicCommandLine(request);
    EXPECT_EQ(line.printed, c.printed);
    EXPECT_EQ(line.shell, c.shell);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

const LineCase kCurrentLines[] = {
    {"AllClear", "mame", {0, 0, 0, 0, 0}, "800", "600",
     "mame demo1 -sound none -keepaspect -effect none -rompath ROMS -snapshot_directory SNAP",
     "mame 'demo1' -sound none -keepaspect -effect none -rompath ROMS -snapshot_directory SNAP"},
    {"AllSet", "mame", {1, 1, 1, 1, 1}, "640", "480",
     "mame demo1 -sound auto -nokeepaspect -resolution 640x480 -effect scanlines -rompath ROMS "
     "-snapshot_directory SNAP",
     "mame 'demo1' -sound auto -nokeepaspect -resolution '640'x'480' -effect scanlines -rompath "
     "ROMS -snapshot_directory SNAP"},
    {"ResolutionFlagSevenIsNotForced", "mame", {0, 7, 7, 7, 7}, "640", "480",
     "mame demo1 -sound auto -nokeepaspect -effect scanlines -rompath ROMS -snapshot_directory "
     "SNAP",
     "mame 'demo1' -sound auto -nokeepaspect -effect scanlines -rompath ROMS -snapshot_directory "
     "SNAP"},
};

class CurrentCommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CurrentCommandLineTest, SpeaksTodaysOptions) {
    const LineCase& c = GetParam();
    LaunchRequest request;
    request.program = c.program;
    request.romName = "demo1";
    std::copy(std::begin(c.options), std::end(c.options), request.options);
    request.xResolution = c.x;
    request.yResolution = c.y;
    CommandLine line = currentCommandLine(request);
    EXPECT_EQ(line.printed, c.printed);
    EXPECT_EQ(line.shell, c.shell);
}

INSTANTIATE_TEST_SUITE_P(Table, CurrentCommandLineTest, ::testing::ValuesIn(kCurrentLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jv
