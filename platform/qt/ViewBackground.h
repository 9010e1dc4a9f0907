// SPDX-License-Identifier: MIT
// What every view shows under its own drawing: its view colour, then its
// view bitmap's source part scaled into its destination.
#pragma once

#include <ViewState.h>

#include <QImage>
#include <QRect>
#include <memory>
#include <optional>

class QPainter;

namespace jv::qt {

class ViewBackground {
public:
    void Set(const ViewState& state);
    void Paint(QPainter& painter, const QRect& bounds) const;
    std::optional<QColor> Color() const { return m_color; }
    bool HasPicture() const { return !m_image.isNull(); }

private:
    std::optional<QColor> m_color;
    // The image reads these pixels in place; holding them keeps it valid.
    std::shared_ptr<const std::vector<uint8>> m_pixels;
    QImage m_image;
    QRectF m_source;
    QRectF m_destination;
    uint32 m_options = 0;
};

}  // namespace jv::qt
