// SPDX-License-Identifier: MIT
// What a controller's presses, holds and stick make as keys, with the times
// given by hand; where the shoulder buttons' letter jumps land; and no gamepad
// where there is no SDL.
#include <Gamepad.h>
#include <LetterJump.h>
#include <PadKeys.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace jv::test {
namespace {

using qt::PadControl;
using qt::PadKey;
using qt::PadKeys;
using qt::StickAxis;
using Time = PadKeys::Time;

TEST(PadKeysTest, EachButtonStandsForItsKey) {
    struct Case {
        PadControl control;
        PadKey key;
    };
    const Case cases[] = {
        {PadControl::A, PadKey::Enter},
        {PadControl::B, PadKey::Escape},
        {PadControl::X, PadKey::Favourite},
        {PadControl::Y, PadKey::NextArtwork},
        {PadControl::Back, PadKey::NextTab},
        {PadControl::Start, PadKey::Menu},
        {PadControl::LeftShoulder, PadKey::PreviousLetter},
        {PadControl::RightShoulder, PadKey::NextLetter},
        {PadControl::Up, PadKey::Up},
        {PadControl::Down, PadKey::Down},
        {PadControl::Left, PadKey::PageUp},
        {PadControl::Right, PadKey::PageDown},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(static_cast<int>(one.control));
        PadKeys keys;
        EXPECT_EQ(keys.Press(one.control, Time{1000}), std::vector<PadKey>{one.key});
    }
}

// One sequence of reads a case: (what happens, at what time) and the keys made.
struct Event {
    enum Kind { Press, Release, Stick, Poll, HeldAtOpen, StickHeldAtOpen } kind;
    PadControl control = PadControl::A;
    StickAxis axis = StickAxis::Vertical;
    int value = 0;
    int at = 0;  // milliseconds
};

std::vector<PadKey> play(const std::vector<Event>& events) {
    PadKeys keys;
    std::vector<PadKey> made;
    for (const Event& event : events) {
        std::vector<PadKey> now;
        switch (event.kind) {
            case Event::Press:
                now = keys.Press(event.control, Time{event.at});
                break;
            case Event::Release:
                keys.Release(event.control);
                break;
            case Event::Stick:
                now = keys.MoveStick(event.axis, event.value, Time{event.at});
                break;
            case Event::Poll:
                now = keys.Repeats(Time{event.at});
                break;
            case Event::HeldAtOpen:
                keys.HeldAtOpen(event.control);
                break;
            case Event::StickHeldAtOpen:
                keys.HeldStickAtOpen(event.axis, event.value);
                break;
        }
        made.insert(made.end(), now.begin(), now.end());
    }
    return made;
}

TEST(PadKeysTest, HoldsRepeatSticksPassTheDeadZoneAndHeldButtonsWaitForTheirRelease) {
    using E = Event;
    const PadControl down = PadControl::Down;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<PadKey> keys;
    };
    const std::vector<Case> cases = {
        {"a press is one key, however long before its release",
         {{E::Press, PadControl::A, {}, 0, 0},
          {E::Poll, {}, {}, 0, 399},
          {E::Poll, {}, {}, 0, 5000},
          {E::Release, PadControl::A}},
         {PadKey::Enter}},
        {"a press reported twice is one key",
         {{E::Press, PadControl::A, {}, 0, 0}, {E::Press, PadControl::A, {}, 0, 5}},
         {PadKey::Enter}},
        {"a thousand presses a second are a thousand keys, one each",
         {{E::Press, PadControl::A, {}, 0, 0},
          {E::Release, PadControl::A},
          {E::Press, PadControl::A, {}, 0, 1},
          {E::Release, PadControl::A},
          {E::Press, PadControl::A, {}, 0, 2}},
         {PadKey::Enter, PadKey::Enter, PadKey::Enter}},
        {"a direction held repeats after 400 ms, then every 80",
         {{E::Press, down, {}, 0, 0},
          {E::Poll, {}, {}, 0, 399},
          {E::Poll, {}, {}, 0, 400},
          {E::Poll, {}, {}, 0, 479},
          {E::Poll, {}, {}, 0, 480},
          {E::Poll, {}, {}, 0, 560}},
         {PadKey::Down, PadKey::Down, PadKey::Down, PadKey::Down}},
        {"a late poll repeats once, not for every interval it missed",
         {{E::Press, down, {}, 0, 0}, {E::Poll, {}, {}, 0, 2000}, {E::Poll, {}, {}, 0, 2079}},
         {PadKey::Down, PadKey::Down}},
        {"a released direction repeats no more",
         {{E::Press, down, {}, 0, 0}, {E::Release, down}, {E::Poll, {}, {}, 0, 1000}},
         {PadKey::Down}},
        {"the stick inside the dead zone makes nothing",
         {{E::Stick, {}, StickAxis::Vertical, 16000, 0},
          {E::Stick, {}, StickAxis::Vertical, -16000, 5},
          {E::Poll, {}, {}, 0, 1000}},
         {}},
        {"the stick pushed down moves down once, and repeats while held",
         {{E::Stick, {}, StickAxis::Vertical, 20000, 0},
          {E::Stick, {}, StickAxis::Vertical, 30000, 10},
          {E::Poll, {}, {}, 0, 400}},
         {PadKey::Down, PadKey::Down}},
        {"the stick let go only inside the smaller zone, then pushed again",
         {{E::Stick, {}, StickAxis::Vertical, -20000, 0},
          {E::Stick, {}, StickAxis::Vertical, -13000, 5},
          {E::Stick, {}, StickAxis::Vertical, -20000, 10},
          {E::Stick, {}, StickAxis::Vertical, -11000, 15},
          {E::Stick, {}, StickAxis::Vertical, -20000, 20}},
         {PadKey::Up, PadKey::Up}},
        {"the stick flicked across from up to down",
         {{E::Stick, {}, StickAxis::Vertical, -30000, 0},
          {E::Stick, {}, StickAxis::Vertical, 30000, 5}},
         {PadKey::Up, PadKey::Down}},
        {"the stick sideways pages",
         {{E::Stick, {}, StickAxis::Horizontal, 32767, 0},
          {E::Stick, {}, StickAxis::Horizontal, 0, 5},
          {E::Stick, {}, StickAxis::Horizontal, -32768, 10}},
         {PadKey::PageDown, PadKey::PageUp}},
        {"a button held as the pad opened makes nothing until let go",
         {{E::HeldAtOpen, PadControl::A},
          {E::Press, PadControl::A, {}, 0, 0},
          {E::Release, PadControl::A},
          {E::Press, PadControl::A, {}, 0, 10}},
         {PadKey::Enter}},
        {"a direction held as the pad opened does not repeat",
         {{E::HeldAtOpen, down}, {E::Poll, {}, {}, 0, 5000}},
         {}},
        {"the stick held as the pad opened makes nothing until it comes back",
         {{E::StickHeldAtOpen, {}, StickAxis::Vertical, 32767},
          {E::Stick, {}, StickAxis::Vertical, 32767, 0},
          {E::Poll, {}, {}, 0, 5000},
          {E::Stick, {}, StickAxis::Vertical, 0, 5001},
          {E::Stick, {}, StickAxis::Vertical, 32767, 5002}},
         {PadKey::Down}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(play(one.events), one.keys);
    }
}

// A machine without SDL, or with an SDL short of what the gamepad calls: no
// gamepad, and the launcher goes on as it would without one.
TEST(GamepadTest, WithoutTheLibraryThereIsNoGamepad) {
    std::atomic<bool> gameRunning{false};
    for (const char* library : {"libjv-no-such-sdl.so.0", "libz.so.1"}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(qt::Gamepad::Start(gameRunning, library), nullptr);
    }
}

// SDL would take SIGINT and SIGTERM for itself; the launcher's own handling
// (emulator/ChildRun.cpp), put in place only over the defaults, must find
// them as they were.
TEST(GamepadTest, SdlsStartLeavesTheSignalsAsTheyWere) {
    auto handlerOf = [](int signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    std::atomic<bool> gameRunning{false};
    std::unique_ptr<qt::Gamepad> gamepad = qt::Gamepad::Start(gameRunning);
    ASSERT_NE(gamepad, nullptr) << "SDL 2 (libsdl2-2.0-0) is installed with the tests' packages";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EQ(handlerOf(signal), SIG_DFL);
    }
}

TEST(LetterJumpTest, TheShouldersLandOnTheFirstTitleOfALetter) {
    jv::ListRows titles;
    for (const char* title : {"Astro Bonanza", "astro Duel", "Gem Cave Panic", "Gem Rush",
                              "Pixel Pelican 2000", "ZAPTRON 3000", "zebra"})
        titles.push_back({title, "", true, false, false});
    jv::ListRowSource rows(titles);
    jv::ListRowSource none(jv::ListRows{});
    using qt::LetterJump;
    struct Case {
        const char* name;
        const jv::RowSource* rows;
        int32 from;
        LetterJump jump;
        int32 to;
    };
    const Case cases[] = {
        {"no selection: the first row", &rows, -1, LetterJump::Next, 0},
        {"past the letter's other titles, case aside", &rows, 0, LetterJump::Next, 2},
        {"from the middle of a letter", &rows, 3, LetterJump::Next, 4},
        {"the last letter, in either case, goes nowhere", &rows, 5, LetterJump::Next, 5},
        {"back from a letter's first title to the one before's first", &rows, 4,
         LetterJump::Previous, 2},
        {"back from the middle of a letter", &rows, 3, LetterJump::Previous, 0},
        {"back from the first letter goes nowhere", &rows, 1, LetterJump::Previous, 1},
        {"an empty list", &none, -1, LetterJump::Next, -1},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(qt::letterJumpRow(*one.rows, one.from, one.jump), one.to);
    }
}

}  // namespace
}  // namespace jv::test
