// SPDX-License-Identifier: MIT
#include <ScrollView.h>
#include <TextView.h>
#include <gtest/gtest.h>

TEST(TextViewTest, StateCarriesTheTextWrappedFromItsStartInItsTextRect) {
    BTextView view(BRect(232, 3, 469, 200), "jvDetails", BRect(4, 2, 233, 195));
    view.SetViewColor(155, 255, 155, 0);
    jv::ViewState before = view.State();
    EXPECT_EQ(before.kind, jv::ViewKind::TextView);
    EXPECT_EQ(before.text, "");
    EXPECT_TRUE(before.wordWrap);
    EXPECT_EQ(before.textRect, BRect(4, 2, 233, 195));

    view.SetText("Star Hopper\nClone of starhop");
    jv::ViewState state = view.State();
    EXPECT_EQ(state.text, "Star Hopper\nClone of starhop");
    EXPECT_EQ(view.TextLength(), 28);
    EXPECT_GT(state.textSerial, before.textSerial);
    EXPECT_GT(state.scrollSerial, before.scrollSerial);
    EXPECT_EQ(state.scrollOffset, 0);
    view.SetWordWrap(false);
    EXPECT_FALSE(view.State().wordWrap);
}

TEST(TextViewTest, ScrollingGoesToAnOffsetWithinTheTextAndANewTextStartsAtTheTop) {
    BTextView view(BRect(0, 0, 100, 100), "text", BRect(0, 0, 100, 100));
    view.SetText("0123456789");
    struct Case {
        int32 asked, shown;
    };
    const Case cases[] = {{4, 4}, {-5, 0}, {10, 10}, {999, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        uint32 serial = view.State().scrollSerial;
        view.ScrollToOffset(c.asked);
        EXPECT_EQ(view.State().scrollOffset, c.shown);
        EXPECT_EQ(view.State().scrollSerial, serial + 1);
    }
    view.SetText(std::string("new"));
    EXPECT_EQ(view.State().scrollOffset, 0);
    view.SetText(static_cast<const char*>(nullptr));
    EXPECT_STREQ(view.Text(), "");
}

TEST(TextViewTest, AScrollViewFitsItsBarBesideTheText) {
    auto* text = new BTextView(BRect(282, 176, 455, 409), "jvHistory", BRect(2, 2, 171, 231));
    BScrollView scroll("jvHistoryScroll", text, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true,
                       B_PLAIN_BORDER);
    EXPECT_EQ(scroll.Frame(), BRect(281, 175, 456 + B_V_SCROLL_BAR_WIDTH, 410));
    EXPECT_EQ(text->Frame().LeftTop(), BPoint(1, 1));
    EXPECT_EQ(scroll.State().target, text);
}
