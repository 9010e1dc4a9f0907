// SPDX-License-Identifier: MIT
// BBitmap: a picture held in memory, four bytes per pixel (red, green, blue,
// alpha), rows top to bottom with no padding. Its bounds are (0, 0, width - 1,
// height - 1). The pixels are shared, not copied, with the displays that show it.
#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <memory>
#include <vector>

class BBitmap {
public:
    // A bitmap of the size of `bounds`, every pixel transparent black.
    // Invalid bounds give an invalid bitmap with no pixels.
    explicit BBitmap(BRect bounds, color_space space = B_RGBA32);
    ~BBitmap();

    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    bool IsValid() const { return m_pixels != nullptr; }
    BRect Bounds() const { return m_bounds; }
    color_space ColorSpace() const { return B_RGBA32; }
    int32 Width() const { return m_width; }    // in pixels
    int32 Height() const { return m_height; }  // in pixels
    int32 BytesPerRow() const { return m_width * 4; }
    int32 BitsLength() const { return BytesPerRow() * m_height; }
    uint8* Bits() { return m_pixels ? m_pixels->data() : nullptr; }
    const uint8* Bits() const { return m_pixels ? m_pixels->data() : nullptr; }

    // The pixel at (x, y) as a colour; transparent black outside the bitmap.
    rgb_color PixelAt(int32 x, int32 y) const;

    // For the displays: the same pixels, kept alive for as long as they need them.
    std::shared_ptr<const std::vector<uint8>> SharedPixels() const { return m_pixels; }

private:
    BRect m_bounds;
    int32 m_width = 0;
    int32 m_height = 0;
    std::shared_ptr<std::vector<uint8>> m_pixels;
};
