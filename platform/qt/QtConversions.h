// SPDX-License-Identifier: MIT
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
#include <string_view>

namespace jv::qt {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's own bound on coordinates and sizes (QWIDGETSIZE_MAX).
inline constexpr int kFarthestQtCoordinate = 16777215;

// A coordinate as a whole pixel within that bound: whatever a frame holds
// (1e30, a NaN) converts without overflow.
inline int toQtCoordinate(double value) {
    constexpr double kFarthest = kFarthestQtCoordinate;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, -kFarthest, kFarthest)));
}

// A Be rectangle's edges are inclusive: (0, 0, 700, 520) is 701 x 521 pixels.
inline QRect toQRect(const BRect& frame) {
    int left = toQtCoordinate(frame.left);
    int top = toQtCoordinate(frame.top);
    long long width = static_cast<long long>(toQtCoordinate(frame.right)) - left + 1;
    long long height = static_cast<long long>(toQtCoordinate(frame.bottom)) - top + 1;
    return QRect(left, top,
                 static_cast<int>(std::clamp<long long>(width, 0, kFarthestQtCoordinate)),
                 static_cast<int>(std::clamp<long long>(height, 0, kFarthestQtCoordinate)));
}

inline BRect toBRect(const QRect& rect) {
    return BRect(static_cast<float>(rect.left()), static_cast<float>(rect.top()),
                 static_cast<float>(rect.left() + rect.width() - 1),
                 static_cast<float>(rect.top() + rect.height() - 1));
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
