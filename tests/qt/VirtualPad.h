// SPDX-License-Identifier: MIT
// A game controller that exists only in this process: SDL's virtual
// joystick, made through the same library the launcher opens, so that the
// launcher's gamepad finds it as it would a pad plugged in.
#pragma once

#include <cstdint>
#include <memory>

namespace jv::test {

struct VirtualPadLibrary;

class VirtualPad {
public:
    // SDL's button numbers (SDL_GameControllerButton) and axes.
    enum Button : std::uint8_t {
        kA = 0,
        kB = 1,
        kX = 2,
        kY = 3,
        kBack = 4,
        kStart = 6,
        kLeftShoulder = 9,
        kRightShoulder = 10,
        kUp = 11,
        kDown = 12,
        kLeft = 13,
        kRight = 14,
    };
    enum Axis : std::uint8_t { kLeftX = 0, kLeftY = 1 };

    // Plugged in at once; Attached() is false when SDL could not make it.
    VirtualPad();
    // Unplugs it.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return m_joystick != nullptr; }
    // The state the next read of SDL's events finds.
    void Set(Button button, bool down);
    void SetAxis(Axis axis, int value);
    void Unplug();

private:
    std::shared_ptr<VirtualPadLibrary> m_sdl;
    void* m_joystick = nullptr;  // SDL_Joystick*
    int m_instance = -1;
};

}  // namespace jv::test
