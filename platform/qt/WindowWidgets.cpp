// SPDX-License-Identifier: MIT
#include "WindowWidgets.h"

#include <AppDefs.h>
#include <InputMessages.h>
#include <InterfaceDefs.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMoveEvent>
#include <QShortcut>

#include "QtConversions.h"

namespace jv::qt {
namespace {

Qt::WindowFlags windowFlagsFor(const WindowState& state) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if ((state.flags & B_NOT_CLOSABLE) == 0) flags |= Qt::WindowCloseButtonHint;
    if ((state.flags & B_NOT_MINIMIZABLE) == 0) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

QKeySequence keySequenceFor(const ShortcutState& shortcut) {
    QString keys;
    if ((shortcut.modifiers & B_COMMAND_KEY) != 0) keys += "Ctrl+";
    if ((shortcut.modifiers & B_CONTROL_KEY) != 0) keys += "Meta+";
    if ((shortcut.modifiers & B_SHIFT_KEY) != 0) keys += "Shift+";
    switch (shortcut.key) {
        case B_LEFT_ARROW:
            keys += "Left";
            break;
        case B_RIGHT_ARROW:
            keys += "Right";
            break;
        case B_UP_ARROW:
            keys += "Up";
            break;
        case B_DOWN_ARROW:
            keys += "Down";
            break;
        default:
            keys += QChar(static_cast<char16_t>(shortcut.key)).toUpper();
            break;
    }
    return QKeySequence(keys);
}

}  // namespace

WindowWidget::WindowWidget(const WindowState& state, InputSink& input)
    : QWidget(nullptr, windowFlagsFor(state)), m_input(input) {}

void WindowWidget::Place(const WindowState& state) {
    setWindowTitle(toQString(state.title));
    QRect content = toQRect(state.frame);
    // The views do not follow a resized window, so no window is resizable.
    if (size() != content.size()) setFixedSize(content.size());
    if (geometry().topLeft() == content.topLeft() && m_placed == content.topLeft()) return;
    m_placed = content.topLeft();
    setGeometry(content);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    m_input.Post(BMessage(B_QUIT_REQUESTED));
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // What no widget took; the window's shortcuts decide what it does.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    BMessage key(input::kKeyDown);
    key.AddInt32("key", B_ESCAPE);
    key.AddInt32("modifiers", 0);
    m_input.Post(key);
}

void WindowWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    QPoint at = geometry().topLeft();
    if (at == m_placed) return;
    m_placed = at;
    BMessage moved(input::kWindowMoved);
    moved.AddFloat("x", static_cast<float>(at.x()));
    moved.AddFloat("y", static_cast<float>(at.y()));
    m_input.Post(moved);
}

ShownWindow::ShownWindow(const WindowState& state, BMessenger input)
    : m_input(std::move(input)),
      m_topLevel(std::make_unique<WindowWidget>(state, m_input)),
      m_state(state) {
    InputSink::Applying applying(m_input);
    m_topLevel->Place(state);
    ApplyShortcuts(state);
}

ShownWindow::~ShownWindow() {
    InputSink::Applying applying(m_input);
    m_topLevel.reset();
}

void ShownWindow::AddViews(const std::vector<ViewState>& views) {
    InputSink::Applying applying(m_input);
    for (const ViewState& state : views) {
        if (m_views.count(state.id) != 0) continue;
        auto parent = m_views.find(state.parent);
        bool hasParent = state.parent != nullptr && parent != m_views.end();
        QWidget* parentWidget = hasParent ? parent->second.widget->ChildParent() : m_topLevel.get();
        ViewWidget* view = makeViewWidget(state, parentWidget, m_input);
        view->Widget()->setGeometry(view->GeometryFor(state));
        view->Apply(state, nullptr);
        if (!state.toolTip.empty())
            view->Widget()->setToolTip(QString::fromStdString(state.toolTip));
        view->Widget()->show();
        m_views.emplace(state.id, ShownView{view, state});
        if (hasParent) parent->second.widget->ChildAdded(view);
    }
}

void ShownWindow::ApplyView(const ViewState& state) {
    auto found = m_views.find(state.id);
    if (found == m_views.end()) return;
    InputSink::Applying applying(m_input);
    ShownView& shown = found->second;
    if (shown.state.frame != state.frame)
        shown.widget->Widget()->setGeometry(shown.widget->GeometryFor(state));
    shown.widget->Apply(state, &shown.state);
    if (shown.state.toolTip != state.toolTip)
        shown.widget->Widget()->setToolTip(QString::fromStdString(state.toolTip));
    shown.state = state;
}

void ShownWindow::ApplyWindow(const WindowState& state) {
    InputSink::Applying applying(m_input);
    m_topLevel->Place(state);
    ApplyShortcuts(state);
    if (m_focusShown && state.focusSerial != m_state.focusSerial) ApplyFocus(state);
    m_state = state;
}

void ShownWindow::ApplyFocus(const WindowState& state) {
    auto found = m_views.find(state.focus);
    if (found == m_views.end()) {
        if (QWidget* focused = m_topLevel->focusWidget()) focused->clearFocus();
        return;
    }
    found->second.widget->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

void ShownWindow::ApplyShortcuts(const WindowState& state) {
    // Shortcuts are only ever added, so the new ones are those past the old count.
    for (size_t i = m_shortcuts.size(); i < state.shortcuts.size(); ++i) {
        // Escape reaches the window as a key no widget took (keyPressEvent).
        if (state.shortcuts[i].key == static_cast<uint32>(B_ESCAPE)) continue;
        auto* shortcut = new QShortcut(keySequenceFor(state.shortcuts[i]), m_topLevel.get());
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, m_topLevel.get(), [this, i] {
            BMessage message(input::kShortcut);
            message.AddInt32("index", static_cast<int32>(i));
            m_input.Post(message);
        });
    }
    m_shortcuts = state.shortcuts;
}

void ShownWindow::Show() {
    InputSink::Applying applying(m_input);
    m_topLevel->show();
    m_focusShown = true;
    if (m_state.focus != nullptr) ApplyFocus(m_state);
}

QWidget* ShownWindow::WidgetFor(ViewId view) const {
    auto found = m_views.find(view);
    return found == m_views.end() ? nullptr : found->second.widget->Widget();
}

const ViewState* ShownWindow::Shown(ViewId view) const {
    auto found = m_views.find(view);
    return found == m_views.end() ? nullptr : &found->second.state;
}

}  // namespace jv::qt
