// SPDX-License-Identifier: MIT
#include "TextWidgets.h"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "ListWidgets.h"
#include "QtConversions.h"

namespace jv::qt {

TextViewWidget::TextViewWidget(ViewId id, QWidget* parent) : QPlainTextEdit(parent), m_id(id) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is the program's: no menu offers to change or lose its text.
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
}

const ScrollFrame* TextViewWidget::EnclosingScrollView() const {
    return dynamic_cast<const ScrollFrame*>(parentWidget());
}

QRect TextViewWidget::GeometryFor(const ViewState& state) const {
    QRect geometry = ViewWidget::GeometryFor(state);
    if (const ScrollFrame* scroll = EnclosingScrollView())
        geometry.setSize(geometry.size() + scroll->BarsBeside(m_id));
    return geometry;
}

void TextViewWidget::Apply(const ViewState& state, const ViewState* previous) {
    if (previous == nullptr) {
        QSize bars = EnclosingScrollView() != nullptr ? EnclosingScrollView()->BarsBeside(m_id)
                                                      : QSize(0, 0);
        setVerticalScrollBarPolicy(bars.width() > 0 ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(bars.height() > 0 ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    }
    setLineWrapMode(state.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    int margin =
        static_cast<int>(std::max(0.0f, std::min(state.textRect.left, state.textRect.top)));
    if (document()->documentMargin() != margin) document()->setDocumentMargin(margin);
    m_background.Set(state);
    // Without a view colour of its own the text stands on its parent's, as a
    // string view's does.
    QPalette shown = palette();
    shown.setColor(QPalette::Base, m_background.Color().value_or(Qt::transparent));
    setPalette(shown);
    viewport()->setAutoFillBackground(m_background.Color().has_value());
    bool newText = previous == nullptr || previous->textSerial != state.textSerial;
    if (newText) setPlainText(toQString(state.text));
    if (newText || previous->scrollSerial != state.scrollSerial)
        ShowFrom(state.text, state.scrollOffset);
}

void TextViewWidget::ShowFrom(const std::string& text, int32 offset) {
    // The view's offsets count bytes of UTF-8; Qt's count UTF-16 units.
    size_t bytes = std::min(static_cast<size_t>(std::max(offset, 0)), text.size());
    int position = static_cast<int>(toQString(text.substr(0, bytes)).size());
    QTextCursor cursor(document());
    cursor.setPosition(std::min(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    // The line that holds it at the top, not merely somewhere in sight.
    verticalScrollBar()->setValue(cursor.block().firstLineNumber());
}

}  // namespace jv::qt
