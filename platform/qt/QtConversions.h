// Every conversion between the kits' value types and Qt's, in one place.
#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

namespace jv::qt {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// A Be rectangle's edges are inclusive: (0, 0, 700, 520) is 701 x 521 pixels.
inline QRect toQRect(const BRect& frame) {
    int left = static_cast<int>(std::lround(frame.left));
    int top = static_cast<int>(std::lround(frame.top));
    int width = static_cast<int>(std::lround(frame.right)) - left + 1;
    int height = static_cast<int>(std::lround(frame.bottom)) - top + 1;
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

inline QRectF toQRectF(const BRect& rect) {
    return QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
}

// The kits' colours carry an alpha of 0 that means nothing: views are opaque.
inline QColor toQColor(rgb_color color) {
    return QColor(color.red, color.green, color.blue);
}

// Labels are plain text; Qt's buttons would take a single '&' as a shortcut mark.
inline QString withoutMnemonics(const std::string& text) {
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace jv::qt
