// SPDX-License-Identifier: MIT
#include "PadKeys.h"

namespace jv::qt {
namespace {

// Only directions repeat. A button held down, such as A, sends its key once and not again until it
// is released.
bool repeats(PadControl control) {
    switch (control) {
        case PadControl::Up:
        case PadControl::Down:
        case PadControl::Left:
        case PadControl::Right:
        case PadControl::StickUp:
        case PadControl::StickDown:
        case PadControl::StickLeft:
        case PadControl::StickRight:
            return true;
        default:
            return false;
    }
}

struct StickSides {
    PadControl negative;
    PadControl positive;
};

// SDL's vertical axis grows downwards, so the negative side is up.
StickSides sidesOf(StickAxis axis) {
    if (axis == StickAxis::Vertical) return {PadControl::StickUp, PadControl::StickDown};
    return {PadControl::StickLeft, PadControl::StickRight};
}

}  // namespace

// The D-pad and the stick share keys but are held as separate controls, so left on either gives
// PageUp and each repeats on its own clock.
std::optional<PadKey> PadKeys::KeyOf(PadControl control) {
    switch (control) {
        case PadControl::A:
            return PadKey::Enter;
        case PadControl::B:
            return PadKey::Escape;
        case PadControl::X:
            return PadKey::Favourite;
        case PadControl::Y:
            return PadKey::NextArtwork;
        case PadControl::Back:
            return PadKey::NextTab;
        case PadControl::Start:
            return PadKey::Menu;
        case PadControl::LeftShoulder:
            return PadKey::PreviousLetter;
        case PadControl::RightShoulder:
            return PadKey::NextLetter;
        case PadControl::Up:
        case PadControl::StickUp:
            return PadKey::Up;
        case PadControl::Down:
        case PadControl::StickDown:
            return PadKey::Down;
        case PadControl::Left:
        case PadControl::StickLeft:
            return PadKey::PageUp;
        case PadControl::Right:
        case PadControl::StickRight:
            return PadKey::PageDown;
        case PadControl::Count:
            break;
    }
    return std::nullopt;
}

std::vector<PadKey> PadKeys::Press(PadControl control, Time now) {
    std::optional<PadKey> key = KeyOf(control);
    // Count has no key, so this check also keeps it from being used as an index into the held
    // controls.
    if (!key) return {};
    Held& held = At(control);
    // A press reported twice without its release is one press.
    if (held.down) return {};
    held.down = true;
    if (held.beforeOpen) return {};
    held.nextRepeat = now + kRepeatDelay;
    return {*key};
}

void PadKeys::Release(PadControl control) {
    if (!KeyOf(control)) return;
    // Clears beforeOpen along with down, so a control held since opening sends its key from its
    // next press on.
    At(control) = Held{};
}

std::vector<PadKey> PadKeys::MoveStick(StickAxis axis, int value, Time now) {
    StickSides sides = sidesOf(axis);
    std::vector<PadKey> keys;
    // `pushed` is how far the stick leans towards `side`, negative when it leans the other way.
    // Between kStickLetGo and kStickPushed a side stays as it was, so a stick trembling near one
    // threshold doesn't press again and again.
    auto follow = [&](PadControl side, int pushed) {
        Held& held = At(side);
        if (!held.down && pushed > kStickPushed) {
            std::vector<PadKey> made = Press(side, now);
            keys.insert(keys.end(), made.begin(), made.end());
        } else if (held.down && pushed < kStickLetGo) {
            Release(side);
        }
    };
    // The side let go comes first, so that a stick flicked across moves once.
    if (value >= 0) {
        follow(sides.negative, -value);
        follow(sides.positive, value);
    } else {
        follow(sides.positive, value);
        follow(sides.negative, -value);
    }
    return keys;
}

// Takes the time from the caller and keeps no timer, so repeats come no faster than it is called.
// The first is due kRepeatDelay after the press, later ones kRepeatInterval after the call that
// sent the last.
std::vector<PadKey> PadKeys::Repeats(Time now) {
    std::vector<PadKey> keys;
    for (size_t i = 0; i < m_held.size(); ++i) {
        auto control = static_cast<PadControl>(i);
        Held& held = m_held[i];
        if (!held.down || held.beforeOpen || !repeats(control) || now < held.nextRepeat) continue;
        // Every control repeats() accepts must have a key in KeyOf, since the optional is read
        // unchecked.
        keys.push_back(*KeyOf(control));
        // A poll that came late repeats once, not once for every interval it missed.
        held.nextRepeat = now + kRepeatInterval;
    }
    return keys;
}

// Marks the control as down without sending a key: Press then takes it for a repeated report, and
// Repeats passes over it until Release.
void PadKeys::HeldAtOpen(PadControl control) {
    if (!KeyOf(control)) return;
    At(control) = Held{true, true, Time{0}};
}

void PadKeys::HeldStickAtOpen(StickAxis axis, int value) {
    StickSides sides = sidesOf(axis);
    // The same threshold as in MoveStick, so a side not marked here can still be pressed by a
    // later move.
    if (value > kStickPushed) HeldAtOpen(sides.positive);
    if (-value > kStickPushed) HeldAtOpen(sides.negative);
}

}  // namespace jv::qt
