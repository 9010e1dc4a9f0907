// SPDX-License-Identifier: MIT
#include <PngWriter.h>
#include <SnapGen.h>
#include <TempFolder.h>
#include <TranslationUtils.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

bool samePixels(const BBitmap& a, const BBitmap& b) {
    return a.Bounds() == b.Bounds() && a.BitsLength() == b.BitsLength() &&
           std::memcmp(a.Bits(), b.Bits(), a.BitsLength()) == 0;
}

std::unique_ptr<BBitmap> load(const std::string& path) {
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(path.c_str()));
}

const std::string kNames[] = {
    "Galaxy Raiders II",
    "",
    "dkong",
    "Pac-Man Plus (Midway)",
    "Caf\xC3\xA9 Racer",  // bytes outside ASCII
    "A name far too long to fit on any one line of the picture, so it wraps and gets cut",
};

TEST(SnapGenTest, TheSameNameAndSizeGiveTheSameOpaquePicture) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        auto first = jv::drawSnapshot(name);
        auto second = jv::drawSnapshot(name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->Bounds(), BRect(0, 0, 639, 479));
        EXPECT_TRUE(samePixels(*first, *second));
        int translucent = 0;
        for (int32 i = 3; i < first->BitsLength(); i += 4) translucent += first->Bits()[i] != 255;
        EXPECT_EQ(translucent, 0);
    }
}

TEST(SnapGenTest, DifferentNamesGiveDifferentPictures) {
    const std::string names[] = {"dkong", "dkongjr", "DKONG", "Galaxy Raiders",
                                 "Galaxy Raiders II"};
    for (size_t i = 0; i < std::size(names); ++i)
        for (size_t j = i + 1; j < std::size(names); ++j) {
            SCOPED_TRACE(names[i] + " / " + names[j]);
            EXPECT_FALSE(samePixels(*jv::drawSnapshot(names[i], 160, 120),
                                    *jv::drawSnapshot(names[j], 160, 120)));
        }
}

TEST(SnapGenTest, ThePictureShowsWhichWayIsUpAndWhichSideIsLeft) {
    // Display tests rely on this to catch a flipped or mirrored picture.
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        auto bitmap = jv::drawSnapshot(name, 64, 48);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NE(bitmap->PixelAt(0, 0), bitmap->PixelAt(0, 47));
        EXPECT_NE(bitmap->PixelAt(0, 47), bitmap->PixelAt(63, 47));
        std::set<std::tuple<uint8, uint8, uint8>> colours;
        for (int32 y = 0; y < 48; ++y)
            for (int32 x = 0; x < 64; ++x) {
                rgb_color c = bitmap->PixelAt(x, y);
                colours.insert({c.red, c.green, c.blue});
            }
        EXPECT_GE(colours.size(), 16u);
    }
}

TEST(SnapGenTest, ATitleScreenIsTheSameEachTimeAndUnlikeTheSnapshot) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        auto first = jv::drawTitleScreen(name, 320, 240);
        auto second = jv::drawTitleScreen(name, 320, 240);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->Bounds(), BRect(0, 0, 319, 239));
        EXPECT_TRUE(samePixels(*first, *second));
        EXPECT_FALSE(samePixels(*first, *jv::drawSnapshot(name, 320, 240)));
        // The dark sky of a title screen, in its corner.
        EXPECT_EQ(first->PixelAt(0, 0), make_color(4, 4, 16));
    }
    EXPECT_EQ(jv::drawTitleScreen("Galaxy Raiders", 0, 240), nullptr);
    EXPECT_EQ(jv::drawTitleScreen("Galaxy Raiders", 320, 16385), nullptr);
}

struct SizeCase {
    int32 width;
    int32 height;
    bool drawn;
};

TEST(SnapGenTest, SidesFrom1To16384AreDrawnAndOthersRefused) {
    const SizeCase cases[] = {
        {1, 1, true},    {3, 1000, true}, {640, 480, true}, {16384, 1, true},  {1, 16384, true},
        {0, 480, false}, {640, 0, false}, {-1, 10, false},  {16385, 1, false}, {1, 16385, false}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto bitmap = jv::drawSnapshot("Galaxy Raiders", c.width, c.height);
        if (!c.drawn) {
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, c.width - 1.0f, c.height - 1.0f));
    }
}

// ---------------------------------------------------------------------------

// Every byte value in every channel, alpha included, so that the writer can
// neither drop nor premultiply the alpha.
std::unique_ptr<BBitmap> everyByteValue() {
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, 255, 3));
    for (int32 i = 0; i < bitmap->BitsLength(); ++i)
        bitmap->Bits()[i] = static_cast<uint8>(i / 4 + (i % 4) * 67);
    return bitmap;
}

TEST(SnapGenTest, WritePngGivesAFileThatDecodesToTheSamePixels) {
    std::vector<std::unique_ptr<BBitmap>> bitmaps;
    bitmaps.push_back(jv::drawSnapshot("Galaxy Raiders"));
    bitmaps.push_back(jv::drawSnapshot("dkong", 1, 1));
    bitmaps.push_back(jv::drawSnapshot("dkong", 333, 77));
    bitmaps.push_back(everyByteValue());
    jv::test::TempFolder folder;
    for (const auto& bitmap : bitmaps) {
        SCOPED_TRACE(std::to_string(bitmap->Width()) + " x " + std::to_string(bitmap->Height()));
        std::string path = folder / "snap.png";
        ASSERT_TRUE(jv::writePng(path, *bitmap));
        auto decoded = load(path);
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(samePixels(*decoded, *bitmap));
    }
}

TEST(SnapGenTest, WritePngFailsWithoutLeavingAFile) {
    jv::test::TempFolder folder;
    auto picture = jv::drawSnapshot("Galaxy Raiders");
    BBitmap invalid{BRect()};
    ASSERT_FALSE(invalid.IsValid());
    EXPECT_FALSE(jv::writePng(folder / "invalid.png", invalid));
    EXPECT_FALSE(jv::test::exists(folder / "invalid.png"));
    EXPECT_FALSE(jv::writePng(folder / "missing/snap.png", *picture));
    mkdir((folder / "SNAP").c_str(), 0755);
    EXPECT_FALSE(jv::writePng(folder / "SNAP", *picture));
    struct stat status {};
    if (stat("/dev/full", &status) == 0) {
        // Every write there fails as on a full disk; the device must survive it.
        // The small picture fits in the stream's buffer and fails only as it closes.
        EXPECT_FALSE(jv::writePng("/dev/full", *picture));
        EXPECT_FALSE(jv::writePng("/dev/full", *jv::drawSnapshot("dkong", 1, 1)));
        EXPECT_TRUE(jv::test::exists("/dev/full"));
    }
}

// ---------------------------------------------------------------------------

// Runs jv-snapgen with `args`, its standard error thrown away; gives its exit status.
int runSnapgen(const std::vector<std::string>& args) {
    std::vector<std::string> words = {JV_SNAPGEN_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(SnapGenTest, TheProgramWritesThePictureTheLibraryDraws) {
    jv::test::TempFolder folder;
    ASSERT_EQ(runSnapgen({folder / "default.png", "Galaxy Raiders"}), 0);
    ASSERT_EQ(runSnapgen({folder / "small.png", "Galaxy Raiders", "320", "200"}), 0);
    ASSERT_EQ(runSnapgen({folder / "again.png", "Galaxy Raiders", "320", "200"}), 0);

    auto defaultSize = load(folder / "default.png");
    ASSERT_NE(defaultSize, nullptr);
    EXPECT_TRUE(samePixels(*defaultSize, *jv::drawSnapshot("Galaxy Raiders")));
    auto small = load(folder / "small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(samePixels(*small, *jv::drawSnapshot("Galaxy Raiders", 320, 200)));
    EXPECT_EQ(jv::test::readFile(folder / "small.png"), jv::test::readFile(folder / "again.png"));
}

TEST(SnapGenTest, TheProgramRefusesBadArgumentsAndWritesNothing) {
    jv::test::TempFolder folder;
    std::string out = folder / "snap.png";
    const std::vector<std::string> cases[] = {
        {},
        {out},
        {out, "dkong", "320"},
        {out, "dkong", "0", "200"},
        {out, "dkong", "320px", "200"},
        {out, "dkong", "-5", "10"},
        {out, "dkong", "16385", "1"},
        {out, "dkong", "", "200"},
        {out, "dkong", "320", "200", "extra"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& arg : args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(runSnapgen(args), 2);
        EXPECT_FALSE(jv::test::exists(out));
    }
    EXPECT_EQ(runSnapgen({folder / "missing/snap.png", "dkong"}), 1);
}

}  // namespace
