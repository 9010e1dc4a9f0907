#include "Emulator.h"

#include <cstdlib>

#include "MamePath.h"

namespace jv {

std::string quoteForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string emulatorShellCommand(const std::string& command, const std::string& folder) {
    if (folder.empty()) return command;
    // The command itself stays last and unchanged, so a listing or a launch line
    // reads exactly as it would typed at a prompt in the emulator's folder.
    return "PATH=" + quoteForShell(folder) + ":\"$PATH\"; export PATH; " + command;
}

std::FILE* openEmulatorOutput(const std::string& command) {
    std::fflush(nullptr);
    return popen(emulatorShellCommand(command, jvGetMamePath()).c_str(), "r");
}

int runEmulatorCommand(const std::string& command) {
    std::fflush(nullptr);
    return std::system(emulatorShellCommand(command, jvGetMamePath()).c_str());
}

}  // namespace jv
