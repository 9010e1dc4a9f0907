// SPDX-License-Identifier: MIT
// jv-snapgen [--title] OUT.png NAME [WIDTH HEIGHT]: writes a made-up
// screenshot of the game NAME (with --title, a title screen of the game of
// that title), 640 x 480 unless a size is given.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "PngWriter.h"
#include "SnapGen.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kWriteError = 1;

bool parseSide(const char* text, int32& side) {
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, side);
    return error == std::errc() && stop == end && side >= 1 && side <= jv::kMaxSnapshotSide;
}

int usage() {
    std::fprintf(stderr,
                 "usage: jv-snapgen [--title] OUT.png NAME [WIDTH HEIGHT]\n"
                 "  WIDTH and HEIGHT from 1 to %d, 640 x 480 if left out\n",
                 static_cast<int>(jv::kMaxSnapshotSide));
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    bool title = argc > 1 && std::strcmp(argv[1], "--title") == 0;
    if (title) {
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 5) return usage();
    int32 width = jv::kSnapshotWidth;
    int32 height = jv::kSnapshotHeight;
    if (argc == 5 && (!parseSide(argv[3], width) || !parseSide(argv[4], height))) return usage();
    auto bitmap = title ? jv::drawTitleScreen(argv[2], width, height)
                        : jv::drawSnapshot(argv[2], width, height);
    if (bitmap == nullptr || !jv::writePng(argv[1], *bitmap)) {
        std::fprintf(stderr, "jv-snapgen: cannot write %s\n", argv[1]);
        return kWriteError;
    }
    return 0;
}
