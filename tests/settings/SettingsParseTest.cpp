// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <settings/SettingsFile.h>

#include <string>

namespace jv::test {
namespace {

// Checks the settings text by itself, with no files involved: parseSettings turns text into
// fields, and formatSettings turns fields into text. The parse table covers short, damaged and
// oddly laid out input, and the later tests fix the written form and show that it reads back.
// kDefaultLines serves both directions, as the input of the first row and as the text expected
// from default settings.
const char* kDefaultLines = "100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n";

// Holds the input and the fields to compare. The right and bottom edges and the middle three
// options have no column here.
struct ParseCase {
    const char* name;
    const char* text;
    // If either edge is not finite, both fall back: "nan" with 200 gives 100 and 80, not 100 and
    // 200. 1e39 is beyond a float and counts the same, while -5000.5 and 1e30 are kept.
    float left, top;
    // A bad token costs only its own field: "five" gives selected 0, and the 1 after it still
    // becomes the choice. 5.5 is not shortened to 5, and 99999999999 does not fit 32 bits, so both
    // give 0. The first and last of the five options are enough to show a shift in the list.
    int32 selected, choice, option0, option4;
    // An empty line is a value and a missing one is not: an empty twelfth line gives "", but text
    // that ends after the eleventh gives 800. One carriage return is taken off the line end, so
    // "640\r\r" leaves "640\r".
    const char* x;
    // Falls back on its own: if the text ends after x, x is kept and this is 600.
    const char* y;
};
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// Numbers are tokens; the two texts are the whole lines after the eleventh
// number's line, or the next two tokens when no line follows it.
const ParseCase kParseCases[] = {
    {"Defaults", kDefaultLines, 100, 80, 0, 0, 0, 0, "800", "600"},
    {"EmptyXText", "1\n2\n3\n4\n5\n1\n1\n0\n0\n0\n1\n\n480\n", 1, 2, 5, 1, 1, 1, "", "480"},
    {"TextsWithBlanks", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n 10 24 \n7 68\n", 1, 2, 5, 1, 0, 0,
     " 10 24 ", "7 68"},
    {"BothTextsEmpty", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n\n\n", 1, 2, 5, 1, 0, 0, "", ""},
    {"NumbersOnOneLine", "300 200 1000 720 -1 1 7 0 0 0 1\n640\n480\n", 300, 200, -1, 1, 7, 1,
     "640", "480"},
    {"EndsAfterTheNumbers", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n", 1, 2, 5, 1, 0, 0, "800", "600"},
    {"EndsAfterX", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n1024\n", 1, 2, 5, 1, 0, 0, "1024", "600"},
    {"EndsEarly", "300\n200\n1000\n", 300, 200, 0, 0, 0, 0, "800", "600"},
    {"Empty", "", 100, 80, 0, 0, 0, 0, "800", "600"},
    {"NotANumberTakesItsDefault", "1\n2\n3\n4\nfive\n1\nx\n0\n0\n0\n1\nA\nB\n", 1, 2, 0, 1, 0, 1,
     "A", "B"},
    {"HalfANumberIsNone", "1\n2\n3\n4\n5.5\n1\n0\n0\n0\n0\n0\nA\nB\n", 1, 2, 0, 1, 0, 0, "A", "B"},
    {"IntegerOutOfRange", "1\n2\n3\n4\n99999999999\n1\n0\n0\n0\n0\n0\nA\nB\n", 1, 2, 0, 1, 0, 0,
     "A", "B"},
    {"NotFiniteEdgeGivesTheDefaultPosition", "nan\n200\n800\n600\n0\n0\n0\n0\n0\n0\n0\n1\n2\n", 100,
     80, 0, 0, 0, 0, "1", "2"},
    {"InfiniteTop", "300\ninf\n800\n600\n0\n0\n0\n0\n0\n0\n0\n1\n2\n", 100, 80, 0, 0, 0, 0, "1",
     "2"},
    {"BeyondAFloat", "1e39\n200\n800\n600\n0\n0\n0\n0\n0\n0\n0\n1\n2\n", 100, 80, 0, 0, 0, 0, "1",
     "2"},
    {"FarButFinite", "-5000.5\n1e30\n800\n600\n0\n0\n0\n0\n0\n0\n0\n1\n2\n", -5000.5f, 1e30f, 0, 0,
     0, 0, "1", "2"},
    {"RestOfTheEleventhLineSkipped", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0 junk\nX\nY\n", 1, 2, 5, 1, 0,
     0, "X", "Y"},
    {"CrLfLineEnds",
     "300\r\n200\r\n1000\r\n720\r\n3\r\n1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n640\r\n480\r\n", 300, 200, 3,
     1, 1, 1, "640", "480"},
    {"OnlyOneCarriageReturnGoes", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n640\r\r\n480\r\n", 1, 2, 5, 1,
     0, 0, "640\r", "480"},
    {"CarriageReturnInsideKept", "1\n2\n3\n4\n5\n1\n0\n0\n0\n0\n0\n6\r40\n480\n", 1, 2, 5, 1, 0, 0,
     "6\r40", "480"},
    {"AllOnOneLine", "300 200 1000 720 3 1 1 0 0 0 1 640 480", 300, 200, 3, 1, 1, 1, "640", "480"},
    {"AllOnOneLineWithItsLineEnd", "300 200 1000 720 3 1 1 0 0 0 1 640 480\r\n", 300, 200, 3, 1, 1,
     1, "640", "480"},
    {"OneLineWithoutY", "300 200 1000 720 3 1 1 0 0 0 1 640", 300, 200, 3, 1, 1, 1, "640", "600"},
    {"ThirteenTokensOverFewLines", "300 200\n1000 720\n3 1 1 0 0 0 1 640 480\n", 300, 200, 3, 1, 1,
     1, "640", "480"},
    {"NegativeAndHugeEdgesAreRead", "-2147483000\n3e38\n800\n600\n0\n0\n0\n0\n0\n0\n0\n1\n2\n",
     -2147483000.0f, 3e38f, 0, 0, 0, 0, "1", "2"},
};

class ParseSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingsTest, ReadsEachFieldOrItsDefault) {
    const ParseCase& c = GetParam();
    VaulterConfigClass settings;
    // Nothing is filled in beforehand, so every field compared below must have its value when
    // parseSettings returns, even for empty text.
    jv::parseSettings(c.text, settings);
    EXPECT_EQ(settings.frame_left, c.left);
    EXPECT_EQ(settings.frame_top, c.top);
    EXPECT_EQ(settings.selected_rom, c.selected);
    EXPECT_EQ(settings.emulator_choice, c.choice);
    EXPECT_EQ(settings.check_options[0], c.option0);
    EXPECT_EQ(settings.check_options[4], c.option4);
    EXPECT_EQ(settings.x_res_text, c.x);
    EXPECT_EQ(settings.y_res_text, c.y);
    // The edges are held twice, in frame and in the frame_ fields, and parsing must leave the two
    // in agreement.
    EXPECT_EQ(settings.frame.left, settings.frame_left);
    EXPECT_EQ(settings.frame.bottom, settings.frame_bottom);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseSettingsTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSettingsTest, WritesThirteenLinesWithRealsInShortForm) {
    VaulterConfigClass settings;
    jv::setSettingsDefaults(settings);
    EXPECT_EQ(jv::formatSettings(settings), kDefaultLines);
    // Reals are written with six significant digits and no trailing zeros: 123.456789 becomes
    // 123.457, and 1234567 becomes 1.23457e+06.
    settings.frame_left = 123.456789f;
    settings.frame_top = 0.5f;
    settings.frame_right = 1234567.0f;
    settings.selected_rom = -1;
    // An empty text still takes up its line; without it "a b" would move to the twelfth line and
    // be read as x.
    settings.x_res_text = "";
    settings.y_res_text = "a b";
    EXPECT_EQ(jv::formatSettings(settings),
              "123.457\n0.5\n1.23457e+06\n600\n-1\n0\n0\n0\n0\n0\n0\n\na b\n");
}

TEST(FormatSettingsTest, WhatIsWrittenReadsBack) {
    VaulterConfigClass written;
    jv::setSettingsDefaults(written);
    written.frame_left = 300;
    // Five significant digits, so the six-digit form loses nothing and an exact comparison holds;
    // 1234567 would come back as 1234570.
    written.frame_top = 200.25f;
    written.selected_rom = -7;
    written.emulator_choice = 1;
    // Options 1 and 3 are ones the parse table does not compare.
    written.check_options[1] = 1;
    written.check_options[3] = 7;
    // Must come back empty, not as the default 800.
    written.x_res_text = "";
    // Leading blanks and the tab at the end belong to the text and must not be trimmed.
    written.y_res_text = "  6 0 0\t";
    VaulterConfigClass read;
    jv::parseSettings(jv::formatSettings(written), read);
    EXPECT_EQ(read.frame_left, 300);
    EXPECT_EQ(read.frame_top, 200.25f);
    EXPECT_EQ(read.selected_rom, -7);
    EXPECT_EQ(read.emulator_choice, 1);
    EXPECT_EQ(read.check_options[1], 1);
    EXPECT_EQ(read.check_options[3], 7);
    EXPECT_EQ(read.x_res_text, "");
    EXPECT_EQ(read.y_res_text, "  6 0 0\t");
}

}  // namespace
}  // namespace jv::test
