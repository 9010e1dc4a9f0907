// SPDX-License-Identifier: MIT
#include "settings/VaulterConfigClass.h"

VaulterConfigClass::VaulterConfigClass() : frame(0, 0, -1, -1) {}

VaulterConfigClass::~VaulterConfigClass() = default;
