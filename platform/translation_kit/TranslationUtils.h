// SPDX-License-Identifier: MIT
// BTranslationUtils: turns a picture file into a BBitmap. PNG and JPEG are
// read, told apart by their first bytes: every PNG colour type and bit
// depth, and grey or colour JPEGs, come out as 8-bit RGBA, straight alpha.
// The window calls it on its own thread for each game it shows, so it is
// quiet (nothing on the terminal) and gives none rather than failing loudly.
#pragma once

#include <Bitmap.h>

#include <cstddef>

class BTranslationUtils {
public:
    // A new bitmap that the caller owns, or none when the file is missing,
    // unreadable, neither PNG nor JPEG, truncated, corrupt, or wider or
    // taller than 16384 pixels (a JPEG's size is checked before any pixel
    // memory is taken, as libpng checks a PNG's).
    static BBitmap* GetBitmap(const char* path);
    // The same for a picture file's `size` bytes in memory (an archive's entry).
    static BBitmap* GetBitmap(const void* bytes, size_t size);
};
