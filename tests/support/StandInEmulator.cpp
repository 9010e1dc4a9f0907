// SPDX-License-Identifier: MIT
#include "StandInEmulator.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace jv::test {
namespace {

// The stand-in's own text, read once from the source tree.
const std::string& script() {
    static const std::string text = [] {
        std::string read = readFile(JV_STAND_IN_SCRIPT);
        if (read.empty()) {
            std::fprintf(stderr, "the stand-in emulator %s cannot be read\n", JV_STAND_IN_SCRIPT);
            std::abort();
        }
        return read;
    }();
    return text;
}

// A line of calls.log: the run's process id, its folder, its program and arguments.
struct Call {
    int id = 0;
    std::string folder, command;
};

std::vector<Call> calls(const std::string& log) {
    std::istringstream lines(readFile(log));
    std::vector<Call> result;
    for (std::string line; std::getline(lines, line);) {
        size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (second == std::string::npos) continue;
        result.push_back({std::atoi(line.c_str()), line.substr(first + 1, second - first - 1),
                          line.substr(second + 1)});
    }
    return result;
}

}  // namespace

StandInEmulator::StandInEmulator() : m_folder(std::in_place), m_path(m_folder->Path()) {
    Install();
}

StandInEmulator::StandInEmulator(const std::string& folder) : m_path(folder) {
    std::filesystem::create_directories(m_path);
    Install();
}

void StandInEmulator::Install() const {
    writeFile(Program(), script(), 0755);
    // Already there when another stand-in was put in the same folder before.
    if (symlink("mame", At("xmame.SDL").c_str()) != 0 && errno != EEXIST) std::perror("xmame.SDL");
}

StandInEmulator::~StandInEmulator() {
    for (int id : RunningIds()) kill(id, SIGKILL);
}

void StandInEmulator::SetListing(const std::string& option, const std::string& text) {
    writeFile(At("listing" + option), text);
}

void StandInEmulator::SetEnding(const std::string& option, const std::string& shell) {
    writeFile(At("ending" + option), shell + "\n");
}

void StandInEmulator::ExitWith(const std::string& option, int status) {
    SetEnding(option, "exit " + std::to_string(status));
}

void StandInEmulator::DieOf(const std::string& option, int signal) {
    SetEnding(option, "kill -" + std::to_string(signal) + " $$");
}

void StandInEmulator::HangAfter(const std::string& option) {
    // Short sleeps: once the script is ended, what it started ends soon too.
    SetEnding(option, "while :; do sleep 0.1; done");
}

void StandInEmulator::ForgetRuns() {
    // The log stays whole: the runs still going are found in it.
    m_forgottenRuns = calls(At("calls.log")).size();
}

std::vector<StandInEmulator::Run> StandInEmulator::Runs() const {
    std::vector<Call> all = calls(At("calls.log"));
    std::vector<Run> runs;
    for (size_t i = m_forgottenRuns; i < all.size(); ++i) {
        // "mame -list": the arguments follow the program's name and a blank.
        size_t blank = all[i].command.find(' ');
        runs.push_back(
            {blank == std::string::npos ? "" : all[i].command.substr(blank + 1), all[i].folder});
    }
    return runs;
}

std::vector<std::vector<std::string>> StandInEmulator::Launches() const {
    std::vector<std::vector<std::string>> result;
    std::string log = readFile(At("launches.log"));
    std::vector<std::string> fields;
    std::string field;
    for (char c : log) {
        if (c == '\0') {
            fields.push_back(field);
            field.clear();
        } else if (c == '\n' && field.empty()) {
            result.push_back(fields);
            fields.clear();
        } else {
            field += c;
        }
    }
    return result;
}

std::vector<int> StandInEmulator::RunningIds() const {
    std::vector<int> running;
    for (const Call& call : calls(At("calls.log"))) {
        // Only a process that is still this script: its id may have been reused.
        if (!processRunning(call.id)) continue;
        std::string command = readFile("/proc/" + std::to_string(call.id) + "/cmdline");
        if (command.find(Folder() + "/") != std::string::npos) running.push_back(call.id);
    }
    return running;
}

std::vector<int> StandInEmulator::RunningGroups() const {
    std::vector<int> groups;
    for (int id : RunningIds()) {
        int group = processGroupOf(id);
        if (group > 0 && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}

void StandInEmulator::SetVerify(const std::string& name, Verify answer) {
    std::string text;
    switch (answer) {
        case Verify::Good:
            text = "0\nromset " + name + " is good\n";
            break;
        case Verify::Bad:
            text = "2\n" + name + "      : " + name + ".1a (4096 bytes) - NOT FOUND\nromset " +
                   name + " is bad\n";
            break;
        case Verify::NoSuchSystem:
            text = "5\nNo matching systems found for '" + name + "'\n";
            break;
        case Verify::Fails:
            text = "1\nFatal error: the stand-in fails\n";
            break;
    }
    writeFile(At("verify-" + name), text);
}

void StandInEmulator::HoldNextVerify() {
    writeFile(At("verify-hold"), "");
}

int StandInEmulator::HeldVerifyPid() const {
    for (int tries = 0; tries < 1000; ++tries) {
        std::string pid = readFile(At("verify-held"));
        if (!pid.empty() && pid.back() == '\n') return std::stoi(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

std::string StandInEmulator::VerifyPriority() const {
    std::string text = readFile(At("verify-priority"));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::vector<std::string> StandInEmulator::VerifyRuns() const {
    std::vector<std::string> names;
    for (const Run& run : Runs()) {
        if (run.arguments.rfind("-verifyroms", 0) != 0) continue;
        std::string asked = run.arguments.size() > 12 ? run.arguments.substr(12) : "";
        if (asked.rfind("-rompath ", 0) == 0) {
            size_t pathEnd = asked.find(' ', 9);
            asked = pathEnd == std::string::npos ? "" : asked.substr(pathEnd + 1);
        }
        names.push_back(asked);
    }
    return names;
}

std::string StandInEmulator::VerifyRomPath() const {
    std::string text = readFile(At("verify-rompath"));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void StandInEmulator::HoldGames() {
    mkfifo(At("gate").c_str(), 0600);
}

void StandInEmulator::EndGame() {
    // Opening for writing waits until the game reads.
    writeFile(At("gate"), "end\n");
}

std::vector<std::string> StandInEmulator::Games() const {
    std::vector<std::string> games;
    for (const std::vector<std::string>& launch : Launches())
        if (launch.size() > 1) games.push_back(launch[1]);
    return games;
}

void StandInEmulator::ChangeIdentity() {
    ++m_changes;
    writeFile(Program(), script() + "# build " + std::to_string(m_changes) + "\n", 0755);
    // A moment later than any earlier version, whatever the clock's grain.
    struct stat status;
    if (stat(Program().c_str(), &status) == 0) {
        struct timeval times[2] = {{status.st_atim.tv_sec, 0},
                                   {status.st_mtim.tv_sec + 10L * m_changes, 0}};
        utimes(Program().c_str(), times);
    }
}

namespace {

// "pid (name) S ppid pgrp ...": the state and the fields after it follow the
// name's closing parenthesis. False when the process is gone.
bool readProcessState(const std::string& statPath, char& state, int& group) {
    std::ifstream stat(statPath);
    std::string line;
    if (!std::getline(stat, line)) return false;
    size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    state = line[close + 2];
    int parent = 0;
    std::istringstream rest(line.substr(close + 3));
    return static_cast<bool>(rest >> parent >> group);
}

// Whether any process but a zombie is in `group` now.
bool groupHasProcesses(int group) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        char state = 0;
        int of = 0;
        if (readProcessState(entry.path().string() + "/stat", state, of) && of == group &&
            state != 'Z')
            return true;
    }
    return false;
}

}  // namespace

bool processRunning(int id) {
    char state = 0;
    int group = 0;
    return readProcessState("/proc/" + std::to_string(id) + "/stat", state, group) && state != 'Z';
}

int processGroupOf(int id) {
    char state = 0;
    int group = 0;
    return readProcessState("/proc/" + std::to_string(id) + "/stat", state, group) ? group : 0;
}

bool processGroupEnds(int group) {
    if (group <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (groupHasProcesses(group)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool returnsWithin(StandInEmulator& emulator, std::chrono::milliseconds limit,
                   const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    bool late = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, limit, [&] { return returned; })) return;
        late = true;
        while (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return returned; }))
            for (int group : emulator.RunningGroups()) kill(-group, SIGKILL);
    });
    work();
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    changed.notify_all();
    watchdog.join();
    return !late;
}

bool processEnds(int id) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (processRunning(id)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace jv::test
