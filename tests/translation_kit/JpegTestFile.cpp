// SPDX-License-Identifier: MIT
#include "JpegTestFile.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace jv::test {

std::string encodeJpeg(const JpegPicture& picture) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = picture.grey ? 1 : 3;
    info.in_color_space = picture.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (picture.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t{picture.width} * info.input_components);
    for (uint32 y = 0; y < picture.height; ++y) {
        for (uint32 x = 0; x < picture.width; ++x) {
            rgb_color colour = picture.pixel(x, y);
            if (picture.grey) {
                row[x] = colour.red;
            } else {
                size_t at = size_t{x} * 3;
                row[at] = colour.red;
                row[at + 1] = colour.green;
                row[at + 2] = colour.blue;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

std::string withClaimedSize(std::string file, uint16 width, uint16 height) {
    for (size_t at = 2; at + 9 < file.size(); ++at) {
        auto byte = [&](size_t i) { return static_cast<unsigned char>(file[i]); };
        if (byte(at) != 0xFF || (byte(at + 1) != 0xC0 && byte(at + 1) != 0xC2)) continue;
        file[at + 5] = static_cast<char>(height >> 8);
        file[at + 6] = static_cast<char>(height & 0xFF);
        file[at + 7] = static_cast<char>(width >> 8);
        file[at + 8] = static_cast<char>(width & 0xFF);
        return file;
    }
    throw std::runtime_error("no frame header");
}

}  // namespace jv::test
