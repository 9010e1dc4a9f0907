// SPDX-License-Identifier: MIT
// A user for the Qt display's tests: it works the real widgets with QTest
// (clicks at a row's place, double clicks, keys, typing, the tab bar, moving
// and closing the window) and answers alerts by pressing their buttons or
// keys once they show.
//
// Call it on the Qt thread. Settle processes Qt events until the window has
// handled everything given so far and the display shows what it reported.
#pragma once

#include <User.h>

#include <QObject>
#include <deque>

#include "QtHandOver.h"

class QAbstractButton;
class QListView;

namespace jv {
class QtDisplay;
}

namespace jv::qt {

class QtUser : public QObject, public jv::testing::User {
public:
    explicit QtUser(QtDisplay& display);
    ~QtUser() override;

    void ClickRow(BWindow* window, BListView* list, int32 index) override;
    void DoubleClickRow(BWindow* window, BListView* list, int32 index) override;
    // Clicks the row first when it is not the current one, as a user would.
    void PressEnterOnRow(BWindow* window, BListView* list, int32 index) override;
    void Click(BWindow* window, BControl* control) override;
    void Type(BWindow* window, BTextControl* field, const std::string& text, bool commit) override;
    void ChooseTab(BWindow* window, BTabView* tabs, int32 index) override;
    void MoveWindow(BWindow* window, float left, float top) override;
    void PressClose(BWindow* window) override;
    void PressEscape(BWindow* window) override;
    void ClickView(BWindow* window, BView* view, BPoint where) override;
    void PressShortcut(BWindow* window, uint32 key, uint32 modifiers) override;

    void AnswerNextAlert(int32 button) override;
    void PressEnterInNextAlert() override;
    void PressEscapeInNextAlert() override;

    void Settle(BWindow* window) override;

    // A key pressed in the list, as it is (Qt::Key_Down, Qt::Key_PageDown...).
    void PressKeyInList(BWindow* window, BListView* list, int key);
    // Letters typed into the list, as keyboard search takes them.
    void TypeInList(BWindow* window, BListView* list, const std::string& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Answer {
        enum class Kind { Button, Enter, Escape } kind;
        int32 button = 0;
    };

    QListView* ListWidget(BWindow* window, BListView* list) const;
    void ClickAtRow(QListView* view, int32 index, bool twice);
    void QueueAnswer(Answer answer);
    void AnswerShownAlert();
    // Waits, processing Qt events, until the window's queue is empty.
    // False when the window quit first.
    bool WaitUntilIdle(BWindow* window);

    QtDisplay& m_display;
    std::deque<Answer> m_answers;
    CallReceiver m_wakeUps;  // for the threads that wait for a window
};

}  // namespace jv::qt
