// SPDX-License-Identifier: MIT
// JPEG pictures through BTranslationUtils, from files and from memory:
// their colours, their sizes, and damaged or lying files refused quietly.
#include <TempFolder.h>
#include <TranslationUtils.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "JpegTestFile.h"
#include "PngTestFile.h"

namespace {

using jv::test::JpegPicture;

// A top half and a bottom half of one colour each.
rgb_color twoHalves(uint32, uint32 y) {
    return y < 8 ? make_color(200, 40, 40) : make_color(30, 90, 220);
}

std::unique_ptr<BBitmap> fromBytes(const std::string& bytes) {
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(bytes.data(), bytes.size()));
}

std::unique_ptr<BBitmap> fromFile(const jv::test::TempFolder& folder, const std::string& bytes) {
    std::string path = folder / "picture.jpg";
    jv::test::writeFile(path, bytes);
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(path.c_str()));
}

// JPEG is lossy: a flat area comes back within a few levels.
void expectNear(rgb_color shown, rgb_color expected) {
    EXPECT_NEAR(shown.red, expected.red, 6);
    EXPECT_NEAR(shown.green, expected.green, 6);
    EXPECT_NEAR(shown.blue, expected.blue, 6);
    EXPECT_EQ(shown.alpha, 255);
}

struct ColourCase {
    const char* name;
    bool grey;
    bool progressive;
    rgb_color top;
    rgb_color bottom;
};

TEST(JpegTest, ColourAndGreyPicturesComeOutAsRgba) {
    const ColourCase cases[] = {
        {"Baseline", false, false, make_color(200, 40, 40), make_color(30, 90, 220)},
        {"Progressive", false, true, make_color(200, 40, 40), make_color(30, 90, 220)},
        {"Grey", true, false, make_color(200, 200, 200), make_color(30, 30, 30)},
    };
    jv::test::TempFolder folder;
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = jv::test::encodeJpeg({20, 16, c.grey, c.progressive, twoHalves});
        for (auto& bitmap : {fromFile(folder, file), fromBytes(file)}) {
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 19, 15));
            expectNear(bitmap->PixelAt(10, 2), c.top);
            expectNear(bitmap->PixelAt(10, 13), c.bottom);
        }
    }
}

struct SizeCase {
    uint32 width;
    uint32 height;
    bool accepted;
};

TEST(JpegTest, SidesUpTo16384And4096x4096PixelsAreAcceptedAndMoreRefused) {
    const SizeCase cases[] = {
        {16384, 8, true},  {8, 16384, true},   {16385, 8, false},
        {8, 16385, false}, {4096, 4096, true}, {4097, 4096, false},
    };
    auto black = [](uint32, uint32) { return make_color(0, 0, 0); };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto bitmap = fromBytes(jv::test::encodeJpeg({c.width, c.height, true, false, black}));
        if (!c.accepted) {
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, c.width - 1.0f, c.height - 1.0f));
    }
}

struct DamageCase {
    const char* name;
    std::string file;
};

TEST(JpegTest, ALyingOrDamagedFileGivesNoneAndSaysNothing) {
    std::string good = jv::test::encodeJpeg({20, 16, false, false, twoHalves});
    std::string progressive = jv::test::encodeJpeg({20, 16, false, true, twoHalves});
    const DamageCase cases[] = {
        // A frame header can claim at most 65,535 a side: the largest lie there is.
        {"Claims65535x65535", jv::test::withClaimedSize(good, 65535, 65535)},
        {"Claims20000x20000", jv::test::withClaimedSize(good, 20000, 20000)},
        {"ProgressiveClaims65535x65535", jv::test::withClaimedSize(progressive, 65535, 65535)},
        {"ClaimsNoWidth", jv::test::withClaimedSize(good, 0, 16)},
        {"CutInTheMiddle", good.substr(0, good.size() / 2)},
        {"ProgressiveCut", progressive.substr(0, progressive.size() * 2 / 3)},
        {"OnlyTheStartMarker", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)},
        {"GarbageAfterTheMarker", std::string("\xFF\xD8\xFF", 3) + std::string(200, 'x')},
    };
    jv::test::TempFolder folder;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        jv::test::CapturedStderr captured;
        EXPECT_EQ(fromBytes(c.file), nullptr);
        EXPECT_EQ(fromFile(folder, c.file), nullptr);
        EXPECT_EQ(captured.Finish(), "");
    }
}

TEST(JpegTest, APngInMemoryIsReadAsFromAFile) {
    jv::test::PngPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.colorType = 2;  // RGB
    picture.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::string file = jv::test::encodePng(picture);
    auto bitmap = fromBytes(file);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 2, 1));
    EXPECT_EQ(bitmap->PixelAt(1, 0), make_color(0, 255, 0, 255));
    EXPECT_EQ(bitmap->PixelAt(2, 1), make_color(70, 80, 90, 255));
    EXPECT_EQ(fromBytes(file.substr(0, 7)), nullptr);
    EXPECT_EQ(BTranslationUtils::GetBitmap(nullptr, 100), nullptr);
}

}  // namespace
