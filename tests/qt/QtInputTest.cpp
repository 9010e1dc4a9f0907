// SPDX-License-Identifier: MIT
// Real Qt input, made with QTest on the widgets, reaching the window as the
// display's input messages and, through them, as the program's own messages.
#include <InputMessages.h>
#include <PopUpMenu.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "QtTestSupport.h"

namespace jv::test {
namespace {

using QtInputTest = QtWindowTest;

// Titles with first letters to search by, then enough rows to page through.
std::vector<std::string> gameTitles() {
    std::vector<std::string> titles = {"Asteroids", "Berzerk",  "Centipede", "Defender", "Frogger",
                                       "Galaga",    "Gauntlet", "Joust",     "Pac-Man",  "Qix",
                                       "Robotron",  "Tempest",  "Xevious",   "Zaxxon"};
    for (int i = 0; i < 50; ++i) titles.push_back("Zzyzx " + std::to_string(100 + i));
    return titles;
}

InputRecordingWindow* windowWithTitles(const std::vector<std::string>& titles) {
    auto* shown = new InputRecordingWindow(BRect(100, 80, 500, 380), 0);
    for (const std::string& title : titles) shown->list->AddItem(new BStringItem(title.c_str()));
    return shown;
}

std::vector<uint32> codes(const std::vector<ReceivedInput>& inputs) {
    std::vector<uint32> result;
    for (const ReceivedInput& input : inputs) result.push_back(input.what);
    return result;
}

struct ListKeyCase {
    const char* name;
    int32 startRow;
    int key;            // or 0 when `typed` is set
    const char* typed;  // letters for keyboard search
    int32 expectedRow;  // -1: see `movedBeyond`
    int32 movedBeyond;  // a page moves further than one row from the start
};
void PrintTo(const ListKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class ListKeyTest : public QtWindowTest, public ::testing::WithParamInterface<ListKeyCase> {};

TEST_P(ListKeyTest, EveryWayTheListMovesItsRowArrivesAsASelection) {
    const ListKeyCase& c = GetParam();
    std::vector<std::string> titles = gameTitles();
    InputRecordingWindow* shown = windowWithTitles(titles);
    shown->list->Select(c.startRow);
    shown->list->ScrollToSelection();
    Show(shown);
    int32 selectedBefore = window->CountReceived(kRowSelected);

    if (c.typed != nullptr)
        user->TypeInList(window, window->list, c.typed);
    else
        user->PressKeyInList(window, window->list, c.key);
    Settle();

    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_FALSE(inputs.empty());
    for (const ReceivedInput& input : inputs) {
        EXPECT_EQ(input.what, input::kSelectRow);
        EXPECT_EQ(input.view, window->list);
    }
    int32 row = window->list->CurrentSelection();
    EXPECT_EQ(inputs.back().index, row);
    if (c.expectedRow >= 0) {
        EXPECT_EQ(row, c.expectedRow) << titles[static_cast<size_t>(row)];
    } else {
        EXPECT_GT(std::abs(row - c.startRow), c.movedBeyond);
    }
    EXPECT_GT(window->CountReceived(kRowSelected), selectedBefore);
    // The list shows the row the window now holds, and keeps it in sight.
    auto* list = WidgetOf<QListView>(window->list);
    EXPECT_EQ(list->currentIndex().row(), row);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeyTest,
    ::testing::Values(ListKeyCase{"Down", 0, Qt::Key_Down, nullptr, 1, 0},
                      ListKeyCase{"Up", 3, Qt::Key_Up, nullptr, 2, 0},
                      ListKeyCase{"PageDown", 0, Qt::Key_PageDown, nullptr, -1, 1},
                      ListKeyCase{"PageUp", 40, Qt::Key_PageUp, nullptr, -1, 1},
                      ListKeyCase{"Home", 30, Qt::Key_Home, nullptr, 0, 0},
                      ListKeyCase{"End", 0, Qt::Key_End, nullptr, 63, 0},
                      ListKeyCase{"SearchOneLetter", 0, 0, "J", 7, 0},
                      ListKeyCase{"SearchSeveralLetters", 0, 0, "Gau", 6, 0},
                      ListKeyCase{"SearchAgainFindsTheNextMatch", 13, 0, "Z", 14, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A long list offers Qt only its first rows until it has painted them; a
// key pressed before the rest are in still moves as far as the whole list goes.
TEST_F(QtInputTest, EndOnALongListGoesToItsLastRowAtOnce) {
    std::vector<std::string> titles;
    for (int i = 0; i < 20000; ++i) titles.push_back("Galaxy Game " + std::to_string(i));
    InputRecordingWindow* shown = windowWithTitles(titles);
    shown->list->Select(0);
    Show(shown);
    user->PressKeyInList(window, window->list, Qt::Key_End);
    Settle();
    EXPECT_EQ(window->list->CurrentSelection(), 19999);
}

TEST_F(QtInputTest, ClicksAndEnterOnRowsSelectAndInvoke) {
    Show();
    user->ClickRow(window, window->list, 2);
    Settle();
    // A disabled row is selectable and can be invoked all the same.
    user->DoubleClickRow(window, window->list, 3);
    Settle();
    user->PressEnterOnRow(window, window->list, 3);
    Settle();
    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_EQ(codes(inputs), (std::vector<uint32>{input::kSelectRow, input::kSelectRow,
                                                  input::kInvokeRow, input::kInvokeRow}));
    EXPECT_EQ(inputs[0].index, 2);
    EXPECT_EQ(inputs[1].index, 3);
    EXPECT_EQ(inputs[2].index, 3);
    EXPECT_EQ(inputs[3].index, 3);
    EXPECT_EQ(window->Received(),
              (std::vector<uint32>{kRowSelected, kRowSelected, kRowInvoked, kRowInvoked}));
}

TEST_F(QtInputTest, ControlClicksTabsAndTextArriveAsInput) {
    Show();
    user->Click(window, window->radioB);
    user->ChooseTab(window, window->tabs, 1);
    Settle();
    user->Click(window, window->check);
    user->Type(window, window->field, "1024", true);
    Settle();
    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_EQ(codes(inputs), (std::vector<uint32>{input::kClickControl, input::kChooseTab,
                                                  input::kClickControl, input::kCommitText}));
    EXPECT_EQ(inputs[0].view, window->radioB);
    EXPECT_EQ(inputs[1].index, 1);
    EXPECT_EQ(inputs[2].view, window->check);
    EXPECT_EQ(inputs[3].text, "1024");
    EXPECT_EQ(window->Received(), (std::vector<uint32>{kRadioB, kCheckClicked, kTextChanged}));
    EXPECT_EQ(window->check->Value(), B_CONTROL_ON);
    EXPECT_STREQ(window->field->Text(), "1024");
}

TEST_F(QtInputTest, TheFocusLeavingAFieldCommitsItsText) {
    Show();
    user->ChooseTab(window, window->tabs, 1);
    Settle();
    QApplication::setActiveWindow(TopLevel());
    auto* edit = WidgetOf(window->field)->findChild<QLineEdit*>();
    edit->setFocus();
    ASSERT_TRUE(processEventsUntil([edit] { return edit->hasFocus(); }));
    size_t before = window->Inputs().size();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "640");
    Settle();
    EXPECT_EQ(window->Inputs().size(), before);
    WidgetOf(window->check)->setFocus();
    Settle();
    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_EQ(inputs.size(), before + 1);
    EXPECT_EQ(inputs.back().what, input::kCommitText);
    EXPECT_EQ(inputs.back().text, "640");
    EXPECT_STREQ(window->field->Text(), "640");
}

TEST_F(QtInputTest, ADisabledControlTakesNoInput) {
    Show();
    OnWindowThread([this] {
        window->check->SetEnabled(false);
        window->field->SetEnabled(false);
        window->tabs->Select(1);
    });
    user->Click(window, window->check);
    user->Type(window, window->field, "9", true);
    Settle();
    EXPECT_TRUE(window->Inputs().empty());
    EXPECT_EQ(window->check->Value(), B_CONTROL_OFF);
}

// A control shows the window's value, not one of Qt's own, until the window reports.
TEST_F(QtInputTest, AClickChangesNothingOnScreenBeforeTheWindowDoes) {
    Show();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    window->PostTask([released] { released.wait(); });
    user->Click(window, window->radioA);
    user->ChooseTab(window, window->tabs, 1);
    EXPECT_FALSE(WidgetOf<QAbstractButton>(window->radioA)->isChecked());
    EXPECT_EQ(WidgetOf(window->tabs)->findChild<QTabBar*>()->currentIndex(), 0);
    EXPECT_TRUE(WidgetOf(window->pageOne)->isVisible());
    release.set_value();
    Settle();
    EXPECT_TRUE(WidgetOf<QAbstractButton>(window->radioA)->isChecked());
    EXPECT_EQ(WidgetOf(window->tabs)->findChild<QTabBar*>()->currentIndex(), 1);
    EXPECT_TRUE(WidgetOf(window->pageTwo)->isVisible());
}

TEST_F(QtInputTest, TheUsersMoveReachesTheWindowAndTheProgramsMoveTheScreen) {
    Show();
    user->MoveWindow(window, 240, 130);
    Settle();
    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_EQ(codes(inputs), std::vector<uint32>{input::kWindowMoved});
    EXPECT_EQ(window->Frame(), BRect(240, 130, 640, 430));

    // Two moves in a row: the screen ends at the last, and neither comes back as the user's.
    OnWindowThread([this] {
        window->MoveTo(300, 200);
        window->MoveTo(310, 210);
    });
    EXPECT_EQ(TopLevel()->geometry().topLeft(), QPoint(310, 210));
    EXPECT_EQ(window->Inputs().size(), 1u);
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(310, 210));
    // A move to where the window already stands changes nothing.
    OnWindowThread([this] { window->MoveTo(310, 210); });
    EXPECT_EQ(window->Inputs().size(), 1u);
    EXPECT_EQ(TopLevel()->geometry().size(), QSize(401, 301));
}

TEST_F(QtInputTest, TheCloseButtonAsksTheWindowInsteadOfClosing) {
    Show();
    window->refuseQuit = true;
    TopLevel()->close();
    Settle();
    EXPECT_EQ(codes(window->Inputs()), std::vector<uint32>{B_QUIT_REQUESTED});
    EXPECT_EQ(window->quitRequests->load(), 1);
    // The window said no, so it stays on screen.
    ASSERT_NE(TopLevel(), nullptr);
    EXPECT_TRUE(TopLevel()->isVisible());

    window->refuseQuit = false;
    QPointer<QWidget> topLevel = TopLevel();
    Close();
    EXPECT_TRUE(topLevel.isNull());
}

// Keys that type no character reach the window's shortcuts too, each with its
// own modifiers only.
TEST_F(QtInputTest, FunctionAndMenuKeysReachTheWindowsShortcuts) {
    auto* shown = new InputRecordingWindow();
    // Codes the test window records, one for each key.
    shown->AddShortcut(B_F1_KEY, 0, new BMessage(kCheckClicked));
    shown->AddShortcut(B_F10_KEY, B_SHIFT_KEY, new BMessage(kRadioA));
    shown->AddShortcut(B_MENU_KEY, 0, new BMessage(kRadioB));
    shown->AddShortcut('q', B_COMMAND_KEY, new BMessage(kTextChanged));
    Show(shown);
    TopLevel()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(TopLevel()));
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Press presses[] = {
        {Qt::Key_F1, Qt::NoModifier},     {Qt::Key_F10, Qt::NoModifier},
        {Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier},
        {Qt::Key_Q, Qt::NoModifier},      {Qt::Key_Q, Qt::ControlModifier},
    };
    for (const Press& press : presses) QTest::keyClick(TopLevel(), press.key, press.modifiers);
    Settle();
    EXPECT_EQ(window->Received(),
              (std::vector<uint32>{kCheckClicked, kRadioA, kRadioB, kTextChanged}));
}

// A menu asked for with a key opens beside the row it is for, not where the
// pointer happens to be.
TEST_F(QtInputTest, AMenuForARowOpensBesideThatRow) {
    Show();
    OnWindowThread([this] {
        window->list->Select(3);
        window->list->ScrollToSelection();
    });
    std::promise<bool> closed;
    window->PostTask([this, &closed] {
        BPopUpMenu menu("row");
        menu.AddItem(new BMenuItem("Add to Favourites", new BMessage('aFAV')));
        closed.set_value(menu.Go(BPoint(0, 0), window->list, 3) == nullptr);
    });
    QMenu* opened = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return opened != nullptr && opened->isVisible();
    }));
    auto* list = WidgetOf<QListView>(window->list);
    QRect row = list->visualRect(list->model()->index(3, 0));
    QPoint beside = list->viewport()->mapToGlobal(row.bottomLeft());
    // The window manager may nudge a menu that would leave the screen; this one fits.
    EXPECT_EQ(opened->pos(), beside);
    opened->close();
    std::future<bool> answer = closed.get_future();
    ASSERT_TRUE(processEventsUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(answer.get());
}

// The windowing system follows a press of the Menu key with a menu event for
// the focused widget: a window that takes the key as its shortcut opens its
// menu once, from the shortcut; one that does not leaves the list its own.
TEST_F(QtInputTest, TheSystemsMenuEventForTheMenuKeyGivesWayToTheWindowsShortcut) {
    struct Case {
        const char* name;
        bool shortcut;
        size_t rowMenus;
    };
    const Case cases[] = {{"WithTheShortcut", true, 0}, {"WithoutIt", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* shown = new InputRecordingWindow();
        shown->list->Select(1);
        if (c.shortcut) shown->AddShortcut(B_MENU_KEY, 0, new BMessage(kRadioB));
        Show(shown);
        // The event goes to the widget with the application's focus.
        TopLevel()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(TopLevel()));
        auto* list = WidgetOf<QListView>(window->list);
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), list);
        QPoint inside = list->viewport()->rect().center();
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, inside,
                                list->viewport()->mapToGlobal(inside));
        QCoreApplication::sendEvent(TopLevel()->windowHandle(), &asked);
        Settle();
        std::vector<uint32> inputs = codes(window->Inputs());
        EXPECT_EQ(static_cast<size_t>(std::count(inputs.begin(), inputs.end(), input::kRowMenu)),
                  c.rowMenus);
        Close();
    }
}

}  // namespace
}  // namespace jv::test
