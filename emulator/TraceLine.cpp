// SPDX-License-Identifier: MIT
#include "emulator/TraceLine.h"

#include <cstdio>

namespace jv {

void printTraceLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace jv
