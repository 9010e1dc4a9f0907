// SPDX-License-Identifier: MIT
#include "Gamepad.h"

// SDL's headers give the types and the functions' signatures only: every
// function is looked up in the library opened at run time.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_hints.h>
#include <dlfcn.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace jv::qt {

struct SdlFunctions {
    void* library = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_Quit) quit = nullptr;
    decltype(&SDL_EventState) eventState = nullptr;
    decltype(&SDL_PumpEvents) pumpEvents = nullptr;
    decltype(&SDL_PollEvent) pollEvent = nullptr;
    decltype(&SDL_FlushEvents) flushEvents = nullptr;
    decltype(&SDL_NumJoysticks) numJoysticks = nullptr;
    decltype(&SDL_IsGameController) isGameController = nullptr;
    decltype(&SDL_JoystickGetDeviceInstanceID) deviceInstance = nullptr;
    decltype(&SDL_GameControllerOpen) open = nullptr;
    decltype(&SDL_GameControllerClose) close = nullptr;
    decltype(&SDL_GameControllerGetButton) button = nullptr;
    decltype(&SDL_GameControllerGetAxis) axis = nullptr;

    ~SdlFunctions() {
        if (library != nullptr) dlclose(library);
    }

    template <class Function>
    bool Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }

    bool FindAll() {
        return Find(setHint, "SDL_SetHint") && Find(initSubSystem, "SDL_InitSubSystem") &&
               Find(quitSubSystem, "SDL_QuitSubSystem") && Find(quit, "SDL_Quit") &&
               Find(eventState, "SDL_EventState") && Find(pumpEvents, "SDL_PumpEvents") &&
               Find(pollEvent, "SDL_PollEvent") && Find(flushEvents, "SDL_FlushEvents") &&
               Find(numJoysticks, "SDL_NumJoysticks") &&
               Find(isGameController, "SDL_IsGameController") &&
               Find(deviceInstance, "SDL_JoystickGetDeviceInstanceID") &&
               Find(open, "SDL_GameControllerOpen") && Find(close, "SDL_GameControllerClose") &&
               Find(button, "SDL_GameControllerGetButton") &&
               Find(axis, "SDL_GameControllerGetAxis");
    }
};

namespace {

// With a controller, often enough that a held direction repeats smoothly;
// without one, only to notice one plugged in.
constexpr int kPollMs = 10;
constexpr int kHotPlugPollMs = 250;

PadKeys::Time now() {
    return std::chrono::duration_cast<PadKeys::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::optional<PadControl> controlOf(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadControl::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadControl::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadControl::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadControl::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadControl::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadControl::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadControl::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadControl::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadControl::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadControl::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadControl::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadControl::Right;
        default:
            return std::nullopt;
    }
}

std::optional<StickAxis> stickAxisOf(std::uint8_t axis) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return StickAxis::Horizontal;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) return StickAxis::Vertical;
    return std::nullopt;
}

std::pair<int, Qt::KeyboardModifiers> qtKeyOf(PadKey key) {
    switch (key) {
        case PadKey::Up:
            return {Qt::Key_Up, Qt::NoModifier};
        case PadKey::Down:
            return {Qt::Key_Down, Qt::NoModifier};
        case PadKey::PageUp:
            return {Qt::Key_PageUp, Qt::NoModifier};
        case PadKey::PageDown:
            return {Qt::Key_PageDown, Qt::NoModifier};
        case PadKey::Enter:
            return {Qt::Key_Return, Qt::NoModifier};
        case PadKey::Escape:
            return {Qt::Key_Escape, Qt::NoModifier};
        case PadKey::Favourite:
            return {Qt::Key_D, Qt::ControlModifier};
        case PadKey::NextArtwork:
            return {Qt::Key_Right, Qt::ControlModifier};
        case PadKey::NextTab:
            return {Qt::Key_Tab, Qt::ControlModifier};
        case PadKey::PreviousLetter:
            return {Qt::Key_PageUp, Qt::ControlModifier};
        case PadKey::NextLetter:
            return {Qt::Key_PageDown, Qt::ControlModifier};
        case PadKey::Menu:
            return {Qt::Key_Menu, Qt::NoModifier};
    }
    return {Qt::Key_unknown, Qt::NoModifier};
}

QString textOf(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Return) return QStringLiteral("\r");
    if (key == Qt::Key_Escape) return QStringLiteral("\x1b");
    if (key == Qt::Key_D && modifiers == Qt::ControlModifier) return QStringLiteral("\x04");
    return {};
}

}  // namespace

bool sendPadKey(PadKey key) {
    if (QApplication::activeWindow() == nullptr) return false;
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    auto [code, modifiers] = qtKeyOf(key);
    QString text = textOf(code, modifiers);
    // The press may close what it went to (an alert, a menu).
    QPointer<QWidget> receiver(target);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(receiver, &press);
    if (code == Qt::Key_Menu && !press.isAccepted() && receiver) {
        // Qt makes a context menu of the Menu key only as the window system
        // reports it; a key sent from here asks for it as the key would.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                               receiver->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(receiver, &menu);
    }
    if (!receiver) return true;
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(receiver, &release);
    return true;
}

std::unique_ptr<Gamepad> Gamepad::Start(const std::atomic<bool>& gameRunning, const char* library) {
    auto sdl = std::make_unique<SdlFunctions>();
    // Never unloaded: a thread SDL started may still be ending in it.
    sdl->library = dlopen(library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (sdl->library == nullptr || !sdl->FindAll()) return nullptr;
    // SDL would otherwise take SIGINT and SIGTERM for a quit event of its
    // own, and the launcher's handlers would never hear them.
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The controllers need SDL's joysticks and events; no video, no audio.
    if (sdl->initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    // A pad's touchpad and motion sensors, which report all the time, stand
    // for no key. (The joysticks' own events stay: SDL makes the
    // controllers' events out of them.)
    for (Uint32 type : {SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION,
                        SDL_CONTROLLERTOUCHPADUP, SDL_CONTROLLERSENSORUPDATE})
        sdl->eventState(type, SDL_IGNORE);
    return std::unique_ptr<Gamepad>(new Gamepad(std::move(sdl), gameRunning));
}

Gamepad::Gamepad(std::unique_ptr<SdlFunctions> sdl, const std::atomic<bool>& gameRunning)
    : m_sdl(std::move(sdl)), m_gameRunning(gameRunning) {
    m_closedForGame = m_gameRunning;
    if (!m_closedForGame) OpenAll();
    // What came before the controllers were opened is no press.
    m_sdl->flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    SetPollInterval();
    m_timer.start();
}

Gamepad::~Gamepad() {
    CloseAll();
    m_sdl->quitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The hints and what else SDL keeps until it is told to quit whole.
    m_sdl->quit();
}

void Gamepad::OpenAll() {
    m_sdl->pumpEvents();
    for (int i = 0; i < m_sdl->numJoysticks(); ++i) Open(i);
}

void Gamepad::Open(int deviceIndex) {
    if (m_sdl->isGameController(deviceIndex) != SDL_TRUE) return;
    SDL_JoystickID instance = m_sdl->deviceInstance(deviceIndex);
    if (instance < 0 || m_controllers.count(instance) != 0) return;
    SDL_GameController* handle = m_sdl->open(deviceIndex);
    if (handle == nullptr) return;
    Controller& controller = m_controllers[instance];
    controller.handle = handle;
    // A button or the stick held as the controller comes is no press.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        std::optional<PadControl> control = controlOf(static_cast<std::uint8_t>(button));
        if (control && m_sdl->button(handle, static_cast<SDL_GameControllerButton>(button)) != 0)
            controller.keys.HeldAtOpen(*control);
    }
    controller.keys.HeldStickAtOpen(StickAxis::Horizontal,
                                    m_sdl->axis(handle, SDL_CONTROLLER_AXIS_LEFTX));
    controller.keys.HeldStickAtOpen(StickAxis::Vertical,
                                    m_sdl->axis(handle, SDL_CONTROLLER_AXIS_LEFTY));
}

void Gamepad::Close(std::int32_t instance) {
    auto found = m_controllers.find(instance);
    if (found == m_controllers.end()) return;
    m_sdl->close(static_cast<SDL_GameController*>(found->second.handle));
    m_controllers.erase(found);
}

void Gamepad::CloseAll() {
    for (auto& [instance, controller] : m_controllers)
        m_sdl->close(static_cast<SDL_GameController*>(controller.handle));
    m_controllers.clear();
}

void Gamepad::Poll() {
    // A key may open a nested event loop (a dialog run at once), in which the
    // timer fires again: that poll waits for this one.
    if (m_polling) return;
    m_polling = true;
    PollOnce();
    ++m_polls;
    m_polling = false;
}

void Gamepad::PollOnce() {
    if (m_gameRunning) {
        if (!m_closedForGame) {
            m_closedForGame = true;
            CloseAll();
            m_sdl->flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SetPollInterval();
        }
        return;
    }
    if (m_closedForGame) {
        m_closedForGame = false;
        // What was queued while the game ran, plugs and presses, is dropped;
        // the controllers there are now are opened afresh.
        m_sdl->pumpEvents();
        m_sdl->flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        OpenAll();
        m_sdl->flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetPollInterval();
        return;
    }
    m_sdl->pumpEvents();
    bool active = QApplication::activeWindow() != nullptr;
    TakeEvents(active);
    if (active) SendRepeats();
    SetPollInterval();
}

void Gamepad::TakeEvents(bool sendKeys) {
    SDL_Event event;
    while (m_sdl->pollEvent(&event) == 1) {
        // A key may start a game (Enter), after which nothing more is read.
        if (m_gameRunning) sendKeys = false;
        std::vector<PadKey> keys;
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                Open(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Close(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto found = m_controllers.find(event.cbutton.which);
                std::optional<PadControl> control = controlOf(event.cbutton.button);
                if (found == m_controllers.end() || !control) break;
                if (event.type == SDL_CONTROLLERBUTTONUP)
                    found->second.keys.Release(*control);
                else
                    keys = found->second.keys.Press(*control, now());
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto found = m_controllers.find(event.caxis.which);
                std::optional<StickAxis> axis = stickAxisOf(event.caxis.axis);
                if (found == m_controllers.end() || !axis) break;
                keys = found->second.keys.MoveStick(*axis, event.caxis.value, now());
                break;
            }
            default:
                break;
        }
        if (!sendKeys) continue;
        for (PadKey key : keys)
            if (!m_gameRunning) sendPadKey(key);
    }
}

void Gamepad::SendRepeats() {
    PadKeys::Time at = now();
    std::vector<PadKey> keys;
    for (auto& [instance, controller] : m_controllers) {
        std::vector<PadKey> repeated = controller.keys.Repeats(at);
        keys.insert(keys.end(), repeated.begin(), repeated.end());
    }
    for (PadKey key : keys)
        if (!m_gameRunning) sendPadKey(key);
}

void Gamepad::SetPollInterval() {
    bool reading = !m_closedForGame && !m_controllers.empty();
    m_timer.setInterval(reading ? kPollMs : kHotPlugPollMs);
}

}  // namespace jv::qt
