// SPDX-License-Identifier: MIT
#include "QtUser.h"

#include <Idle.h>
#include <Window.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "AlertDialog.h"
#include "QtDisplay.h"

namespace jv::qt {
namespace {

// A safety net only: a window that stays busy this long is stuck.
constexpr auto kIdleTimeout = std::chrono::seconds(60);

QWidget* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == AlertDialog::kObjectName && widget->isVisible()) return widget;
    return nullptr;
}

}  // namespace

QtUser::QtUser(QtDisplay& display) : m_display(display) {
    qApp->installEventFilter(this);
}

QtUser::~QtUser() {
    qApp->removeEventFilter(this);
}

QListView* QtUser::ListWidget(BWindow* window, BListView* list) const {
    return qobject_cast<QListView*>(m_display.ViewWidget(window, list));
}

void QtUser::ClickAtRow(QListView* view, int32 index, bool twice) {
    if (view == nullptr) return;
    QModelIndex row = view->model()->index(index, 0);
    if (!row.isValid()) return;
    // A user scrolls a row into sight before clicking it; scrolling alone selects nothing.
    view->scrollTo(row);
    QPoint at = view->visualRect(row).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (!twice) return;
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void QtUser::ClickRow(BWindow* window, BListView* list, int32 index) {
    ClickAtRow(ListWidget(window, list), index, false);
}

void QtUser::DoubleClickRow(BWindow* window, BListView* list, int32 index) {
    ClickAtRow(ListWidget(window, list), index, true);
}

void QtUser::PressEnterOnRow(BWindow* window, BListView* list, int32 index) {
    QListView* view = ListWidget(window, list);
    if (view == nullptr) return;
    if (view->currentIndex().row() != index) ClickAtRow(view, index, false);
    QTest::keyClick(view, Qt::Key_Return);
}

void QtUser::PressKeyInList(BWindow* window, BListView* list, int key) {
    if (QListView* view = ListWidget(window, list)) QTest::keyClick(view, Qt::Key(key));
}

void QtUser::TypeInList(BWindow* window, BListView* list, const std::string& text) {
    if (QListView* view = ListWidget(window, list))
        QTest::keyClicks(view, QString::fromStdString(text));
}

void QtUser::Click(BWindow* window, BControl* control) {
    auto* button = qobject_cast<QAbstractButton*>(m_display.ViewWidget(window, control));
    if (button == nullptr) return;
    if (qobject_cast<QPushButton*>(button) != nullptr) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return;
    }
    // Only the indicator and the label take a click, not the rest of the frame.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement area = qobject_cast<QRadioButton*>(button) != nullptr
                                  ? QStyle::SE_RadioButtonClickRect
                                  : QStyle::SE_CheckBoxClickRect;
    QRect clickable = button->style()->subElementRect(area, &option, button) & button->rect();
    QPoint at = clickable.isEmpty() ? button->rect().center() : clickable.center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void QtUser::Type(BWindow* window, BTextControl* field, const std::string& text, bool commit) {
    QWidget* control = m_display.ViewWidget(window, field);
    QLineEdit* edit = control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
    if (edit == nullptr) return;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(text));
    if (commit) QTest::keyClick(edit, Qt::Key_Return);
}

void QtUser::ChooseTab(BWindow* window, BTabView* tabs, int32 index) {
    QWidget* control = m_display.ViewWidget(window, tabs);
    QTabBar* bar = control != nullptr ? control->findChild<QTabBar*>() : nullptr;
    if (bar == nullptr || index < 0 || index >= bar->count()) return;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void QtUser::MoveWindow(BWindow* window, float left, float top) {
    QWidget* widget = m_display.WindowWidget(window);
    if (widget == nullptr) return;
    QPoint content(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
    // move() places the frame; the content area lies inside it.
    QPoint frameOffset = widget->geometry().topLeft() - widget->pos();
    widget->move(content - frameOffset);
}

void QtUser::PressClose(BWindow* window) {
    if (QWidget* widget = m_display.WindowWidget(window)) widget->close();
}

void QtUser::PressEscape(BWindow* window) {
    if (QWidget* widget = m_display.WindowWidget(window)) {
        widget->activateWindow();
        QTest::keyClick(widget, Qt::Key_Escape);
    }
}

void QtUser::ClickView(BWindow* window, BView* view, BPoint where) {
    if (QWidget* widget = m_display.ViewWidget(window, view))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                          QPoint(static_cast<int>(where.x), static_cast<int>(where.y)));
}

void QtUser::PressShortcut(BWindow* window, uint32 key, uint32 modifiers) {
    QWidget* widget = m_display.WindowWidget(window);
    if (widget == nullptr) return;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if ((modifiers & B_COMMAND_KEY) != 0) held |= Qt::ControlModifier;
    if ((modifiers & B_CONTROL_KEY) != 0) held |= Qt::MetaModifier;
    if ((modifiers & B_SHIFT_KEY) != 0) held |= Qt::ShiftModifier;
    int qtKey = 0;
    switch (key) {
        case B_LEFT_ARROW:
            qtKey = Qt::Key_Left;
            break;
        case B_RIGHT_ARROW:
            qtKey = Qt::Key_Right;
            break;
        case B_UP_ARROW:
            qtKey = Qt::Key_Up;
            break;
        case B_DOWN_ARROW:
            qtKey = Qt::Key_Down;
            break;
        default:
            if (key >= 'a' && key <= 'z')
                qtKey = Qt::Key_A + static_cast<int>(key - 'a');
            else if (key < 128)
                qtKey = static_cast<int>(key);
            break;
    }
    widget->activateWindow();
    QTest::keyClick(widget, static_cast<Qt::Key>(qtKey), held);
}

void QtUser::AnswerNextAlert(int32 button) {
    QueueAnswer({Answer::Kind::Button, button});
}

void QtUser::PressEnterInNextAlert() {
    QueueAnswer({Answer::Kind::Enter, 0});
}

void QtUser::PressEscapeInNextAlert() {
    QueueAnswer({Answer::Kind::Escape, 0});
}

void QtUser::QueueAnswer(Answer answer) {
    m_answers.push_back(answer);
    // An alert may already be waiting.
    QTimer::singleShot(0, this, [this] { AnswerShownAlert(); });
}

bool QtUser::eventFilter(QObject* watched, QEvent* event) {
    // It sees the events posted from other threads before their receivers take them over.
    handover::acquire();
    // Answered from the alert's own event loop, once it runs.
    if (event->type() == QEvent::Show && watched->objectName() == AlertDialog::kObjectName)
        QTimer::singleShot(0, this, [this] { AnswerShownAlert(); });
    return QObject::eventFilter(watched, event);
}

void QtUser::AnswerShownAlert() {
    QPointer<QWidget> alert = shownAlert();
    if (alert == nullptr || m_answers.empty()) return;
    Answer answer = m_answers.front();
    m_answers.pop_front();
    switch (answer.kind) {
        case Answer::Kind::Button:
            if (auto* button =
                    alert->findChild<QPushButton*>(AlertDialog::ButtonName(answer.button)))
                QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Answer::Kind::Enter:
            QTest::keyClick(alert, Qt::Key_Return);
            break;
        case Answer::Kind::Escape:
            QTest::keyClick(alert, Qt::Key_Escape);
            break;
    }
    // Escape in an alert without a shortcut leaves it open for the next answer.
    if (alert != nullptr && alert->isVisible() && !m_answers.empty())
        QTimer::singleShot(0, this, [this] { AnswerShownAlert(); });
}

bool QtUser::WaitUntilIdle(BWindow* window) {
    struct Wait {
        std::atomic<bool> done{false};
        std::atomic<bool> idle{false};
    };
    auto wait = std::make_shared<Wait>();
    // The window may need the Qt thread meanwhile (an alert), so the waiting
    // is done elsewhere while this thread goes on processing events.
    std::thread helper([wait, window, wakeUps = &m_wakeUps] {
        wait->idle = jv::testing::waitUntilIdle(window);
        wait->done = true;
        postToQtThread(wakeUps, [] {});
    });
    QDeadlineTimer deadline(kIdleTimeout);
    QTimer heartbeat;  // lets the deadline be seen when no other event comes
    heartbeat.start(250);
    while (!wait->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!wait->done) {
        std::fprintf(stderr, "QtUser: the window did not go idle in time\n");
        helper.detach();
        return false;
    }
    helper.join();
    return wait->idle;
}

void QtUser::Settle(BWindow* window) {
    // Input that Qt still holds (a window move, say) reaches the window first.
    QCoreApplication::processEvents();
    if (window != nullptr) WaitUntilIdle(window);
    do {
        m_display.ApplyPending();
        QCoreApplication::processEvents();
    } while (m_display.HasPending());
}

}  // namespace jv::qt
