// SPDX-License-Identifier: MIT
// The JPEG half of BTranslationUtils: a baseline or progressive JPEG, grey
// or colour, into an RGBA bitmap through libjpeg.
#pragma once

#include <Bitmap.h>

#include <cstdio>
#include <memory>

namespace jv {

// The picture from `file`, read from its start; none when it is not a JPEG
// libjpeg can read whole, is cut short, or is wider or taller than `mostSide`
// or larger than `mostPixels`, which are checked before any pixel memory is
// taken.
std::unique_ptr<BBitmap> readJpeg(std::FILE* file, unsigned mostSide,
                                  unsigned long long mostPixels);

}  // namespace jv
