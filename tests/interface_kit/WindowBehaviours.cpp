// SPDX-License-Identifier: MIT
#include "WindowBehaviours.h"

#include <Bitmap.h>

#include <chrono>
#include <thread>

namespace jv::test {

void WindowBehaviourTest::SetUp() {
    m_session = GetParam().make();
    window = new TestWindow;
    gone = window->Gone();
    window->Show();
    settle();
}

void WindowBehaviourTest::TearDown() {
    if (window != nullptr) {
        user().PressClose(window);
        while (gone.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            user().Settle(nullptr);
    }
    m_session.reset();
}

TEST_P(WindowBehaviourTest, SelectingARowSendsTheSelectionMessageOnce) {
    user().ClickRow(window, window->list, 2);
    settle();
    EXPECT_EQ(window->CountReceived(kRowSelected), 1);
    EXPECT_EQ(window->CountReceived(kRowInvoked), 0);
    EXPECT_EQ(window->list->CurrentSelection(), 2);
    // The same row again is no change of selection.
    user().ClickRow(window, window->list, 2);
    settle();
    EXPECT_EQ(window->CountReceived(kRowSelected), 1);
    ASSERT_TRUE(shown(window->list).has_value());
    EXPECT_EQ(shown(window->list)->selection, 2);
}

TEST_P(WindowBehaviourTest, ADoubleClickOrEnterOnARowSendsTheInvocationMessage) {
    user().DoubleClickRow(window, window->list, 3);
    settle();
    EXPECT_EQ(window->CountReceived(kRowInvoked), 1);
    EXPECT_EQ(window->list->CurrentSelection(), 3);
    user().PressEnterOnRow(window, window->list, 3);
    settle();
    EXPECT_EQ(window->CountReceived(kRowInvoked), 2);
    // Selection first, then the invocation, as the window sees them.
    std::vector<uint32> received = window->Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), kRowSelected);
}

TEST_P(WindowBehaviourTest, APressInABoxReachesItsMouseDownWhereItWas) {
    user().ClickView(window, window->box, BPoint(120, 60));
    settle();
    user().ClickView(window, window->box, BPoint(7, 40));
    settle();
    std::vector<BPoint> clicks = window->BoxClicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], BPoint(120, 60));
    EXPECT_EQ(clicks[1], BPoint(7, 40));
    // A press on a plain view reaches its MouseDown too, which does nothing by default.
    user().ClickView(window, window->background, BPoint(5, 250));
    settle();
    EXPECT_EQ(window->BoxClicks().size(), 2u);
}

TEST_P(WindowBehaviourTest, AnArrowShortcutWithCtrlPostsItsMessage) {
    user().PressShortcut(window, B_RIGHT_ARROW, B_COMMAND_KEY);
    settle();
    EXPECT_EQ(window->CountReceived(kNextPicture), 1);
    user().PressShortcut(window, B_RIGHT_ARROW, 0);
    settle();
    EXPECT_EQ(window->CountReceived(kNextPicture), 1);
}

TEST_P(WindowBehaviourTest, RadioButtonsExcludeTheirSiblings) {
    user().Click(window, window->radioA);
    settle();
    EXPECT_EQ(window->radioA->Value(), B_CONTROL_ON);
    EXPECT_EQ(window->radioB->Value(), B_CONTROL_OFF);
    user().Click(window, window->radioB);
    settle();
    EXPECT_EQ(window->radioA->Value(), B_CONTROL_OFF);
    EXPECT_EQ(window->radioB->Value(), B_CONTROL_ON);
    EXPECT_EQ(window->CountReceived(kRadioA), 1);
    EXPECT_EQ(window->CountReceived(kRadioB), 1);
    ASSERT_TRUE(shown(window->radioA).has_value());
    EXPECT_EQ(shown(window->radioA)->value, B_CONTROL_OFF);
    EXPECT_EQ(shown(window->radioB)->value, B_CONTROL_ON);
}

TEST_P(WindowBehaviourTest, ACheckBoxClickFlipsItsValueAndSendsItsMessage) {
    user().ChooseTab(window, window->tabs, 1);
    settle();
    user().Click(window, window->check);
    settle();
    EXPECT_EQ(window->check->Value(), B_CONTROL_ON);
    user().Click(window, window->check);
    settle();
    EXPECT_EQ(window->check->Value(), B_CONTROL_OFF);
    EXPECT_EQ(window->CountReceived(kCheckClicked), 2);
    EXPECT_EQ(shown(window->check)->value, B_CONTROL_OFF);
}

TEST_P(WindowBehaviourTest, ATextFieldSendsItsMessageOnlyForACommittedChange) {
    user().ChooseTab(window, window->tabs, 1);
    settle();
    user().Type(window, window->field, "1024", false);
    settle();
    EXPECT_EQ(window->CountReceived(kTextChanged), 0);
    EXPECT_STREQ(window->field->Text(), "800");
    user().Type(window, window->field, "1024", true);
    settle();
    EXPECT_EQ(window->CountReceived(kTextChanged), 1);
    EXPECT_STREQ(window->field->Text(), "1024");
    // Committing the same text again is no change.
    user().Type(window, window->field, "1024", true);
    settle();
    EXPECT_EQ(window->CountReceived(kTextChanged), 1);
}

TEST_P(WindowBehaviourTest, ATabCanBeChosen) {
    EXPECT_EQ(window->tabs->Selection(), 0);
    user().ChooseTab(window, window->tabs, 1);
    settle();
    EXPECT_EQ(window->tabs->Selection(), 1);
    EXPECT_EQ(shown(window->tabs)->selectedTab, 1);
    user().ChooseTab(window, window->tabs, 0);
    settle();
    EXPECT_EQ(window->tabs->Selection(), 0);
}

TEST_P(WindowBehaviourTest, AViewBitmapIsShownAndCleared) {
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, 63, 47));
    BBox* box = window->box;
    window->PostTask([&] {
        box->SetViewBitmap(bitmap.get(), bitmap->Bounds(), box->Bounds());
        box->SetLabel("");
        box->Invalidate();
    });
    settle();
    auto withBitmap = shown(box);
    ASSERT_TRUE(withBitmap.has_value());
    EXPECT_NE(withBitmap->bitmap.pixels, nullptr);
    EXPECT_EQ(withBitmap->bitmap.destination, box->Bounds());
    EXPECT_EQ(withBitmap->bitmap.source, BRect(0, 0, 63, 47));
    window->PostTask([&] {
        box->ClearViewBitmap();
        bitmap.reset();
        box->SetLabel("No Screen Shot");
    });
    settle();
    auto cleared = shown(box);
    EXPECT_EQ(cleared->bitmap.pixels, nullptr);
    EXPECT_EQ(cleared->label, "No Screen Shot");
}

TEST_P(WindowBehaviourTest, AlertsGiveThePressedButtonEnterTheLastAndEscapeTheShortcut) {
    auto ask = [] {
        auto* alert = new BAlert("romalert", "My ROMFile doesn't exist.", "Quit", "Go For It",
                                 "What?", B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
        alert->SetShortcut(0, B_ESCAPE);
        return alert->Go();
    };
    user().AnswerNextAlert(1);
    EXPECT_EQ(ask(), 1);
    user().PressEnterInNextAlert();
    EXPECT_EQ(ask(), 2);
    user().PressEscapeInNextAlert();
    EXPECT_EQ(ask(), 0);
}

TEST_P(WindowBehaviourTest, TheCloseButtonReachesQuitRequestedAndTheWindowGoes) {
    auto quitRequests = window->quitRequests;
    user().PressClose(window);
    while (gone.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        user().Settle(nullptr);
    window = nullptr;
    EXPECT_EQ(quitRequests->load(), 1);
}

TEST_P(WindowBehaviourTest, AnUnknownCodeReachesTheWindowsOwnHandling) {
    window->PostMessage('zzzz');
    settle();
    EXPECT_EQ(window->NotUnderstoodCount(), 1);
    EXPECT_EQ(window->LastNotUnderstood(), static_cast<uint32>('zzzz'));
    EXPECT_TRUE(window->Received().empty());
}

}  // namespace jv::test
