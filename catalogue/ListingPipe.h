#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace jv {

// Runs one of the emulator's commands with `emulatorFolder` first on PATH and
// hands its standard output to `read`, then waits for it to end. False, with
// `read` not called, when the command could not be started. The pipe is
// opened here and nowhere else, so the readers stay plain parsers.
bool readEmulatorOutput(const std::string& emulatorFolder, const std::string& command,
                        const std::function<void(std::FILE* output)>& read);

}  // namespace jv
