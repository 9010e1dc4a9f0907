// SPDX-License-Identifier: MIT
// A BListView inside a BScrollView: the scroll view is a frame with the
// border, the list a QListView whose viewport stands at the list's frame and
// whose own scroll bars fill the room the scroll view keeps beside it.
#pragma once

#include <QFrame>
#include <QListView>

#include "LetterJump.h"
#include "ViewBackground.h"
#include "ViewWidget.h"

namespace jv::qt {

class RowListModel;

class ScrollFrame : public QFrame, public ViewWidget {
public:
    explicit ScrollFrame(QWidget* parent);

    QWidget* Widget() override { return this; }
    void Apply(const ViewState& state, const ViewState* previous) override;
    // The room the scroll bars take beside `view`, when it is the target.
    QSize BarsBeside(ViewId view) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewId m_target = nullptr;
    bool m_horizontal = false;
    bool m_vertical = false;
    ViewBackground m_background;
};

class ListWidget : public QListView, public ViewWidget {
public:
    ListWidget(ViewId id, QWidget* parent, InputSink& input);

    // What the list has painted since it was made: its frames, and those of
    // them that drew no row at all, which on a list with rows to show is a
    // blank picture.
    struct PaintedFrames {
        int frames = 0;
        int withoutRows = 0;
    };
    PaintedFrames Painted() const { return m_painted; }

    QWidget* Widget() override { return this; }
    QRect GeometryFor(const ViewState& state) const override;
    void Apply(const ViewState& state, const ViewState* previous) override;
    RowListModel* Rows() const { return m_model; }
    // Every row offered to Qt first, so that the search reaches them all.
    void keyboardSearch(const QString& search) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Every row offered first, so that a key moves as far as the list goes.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The scroll bar stands for every row, offered or not yet.
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ShowSelection(int32 row);
    void JumpByLetter(LetterJump jump);
    void ScrollToRow(int32 row);
    void OfferRow(int32 row);
    int WaitingReach() const;
    void UserSelected(const QItemSelection& selected);
    void UserInvoked(const QModelIndex& index);
    void KeepSelection();
    const ScrollFrame* EnclosingScrollView() const;

    ViewId m_id;
    InputSink& m_input;
    RowListModel* m_model;
    ViewBackground m_background;
    bool m_offerPosted = false;
    PaintedFrames m_painted;
    int m_rowsDrawn = 0;  // by the frame being painted
};

}  // namespace jv::qt
