// SPDX-License-Identifier: MIT
#include "emulator/Emulator.h"

#include <emulator/ChildRun.h>
#include <emulator/EmulatorSetup.h>
#include <emulator/MamePath.h>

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

int runEmulatorCommand(const std::string& command) {
    ChildRun run;
    run.shellCommand = emulatorShellCommand(command, jvGetMamePath());
    // The shell stays between, as std::system had it: the status and the
    // shell's own words for a game that cannot run are the ones a launch gave.
    run.shellGivesWay = false;
    ListingEnd end = runChild(run, nullptr);
    return end.started ? end.status : -1;
}

}  // namespace jv
