// SPDX-License-Identifier: MIT
// What the Qt display's tests share: the one display of the test program, a
// test window that records the input it is given, and waiting on a condition
// while Qt goes on processing events.
#pragma once

#include <QtDisplay.h>
#include <QtUser.h>
#include <TestWindow.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BApplication;

namespace jv::test {

// Made by main() before any test runs; Qt allows one application per process.
QtDisplay& testDisplay();
void setTestDisplay(QtDisplay* display);

// Runs `application` until it has quit. False when it still ran after
// `milliseconds`: a safety net only, which then asks it to quit.
bool runApplicationWithin(BApplication& application, int milliseconds = 60000);

// Processes Qt events until `condition` holds; false when it never did.
bool processEventsUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(30));

struct ReceivedInput {
    uint32 what = 0;
    const void* view = nullptr;
    int32 index = -1;
    std::string text;
};

// The test window, recording every message of the display's input (and the
// close button's quit request) as it reaches the window's thread.
class InputRecordingWindow : public TestWindow {
public:
    using TestWindow::TestWindow;

    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;
    std::vector<ReceivedInput> Inputs();

    // Set, the window answers its quit requests with no.
    std::atomic<bool> refuseQuit{false};

private:
    std::mutex m_inputMutex;
    std::vector<ReceivedInput> m_inputs;
};

// A test window shown with the Qt display and a Qt user, closed at the end.
class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows `window` (made by the test before, or a default one).
    void Show(InputRecordingWindow* shown = nullptr);
    void Settle() { user->Settle(window); }
    // Runs `task` on the window's thread, then settles.
    void OnWindowThread(std::function<void()> task);
    void Close();

    QWidget* WidgetOf(BView* view) const { return testDisplay().ViewWidget(window, view); }
    template <class Widget>
    Widget* WidgetOf(BView* view) const {
        return qobject_cast<Widget*>(WidgetOf(view));
    }
    QWidget* TopLevel() const { return testDisplay().WindowWidget(window); }

    std::unique_ptr<qt::QtUser> user;
    InputRecordingWindow* window = nullptr;
    std::future<void> gone;
};

}  // namespace jv::test
