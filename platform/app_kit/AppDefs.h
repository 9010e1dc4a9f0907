// SPDX-License-Identifier: MIT
// Message codes that the kits themselves send.
#pragma once

#include <SupportDefs.h>

// Asks a looper to quit; BLooper turns it into QuitRequested().
constexpr uint32 B_QUIT_REQUESTED = 0x5f515254;  // '_QRT'
