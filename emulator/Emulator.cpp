// SPDX-License-Identifier: MIT
#include "Emulator.h"

#include <MamePath.h>

#include <cstdlib>

#include "EmulatorSetup.h"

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
    size_t programEnd = command.find(' ');
    std::string program = command.substr(0, programEnd);
    if (program.empty() || program.find('/') != std::string::npos) return command;
    std::string beside = folder + "/" + program;
    if (emulatorFile(folder, program) != beside) return command;
    return quoteForShell(beside) +
           (programEnd == std::string::npos ? "" : command.substr(programEnd));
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
