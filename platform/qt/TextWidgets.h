// SPDX-License-Identifier: MIT
// A text view on screen: read-only plain text, wrapped at the widget's width,
// with the vertical bar of its scroll view when it is the target of one.
#pragma once

#include <QPlainTextEdit>

#include "ViewBackground.h"
#include "ViewWidget.h"

namespace jv::qt {

class ScrollFrame;

class TextViewWidget : public QPlainTextEdit, public ViewWidget {
public:
    TextViewWidget(ViewId id, QWidget* parent);

    QWidget* Widget() override { return this; }
    QRect GeometryFor(const ViewState& state) const override;
    void Apply(const ViewState& state, const ViewState* previous) override;

private:
    const ScrollFrame* EnclosingScrollView() const;
    void ShowFrom(const std::string& text, int32 offset);

    ViewId m_id;
    ViewBackground m_background;
};

}  // namespace jv::qt
