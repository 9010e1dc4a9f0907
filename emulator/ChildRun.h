// SPDX-License-Identifier: MIT
// The one way the launcher runs the emulator: the listings, the probes
// (-showconfig, -version, -list), the verification, the facts and the games.
//
// Each run goes through /bin/sh (which gives way to the emulator but for a
// game) in a process group of its own, with SIGPIPE, SIGINT and SIGTERM at
// their defaults. The group also holds a small watcher that ends it once the
// launcher is gone, however the launcher ended (even by SIGKILL), and the
// launcher's own SIGINT, SIGTERM and SIGHUP end every group running then. A
// run is reaped before its call returns; what it left in its group is ended
// with it. A run can be cancelled from another thread, and given a time limit
// where no user could cancel it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace jv {

// Lets another thread stop a build, a reading or a probe: the run going on
// now ends at once (its whole process group), and none starts after.
class ListingCancel {
public:
    // Safe from any thread, as often as wished.
    void Cancel();
    bool Cancelled() const;

    // For the run going on: the group to end, or 0 once it is over. False
    // when it was cancelled before it could start.
    bool Running(pid_t group);
    void Ended();

private:
    mutable std::mutex m_mutex;
    pid_t m_group = 0;
    bool m_cancelled = false;
};

// How one run ended.
struct ListingEnd {
    bool started = false;
    bool cancelled = false;
    bool timedOut = false;  // ended by its time limit
    int status = 0;         // as waitpid gives it

    // Started, not cancelled, and exited with 0.
    bool Succeeded() const;
    // Why it did not succeed, for the user: "mame -listxml exited with status 1".
    std::string Failure(const std::string& command) const;
};

struct ChildRun {
    std::string shellCommand;  // for /bin/sh, which replaces itself with it
    ListingCancel* cancel = nullptr;
    // None when zero. A run ended by it says so in one line on standard error,
    // naming it `what`.
    std::chrono::milliseconds timeLimit{0};
    std::string what;
    // Its standard input from /dev/null rather than the launcher's.
    bool noInput = false;
    // The shell replaces itself with the command (exec), so that the process
    // waited for is the emulator's own; without, the shell waits for it and
    // gives its status as a shell does (128 and the signal's number).
    bool shellGivesWay = true;
};

// Runs `run`, hands its standard output to `read` (not called when it could
// not start or was cancelled first; without `read` it writes to the
// launcher's standard output), and waits for it to end.
ListingEnd runChild(const ChildRun& run, const std::function<void(std::FILE* output)>& read);

// One of the emulator's commands with its program found in `emulatorFolder`
// (emulatorShellCommand), read by `read`. The pipe is opened here and
// nowhere else, so the readers stay plain parsers.
ListingEnd readEmulatorOutput(const std::string& emulatorFolder, const std::string& command,
                              const std::function<void(std::FILE* output)>& read,
                              ListingCancel* cancel = nullptr);

// Reads `output` to its end, keeping its first `limit` bytes in `text`; false
// when it held more.
bool readAtMost(std::FILE* output, size_t limit, std::string* text);

// How long a probe of the start-up (-version, -list, -showconfig) may take
// where no user can cancel it; tests make it short.
std::chrono::milliseconds probeTimeLimit();
void setProbeTimeLimit(std::chrono::milliseconds limit);

// What runs that ran out of time said on standard error since the last call,
// oldest first ("mame -version gave no answer within 10 seconds; going on
// without it"), for the window to say once where the user sees it.
std::vector<std::string> takeTimedOutNotices();

}  // namespace jv
