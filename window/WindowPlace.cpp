// SPDX-License-Identifier: MIT
#include "window/WindowPlace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jv {
namespace {

// Far past any desktop, and small enough that a frame's edges stay exact
// whole numbers in a float, so that the size survives the move.
constexpr double kFarthest = 1 << 20;

double clampTo(double value, double low, double high) {
    if (std::isnan(value)) return low;
    return std::clamp(value, low, std::max(low, high));
}

// Whether the window's top edge, its title bar, shows on `screen` wide
// enough to take hold of.
bool canBeTakenHold(BPoint place, float width, const BRect& screen) {
    constexpr double kGrip = 48;
    double overlap = std::min(double{place.x} + width, double{screen.right}) -
                     std::max(double{place.x}, double{screen.left});
    return place.y >= screen.top && double{place.y} <= double{screen.bottom} - kGrip &&
           overlap >= kGrip;
}

// The nearest place on any of `screens` where the whole window shows.
BPoint wholeOnScreens(BPoint saved, float width, float height, const std::vector<BRect>& screens) {
    if (screens.empty())
        return BPoint(static_cast<float>(clampTo(saved.x, -kFarthest, kFarthest)),
                      static_cast<float>(clampTo(saved.y, -kFarthest, kFarthest)));
    BPoint best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const BRect& screen : screens) {
        double left = clampTo(saved.x, screen.left, double{screen.right} - width);
        double top = clampTo(saved.y, screen.top, double{screen.bottom} - height);
        double distance = std::fabs(left - saved.x) + std::fabs(top - saved.y);
        if (std::isnan(distance)) distance = std::numeric_limits<double>::max();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = BPoint(static_cast<float>(left), static_cast<float>(top));
        }
    }
    return best;
}

}  // namespace

BPoint placeOnScreens(BPoint saved, float width, float height, const std::vector<BRect>& screens) {
    for (const BRect& screen : screens)
        if (canBeTakenHold(saved, width, screen)) return saved;
    return wholeOnScreens(saved, width, height, screens);
}

BPoint placeOnScreens(const BRect& saved, float width, float height,
                      const std::vector<BRect>& screens) {
    if (saved.right < saved.left || saved.bottom < saved.top)
        return wholeOnScreens(saved.LeftTop(), width, height, screens);
    return placeOnScreens(saved.LeftTop(), width, height, screens);
}

}  // namespace jv
