// SPDX-License-Identifier: MIT
// The emulator's runs end with the launcher, however it ends: a launcher
// of our own (HangingLauncher.cpp) starts a listing that hangs and a held
// verification, and is ended by a signal.
#include <StandInEmulator.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "CatalogueTestSupport.h"

extern char** environ;

namespace jv::test {
namespace {

// Started as a shell would start it: its signals at their defaults.
pid_t startLauncher(const std::string& folder) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {JV_HANGING_LAUNCHER, folder.c_str(), nullptr};
    pid_t launcher = -1;
    if (posix_spawn(&launcher, JV_HANGING_LAUNCHER, nullptr, &attributes, const_cast<char**>(argv),
                    environ) != 0)
        launcher = -1;
    posix_spawnattr_destroy(&attributes);
    return launcher;
}

// Its wait status once it has ended; killed first when it has not within a few seconds.
int waitForEnd(pid_t launcher) {
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(launcher, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(launcher, SIGKILL);
            waitpid(launcher, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

TEST(LauncherEndTest, EveryRunEndsWithTheLauncherWhateverEndsIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        StandInEmulator emulator;
        emulator.SetListing("-listxml", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n");
        emulator.HangAfter("-listxml");
        emulator.HoldNextVerify();
        std::filesystem::create_directories(emulator.Folder() + "/ROMS");
        writeFile(emulator.Folder() + "/ROMS/vxone.zip", "PK");
        pid_t launcher = startLauncher(emulator.Folder());
        ASSERT_GT(launcher, 0);
        // Both runs under way: the listing's group and the verification's.
        EXPECT_GT(emulator.HeldVerifyPid(), 0);
        std::vector<int> groups;
        for (int tries = 0; tries < 500 && groups.size() < 2; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            groups = emulator.RunningGroups();
        }
        EXPECT_EQ(groups.size(), 2u);
        kill(launcher, signal);
        int status = waitForEnd(launcher);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        for (int group : groups) EXPECT_TRUE(processGroupEnds(group)) << group;
        EXPECT_EQ(emulator.RunningIds(), std::vector<int>{});
    }
}

}  // namespace
}  // namespace jv::test
