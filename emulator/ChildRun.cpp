// SPDX-License-Identifier: MIT
#include "emulator/ChildRun.h"

#include <emulator/Emulator.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace jv {
namespace {

// The time-outs not yet said where the user sees them.
std::mutex timedOutMutex;
std::vector<std::string> timedOut;

// The groups running now, for the signal handler, which may only read them.
// A run that finds no free place still has its watcher.
std::array<std::atomic<pid_t>, 64> runningGroups{};

int noteRunning(pid_t group) {
    for (size_t i = 0; i < runningGroups.size(); ++i) {
        pid_t none = 0;
        if (runningGroups[i].compare_exchange_strong(none, group)) return static_cast<int>(i);
    }
    return -1;
}

void noteEnded(int place) {
    if (place >= 0) runningGroups[static_cast<size_t>(place)].store(0);
}

void endGroupsAndDie(int signal) {
    for (std::atomic<pid_t>& group : runningGroups) {
        pid_t running = group.load();
        if (running > 0) kill(-running, SIGKILL);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Only signals the launcher takes at their defaults: a parent that ignores
// one (nohup) keeps it ignored.
void endGroupsOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction previous {};
            if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = endGroupsAndDie;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    });
}

// The read end of a pipe whose write end only the launcher holds, both closed
// on exec: once the launcher is gone, however it went, a read sees its end.
int lifeline() {
    static const int readEnd = [] {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return -1;
        return ends[0];
    }();
    return readEnd;
}

std::atomic<long long> probeLimitMs{10000};

struct SpawnAttributes {
    SpawnAttributes(pid_t group) {
        posix_spawnattr_init(&attributes);
        // The signals a launcher may ignore or handle are the child's to have again.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setpgroup(&attributes, group);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t attributes;
};

struct FileActions {
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t actions;
};

pid_t spawnShell(const std::string& script, const FileActions& files, pid_t group) {
    SpawnAttributes attributes(group);
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, "/bin/sh", &files.actions, &attributes.attributes,
                    const_cast<char**>(argv), environ) != 0)
        return -1;
    return child;
}

// The group's first member: it waits for the lifeline's end, then ends its
// whole group. -1 when there is no lifeline.
pid_t startWatcher() {
    int watched = lifeline();
    if (watched < 0) return -1;
    FileActions files;
    posix_spawn_file_actions_adddup2(&files.actions, watched, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    return spawnShell("read -r _; kill -KILL 0", files, 0);
}

// Waits for the child to end without reaping it.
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

// Ends the group when the run's time is up, unless the run ends first.
class TimeLimit {
public:
    TimeLimit(std::chrono::milliseconds limit, pid_t group) {
        if (limit.count() <= 0) return;
        m_thread = std::thread([this, limit, group] {
            std::unique_lock lock(m_mutex);
            if (m_changed.wait_for(lock, limit, [this] { return m_over; })) return;
            m_reached = true;
            kill(-group, SIGKILL);
        });
    }
    ~TimeLimit() { Stop(); }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

    // True when the limit ended the run.
    bool Stop() {
        if (!m_thread.joinable()) return false;
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_changed.notify_all();
        m_thread.join();
        return m_reached;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_over = false;
    bool m_reached = false;
    std::thread m_thread;
};

std::string durationText(std::chrono::milliseconds limit) {
    long long ms = limit.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " seconds";
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " seconds";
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
    return started && !cancelled && !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ListingEnd::Failure(const std::string& command) const {
    if (cancelled) return "cancelled";
    if (!started) return command + " could not be started";
    if (timedOut) return command + " gave no answer in time";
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

ListingEnd runChild(const ChildRun& run, const std::function<void(std::FILE* output)>& read) {
    ListingEnd end;
    if (run.cancel != nullptr && run.cancel->Cancelled()) {
        end.cancelled = true;
        return end;
    }
    // Our own lines come before the child's. Only these two streams: another
    // thread may hold any other for as long as its reading takes.
    std::fflush(stdout);
    std::fflush(stderr);
    endGroupsOnSignals();
    int ends[2] = {-1, -1};
    if (read && pipe2(ends, O_CLOEXEC) != 0) return end;
    pid_t watcher = startWatcher();
    FileActions files;
    if (read) posix_spawn_file_actions_adddup2(&files.actions, ends[1], STDOUT_FILENO);
    if (run.noInput)
        posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The shell replaces itself with the emulator, so the process waited for
    // is the emulator's own and not a shell that a kill may outlive it by.
    pid_t child = spawnShell((run.shellGivesWay ? "exec " : "") + run.shellCommand, files,
                             watcher > 0 ? watcher : 0);
    if (ends[1] >= 0) close(ends[1]);
    pid_t group = watcher > 0 ? watcher : child;
    if (child < 0) {
        if (ends[0] >= 0) close(ends[0]);
        if (watcher > 0) {
            kill(-watcher, SIGKILL);
            reap(watcher);
        }
        return end;
    }
    end.started = true;
    int place = noteRunning(group);
    bool running = run.cancel == nullptr || run.cancel->Running(group);
    TimeLimit limit(running ? run.timeLimit : std::chrono::milliseconds(0), group);
    if (read) {
        std::FILE* output = fdopen(ends[0], "r");
        if (output == nullptr) close(ends[0]);
        if (running && output != nullptr) read(output);
        // What was not read stays unread: a listing still writing ends on SIGPIPE,
        // as it would at a prompt piped into `head`.
        if (output != nullptr) std::fclose(output);
    }
    // Until the child and its watcher are reaped, the group's id is not
    // another's: every kill of it (a cancel, the time limit, a signal) is
    // over before they are.
    waitForEnd(child);
    end.timedOut = limit.Stop();
    // The watcher goes with whatever the child left in its group.
    if (watcher > 0) kill(-group, SIGKILL);
    if (run.cancel != nullptr) {
        run.cancel->Ended();
        end.cancelled = run.cancel->Cancelled();
    }
    noteEnded(place);
    end.status = reap(child);
    if (watcher > 0) reap(watcher);
    if (end.timedOut) {
        std::string notice = run.what + " gave no answer within " + durationText(run.timeLimit) +
                             "; going on without it";
        std::fprintf(stderr, "joyvault: %s\n", notice.c_str());
        std::lock_guard guard(timedOutMutex);
        timedOut.push_back(std::move(notice));
    }
    return end;
}

std::vector<std::string> takeTimedOutNotices() {
    std::lock_guard guard(timedOutMutex);
    return std::exchange(timedOut, {});
}

ListingEnd readEmulatorOutput(const std::string& emulatorFolder, const std::string& command,
                              const std::function<void(std::FILE* output)>& read,
                              ListingCancel* cancel) {
    ChildRun run;
    run.shellCommand = emulatorShellCommand(command, emulatorFolder);
    run.cancel = cancel;
    return runChild(run, read);
}

bool readAtMost(std::FILE* output, size_t limit, std::string* text) {
    char block[4096];
    bool whole = true;
    for (size_t got; (got = std::fread(block, 1, sizeof block, output)) > 0;) {
        size_t room = limit - std::min(limit, text->size());
        if (got > room) whole = false;
        text->append(block, std::min(got, room));
    }
    return whole;
}

std::chrono::milliseconds probeTimeLimit() {
    return std::chrono::milliseconds(probeLimitMs.load());
}

void setProbeTimeLimit(std::chrono::milliseconds limit) {
    probeLimitMs.store(limit.count());
}

}  // namespace jv
