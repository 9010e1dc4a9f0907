// SPDX-License-Identifier: MIT
// JPEG test pictures encoded through libjpeg at test time.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include <functional>
#include <string>

namespace jv::test {

struct JpegPicture {
    uint32 width = 8;
    uint32 height = 8;
    bool grey = false;
    bool progressive = false;
    // The colour of each pixel; a grey picture takes the red.
    std::function<rgb_color(uint32 x, uint32 y)> pixel;
};

// The JPEG file's bytes at quality 95.
std::string encodeJpeg(const JpegPicture& picture);

// The file with its frame header (SOF) claiming another size.
std::string withClaimedSize(std::string file, uint16 width, uint16 height);

}  // namespace jv::test
