// SPDX-License-Identifier: MIT
// The seam between the kits and what shows them.
//
// The kits tell the display what to show: a window and its whole view tree at
// its first Show, each change of a view afterwards, the window's moves, its
// end, and alerts to run. They do so from the window's own thread, with copies.
// The display sends user input back as messages posted to the window (see
// InputMessages.h); the window's thread applies them through the same calls
// that the program uses.
//
// Two displays exist: the headless one, which shows nothing (tests), and the
// Qt one (the executable).
#pragma once

#include <EventLoop.h>
#include <Messenger.h>
#include <Rect.h>

#include <functional>
#include <vector>

#include "ViewState.h"

namespace jv {

class Display : public EventLoop {
public:
    ~Display() override = default;

    // `tree` lists every view in attach order, each after its parent.
    // `input` is where the display posts what the user does in this window.
    virtual void WindowShown(const WindowState& window, std::vector<ViewState> tree,
                             BMessenger input) = 0;
    virtual void WindowChanged(const WindowState& window) = 0;
    virtual void ViewChanged(WindowId window, const ViewState& view) = 0;
    // A view that was added to a window that is already shown.
    virtual void ViewAdded(WindowId window, std::vector<ViewState> subtree) = 0;
    virtual void WindowClosed(WindowId window) = 0;
    // Shows the alert and waits for a button; gives the button's index.
    virtual int32 RunAlert(const AlertState& alert) = 0;
    // Shows the menu and waits for a choice; gives the item's index, or -1
    // when the menu was closed without one.
    virtual int32 RunMenu(const MenuState& menu) = 0;

    // Runs `work` to its end while the display goes on showing windows. A
    // display whose event loop must run on the calling thread (Qt's) runs the
    // work on another thread meanwhile; this one just runs it.
    virtual void RunWhileShowing(const std::function<void()>& work) { work(); }

    // Game controllers read as the keys their buttons stand for, from the
    // first paint on, while a window is active (the Qt display's; the others
    // have none). From any thread.
    virtual void UseGamepad(bool /*wanted*/) {}
    // A game has the screen from GameStarting until GameEnded: no controller
    // is read meanwhile. From the thread that runs the game.
    virtual void GameStarting() {}
    virtual void GameEnded() {}

    // The parts of the screens that windows may take, in screen coordinates
    // (Be-style inclusive edges), the main screen first; none when unknown.
    virtual std::vector<BRect> ScreenFrames() { return {}; }
};

// The display in use; the headless one until another is installed.
Display& display();
// Installs `display` (not owned) for the kits and as the application's event loop.
// Null puts the headless one back.
void setDisplay(Display* display);

}  // namespace jv
