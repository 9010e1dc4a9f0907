// SPDX-License-Identifier: MIT
#include "window/LaunchOutcome.h"

#include <sys/wait.h>

namespace jv {
namespace {

// MAME's exit codes, as its documentation lists them.
const char* mameReason(int code) {
    switch (code) {
        case 1:
            return "it failed MAME's validity checks";
        case 2:
            return "required files are missing";
        case 3:
            return "a fatal error occurred";
        case 4:
            return "a device or media image could not be used";
        case 5:
            return "MAME has no such system";
        case 6:
            return "MAME's configuration is not valid";
        case 7:
            return "only files that are not ROMs were identified";
        case 8:
            return "only some of the files were identified";
        case 9:
            return "none of the files were identified";
        default:
            return nullptr;
    }
}

// The shell reports a command ended by a signal as 128 plus its number.
constexpr int kShellSignalBase = 128;
constexpr int kHighestSignal = 64;

}  // namespace

std::string launchOutcome(const std::string& program, const std::string& romName, EmulatorKind kind,
                          int waitStatus) {
    bool mame = kind == EmulatorKind::Current;
    if (waitStatus == -1)
        return mame ? romName + ": MAME could not be started" : program + " could not be started";
    int signal = 0, code = 0;
    if (WIFSIGNALED(waitStatus)) {
        signal = WTERMSIG(waitStatus);
    } else if (WIFEXITED(waitStatus)) {
        code = WEXITSTATUS(waitStatus);
        if (code > kShellSignalBase && code <= kShellSignalBase + kHighestSignal)
            signal = code - kShellSignalBase;
    } else {
        return "";
    }
    if (signal != 0) {
        std::string number = std::to_string(signal);
        return mame ? romName + ": MAME was ended by signal " + number
                    : program + " was ended by signal " + number;
    }
    if (code == 0) return "";
    std::string exit = std::to_string(code);
    if (!mame) return program + " exited with status " + exit;
    const char* reason = mameReason(code);
    if (reason == nullptr) return romName + ": MAME could not run it (exit " + exit + ")";
    return romName + ": MAME could not run it: " + reason + " (exit " + exit + ")";
}

}  // namespace jv
