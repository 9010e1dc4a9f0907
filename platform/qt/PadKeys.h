// SPDX-License-Identifier: MIT
// PadKeys: what one game controller's buttons and stick stand for as keys.
//
// It is told each press, release and stick movement with the time it was
// read, and gives the keys they make: one key a press, the directions again
// while they are held (after a pause, then steadily, never in a burst to
// catch up), the stick only past a dead zone. A control that was already
// held when the controller was opened makes nothing until it is let go, so
// that a button still down at the end of a game is no new press.
//
// It knows neither SDL nor Qt: Gamepad.cpp feeds it and sends its keys.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace jv::qt {

enum class PadControl : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
    Count
};

enum class PadKey : std::uint8_t {
    Up,
    Down,
    PageUp,
    PageDown,
    Enter,
    Escape,
    Favourite,       // Ctrl+D
    NextArtwork,     // Ctrl+Right
    NextTab,         // Ctrl+Tab
    PreviousLetter,  // Ctrl+Page Up
    NextLetter,      // Ctrl+Page Down
    Menu,            // the Menu key
};

enum class StickAxis : std::uint8_t { Horizontal, Vertical };

class PadKeys {
public:
    using Time = std::chrono::milliseconds;

    // A direction held this long repeats, then at every interval.
    static constexpr Time kRepeatDelay{400};
    static constexpr Time kRepeatInterval{80};
    // The stick counts as pushed past this, and as let go back inside the smaller one.
    static constexpr int kStickPushed = 16000;
    static constexpr int kStickLetGo = 12000;

    static std::optional<PadKey> KeyOf(PadControl control);

    std::vector<PadKey> Press(PadControl control, Time now);
    void Release(PadControl control);
    // The stick's position on one axis, from -32768 to 32767 (down and right positive).
    std::vector<PadKey> MoveStick(StickAxis axis, int value, Time now);
    // The keys of the directions held long enough to repeat by `now`.
    std::vector<PadKey> Repeats(Time now);
    // Held when the controller was opened: nothing until it is let go.
    void HeldAtOpen(PadControl control);
    void HeldStickAtOpen(StickAxis axis, int value);

private:
    struct Held {
        bool down = false;
        bool beforeOpen = false;
        Time nextRepeat{0};
    };
    Held& At(PadControl control) { return m_held[static_cast<size_t>(control)]; }

    std::array<Held, static_cast<size_t>(PadControl::Count)> m_held{};
};

}  // namespace jv::qt
