// SPDX-License-Identifier: MIT
#include <FifoWatch.h>
#include <OrdinaryUser.h>
#include <TempFolder.h>
#include <TranslationUtils.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PngTestFile.h"

namespace {

using jv::test::PngChunk;
using jv::test::PngPicture;

enum class Transparency { None, Trns };
enum class Scan { Progressive, Interlaced };

struct PictureCase {
    const char* name;
    int colorType;
    int bitDepth;
    Transparency transparency = Transparency::None;
    Scan scan = Scan::Progressive;
    uint32 width = 13;
    uint32 height = 11;
};

uint32 scramble(uint32 x, uint32 y, uint32 channel) {
    uint32 h = (x * 73856093u) ^ (y * 19349663u) ^ (channel * 83492791u);
    h *= 2654435761u;
    return h ^ (h >> 15);
}

// A deterministic picture that uses the whole range of its samples: the
// first pixel is all zeros, the second all at the top value.
PngPicture makePicture(const PictureCase& c) {
    PngPicture picture;
    picture.width = c.width;
    picture.height = c.height;
    picture.colorType = c.colorType;
    picture.bitDepth = c.bitDepth;
    picture.interlaced = c.scan == Scan::Interlaced;
    uint32 levels = 1u << c.bitDepth;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        // An 8-bit palette shorter than 256 entries, as most are.
        levels = c.bitDepth == 8 ? 200 : levels;
        for (uint32 i = 0; i < levels; ++i)
            picture.palette.push_back(make_color(static_cast<uint8>(i * 53),
                                                 static_cast<uint8>(i * 101 + 7),
                                                 static_cast<uint8>(255 - i * 31)));
    }
    int channels = picture.Channels();
    for (uint32 y = 0; y < c.height; ++y)
        for (uint32 x = 0; x < c.width; ++x)
            for (int channel = 0; channel < channels; ++channel) {
                uint32 value = scramble(x, y, channel) % levels;
                if (y == 0 && x == 0) value = 0;
                if (y == 0 && x == 1) value = levels - 1;
                picture.samples.push_back(static_cast<uint16>(value));
            }
    if (c.transparency == Transparency::Trns) {
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            // Fewer alpha entries than colours: the rest stay opaque.
            for (uint32 i = 0; i < std::max(1u, levels / 4); ++i)
                picture.paletteAlpha.push_back(static_cast<uint8>(i * 97 + 11));
        } else {
            uint32 x = std::min(2u, c.width - 1);
            int last = channels - 1;
            picture.transparentColor = {picture.Sample(x, 0, 0),
                                        picture.Sample(x, 0, last > 0 ? 1 : 0),
                                        picture.Sample(x, 0, last)};
        }
    }
    return picture;
}

uint8 to8Bits(uint16 value, int bitDepth) {
    if (bitDepth == 16) return static_cast<uint8>((uint32{value} * 255 + 32767) / 65535);
    return static_cast<uint8>(uint32{value} * 255 / ((1u << bitDepth) - 1));
}

// What PNG says the pixel is, worked out from the samples alone.
rgb_color expectedPixel(const PngPicture& p, uint32 x, uint32 y) {
    auto sample = [&](int channel) { return p.Sample(x, y, channel); };
    auto level = [&](int channel) { return to8Bits(sample(channel), p.bitDepth); };
    const auto& key = p.transparentColor;
    switch (p.colorType) {
        case PNG_COLOR_TYPE_PALETTE: {
            uint16 index = sample(0);
            rgb_color color = p.palette.at(index);
            color.alpha = index < p.paletteAlpha.size() ? p.paletteAlpha[index] : 255;
            return color;
        }
        case PNG_COLOR_TYPE_GRAY: {
            bool clear = key && sample(0) == (*key)[0];
            return make_color(level(0), level(0), level(0), clear ? 0 : 255);
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return make_color(level(0), level(0), level(0), level(1));
        case PNG_COLOR_TYPE_RGB: {
            bool clear =
                key && sample(0) == (*key)[0] && sample(1) == (*key)[1] && sample(2) == (*key)[2];
            return make_color(level(0), level(1), level(2), clear ? 0 : 255);
        }
        default:
            return make_color(level(0), level(1), level(2), level(3));
    }
}

std::string describe(rgb_color c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

testing::AssertionResult showsPicture(const BBitmap* bitmap, const PngPicture& picture) {
    if (bitmap == nullptr) return testing::AssertionFailure() << "no bitmap";
    BRect expectedBounds(0, 0, picture.width - 1.0f, picture.height - 1.0f);
    if (!(bitmap->Bounds() == expectedBounds) || bitmap->BytesPerRow() != int32(picture.width * 4))
        return testing::AssertionFailure()
               << "bitmap is " << bitmap->Width() << " x " << bitmap->Height() << ", expected "
               << picture.width << " x " << picture.height;
    int wrong = 0;
    std::string first;
    for (uint32 y = 0; y < picture.height; ++y)
        for (uint32 x = 0; x < picture.width; ++x) {
            rgb_color want = expectedPixel(picture, x, y);
            rgb_color got = bitmap->PixelAt(x, y);
            if (got == want) continue;
            if (wrong++ == 0)
                first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") got " +
                        describe(got) + ", expected " + describe(want);
        }
    if (wrong > 0) return testing::AssertionFailure() << wrong << " pixels wrong, first " << first;
    return testing::AssertionSuccess();
}

std::unique_ptr<BBitmap> load(const std::string& path) {
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(path.c_str()));
}

std::string writeTestFile(const jv::test::TempFolder& folder, const std::string& bytes) {
    std::string path = folder / "picture.png";
    jv::test::writeFile(path, bytes);
    return path;
}

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

// ---------------------------------------------------------------------------

class DecodesEveryKindOfPng : public testing::TestWithParam<PictureCase> {};

TEST_P(DecodesEveryKindOfPng, ToTheSamePixelsAsRgba8) {
    PngPicture picture = makePicture(GetParam());
    jv::test::TempFolder folder;
    auto bitmap = load(writeTestFile(folder, jv::test::encodePng(picture)));
    EXPECT_TRUE(showsPicture(bitmap.get(), picture));
}

constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;
constexpr auto kTrns = Transparency::Trns;
constexpr auto kNoTrns = Transparency::None;
constexpr auto kInterlaced = Scan::Interlaced;

INSTANTIATE_TEST_SUITE_P(
    TranslationUtils, DecodesEveryKindOfPng,
    testing::Values(
        PictureCase{"rgb8", kRgb, 8}, PictureCase{"rgb16", kRgb, 16},
        PictureCase{"rgb8_trns", kRgb, 8, kTrns}, PictureCase{"rgb16_trns", kRgb, 16, kTrns},
        PictureCase{"rgba8", kRgba, 8}, PictureCase{"rgba16", kRgba, 16},
        PictureCase{"grey1", kGrey, 1}, PictureCase{"grey2", kGrey, 2},
        PictureCase{"grey4", kGrey, 4}, PictureCase{"grey8", kGrey, 8},
        PictureCase{"grey16", kGrey, 16}, PictureCase{"grey2_trns", kGrey, 2, kTrns},
        PictureCase{"grey8_trns", kGrey, 8, kTrns}, PictureCase{"grey16_trns", kGrey, 16, kTrns},
        PictureCase{"grey_alpha8", kGreyAlpha, 8}, PictureCase{"grey_alpha16", kGreyAlpha, 16},
        PictureCase{"palette1", kPalette, 1}, PictureCase{"palette2", kPalette, 2},
        PictureCase{"palette4", kPalette, 4}, PictureCase{"palette8", kPalette, 8},
        PictureCase{"palette1_trns", kPalette, 1, kTrns},
        PictureCase{"palette4_trns", kPalette, 4, kTrns},
        PictureCase{"palette8_trns", kPalette, 8, kTrns},
        PictureCase{"rgb8_interlaced", kRgb, 8, kNoTrns, kInterlaced},
        PictureCase{"rgba16_interlaced", kRgba, 16, kNoTrns, kInterlaced},
        PictureCase{"grey1_interlaced", kGrey, 1, kNoTrns, kInterlaced},
        PictureCase{"grey_alpha8_interlaced", kGreyAlpha, 8, kNoTrns, kInterlaced},
        PictureCase{"palette4_trns_interlaced", kPalette, 4, kTrns, kInterlaced},
        // Small enough that some of the seven passes are empty.
        PictureCase{"rgb8_interlaced_3x2", kRgb, 8, kNoTrns, kInterlaced, 3, 2},
        PictureCase{"rgba8_interlaced_1x1", kRgba, 8, kNoTrns, kInterlaced, 1, 1},
        PictureCase{"rgba8_1x1", kRgba, 8, kNoTrns, Scan::Progressive, 1, 1},
        PictureCase{"rgb8_wide_row", kRgb, 8, kNoTrns, Scan::Progressive, 700, 3}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

const PictureCase kPlainRgb{"rgb8", kRgb, 8};

std::string plainRgbFile() {
    return jv::test::encodePng(makePicture(kPlainRgb));
}
std::string paletteFile() {
    return jv::test::encodePng(makePicture({"palette8", kPalette, 8}));
}

size_t chunkDataOffset(const std::string& file, const char* type) {
    return jv::test::chunkOffset(file, type) + 8;
}

// The file with its chunks rewritten by `edit`, every CRC made right again,
// so that what libpng meets is the edit, not a CRC error.
template <typename Edit>
std::string rewritten(const std::string& file, Edit edit) {
    std::vector<PngChunk> chunks = jv::test::splitChunks(file);
    edit(chunks);
    return jv::test::joinChunks(chunks);
}

PngChunk& chunkOfType(std::vector<PngChunk>& chunks, const std::string& type) {
    for (PngChunk& chunk : chunks)
        if (chunk.type == type) return chunk;
    throw std::runtime_error("no " + type + " chunk");
}

void removeChunk(std::vector<PngChunk>& chunks, const std::string& type) {
    std::erase_if(chunks, [&](const PngChunk& chunk) { return chunk.type == type; });
}

std::string withHeaderSize(const std::string& file, uint32 width, uint32 height) {
    return rewritten(file, [&](std::vector<PngChunk>& chunks) {
        jv::test::putBigEndian32(chunkOfType(chunks, "IHDR").data, 0, width);
        jv::test::putBigEndian32(chunkOfType(chunks, "IHDR").data, 4, height);
    });
}

std::string withHeaderByte(const std::string& file, size_t offset, char value) {
    return rewritten(file, [&](std::vector<PngChunk>& chunks) {
        chunkOfType(chunks, "IHDR").data[offset] = value;
    });
}

TEST(TranslationUtilsTest, RejoiningChunksGivesBackTheSameFile) {
    // The broken files below rely on joinChunks writing correct CRCs.
    std::string file = plainRgbFile();
    EXPECT_EQ(jv::test::joinChunks(jv::test::splitChunks(file)), file);
}

struct BrokenFile {
    const char* name;
    std::string (*content)();
};

void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

class RejectsBrokenFiles : public testing::TestWithParam<BrokenFile> {};

TEST_P(RejectsBrokenFiles, WithNoBitmap) {
    jv::test::TempFolder folder;
    EXPECT_EQ(load(writeTestFile(folder, GetParam().content())), nullptr);
}

const BrokenFile kBrokenFiles[] = {
    {"empty", [] { return std::string(); }},
    {"text", [] { return std::string("ROM Name: pacman\nGame Name: Pac-Man\n"); }},
    {"jpeg",
     [] {
         const char header[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00";
         return std::string(header, sizeof header - 1);
     }},
    {"signature_through_a_text_mode_copy",
     [] {
         std::string file = plainRgbFile();
         return file.replace(4, 2, "\n");
     }},
    {"cut_inside_the_signature", [] { return plainRgbFile().substr(0, 5); }},
    {"signature_only", [] { return plainRgbFile().substr(0, 8); }},
    {"cut_inside_the_header", [] { return plainRgbFile().substr(0, 20); }},
    {"cut_after_the_header",
     [] {
         std::string file = plainRgbFile();
         return file.substr(0, jv::test::chunkOffset(file, "IDAT"));
     }},
    {"cut_inside_the_pixel_data",
     [] {
         std::string file = plainRgbFile();
         return file.substr(0, chunkDataOffset(file, "IDAT") + 40);
     }},
    {"cut_before_the_end_chunk",
     [] {
         std::string file = plainRgbFile();
         return file.substr(0, jv::test::chunkOffset(file, "IEND"));
     }},
    {"last_byte_missing",
     [] {
         std::string file = plainRgbFile();
         return file.substr(0, file.size() - 1);
     }},
    {"pixel_data_crc_wrong",
     [] {
         std::string file = plainRgbFile();
         file[chunkDataOffset(file, "IDAT") + 10] ^= 0x01;
         return file;
     }},
    {"header_crc_wrong",
     [] {
         std::string file = plainRgbFile();
         file[chunkDataOffset(file, "IHDR") + 13] ^= 0x01;
         return file;
     }},
    {"zlib_header_damaged",
     [] {
         return rewritten(plainRgbFile(),
                          [](std::vector<PngChunk>& c) { chunkOfType(c, "IDAT").data[0] = 0; });
     }},
    {"compressed_data_damaged",
     [] {
         return rewritten(plainRgbFile(), [](std::vector<PngChunk>& c) {
             std::string& data = chunkOfType(c, "IDAT").data;
             for (size_t i = 4; i < data.size() - 4; i += 3) data[i] = static_cast<char>(0xFF);
         });
     }},
    {"no_pixel_data",
     [] {
         return rewritten(plainRgbFile(), [](std::vector<PngChunk>& c) { removeChunk(c, "IDAT"); });
     }},
    {"palette_picture_without_palette",
     [] {
         return rewritten(paletteFile(), [](std::vector<PngChunk>& c) { removeChunk(c, "PLTE"); });
     }},
    {"bit_depth_3", [] { return withHeaderByte(plainRgbFile(), 8, 3); }},
    {"color_type_5", [] { return withHeaderByte(plainRgbFile(), 9, 5); }},
    {"interlace_method_2", [] { return withHeaderByte(plainRgbFile(), 12, 2); }},
    {"width_0", [] { return withHeaderSize(plainRgbFile(), 0, kPlainRgb.height); }},
    {"taller_than_its_pixel_data",
     [] { return withHeaderSize(plainRgbFile(), kPlainRgb.width, kPlainRgb.height + 1); }},
    {"header_claims_20000x20000", [] { return withHeaderSize(plainRgbFile(), 20000, 20000); }},
    {"header_claims_width_2_pow_31", [] { return withHeaderSize(plainRgbFile(), 1u << 31, 1); }},
};

INSTANTIATE_TEST_SUITE_P(TranslationUtils, RejectsBrokenFiles, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(TranslationUtilsTest, PathsThatAreNoPictureFileGiveNone) {
    jv::test::TempFolder folder;
    mkdir((folder / "SNAP").c_str(), 0755);
    std::string fifoPath = folder / "fifo.png";
    jv::test::FifoWatch fifo(fifoPath);
    std::string zeros = folder / "zeros.png";
    ASSERT_EQ(symlink("/dev/zero", zeros.c_str()), 0);
    const std::string paths[] = {folder / "missing.png", folder / "SNAP", "", fifoPath, zeros};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(load(path), nullptr);
    }
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_EQ(BTranslationUtils::GetBitmap(nullptr), nullptr);
}

TEST(TranslationUtilsTest, AFileThatCannotBeReadGivesNone) {
    jv::test::TempFolder folder;
    std::string unreadable = folder / "locked.png";
    jv::test::writeFile(unreadable, plainRgbFile(), 0000);
    // Root reads a mode 0000 file anyway: the load is tried as an ordinary user.
    EXPECT_EQ(jv::test::runAsOrdinaryUser(folder.Path(),
                                          [&] { return load(unreadable) == nullptr ? 1 : 0; }),
              1);
}

// ---------------------------------------------------------------------------

// A valid all-black one-bit grey PNG of any size, written without libpng so
// that sizes libpng's writer would need gigabytes for cost only kilobytes.
std::string blankPicture(uint32 width, uint32 height) {
    std::string header(13, '\0');
    jv::test::putBigEndian32(header, 0, width);
    jv::test::putBigEndian32(header, 4, height);
    header[8] = 1;  // bit depth; colour type 0 (grey), no interlace
    std::vector<Bytef> row(1 + (size_t{width} + 7) / 8, 0);  // filter byte "none", then zeros
    std::string pixels;
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("deflateInit");
    Bytef out[1 << 16];
    for (uint32 y = 0; y <= height; ++y) {
        bool last = y == height;
        stream.next_in = row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            pixels.append(reinterpret_cast<char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return jv::test::joinChunks({{"IHDR", header}, {"IDAT", pixels}, {"IEND", ""}});
}

struct SizeCase {
    uint32 width;
    uint32 height;
    bool accepted;
};

TEST(TranslationUtilsTest, SidesUpTo16384And4096x4096PixelsAreAcceptedAndMoreRefused) {
    const SizeCase cases[] = {
        {16384, 1, true},      {1, 16384, true},      {16385, 1, false},    {1, 16385, false},
        {20000, 20000, false}, {4096, 4096, true},    {16384, 1024, true},  {4097, 4096, false},
        {4096, 4097, false},   {16384, 16384, false}, {16384, 1025, false},
    };
    jv::test::TempFolder folder;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto bitmap = load(writeTestFile(folder, blankPicture(c.width, c.height)));
        if (!c.accepted) {
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, c.width - 1.0f, c.height - 1.0f));
        EXPECT_EQ(bitmap->PixelAt(c.width - 1, c.height - 1), make_color(0, 0, 0, 255));
    }
}

// ---------------------------------------------------------------------------

// An otherwise good picture whose text chunk has a wrong CRC: libpng drops the
// chunk and warns.
std::string fileThatMakesLibpngWarn(const PngPicture& picture) {
    std::string file = jv::test::encodePng(picture);
    file[chunkDataOffset(file, "tEXt") + 2] ^= 0x20;
    return file;
}

TEST(TranslationUtilsTest, AFileLibpngWarnsAboutStillDecodesAndNothingIsPrinted) {
    PngPicture picture = makePicture(kPlainRgb);
    picture.texts = {"Joyvault test picture"};
    jv::test::TempFolder folder;
    std::string path = writeTestFile(folder, fileThatMakesLibpngWarn(picture));
    ASSERT_NE(jv::test::readWithLibpngDefaults(path), "") << "the file should make libpng warn";

    jv::test::CapturedStderr captured;
    auto bitmap = load(path);
    EXPECT_EQ(captured.Finish(), "");
    EXPECT_TRUE(showsPicture(bitmap.get(), picture));
}

size_t openFileCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(TranslationUtilsTest, BrokenFilesPrintNothingAndLeaveNoFileOpen) {
    jv::test::TempFolder folder;
    size_t openBefore = openFileCount();
    for (const BrokenFile& broken : kBrokenFiles) {
        SCOPED_TRACE(broken.name);
        std::string path = writeTestFile(folder, broken.content());
        jv::test::CapturedStderr captured;
        auto bitmap = load(path);
        EXPECT_EQ(captured.Finish(), "");
    }
    EXPECT_EQ(openFileCount(), openBefore);
}

}  // namespace
