// SPDX-License-Identifier: MIT
// Constants that the views, windows and alerts take.
#pragma once

#include <SupportDefs.h>

// Resizing modes: which edge of the parent each edge of a view follows,
// four bits per edge (left, top, right, bottom).
namespace jv::follow {
constexpr uint32 kLeft = 1, kTop = 2, kRight = 3, kBottom = 4, kCenter = 5;
constexpr uint32 rule(uint32 left, uint32 top, uint32 right, uint32 bottom) {
    return (left << 12) | (top << 8) | (right << 4) | bottom;
}
}  // namespace jv::follow

constexpr uint32 B_FOLLOW_NONE = 0;
constexpr uint32 B_FOLLOW_LEFT = jv::follow::rule(jv::follow::kLeft, 0, jv::follow::kLeft, 0);
constexpr uint32 B_FOLLOW_RIGHT = jv::follow::rule(jv::follow::kRight, 0, jv::follow::kRight, 0);
constexpr uint32 B_FOLLOW_LEFT_RIGHT =
    jv::follow::rule(jv::follow::kLeft, 0, jv::follow::kRight, 0);
constexpr uint32 B_FOLLOW_H_CENTER =
    jv::follow::rule(jv::follow::kCenter, 0, jv::follow::kCenter, 0);
constexpr uint32 B_FOLLOW_TOP = jv::follow::rule(0, jv::follow::kTop, 0, jv::follow::kTop);
constexpr uint32 B_FOLLOW_BOTTOM = jv::follow::rule(0, jv::follow::kBottom, 0, jv::follow::kBottom);
constexpr uint32 B_FOLLOW_TOP_BOTTOM =
    jv::follow::rule(0, jv::follow::kTop, 0, jv::follow::kBottom);
constexpr uint32 B_FOLLOW_V_CENTER =
    jv::follow::rule(0, jv::follow::kCenter, 0, jv::follow::kCenter);
constexpr uint32 B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM;
constexpr uint32 B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES;
static_assert((B_FOLLOW_TOP | B_FOLLOW_LEFT) == 0x1212);

// View flags.
constexpr uint32 B_FULL_UPDATE_ON_RESIZE = 1u << 31;
constexpr uint32 B_WILL_DRAW = 1u << 29;
constexpr uint32 B_PULSE_NEEDED = 1u << 28;
constexpr uint32 B_NAVIGABLE_JUMP = 1u << 27;
constexpr uint32 B_FRAME_EVENTS = 1u << 26;
constexpr uint32 B_NAVIGABLE = 1u << 25;

// View bitmap options.
constexpr uint32 B_TILE_BITMAP_X = 1;
constexpr uint32 B_TILE_BITMAP_Y = 2;
constexpr uint32 B_TILE_BITMAP = 3;

enum border_style : int32 { B_PLAIN_BORDER = 0, B_FANCY_BORDER = 1, B_NO_BORDER = 2 };

enum button_width : int32 { B_WIDTH_AS_USUAL = 0, B_WIDTH_FROM_WIDEST = 1, B_WIDTH_FROM_LABEL = 2 };

enum list_view_type : int32 { B_SINGLE_SELECTION_LIST = 0, B_MULTIPLE_SELECTION_LIST = 1 };

enum window_type : int32 {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
};

// Window flags.
constexpr uint32 B_NOT_MOVABLE = 0x00000001;
constexpr uint32 B_NOT_CLOSABLE = 0x00000020;
constexpr uint32 B_NOT_ZOOMABLE = 0x00000040;
constexpr uint32 B_NOT_MINIMIZABLE = 0x00004000;
constexpr uint32 B_NOT_RESIZABLE = 0x00000002;
constexpr uint32 B_NOT_H_RESIZABLE = 0x00000004;
constexpr uint32 B_NOT_V_RESIZABLE = 0x00000008;

constexpr uint32 B_CURRENT_WORKSPACE = 0;
constexpr uint32 B_ALL_WORKSPACES = 0xffffffff;

// Keys.
constexpr char B_ENTER = '\n';
constexpr char B_ESCAPE = 0x1b;
constexpr char B_LEFT_ARROW = 0x1c;
constexpr char B_RIGHT_ARROW = 0x1d;
constexpr char B_UP_ARROW = 0x1e;
constexpr char B_DOWN_ARROW = 0x1f;

// Keys that type no character, for shortcuts: past every character's code,
// so that none is taken for one.
constexpr uint32 B_F1_KEY = 0x110001;
constexpr uint32 B_F10_KEY = 0x11000a;
constexpr uint32 B_MENU_KEY = 0x110100;

// Modifier keys, for shortcuts.
constexpr uint32 B_SHIFT_KEY = 0x00000001;
constexpr uint32 B_COMMAND_KEY = 0x00000002;
constexpr uint32 B_CONTROL_KEY = 0x00000004;

// Scroll bar thickness that a BScrollView adds beside its target.
constexpr float B_V_SCROLL_BAR_WIDTH = 14;
constexpr float B_H_SCROLL_BAR_HEIGHT = 14;
