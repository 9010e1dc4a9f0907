#include "ListingPipe.h"

#include <Emulator.h>

namespace jv {

bool readEmulatorOutput(const std::string& emulatorFolder, const std::string& command,
                        const std::function<void(std::FILE* output)>& read) {
    std::fflush(nullptr);
    std::FILE* output = popen(emulatorShellCommand(command, emulatorFolder).c_str(), "r");
    if (output == nullptr) return false;
    read(output);
    pclose(output);
    return true;
}

}  // namespace jv
