// SPDX-License-Identifier: MIT
// Acting as a user on a window, the same way on every display.
//
// HeadlessUser posts what a display would post for each action; the Qt
// display's tests have a user of their own that works the real widgets. Each
// action returns once the input has been handed over, not once it is handled:
// call Settle to wait for that.
#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include <string>

#include "Idle.h"

class BWindow;
class BListView;
class BControl;
class BTextControl;
class BTabView;
class BView;

namespace jv {
class HeadlessDisplay;
}

namespace jv::testing {

class User {
public:
    virtual ~User() = default;

    virtual void ClickRow(BWindow* window, BListView* list, int32 index) = 0;
    virtual void DoubleClickRow(BWindow* window, BListView* list, int32 index) = 0;
    virtual void PressEnterOnRow(BWindow* window, BListView* list, int32 index) = 0;
    virtual void Click(BWindow* window, BControl* control) = 0;
    // Types `text` over the field's text; `commit` presses Enter afterwards.
    virtual void Type(BWindow* window, BTextControl* field, const std::string& text,
                      bool commit) = 0;
    virtual void ChooseTab(BWindow* window, BTabView* tabs, int32 index) = 0;
    virtual void MoveWindow(BWindow* window, float left, float top) = 0;
    virtual void PressClose(BWindow* window) = 0;
    // Escape, with no view in the window taking it.
    virtual void PressEscape(BWindow* window) = 0;
    // The left mouse button pressed at `where` in `view` (a box, a plain view).
    virtual void ClickView(BWindow* window, BView* view, BPoint where) = 0;
    // `key` (a letter, or B_LEFT_ARROW ...) with `modifiers` (B_COMMAND_KEY ...)
    // pressed with the window active.
    virtual void PressShortcut(BWindow* window, uint32 key, uint32 modifiers) = 0;

    // How the next alert will be answered.
    virtual void AnswerNextAlert(int32 button) = 0;
    virtual void PressEnterInNextAlert() = 0;
    virtual void PressEscapeInNextAlert() = 0;

    // Returns once the window has handled all input given so far and the
    // display shows what the window reported.
    virtual void Settle(BWindow* window) = 0;
};

class HeadlessUser : public User {
public:
    explicit HeadlessUser(HeadlessDisplay& display) : m_display(display) {}

    void ClickRow(BWindow* window, BListView* list, int32 index) override;
    void DoubleClickRow(BWindow* window, BListView* list, int32 index) override;
    void PressEnterOnRow(BWindow* window, BListView* list, int32 index) override;
    void Click(BWindow* window, BControl* control) override;
    void Type(BWindow* window, BTextControl* field, const std::string& text, bool commit) override;
    void ChooseTab(BWindow* window, BTabView* tabs, int32 index) override;
    void MoveWindow(BWindow* window, float left, float top) override;
    void PressClose(BWindow* window) override;
    void PressEscape(BWindow* window) override;

    void AnswerNextAlert(int32 button) override;
    void PressEnterInNextAlert() override;
    void PressEscapeInNextAlert() override;

    void Settle(BWindow* window) override;

    // A key that the view's widget hands on (Down or Escape in a text field).
    void PressKey(BWindow* window, BView* view, char key);
    void ClickView(BWindow* window, BView* view, BPoint where) override;
    // The window's shortcut for `key` with `modifiers`, when it has one.
    void PressShortcut(BWindow* window, uint32 key, uint32 modifiers) override;
    // Asks for the menu of a row and chooses its item `item` (-1: none).
    void ChooseFromRowMenu(BWindow* window, BListView* list, int32 row, int32 item);

private:
    HeadlessDisplay& m_display;
};

}  // namespace jv::testing
