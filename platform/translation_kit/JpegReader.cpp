// SPDX-License-Identifier: MIT
#include "JpegReader.h"

// jpeglib.h takes size_t and FILE from these without including them.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace jv {
namespace {

// A progressive file can make libjpeg run a scan for every few bytes;
// real pictures have at most a few dozen.
constexpr int kMostScans = 100;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool damaged = false;
};

[[noreturn]] void failQuietly(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning is a damaged file (one cut short is padded with grey): refused,
// as the PNG reader refuses one.
void noteWarning(j_common_ptr info, int level) {
    if (level < 0) reinterpret_cast<JpegErrors*>(info->err)->damaged = true;
}

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->is_decompressor && decompress->input_scan_number > kMostScans)
        failQuietly(info);
}

// Everything the error path must release lives in the caller's frame, so
// a longjmp out of libjpeg skips no destructor.
struct JpegReading {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    bool created = false;
    std::unique_ptr<BBitmap> bitmap;

    ~JpegReading() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool decode(JpegReading& reading, std::FILE* file, unsigned mostSide,
            unsigned long long mostPixels) {
    jpeg_decompress_struct& info = reading.info;
    if (setjmp(reading.errors.jump)) return false;
    jpeg_create_decompress(&info);
    reading.created = true;
    reading.progress.progress_monitor = limitScans;
    info.progress = &reading.progress;
    jpeg_stdio_src(&info, file);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > mostSide ||
        info.image_height > mostSide ||
        static_cast<unsigned long long>(info.image_width) * info.image_height > mostPixels)
        return false;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height)
        return false;
    reading.bitmap =
        std::make_unique<BBitmap>(BRect(0, 0, static_cast<float>(info.output_width) - 1,
                                        static_cast<float>(info.output_height) - 1));
    if (!reading.bitmap->IsValid()) return false;
    uint8* bits = reading.bitmap->Bits();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + size_t{info.output_scanline} * reading.bitmap->BytesPerRow();
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&info);
    return !reading.errors.damaged;
}

}  // namespace

std::unique_ptr<BBitmap> readJpeg(std::FILE* file, unsigned mostSide,
                                  unsigned long long mostPixels) {
    try {
        auto reading = std::make_unique<JpegReading>();
        reading->info.err = jpeg_std_error(&reading->errors.manager);
        reading->errors.manager.error_exit = failQuietly;
        reading->errors.manager.emit_message = noteWarning;
        if (!decode(*reading, file, mostSide, mostPixels)) return nullptr;
        return std::move(reading->bitmap);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace jv
