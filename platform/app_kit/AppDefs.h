// SPDX-License-Identifier: MIT
// Message codes that the kits themselves send.
#pragma once

#include <SupportDefs.h>

// Asks a looper to quit; BLooper turns it into QuitRequested().
constexpr uint32 B_QUIT_REQUESTED = 0x5f515254;  // '_QRT'
// A mouse button went down in a view: "view", "where" (x and y in the view's
// coordinates, as "x" and "y"); its window calls the view's MouseDown.
constexpr uint32 B_MOUSE_DOWN = 0x5f4d444e;  // '_MDN'
