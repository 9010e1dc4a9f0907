// SPDX-License-Identifier: MIT
#include "QtTestSupport.h"

#include <Application.h>
#include <InputMessages.h>

#include <QTimer>

namespace jv::test {
namespace {

QtDisplay* installedDisplay = nullptr;

bool isInput(uint32 what) {
    switch (what) {
        case input::kSelectRow:
        case input::kInvokeRow:
        case input::kClickControl:
        case input::kCommitText:
        case input::kChooseTab:
        case input::kWindowMoved:
        case input::kRowMenu:
        case B_QUIT_REQUESTED:
            return true;
        default:
            return false;
    }
}

}  // namespace

QtDisplay& testDisplay() {
    return *installedDisplay;
}

void setTestDisplay(QtDisplay* display) {
    installedDisplay = display;
}

bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    // Wakes the wait now and then when the condition changes on another thread.
    QTimer heartbeat;
    heartbeat.start(5);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void InputRecordingWindow::DispatchMessage(BMessage* message, BHandler* target) {
    if (isInput(message->what)) {
        ReceivedInput input;
        input.what = message->what;
        message->FindPointer("view", &input.view);
        message->FindInt32("index", &input.index);
        message->FindString("text", &input.text);
        std::lock_guard guard(m_inputMutex);
        m_inputs.push_back(input);
    }
    TestWindow::DispatchMessage(message, target);
}

bool InputRecordingWindow::QuitRequested() {
    bool agreed = TestWindow::QuitRequested();
    return agreed && !refuseQuit;
}

std::vector<ReceivedInput> InputRecordingWindow::Inputs() {
    std::lock_guard guard(m_inputMutex);
    return m_inputs;
}

void QtWindowTest::SetUp() {
    jv::setDisplay(&testDisplay());
    user = std::make_unique<qt::QtUser>(testDisplay());
}

void QtWindowTest::Show(InputRecordingWindow* shown) {
    window = shown != nullptr ? shown : new InputRecordingWindow;
    gone = window->Gone();
    window->Show();
    Settle();
}

void QtWindowTest::OnWindowThread(std::function<void()> task) {
    window->PostTask(std::move(task));
    Settle();
}

void QtWindowTest::Close() {
    if (window == nullptr) return;
    user->PressClose(window);
    EXPECT_TRUE(processEventsUntil([this] {
        return gone.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    })) << "the window did not go after its close button";
    user->Settle(nullptr);
    window = nullptr;
}

void QtWindowTest::TearDown() {
    Close();
    user.reset();
    jv::setDisplay(nullptr);
}

bool runApplicationWithin(BApplication& application, int milliseconds) {
    bool ranTooLong = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        ranTooLong = true;
        application.PostMessage(B_QUIT_REQUESTED);
    });
    safety.start(milliseconds);
    application.Run();
    return !ranTooLong;
}

}  // namespace jv::test
