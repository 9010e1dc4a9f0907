// SPDX-License-Identifier: MIT
// One window on screen: a top-level widget whose content area stands at the
// window's frame, a widget for every view, and the states they show.
#pragma once

#include <ViewState.h>

#include <QPoint>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "ViewWidget.h"

namespace jv::qt {

// The close button, the user's moves and Escape become input; the window decides.
class WindowWidget : public QWidget {
public:
    WindowWidget(const WindowState& state, InputSink& input);

    // Title, size and place; a place the widget already has is left alone.
    void Place(const WindowState& state);
    // The window holds the Menu key as a shortcut of its own: the menu that
    // the windowing system asks for at the same press is not opened too.
    void SetMenuKeyTaken(bool taken) { m_menuKeyTaken = taken; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    InputSink& m_input;
    // Where the window last put it: a move to anywhere else is the user's.
    QPoint m_placed;
    bool m_menuKeyTaken = false;
};

class ShownWindow {
public:
    ShownWindow(const WindowState& state, BMessenger input);
    ~ShownWindow();

    // Views in attach order, each after its parent.
    void AddViews(const std::vector<ViewState>& views);
    void ApplyView(const ViewState& state);
    void ApplyWindow(const WindowState& state);
    void Show();

    QWidget* TopLevel() const { return m_topLevel.get(); }
    QWidget* WidgetFor(ViewId view) const;
    const ViewState* Shown(ViewId view) const;

private:
    struct ShownView {
        ViewWidget* widget;  // owned by its Qt parent
        ViewState state;
    };

    void ApplyFocus(const WindowState& state);
    void ApplyShortcuts(const WindowState& state);

    InputSink m_input;  // declared first: it outlives the widgets that hold it
    std::unique_ptr<WindowWidget> m_topLevel;
    std::map<ViewId, ShownView> m_views;
    WindowState m_state;
    bool m_focusShown = false;
    std::vector<ShortcutState> m_shortcuts;
};

}  // namespace jv::qt
