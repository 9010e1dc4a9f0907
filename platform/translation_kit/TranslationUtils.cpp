// SPDX-License-Identifier: MIT
#include "TranslationUtils.h"

#include <RegularFile.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "JpegReader.h"

namespace {

// Far beyond any screenshot, and small enough that the bitmap's byte count
// stays inside an int32.
constexpr png_uint_32 kMaxSide = 16384;
// A screenshot's pixels: 4096 x 4096 (64 MB decoded) is far above any real
// one, and keeps a tiny file that claims a huge picture from taking gigabytes.
constexpr uint64_t kMostPixels = uint64_t{4096} * 4096;
constexpr size_t kSignatureSize = 8;

[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Everything the error path must release lives here, in the caller's frame,
// so a longjmp out of libpng neither skips a destructor nor leaves a
// changed local indeterminate.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<BBitmap> bitmap;
    std::vector<png_bytep> rows;

    ~PngReader() {
        if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
    }
};

// Asks libpng to hand over every kind of PNG as 8-bit red, green, blue, alpha.
void requestRgba8(png_structp png, png_infop info) {
    png_byte colorType = png_get_color_type(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// libpng's errors land back here. Only trivially destructible locals, and
// none of them read after a longjmp.
bool decode(PngReader& reader, std::FILE* file) {
    if (setjmp(png_jmpbuf(reader.png))) return false;

    png_init_io(reader.png, file);
    png_set_sig_bytes(reader.png, kSignatureSize);
    // libpng rejects larger headers itself, before any pixel memory exists.
    png_set_user_limits(reader.png, kMaxSide, kMaxSide);
    png_read_info(reader.png, reader.info);

    png_uint_32 width = png_get_image_width(reader.png, reader.info);
    png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        uint64_t{width} * height > kMostPixels)
        return false;
    requestRgba8(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != size_t{width} * 4) return false;

    reader.bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1.0f, height - 1.0f));
    if (!reader.bitmap->IsValid()) return false;
    reader.rows.resize(height);
    uint8* bits = reader.bitmap->Bits();
    for (png_uint_32 y = 0; y < height; ++y)
        reader.rows[y] = bits + size_t{y} * reader.bitmap->BytesPerRow();
    png_read_image(reader.png, reader.rows.data());
    // Reading to the end rejects a file cut short after its pixel data.
    png_read_end(reader.png, nullptr);
    return true;
}

// The picture in `file`, PNG or JPEG by its first bytes.
BBitmap* readPicture(std::FILE* file) {
    png_byte signature[kSignatureSize];
    if (std::fread(signature, 1, kSignatureSize, file) != kSignatureSize) return nullptr;
    if (signature[0] == 0xFF && signature[1] == 0xD8 && signature[2] == 0xFF) {
        if (std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
        return jv::readJpeg(file, kMaxSide, kMostPixels).release();
    }
    if (png_sig_cmp(signature, 0, kSignatureSize) != 0) return nullptr;
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (reader.png == nullptr) return nullptr;
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr || !decode(reader, file)) return nullptr;
    return reader.bitmap.release();
}

// Closes the stream however the read ends.
struct ClosedAfter {
    std::FILE* file;
    ~ClosedAfter() {
        if (file != nullptr) std::fclose(file);
    }
};

}  // namespace

BBitmap* BTranslationUtils::GetBitmap(const char* path) {
    if (path == nullptr) return nullptr;
    try {
        // A FIFO or a device named like a screenshot is never waited on.
        ClosedAfter file{jv::openRegularFile(path)};
        if (file.file == nullptr) return nullptr;
        return readPicture(file.file);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BBitmap* BTranslationUtils::GetBitmap(const void* bytes, size_t size) {
    if (bytes == nullptr || size < kSignatureSize) return nullptr;
    try {
        // Only read through the stream: the bytes are never written.
        ClosedAfter file{fmemopen(const_cast<void*>(bytes), size, "rb")};
        if (file.file == nullptr) return nullptr;
        return readPicture(file.file);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
