// SPDX-License-Identifier: MIT
#include "window/VaulterViews.h"

#include <Window.h>
#include <window/MessageCodes.h>

void VaulterFindField::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes != 1 || Window() == nullptr) return;
    if (bytes[0] == B_ESCAPE) Window()->PostMessage(jv::code::kClearFind);
    if (bytes[0] == B_DOWN_ARROW) Window()->PostMessage(jv::code::kFindToList);
}
