// SPDX-License-Identifier: MIT
// The game launch through the one runner: it waits for the game, gives its
// wait status, and never waits on a stream another thread holds.
#include <StandInEmulator.h>
#include <TempFolder.h>
#include <emulator/Emulator.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace jv::test {
namespace {

// Holds a stream's lock on a thread of its own, as a thread reading a
// listing with stdio does, until told to let go.
class HeldStream {
public:
    HeldStream() : m_stream(std::tmpfile()) {
        m_thread = std::thread([this] {
            flockfile(m_stream);
            std::unique_lock lock(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_letGo; });
            funlockfile(m_stream);
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    ~HeldStream() {
        LetGo();
        m_thread.join();
        std::fclose(m_stream);
    }
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;

    void LetGo() {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }

private:
    std::FILE* m_stream;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_letGo = false;
    std::thread m_thread;
};

struct LaunchCase {
    const char* what;
    std::function<void(StandInEmulator&)> game;
    int exitStatus;
};

TEST(ChildRunTest, ALaunchWaitsForTheGameAndNeverForAnotherThreadsStream) {
    const LaunchCase cases[] = {
        {"runs to its end", [](StandInEmulator&) {}, 0},
        {"exits with a status", [](StandInEmulator& e) { e.ExitWith("pacman", 3); }, 3},
        // As the shell tells it, which is how std::system gave it.
        {"ended by a signal", [](StandInEmulator& e) { e.DieOf("pacman", SIGTERM); }, 143},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.what);
        StandInEmulator emulator;
        c.game(emulator);
        // Found on PATH, as an installed MAME is.
        ScopedEnv path("PATH", (emulator.Folder() + ":/usr/bin:/bin").c_str());
        HeldStream held;
        std::future<int> launch = std::async(std::launch::async, [] {
            return runEmulatorCommand("mame 'pacman' -sound none >/dev/null");
        });
        bool inTime = launch.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The watchdog: whatever waits on the stream goes on once it is let go.
        held.LetGo();
        int status = launch.get();
        EXPECT_TRUE(inTime);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
        EXPECT_EQ(emulator.Games(), std::vector<std::string>{"pacman"});
    }
}

}  // namespace
}  // namespace jv::test
