// SPDX-License-Identifier: MIT
// The Qt 6 display: a real widget for every view, on the main thread.
//
// The kits call it from any window's thread (and from the main thread before
// the loop runs). It keeps every change in one queue, in the order given, and
// applies them on the Qt thread; no call waits for the Qt thread except
// RunAlert, which waits for the user's answer. Because the windows' threads
// are not the Qt thread, a window keeps repainting while its thread is busy.
// What the user does goes back to each window as the messages of
// InputMessages.h, posted to the messenger the window was shown with.
//
// main() creates it, installs it with jv::setDisplay and runs the
// application, whose Run() comes back to RunApplication here.
#pragma once

#include <Display.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QApplication;
class QEventLoop;
class QMenu;
class QObject;
class QPoint;
class QWidget;

namespace jv {

namespace qt {
class ShownWindow;
class AlertDialog;
class CallReceiver;
class Gamepad;
}  // namespace qt

class QtDisplay : public Display {
public:
    // Opens Qt's display, making the QApplication unless one exists. Null,
    // with the reason in one line in `error`, when there is no display to
    // open: Qt would abort the process instead. `argc` and `argv` must
    // outlive the display.
    static std::unique_ptr<QtDisplay> create(int& argc, char** argv, std::string* error);
    ~QtDisplay() override;

    QtDisplay(const QtDisplay&) = delete;
    QtDisplay& operator=(const QtDisplay&) = delete;

    // Runs Qt's event loop and, from it, the application's queue, until the
    // application has quit and the windows it showed have closed.
    void RunApplication(BApplication& application) override;

    void WindowShown(const WindowState& window, std::vector<ViewState> tree,
                     BMessenger input) override;
    void WindowChanged(const WindowState& window) override;
    void ViewChanged(WindowId window, const ViewState& view) override;
    void ViewAdded(WindowId window, std::vector<ViewState> subtree) override;
    void WindowClosed(WindowId window) override;
    // On the Qt thread the alert runs modally at once; from another thread it
    // is opened on the Qt thread and the caller waits for the answer.
    int32 RunAlert(const AlertState& alert) override;
    // As an alert: at once on the Qt thread, otherwise opened there while the caller waits.
    int32 RunMenu(const MenuState& menu) override;
    // On the Qt thread the work runs on a thread of its own while this one
    // goes on processing Qt events, so that windows repaint and alerts open.
    void RunWhileShowing(const std::function<void()>& work) override;
    // Asked on the Qt thread; another thread waits for the answer.
    std::vector<BRect> ScreenFrames() override;
    // SDL is opened once a window has painted, on the Qt thread.
    void UseGamepad(bool wanted) override;
    void GameStarting() override;
    void GameEnded() override;

    // The rest is for the Qt thread only.

    // Applies at once every change handed over so far.
    void ApplyPending();
    bool HasPending() const;
    // What the screen shows; null or empty when the window or view is not shown.
    QWidget* WindowWidget(WindowId window) const;
    // The widget at the view's frame. For a list it is the QListView, whose
    // viewport stands at the list's frame; for a text control, a tab view or
    // a box, the widget that holds their parts.
    QWidget* ViewWidget(WindowId window, ViewId view) const;
    std::optional<ViewState> Shown(WindowId window, ViewId view) const;
    // The controllers' reader, once started; null without SDL or before.
    qt::Gamepad* Gamepad() const { return m_gamepad.get(); }

private:
    QtDisplay(std::unique_ptr<QApplication> application, std::thread fontconfigStart = {});

    bool OnQtThread() const;
    // Queues `change` for the Qt thread; on the Qt thread it is applied at once.
    void Apply(std::function<void()> change);
    void Drain();
    qt::ShownWindow* Find(WindowId window) const;
    void OpenAlert(const AlertState& alert, std::function<void(int32)> answer);
    void OpenMenu(const MenuState& menu, const std::function<void(int32)>& answer);
    // Where `menu` opens on screen: beside its row when it names one shown.
    QPoint MenuPoint(const MenuState& menu) const;
    void Forget(WindowId window);
    void WatchFirstPaint(QWidget* window);
    void StartGamepad();

    std::unique_ptr<QApplication> m_ownedApplication;
    std::thread m_fontconfigStart;  // joined by the warm-up, or else when the display goes
    std::thread m_fontWarmUp;       // joined before the application goes
    std::unique_ptr<qt::CallReceiver> m_context;  // lives on the Qt thread; queued calls go to it

    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_changes;
    bool m_drainPosted = false;

    std::map<WindowId, std::unique_ptr<qt::ShownWindow>> m_windows;
    std::vector<qt::AlertDialog*> m_openAlerts;
    std::vector<QMenu*> m_openMenus;
    QEventLoop* m_waitingForWindows = nullptr;

    std::unique_ptr<qt::Gamepad> m_gamepad;
    std::atomic<bool> m_gameRunning{false};  // set by the thread that runs the game
    bool m_gamepadWanted = false;
    bool m_gamepadMissing = false;  // SDL would not start: it is not looked for again
    bool m_painted = false;         // a window has painted
};

}  // namespace jv
