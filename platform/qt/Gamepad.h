// SPDX-License-Identifier: MIT
// Gamepad: game controllers, through SDL 2's game controller interface, as
// the keys their buttons stand for (PadKeys.h), sent to whatever has the
// keyboard focus in the launcher's active window, an open menu first, so
// that lists, alerts and menus answer them as they answer keys.
//
// SDL is opened at run time (dlopen), never linked: without it there is no
// gamepad and nothing is said. Its own signal handlers are turned off, so
// the launcher's stay. Polled on the Qt thread from a timer: controllers
// plugged in or out are opened and closed as they come and go, and nothing
// is read while no window of the launcher is active. While a game runs (the
// flag the display is given) every controller is closed and what SDL had
// queued is dropped, so that no press reaches the launcher during the game
// or after it; they are opened again once it has ended.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "PadKeys.h"

namespace jv::qt {

struct SdlFunctions;

class Gamepad : public QObject {
public:
    static constexpr const char* kLibrary = "libSDL2-2.0.so.0";

    // Null when `library` cannot be opened or SDL's controllers will not start.
    static std::unique_ptr<Gamepad> Start(const std::atomic<bool>& gameRunning,
                                          const char* library = kLibrary);
    ~Gamepad() override;

    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Reads what the controllers did since the last poll, and sends its keys.
    void Poll();
    int OpenControllers() const { return static_cast<int>(m_controllers.size()); }
    // How many polls there have been, for a test to wait on the next.
    int Polls() const { return m_polls; }

private:
    struct Controller {
        void* handle = nullptr;  // SDL_GameController*
        PadKeys keys;
    };

    Gamepad(std::unique_ptr<SdlFunctions> sdl, const std::atomic<bool>& gameRunning);

    void PollOnce();
    void OpenAll();
    void Open(int deviceIndex);
    void Close(std::int32_t instance);
    void CloseAll();
    // The events SDL has queued: controllers come and go, buttons and sticks move.
    void TakeEvents(bool sendKeys);
    void SendRepeats();
    void SetPollInterval();

    std::unique_ptr<SdlFunctions> m_sdl;
    const std::atomic<bool>& m_gameRunning;
    bool m_closedForGame = false;
    bool m_polling = false;
    int m_polls = 0;
    std::map<std::int32_t, Controller> m_controllers;  // by SDL's instance id
    QTimer m_timer;
};

// Sends `key` as a press and a release to the focus of the active window (an
// open menu first); false when no window of the application is active.
bool sendPadKey(PadKey key);

}  // namespace jv::qt
