// SPDX-License-Identifier: MIT
// The views that hold text or other views: a plain view, a string view, a
// box, a tab view. Each paints its view colour and view bitmap first.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <vector>

#include "ViewBackground.h"
#include "ViewWidget.h"

class QMouseEvent;
class QTabBar;

namespace jv::qt {

// A press of the left button goes to the window as B_MOUSE_DOWN, for the
// view's MouseDown.
class PlainWidget : public QWidget, public ViewWidget {
public:
    PlainWidget(ViewId id, QWidget* parent, InputSink& input)
        : QWidget(parent), m_id(id), m_input(input) {}

    QWidget* Widget() override { return this; }
    void Apply(const ViewState& state, const ViewState* previous) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ViewId m_id;
    InputSink& m_input;
    ViewBackground m_background;
};

class StringWidget : public QLabel, public ViewWidget {
public:
    explicit StringWidget(QWidget* parent);

    QWidget* Widget() override { return this; }
    void Apply(const ViewState& state, const ViewState* previous) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewBackground m_background;
};

// The label sits in the top edge; the bitmap lies under the frame and the
// label. A press goes to the window as a plain view's does.
class BoxWidget : public QGroupBox, public ViewWidget {
public:
    BoxWidget(ViewId id, QWidget* parent, InputSink& input)
        : QGroupBox(parent), m_id(id), m_input(input) {}

    QWidget* Widget() override { return this; }
    void Apply(const ViewState& state, const ViewState* previous) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ViewId m_id;
    InputSink& m_input;
    int32 m_border = 0;
    ViewBackground m_background;
};

// The tabs along the top and, under them, a pane that holds the pages at
// their frames. The pages are the tab view's children in tab order; only the
// selected one shows. A tab the user picks goes to the window, which decides.
class TabWidget : public QWidget, public ViewWidget {
public:
    TabWidget(ViewId id, QWidget* parent, InputSink& input);

    QWidget* Widget() override { return this; }
    QWidget* ChildParent() override { return m_pane; }
    void Apply(const ViewState& state, const ViewState* previous) override;
    void ChildAdded(ViewWidget* child) override;
    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void ShowSelectedPage();
    void UserChose(int index);

    ViewId m_id;
    InputSink& m_input;
    QTabBar* m_bar;
    QWidget* m_pane;
    std::vector<QWidget*> m_pages;
    int m_selected = 0;
    ViewBackground m_background;
};

}  // namespace jv::qt
