// SPDX-License-Identifier: MIT
// Where a window saved at some place reopens: on a screen, whole, however far
// away or however large the saved numbers are. The window keeps its size.
#pragma once

#include <Rect.h>

#include <vector>

namespace jv {

// The top-left for a window of `width` and `height` (Be-style) saved at
// `saved`. A place where its title bar shows on a screen, wide enough to take
// hold of, is kept; otherwise the nearest place on any of `screens` where the
// whole window shows, or a screen's top-left corner when the window is larger
// than the screen. Without screens to go by, only a place beyond any screen
// is drawn in.
BPoint placeOnScreens(BPoint saved, float width, float height, const std::vector<BRect>& screens);

// The same for a saved frame, from its left and top. A frame that is
// inverted (its right edge left of its left one, or its bottom above its
// top) is none the launcher saved, so no user put the window there: the
// whole window is brought onto the nearest screen.
BPoint placeOnScreens(const BRect& saved, float width, float height,
                      const std::vector<BRect>& screens);

}  // namespace jv
