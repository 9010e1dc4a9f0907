// SPDX-License-Identifier: MIT
// The window's thread is not the Qt thread: a busy window goes on painting,
// the input made meanwhile waits in its queue, and alerts from any thread
// block only their caller.
#include <AlertDialog.h>
#include <InputMessages.h>
#include <QtHandOver.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <memory>
#include <thread>
#include <vector>

#include "QtTestSupport.h"

namespace jv::test {
namespace {

using QtThreadingTest = QtWindowTest;

// Lets a task hold the window's thread until the test releases it.
class Latch {
public:
    std::function<void()> Wait() {
        return [future = m_release.get_future().share()] { future.wait(); };
    }
    void Release() { m_release.set_value(); }

private:
    std::promise<void> m_release;
};

QWidget* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == qt::AlertDialog::kObjectName && widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(QtThreadingTest, ABlockedWindowRepaintsAndHandlesItsInputAfterwardsInOrder) {
    Show();
    Latch latch;
    auto waitForRelease = latch.Wait();
    window->PostTask([this, waitForRelease] {
        window->status->SetText("Busy");
        waitForRelease();
    });
    auto* status = WidgetOf<QLabel>(window->status);
    ASSERT_TRUE(processEventsUntil([status] { return status->text() == "Busy"; }));
    QImage picture = TopLevel()->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(401, 301));
    EXPECT_EQ(picture.pixelColor(145, 250), QColor(155, 155, 255));

    user->ClickRow(window, window->list, 2);
    user->PressKeyInList(window, window->list, Qt::Key_Down);
    user->Click(window, window->radioB);
    QCoreApplication::processEvents();
    // Nothing is handled while the thread is held.
    EXPECT_TRUE(window->Inputs().empty());
    EXPECT_TRUE(window->Received().empty());

    latch.Release();
    Settle();
    std::vector<ReceivedInput> inputs = window->Inputs();
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0].what, input::kSelectRow);
    EXPECT_EQ(inputs[0].index, 2);
    EXPECT_EQ(inputs[1].what, input::kSelectRow);
    EXPECT_EQ(inputs[1].index, 3);
    EXPECT_EQ(inputs[2].what, input::kClickControl);
    EXPECT_EQ(window->Received(), (std::vector<uint32>{kRowSelected, kRowSelected, kRadioB}));
    EXPECT_EQ(window->list->CurrentSelection(), 3);
    EXPECT_EQ(WidgetOf<QListView>(window->list)->currentIndex().row(), 3);
    EXPECT_EQ(window->radioB->Value(), B_CONTROL_ON);
}

TEST_F(QtThreadingTest, CallsPostedFromOtherThreadsRunOnTheQtThreadInTheirOrder) {
    auto receiver = std::make_unique<qt::CallReceiver>();
    const std::thread::id qtThread = std::this_thread::get_id();
    std::vector<int> ran;  // by the calls, on the Qt thread
    bool ranElsewhere = false;
    std::thread poster([&, to = receiver.get()] {
        for (int i = 0; i < 50; ++i)
            qt::postToQtThread(to, [&ran, &ranElsewhere, qtThread, i] {
                if (std::this_thread::get_id() != qtThread) ranElsewhere = true;
                ran.push_back(i);
            });
    });
    poster.join();
    ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 50; }));
    EXPECT_FALSE(ranElsewhere);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);

    // A call still queued when its receiver goes is dropped unrun, and lets go of what it held.
    auto held = std::make_shared<int>(0);
    std::thread([&held, to = receiver.get()] {
        qt::postToQtThread(to, [held] { ++*held; });
    }).join();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(held.use_count(), 1);
}

struct AlertCase {
    const char* name;
    std::vector<const char*> buttons;
    int32 escapeButton;
    // How the user answers, in turn: a button's index, or kEnter or kEscape.
    std::vector<int32> answers;
    int32 expected;
};
void PrintTo(const AlertCase& c, std::ostream* out) {
    *out << c.name;
}
constexpr int32 kEnter = -1;
constexpr int32 kEscape = -2;

class WindowThreadAlertTest : public QtWindowTest,
                              public ::testing::WithParamInterface<AlertCase> {};

TEST_P(WindowThreadAlertTest, AnAlertFromAWindowsThreadBlocksOnlyThatThread) {
    const AlertCase& c = GetParam();
    Show();
    auto answer = std::make_shared<std::atomic<int32>>(-100);
    window->PostTask([c, answer] {
        auto* alert = new BAlert("romalert", "My ROMFile doesn't exist.", c.buttons[0],
                                 c.buttons.size() > 1 ? c.buttons[1] : nullptr,
                                 c.buttons.size() > 2 ? c.buttons[2] : nullptr);
        if (c.escapeButton >= 0) alert->SetShortcut(c.escapeButton, B_ESCAPE);
        *answer = alert->Go();
    });
    ASSERT_TRUE(processEventsUntil([] { return shownAlert() != nullptr; }));
    QWidget* alert = shownAlert();
    EXPECT_EQ(alert->windowTitle(), "romalert");
    EXPECT_TRUE(alert->isModal());
    // The buttons stand in their order from left to right; the last is the default.
    int previousRight = -1;
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        SCOPED_TRACE(i);
        auto* button = alert->findChild<QPushButton*>(qt::AlertDialog::ButtonName(int(i)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.buttons[i]);
        EXPECT_GT(button->x(), previousRight);
        previousRight = button->geometry().right();
        EXPECT_EQ(button->isDefault(), i + 1 == c.buttons.size());
    }
    // The Qt thread is free meanwhile: a window can still be worked.
    EXPECT_EQ(answer->load(), -100);

    for (int32 step : c.answers) {
        if (step == kEnter)
            user->PressEnterInNextAlert();
        else if (step == kEscape)
            user->PressEscapeInNextAlert();
        else
            user->AnswerNextAlert(step);
    }
    Settle();
    EXPECT_EQ(answer->load(), c.expected);
    EXPECT_EQ(shownAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WindowThreadAlertTest,
    ::testing::Values(
        AlertCase{"AButton", {"Quit", "Go For It", "What?"}, 0, {1}, 1},
        AlertCase{"EnterPressesTheLast", {"Quit", "Go For It", "What?"}, 0, {kEnter}, 2},
        AlertCase{"EscapePressesTheShortcut", {"Quit", "Go For It", "What?"}, 0, {kEscape}, 0},
        AlertCase{"EscapeWithoutAShortcutDoesNothing", {"Quit", "Go"}, -1, {kEscape, 0}, 0},
        AlertCase{"OneButton", {"OK"}, -1, {kEnter}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtThreadingTest, WorkRunWhileShowingLeavesTheWindowsPainting) {
    Show();
    std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    bool shownWhileWorking = false;
    int32 answer = -1;
    auto* status = WidgetOf<QLabel>(window->status);
    qt::CallReceiver qtThread;
    testDisplay().RunWhileShowing([&] {
        worker = std::this_thread::get_id();
        // A change the window makes now reaches the screen while the work goes on.
        auto shown = std::make_shared<std::promise<void>>();
        std::future<void> seen = shown->get_future();
        window->PostTask([this, shown, &qtThread] {
            window->status->SetText("Working");
            // Asked of the Qt thread, which must be free to answer.
            qt::postToQtThread(&qtThread, [this, shown] {
                if (WidgetOf<QLabel>(window->status)->text() == "Working") shown->set_value();
            });
        });
        shownWhileWorking = seen.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        // An alert from the work opens and is answered meanwhile.
        qt::postToQtThread(&qtThread, [this] { user->AnswerNextAlert(1); });
        answer = (new BAlert("question", "Build it?", "No", "Yes"))->Go();
    });
    EXPECT_NE(worker, caller);
    EXPECT_TRUE(shownWhileWorking);
    EXPECT_EQ(status->text(), "Working");
    EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace jv::test
