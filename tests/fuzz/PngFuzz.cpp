// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the screenshot reader as a file, and checks what
// must hold whatever the bytes: a picture comes back within the pixel budget
// with every pixel in its rows, or none does, and nothing leaks.
#include <TranslationUtils.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file in memory, read by its path as any screenshot is.
    int file = memfd_create("screenshot.png", MFD_CLOEXEC);
    require(file >= 0);
    require(write(file, data, size) == static_cast<ssize_t>(size));
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap(path.c_str()));
    close(file);
    if (picture == nullptr) return 0;
    const BRect bounds = picture->Bounds();
    const double width = bounds.Width() + 1, height = bounds.Height() + 1;
    require(width >= 1 && height >= 1 && width * height <= 4096.0 * 4096.0);
    require(picture->BytesPerRow() >= static_cast<int32>(width) * 4);
    // Every pixel is there to read, the last one included.
    volatile uint8_t last =
        picture->Bits()[static_cast<size_t>(height - 1) * picture->BytesPerRow() +
                        static_cast<size_t>(width) * 4 - 1];
    (void)last;
    return 0;
}
