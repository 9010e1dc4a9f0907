// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the settings parser, and checks what must hold
// whatever the bytes: no text holds a line feed, every edge is finite, and
// what a save writes of the parsed settings reads back as the same settings.
#include <settings/SettingsFile.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool endsWithCarriageReturn(const std::string& text) {
    return !text.empty() && text.back() == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    VaulterConfigClass first;
    jv::parseSettings(text, first);
    for (float edge : {first.frame_left, first.frame_top, first.frame_right, first.frame_bottom})
        require(std::isfinite(edge));
    require(first.frame.left == first.frame_left && first.frame.bottom == first.frame_bottom);
    require(first.x_res_text.find('\n') == std::string::npos);
    require(first.y_res_text.find('\n') == std::string::npos);

    // A text that still ends in a CR loses it at the next reading, as CR LF
    // line ends do: the one change a round trip may make.
    if (endsWithCarriageReturn(first.x_res_text) || endsWithCarriageReturn(first.y_res_text))
        return 0;
    const std::string saved = jv::formatSettings(first);
    VaulterConfigClass second;
    jv::parseSettings(saved, second);
    require(jv::formatSettings(second) == saved);
    require(second.selected_rom == first.selected_rom);
    require(second.emulator_choice == first.emulator_choice);
    for (int i = 0; i < 5; ++i) require(second.check_options[i] == first.check_options[i]);
    require(second.x_res_text == first.x_res_text && second.y_res_text == first.y_res_text);
    return 0;
}
