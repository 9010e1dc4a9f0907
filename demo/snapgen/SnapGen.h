// SPDX-License-Identifier: MIT
// Made-up screenshots for the demo arcade and for tests: a picture drawn from
// nothing but a game's name and a size, identical on every run and machine.
// A gradient sky, a few stars and shapes, the name in blocky letters and a
// row of colour bars; every pixel opaque.
#pragma once

#include <Bitmap.h>

#include <memory>
#include <string>

namespace jv {

constexpr int32 kSnapshotWidth = 640;
constexpr int32 kSnapshotHeight = 480;
// The largest side the launcher's decoder accepts.
constexpr int32 kMaxSnapshotSide = 16384;

// A made-up title screen for the game of that title: a dark starfield, the
// title in large letters, "INSERT COIN" under it. None for sides out of range.
std::unique_ptr<BBitmap> drawTitleScreen(const std::string& title, int32 width, int32 height);

// None when a side is below 1 or above kMaxSnapshotSide.
std::unique_ptr<BBitmap> drawSnapshot(const std::string& gameName, int32 width = kSnapshotWidth,
                                      int32 height = kSnapshotHeight);

}  // namespace jv
