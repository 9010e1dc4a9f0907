// SPDX-License-Identifier: MIT
#include "WindowWidgets.h"

#include <AppDefs.h>
#include <InputMessages.h>
#include <InterfaceDefs.h>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMoveEvent>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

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

// The keys that type no character, as Qt names them; a character's key is
// its upper-case letter.
Qt::Key qtKeyFor(uint32 key) {
    constexpr uint32 kFunctionKeys = 12;
    if (key >= B_F1_KEY && key < B_F1_KEY + kFunctionKeys)
        return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(key - B_F1_KEY));
    if (key == B_MENU_KEY) return Qt::Key_Menu;
    switch (key) {
        case B_LEFT_ARROW:
            return Qt::Key_Left;
        case B_RIGHT_ARROW:
            return Qt::Key_Right;
        case B_UP_ARROW:
            return Qt::Key_Up;
        case B_DOWN_ARROW:
            return Qt::Key_Down;
        default:
            break;
    }
    return static_cast<Qt::Key>(QChar(static_cast<char16_t>(key)).toUpper().unicode());
}

QKeySequence keySequenceFor(const ShortcutState& shortcut) {
    Qt::KeyboardModifiers modifiers;
    if ((shortcut.modifiers & B_COMMAND_KEY) != 0) modifiers |= Qt::ControlModifier;
    if ((shortcut.modifiers & B_CONTROL_KEY) != 0) modifiers |= Qt::MetaModifier;
    if ((shortcut.modifiers & B_SHIFT_KEY) != 0) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, qtKeyFor(shortcut.key)));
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

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    // The windowing system follows a press of the Menu key with a menu event
    // of its own, for the focused widget; the window's shortcut has already
    // opened its menu for it.
    if (m_menuKeyTaken && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
        return true;
    return QWidget::eventFilter(watched, event);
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
    bool menuKey = std::any_of(m_shortcuts.begin(), m_shortcuts.end(),
                               [](const ShortcutState& keys) { return keys.key == B_MENU_KEY; });
    m_topLevel->SetMenuKeyTaken(menuKey);
}

void ShownWindow::Show() {
    InputSink::Applying applying(m_input);
    m_topLevel->show();
    // Its events pass the window's filter before any widget sees them.
    if (QWindow* handle = m_topLevel->windowHandle()) handle->installEventFilter(m_topLevel.get());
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
