// SPDX-License-Identifier: MIT
#include "ListingPipe.h"

#include <Emulator.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace jv {
namespace {

// The group of the listing running now. Its own group keeps it from the
// terminal's ^C, so a launcher ended by a signal ends the listing first.
std::atomic<pid_t> runningGroup{0};

void endListingAndDie(int signal) {
    pid_t group = runningGroup.load();
    if (group > 0) kill(-group, SIGKILL);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void endListingsOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction previous {};
            if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = endListingAndDie;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    });
}

// The listing's own process group, its output on a pipe: -1 when it could not start.
pid_t startListing(const std::string& shellCommand, int& output) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own group, so that a cancel ends the shell and everything it started;
    // the signals a launcher may ignore are the listing's to have again.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The shell replaces itself with the emulator, so the process waited for
    // is the emulator's own and not a shell that a kill may outlive it by.
    const std::string execCommand = "exec " + shellCommand;
    const char* argv[] = {"sh", "-c", execCommand.c_str(), nullptr};
    pid_t child = -1;
    int failed =
        posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return -1;
    }
    output = ends[0];
    return child;
}

// Waits for the child to end without reaping it: until it is reaped its group
// id cannot be taken by another, so a cancel meanwhile still reaches the right one.
void waitForEnd(pid_t child) {
    siginfo_t info;
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
}

int reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string signalName(int signal) {
    // strsignal's buffer is shared between threads; glibc's table is not.
    const char* name = sigdescr_np(signal);
    return "signal " + std::to_string(signal) +
           (name != nullptr ? std::string(" (") + name + ")" : "");
}

}  // namespace

void ListingCancel::Cancel() {
    std::lock_guard guard(m_mutex);
    m_cancelled = true;
    if (m_group > 0) kill(-m_group, SIGKILL);
}

bool ListingCancel::Cancelled() const {
    std::lock_guard guard(m_mutex);
    return m_cancelled;
}

bool ListingCancel::Running(pid_t group) {
    std::lock_guard guard(m_mutex);
    if (m_cancelled) {
        kill(-group, SIGKILL);
        return false;
    }
    m_group = group;
    return true;
}

void ListingCancel::Ended() {
    std::lock_guard guard(m_mutex);
    m_group = 0;
}

bool ListingEnd::Succeeded() const {
    return started && !cancelled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ListingEnd::Failure(const std::string& command) const {
    if (cancelled) return "cancelled";
    if (!started) return command + " could not be started";
    if (!WIFSIGNALED(status) && !WIFEXITED(status)) return command + " ended abnormally";
    // A signal's end is told as the shell tells it, 128 and the signal's number,
    // as it was when a shell stood between the launcher and the emulator.
    int exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    // The shell's own words for a program it could not find or run, and for
    // one that a signal ended under it.
    if (exitStatus == 0) return "";
    if (exitStatus == 126) return command + ": the emulator could not be run";
    if (exitStatus == 127) return command + ": the emulator was not found";
    std::string failure = command + " exited with status " + std::to_string(exitStatus);
    if (exitStatus > 128 && exitStatus < 128 + NSIG) failure += ", " + signalName(exitStatus - 128);
    return failure;
}

ListingEnd readEmulatorOutput(const std::string& emulatorFolder, const std::string& command,
                              const std::function<void(std::FILE* output)>& read,
                              ListingCancel* cancel) {
    ListingEnd end;
    if (cancel != nullptr && cancel->Cancelled()) {
        end.cancelled = true;
        return end;
    }
    std::fflush(nullptr);
    endListingsOnSignals();
    int descriptor = -1;
    pid_t child = startListing(emulatorShellCommand(command, emulatorFolder), descriptor);
    if (child < 0) return end;
    end.started = true;
    runningGroup.store(child);
    bool running = cancel == nullptr || cancel->Running(child);
    std::FILE* output = fdopen(descriptor, "r");
    if (output == nullptr) close(descriptor);
    if (running && output != nullptr) read(output);
    // What was not read stays unread: a listing still writing ends on SIGPIPE,
    // as it would at a prompt piped into `head`.
    if (output != nullptr) std::fclose(output);
    if (cancel != nullptr && !running) kill(-child, SIGKILL);
    waitForEnd(child);
    pid_t expected = child;
    runningGroup.compare_exchange_strong(expected, 0);
    if (cancel != nullptr) {
        cancel->Ended();
        end.cancelled = cancel->Cancelled();
    }
    end.status = reap(child);
    return end;
}

}  // namespace jv
