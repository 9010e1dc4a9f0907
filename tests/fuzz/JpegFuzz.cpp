// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the picture reader from memory, as an art zip's
// entry is read (JPEG or PNG by the first bytes), and checks what must hold
// whatever the bytes: a picture comes back within the pixel budget with
// every pixel in its rows, or none does, and nothing leaks.
#include <TranslationUtils.h>

#include <cstdint>
#include <memory>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap(data, size));
    if (picture == nullptr) return 0;
    const BRect bounds = picture->Bounds();
    const double width = bounds.Width() + 1, height = bounds.Height() + 1;
    require(width >= 1 && height >= 1 && width * height <= 4096.0 * 4096.0);
    require(picture->BytesPerRow() >= static_cast<int32>(width) * 4);
    volatile uint8_t last =
        picture->Bits()[static_cast<size_t>(height - 1) * picture->BytesPerRow() +
                        static_cast<size_t>(width) * 4 - 1];
    (void)last;
    return 0;
}
