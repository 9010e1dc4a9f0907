// SPDX-License-Identifier: MIT
#include "VirtualPad.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <dlfcn.h>

namespace jv::test {

// SDL as the launcher opens it: by dlopen, so that both share one library.
struct VirtualPadLibrary {
    // Must stay the first member: the initializers run in the order of declaration, and each Find
    // below reads this handle. RTLD_LOCAL keeps SDL's symbols out of the global scope, so they are
    // reached by dlsym on the handle.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    decltype(&SDL_InitSubSystem) init = Find<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem");
    decltype(&SDL_QuitSubSystem) quit = Find<decltype(&SDL_QuitSubSystem)>("SDL_QuitSubSystem");
    decltype(&SDL_JoystickAttachVirtualEx) attach =
        Find<decltype(&SDL_JoystickAttachVirtualEx)>("SDL_JoystickAttachVirtualEx");
    decltype(&SDL_JoystickDetachVirtual) detach =
        Find<decltype(&SDL_JoystickDetachVirtual)>("SDL_JoystickDetachVirtual");
    decltype(&SDL_JoystickOpen) open = Find<decltype(&SDL_JoystickOpen)>("SDL_JoystickOpen");
    decltype(&SDL_JoystickClose) close = Find<decltype(&SDL_JoystickClose)>("SDL_JoystickClose");
    decltype(&SDL_JoystickInstanceID) instance =
        Find<decltype(&SDL_JoystickInstanceID)>("SDL_JoystickInstanceID");
    decltype(&SDL_NumJoysticks) count = Find<decltype(&SDL_NumJoysticks)>("SDL_NumJoysticks");
    decltype(&SDL_JoystickGetDeviceInstanceID) deviceInstance =
        Find<decltype(&SDL_JoystickGetDeviceInstanceID)>("SDL_JoystickGetDeviceInstanceID");
    decltype(&SDL_JoystickSetVirtualButton) setButton =
        Find<decltype(&SDL_JoystickSetVirtualButton)>("SDL_JoystickSetVirtualButton");
    decltype(&SDL_JoystickSetVirtualAxis) setAxis =
        Find<decltype(&SDL_JoystickSetVirtualAxis)>("SDL_JoystickSetVirtualAxis");
    decltype(&SDL_SetHint) setHint = Find<decltype(&SDL_SetHint)>("SDL_SetHint");
    bool ready = false;

    // Gives null both when the library did not load and when it lacks the symbol, so the
    // constructor need only test the pointers. The types come from SDL's header through decltype,
    // which does not evaluate its operand and so needs no link against SDL.
    template <class Function>
    Function Find(const char* name) {
        return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    }

    VirtualPadLibrary() {
        ready = library != nullptr && init != nullptr && quit != nullptr && attach != nullptr &&
                detach != nullptr && open != nullptr && close != nullptr && instance != nullptr &&
                count != nullptr && deviceInstance != nullptr && setButton != nullptr &&
                setAxis != nullptr && setHint != nullptr;
        // The test's own hold on SDL's joysticks, beside the launcher's.
        if (ready) {
            // Set before init, because starting the joysticks also starts SDL's events, which
            // would otherwise put handlers on SIGINT and SIGTERM.
            setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            // From here on ready means that the subsystem was started, not just that the symbols
            // were found; the destructor quits it only then.
            ready = init(SDL_INIT_JOYSTICK) == 0;
        }
    }
    ~VirtualPadLibrary() {
        if (ready) quit(SDL_INIT_JOYSTICK);
        // Comes after quit, whose code lies in this library.
        if (library != nullptr) dlclose(library);
    }
};

VirtualPad::VirtualPad() : m_sdl(std::make_shared<VirtualPadLibrary>()) {
    if (!m_sdl->ready) return;
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // One bit for each axis: with six axes, (1u << 6) - 1 is 0x3f.
    description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    description.name = "Joyvault Test Pad";
    // The index is a place in SDL's present list and can shift when another device goes, so the
    // pad also takes its instance number, by which Unplug finds it again.
    int index = m_sdl->attach(&description);
    if (index < 0) return;
    m_joystick = m_sdl->open(index);
    if (m_joystick != nullptr) m_instance = m_sdl->instance(static_cast<SDL_Joystick*>(m_joystick));
}

VirtualPad::~VirtualPad() {
    Unplug();
}

void VirtualPad::Set(Button button, bool down) {
    if (m_joystick != nullptr)
        m_sdl->setButton(static_cast<SDL_Joystick*>(m_joystick), button, down ? 1 : 0);
}

void VirtualPad::SetAxis(Axis axis, int value) {
    if (m_joystick != nullptr)
        m_sdl->setAxis(static_cast<SDL_Joystick*>(m_joystick), axis, static_cast<Sint16>(value));
}

void VirtualPad::Unplug() {
    if (m_joystick == nullptr) return;
    m_sdl->close(static_cast<SDL_Joystick*>(m_joystick));
    // Cleared so that a second call, such as the destructor's after an explicit Unplug, returns at
    // once, and so that Set and SetAxis do nothing from now on.
    m_joystick = nullptr;
    // Detached by its place among the joysticks now, which others' unplugging moves.
    for (int i = 0; i < m_sdl->count(); ++i) {
        if (m_sdl->deviceInstance(i) == m_instance) {
            // Detaching moves the places behind this one, and no other device has this instance
            // number, so the search ends here.
            m_sdl->detach(i);
            break;
        }
    }
}

}  // namespace jv::test
