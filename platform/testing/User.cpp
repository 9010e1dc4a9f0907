// SPDX-License-Identifier: MIT
#include "User.h"

#include <AppDefs.h>
#include <Control.h>
#include <HeadlessDisplay.h>
#include <InputMessages.h>
#include <ListView.h>
#include <TabView.h>
#include <TextControl.h>
#include <Window.h>

#include <optional>

namespace jv::testing {
namespace {

void post(BWindow* window, const BMessage& message) {
    window->Messenger().SendMessage(message);
}

BMessage about(uint32 what, const void* view, int32 index = -1) {
    BMessage message(what);
    message.AddPointer("view", view);
    if (index >= 0) message.AddInt32("index", index);
    return message;
}

}  // namespace

void HeadlessUser::ClickRow(BWindow* window, BListView* list, int32 index) {
    post(window, about(input::kSelectRow, list, index));
}

void HeadlessUser::DoubleClickRow(BWindow* window, BListView* list, int32 index) {
    post(window, about(input::kSelectRow, list, index));
    post(window, about(input::kInvokeRow, list, index));
}

void HeadlessUser::PressEnterOnRow(BWindow* window, BListView* list, int32 index) {
    post(window, about(input::kInvokeRow, list, index));
}

void HeadlessUser::Click(BWindow* window, BControl* control) {
    post(window, about(input::kClickControl, control));
}

void HeadlessUser::Type(BWindow* window, BTextControl* field, const std::string& text,
                        bool commit) {
    // Key by key, as a display reports it; a field that does not follow
    // each key sees only the commit.
    for (size_t typed = 1; typed <= text.size(); ++typed) {
        BMessage modified = about(input::kModifyText, field);
        modified.AddString("text", text.substr(0, typed));
        post(window, modified);
    }
    if (text.empty()) {
        BMessage modified = about(input::kModifyText, field);
        modified.AddString("text", "");
        post(window, modified);
    }
    if (!commit) return;
    BMessage message = about(input::kCommitText, field);
    message.AddString("text", text);
    post(window, message);
}

void HeadlessUser::ChooseTab(BWindow* window, BTabView* tabs, int32 index) {
    post(window, about(input::kChooseTab, tabs, index));
}

void HeadlessUser::MoveWindow(BWindow* window, float left, float top) {
    BMessage message(input::kWindowMoved);
    message.AddFloat("x", left);
    message.AddFloat("y", top);
    post(window, message);
}

void HeadlessUser::PressClose(BWindow* window) {
    post(window, BMessage(B_QUIT_REQUESTED));
}

void HeadlessUser::PressEscape(BWindow* window) {
    BMessage key(input::kKeyDown);
    key.AddInt32("key", B_ESCAPE);
    key.AddInt32("modifiers", 0);
    post(window, key);
}

void HeadlessUser::PressKey(BWindow* window, BView* view, char key) {
    BMessage message = about(input::kKeyDown, view);
    message.AddInt32("key", key);
    post(window, message);
}

void HeadlessUser::ClickView(BWindow* window, BView* view, BPoint where) {
    BMessage message = about(B_MOUSE_DOWN, view);
    message.AddFloat("x", where.x);
    message.AddFloat("y", where.y);
    post(window, message);
}

void HeadlessUser::PressShortcut(BWindow* window, uint32 key, uint32 modifiers) {
    // The display's copy: the window's own state belongs to its thread.
    std::optional<WindowState> shown = m_display.Window(window);
    if (!shown) return;
    const std::vector<ShortcutState>& shortcuts = shown->shortcuts;
    for (size_t i = 0; i < shortcuts.size(); ++i) {
        if (shortcuts[i] == ShortcutState{key, modifiers}) {
            BMessage message(input::kShortcut);
            message.AddInt32("index", static_cast<int32>(i));
            post(window, message);
        }
    }
}

void HeadlessUser::ChooseFromRowMenu(BWindow* window, BListView* list, int32 row, int32 item) {
    m_display.QueueMenuChoice(item);
    BMessage message = about(input::kRowMenu, list, row);
    message.AddFloat("x", 100);
    message.AddFloat("y", 100);
    post(window, message);
}

void HeadlessUser::AnswerNextAlert(int32 button) {
    m_display.QueueAlertAnswer(button);
}

void HeadlessUser::PressEnterInNextAlert() {
    m_display.QueueAlertKey(HeadlessDisplay::AlertKey::Enter);
}

void HeadlessUser::PressEscapeInNextAlert() {
    m_display.QueueAlertKey(HeadlessDisplay::AlertKey::Escape);
}

void HeadlessUser::Settle(BWindow* window) {
    waitUntilIdle(window);
}

}  // namespace jv::testing
