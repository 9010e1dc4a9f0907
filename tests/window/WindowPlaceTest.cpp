// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <window/WindowPlace.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// The launcher's window: 700 x 520 Be-style, 701 x 521 pixels.
constexpr float kWidth = 700, kHeight = 520;
// BRect edges are inclusive and a width is right minus left, so this screen is 1024 x 768 pixels.
// The furthest top left that keeps the whole window on it is 1023 - 700 = 323 across and 767 - 520
// = 247 down, the far corner the cases below expect.
const std::vector<BRect> kOneScreen = {BRect(0, 0, 1023, 767)};
// A main screen, and a second one to its left and lower down.
const std::vector<BRect> kTwoScreens = {BRect(0, 0, 1919, 1079), BRect(-1280, 200, -1, 1223)};

struct PlaceCase {
    const char* name;
    BPoint saved;
    std::vector<BRect> screens;
    BPoint expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlaceCase. A failure then prints the case's name instead of its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

// A place that shows enough of the window stays, even partly off: at (-600, 700) columns 0 to 100
// and rows 700 to 767 still show. At x = 1000 only 24 columns would, so x becomes 323 while y
// keeps its 80. With two screens the nearer one wins: from (-900, 0) the second is 200 down and
// the main one 900 across, so the top moves to 200. With no screens the far value is held to 1 <<
// 20, where a float still adds 700 exactly.
const PlaceCase kPlaceCases[] = {
    {"OnScreenStays", BPoint(100, 80), kOneScreen, BPoint(100, 80)},
    {"AtTheFarCornerStays", BPoint(323, 247), kOneScreen, BPoint(323, 247)},
    {"PartlyOffTheRightStays", BPoint(600, 80), kOneScreen, BPoint(600, 80)},
    {"PartlyOffTheLeftStays", BPoint(-600, 700), kOneScreen, BPoint(-600, 700)},
    {"TooLittleShowingOnTheRightComesIn", BPoint(1000, 80), kOneScreen, BPoint(323, 80)},
    {"TitleBarBelowTheBottomComesIn", BPoint(100, 740), kOneScreen, BPoint(100, 247)},
    {"TitleBarAboveTheTopComesIn", BPoint(100, -1), kOneScreen, BPoint(100, 0)},
    {"NegativeComesToTheCorner", BPoint(-5000, -300), kOneScreen, BPoint(0, 0)},
    {"HugeComesToTheFarCorner", BPoint(1e30f, 3e38f), kOneScreen, BPoint(323, 247)},
    {"HugeNegative", BPoint(-3e38f, -1e30f), kOneScreen, BPoint(0, 0)},
    {"PastTheIntRange", BPoint(2147483000.0f, -2147483000.0f), kOneScreen, BPoint(323, 0)},
    {"OnTheSecondScreenStays", BPoint(-1000, 400), kTwoScreens, BPoint(-1000, 400)},
    {"LeftOfTheSecondScreenGoesToIt", BPoint(-9000, 300), kTwoScreens, BPoint(-1280, 300)},
    {"AboveTheSecondScreenGoesToTheNearest", BPoint(-900, 0), kTwoScreens, BPoint(-900, 200)},
    {"ScreenSmallerThanTheWindowKeepsAPlaceOnIt",
     BPoint(50, 50),
     {BRect(0, 0, 639, 479)},
     BPoint(50, 50)},
    {"ScreenSmallerThanTheWindowTakesItToTheCorner",
     BPoint(-5000, 50),
     {BRect(0, 0, 639, 479)},
     BPoint(0, 0)},
    {"NoScreensKnownOnlyTheFarIsDrawnIn", BPoint(1e30f, -40), {}, BPoint(1 << 20, -40)},
    {"NoScreensKnownANearPlaceStays", BPoint(-300, 5000), {}, BPoint(-300, 5000)},
};

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlaceTest, TheWholeWindowLandsOnTheNearestScreen) {
    const PlaceCase& c = GetParam();
    BPoint place = placeOnScreens(c.saved, kWidth, kHeight, c.screens);
    EXPECT_EQ(place, c.expected) << place.x << ", " << place.y;
    // The size survives a move there: its edges are still exact in a float.
    EXPECT_EQ((place.x + kWidth) - place.x, kWidth);
    EXPECT_EQ((place.y + kHeight) - place.y, kHeight);
}

// Each case becomes a test named after it, so the names must be unique and hold nothing but
// letters, digits and underscores. The prefix makes the suite Table/WindowPlaceTest, apart from
// the plain WindowPlaceTest suite below.
INSTANTIATE_TEST_SUITE_P(Table, WindowPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame whose right edge is left of its left one, or whose bottom is above
// its top, is none the launcher saved: its place is taken from its left and
// top, and the whole window is brought onto a screen from there.
TEST(WindowPlaceTest, AnInvertedFrameBringsTheWholeWindowOnAScreen) {
    // The first and last rows share the left and top (950, 700), where 74 columns and 68 rows
    // show. The proper frame, 950 + 700 = 1650 and 700 + 520 = 1220, may stay partly off; the
    // inverted one is drawn in to (323, 247).
    const struct {
        const char* what;
        BRect saved;
        BPoint expected;
    } cases[] = {
        {"right left of left", BRect(950, 700, 100, 80), BPoint(323, 247)},
        {"bottom above top", BRect(-600, 100, 100, 80), BPoint(0, 100)},
        {"inverted and whole on the screen", BRect(100, 80, 50, 40), BPoint(100, 80)},
        {"a frame the launcher saved, partly off", BRect(950, 700, 1650, 1220), BPoint(950, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPoint place = placeOnScreens(c.saved, kWidth, kHeight, kOneScreen);
        EXPECT_EQ(place, c.expected) << place.x << ", " << place.y;
    }
}

class WindowEdgesTest : public LauncherFixture {};

TEST_F(WindowEdgesTest, AnySavedEdgeReopensTheWindowWholeAndOnScreen) {
    // The lines are left, top, right and bottom: -40, -30, 660, 490 is a proper 700 x 520 frame,
    // drawn in because its top is above the screen. The saved right and bottom never set the size,
    // which is expected to be 700 x 520 in every row.
    struct Case {
        const char* edges;  // the first four lines of JV.cfg
        BPoint place;
    } cases[] = {
        {"1e30\n80\n800\n600\n", BPoint(323, 80)},
        {"100\n3e38\n800\n600\n", BPoint(100, 247)},
        {"3e38\n3e38\n3e38\n3e38\n", BPoint(323, 247)},
        {"2147483000\n2147483000\n0\n0\n", BPoint(323, 247)},
        {"-2147483000\n-50\n0\n0\n", BPoint(0, 0)},
        {"-40\n-30\n660\n490\n", BPoint(0, 0)},
        {"300\n200\n1e30\n-1e30\n", BPoint(300, 200)},
        {"950\n700\n100\n80\n", BPoint(323, 247)},
    };
    writeCatalogue({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edges);
        // Written anew for each row, since closing the previous window leaves its own edges in the
        // file.
        writeSettings(std::string(c.edges) + "0\n0\n0\n0\n0\n0\n0\n800\n600\n");
        VaulterWindow* window = open();
        onWindow(window, [&] {
            EXPECT_EQ(window->Frame(),
                      BRect(c.place.x, c.place.y, c.place.x + 700, c.place.y + 520));
        });
        std::optional<WindowState> shown = display.Window(window);
        // An ASSERT, because the optional is dereferenced right after.
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->frame.Width(), 700);
        EXPECT_EQ(shown->frame.Height(), 520);
        close(window);
        // The corrected left edge is what is kept, as a whole number: the first row goes in as
        // 1e30 and comes back as 323.
        EXPECT_EQ(lines(readFile(settingsFile()))[0], std::to_string(static_cast<int>(c.place.x)));
    }
}

TEST_F(WindowEdgesTest, AWindowSavedOnAScreenThatIsGoneReopensOnOneThatIsThere) {
    writeCatalogue({});
    // The screens are set before the window opens, as its place is chosen then. Here (-1000, 400)
    // to (-300, 920) lies whole on the second screen and stays.
    display.SetScreenFrames(kTwoScreens);
    writeSettings("-1000\n400\n-300\n920\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
    VaulterWindow* window = open();
    onWindow(window, [&] { EXPECT_EQ(window->Frame().LeftTop(), BPoint(-1000, 400)); });
    close(window);
    display.SetScreenFrames(kOneScreen);
    // No settings are written in between, so this opening reads the file as the first close left
    // it. On the one remaining screen nothing of that frame shows: x comes to 0, and y to 247, as
    // 400 + 520 is past 767.
    window = open();
    onWindow(window, [&] { EXPECT_EQ(window->Frame().LeftTop(), BPoint(0, 247)); });
    close(window);
}

}  // namespace
}  // namespace jv::test
