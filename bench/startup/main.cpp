// SPDX-License-Identifier: MIT
// jv-startup-watch: times a program from its start until its window is
// painted, reads its peak memory, and times selections in it, all from
// outside the program, by reading the screen.
//
//   jv-startup-watch [OPTIONS] -- PROGRAM [ARGUMENTS...]
//     --ready colour:X,Y,R,G,B   a pixel that shows this colour once painted
//     --ready text:X,Y,W,H       an area that holds dark text once painted
//     --timeout SECONDS          for each wait (30)
//     --settle MS                after the window is painted, before the
//                                peak memory is read (1000)
//     --select X,Y               two points, clicked in turn (A, B, A, ...)
//     --region X,Y,W,H           what a selection paints; several may be given
//     --selections N             timed selections (20)
//
// It prints "ready_ms T" with "ready_cpu_ms C" (the program's user and
// system time, all its threads, when its window showed), "peak_rss_kb K"
// with "settled_cpu_ms C" (the same, once the settling time has passed), and
// one "select_ms T" a timed selection. A selection is timed from the moment the click is sent until
// every region shows exactly what it showed once that same selection had
// settled, in a first untimed round.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenWatch.h"

namespace {

using jv::bench::Area;
using jv::bench::Pixels;
using jv::bench::Probe;
using jv::bench::ScreenWatch;
using Clock = std::chrono::steady_clock;

constexpr auto kReadyPoll = std::chrono::microseconds(250);
constexpr auto kSelectPoll = std::chrono::microseconds(100);
// A selection has settled when its regions stay the same this long.
constexpr auto kSettled = std::chrono::milliseconds(300);

struct Options {
    std::vector<Probe> ready;
    std::vector<std::pair<int, int>> select;
    std::vector<Area> regions;
    int timeoutSeconds = 30;
    int settleMs = 1000;
    int selections = 20;
    std::vector<char*> program;
};

std::optional<std::vector<int>> numbers(const std::string& text, size_t count) {
    std::vector<int> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        char* end = nullptr;
        long value = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0') return std::nullopt;
        values.push_back(static_cast<int>(value));
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

std::optional<Probe> parseProbe(const std::string& text) {
    Probe probe;
    if (text.rfind("colour:", 0) == 0) {
        auto n = numbers(text.substr(7), 5);
        if (!n) return std::nullopt;
        probe.area = {(*n)[0], (*n)[1], 1, 1};
        probe.red = (*n)[2];
        probe.green = (*n)[3];
        probe.blue = (*n)[4];
        return probe;
    }
    if (text.rfind("text:", 0) == 0) {
        auto n = numbers(text.substr(5), 4);
        if (!n) return std::nullopt;
        probe.kind = Probe::Kind::Text;
        probe.area = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        return probe;
    }
    return std::nullopt;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--") {
            options.program.assign(argv + i + 1, argv + argc);
            options.program.push_back(nullptr);
            return options.program.size() > 1 && !options.ready.empty();
        }
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (option == "--ready") {
            auto probe = parseProbe(value);
            if (!probe) return false;
            options.ready.push_back(*probe);
        } else if (option == "--select") {
            auto n = numbers(value, 2);
            if (!n) return false;
            options.select.emplace_back((*n)[0], (*n)[1]);
        } else if (option == "--region") {
            auto n = numbers(value, 4);
            if (!n) return false;
            options.regions.push_back({(*n)[0], (*n)[1], (*n)[2], (*n)[3]});
        } else if (option == "--timeout") {
            options.timeoutSeconds = std::atoi(value.c_str());
        } else if (option == "--settle") {
            options.settleMs = std::atoi(value.c_str());
        } else if (option == "--selections") {
            options.selections = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return false;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The user and system time the process has used so far, its threads' that
// ended included, in milliseconds; -1 when it cannot be read.
double cpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command's name, in brackets, may hold blanks: the fields follow its ")".
    size_t end = line.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    double user = -1, system = -1;
    // utime and stime are fields 14 and 15; the state, field 3, comes first here.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::atof(field.c_str());
        if (number == 15) system = std::atof(field.c_str());
    }
    if (user < 0 || system < 0) return -1;
    return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Waits until the regions stay unchanged for kSettled; gives what they show.
std::optional<Pixels> settle(ScreenWatch& screen, const std::vector<Area>& regions,
                             Clock::time_point deadline) {
    Pixels last = screen.Capture(regions);
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Pixels now = screen.Capture(regions);
        if (now != last) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= kSettled) {
            return last;
        }
    }
    return std::nullopt;
}

int measureSelections(ScreenWatch& screen, const Options& options, pid_t pid) {
    auto timeout = std::chrono::seconds(options.timeoutSeconds);
    // The untimed round: what each selection looks like once it is done.
    std::vector<Pixels> settled;
    for (auto [x, y] : options.select) {
        screen.MovePointer(x, y);
        screen.Click();
        auto shown = settle(screen, options.regions, Clock::now() + timeout);
        if (!shown) {
            std::fprintf(stderr, "jv-startup-watch: the selection at %d,%d never settled\n", x, y);
            return 1;
        }
        settled.push_back(*shown);
    }
    if (settled.size() == 2 && settled[0] == settled[1]) {
        std::fprintf(stderr, "jv-startup-watch: both selections look the same\n");
        return 1;
    }
    for (int i = 0; i < options.selections && running(pid); ++i) {
        size_t which = static_cast<size_t>(i) % options.select.size();
        auto [x, y] = options.select[which];
        screen.MovePointer(x, y);
        auto start = Clock::now();
        screen.Click();
        bool done = false;
        while (!done && Clock::now() - start < timeout) {
            done = screen.Capture(options.regions) == settled[which];
            if (!done) std::this_thread::sleep_for(kSelectPoll);
        }
        if (!done) {
            std::fprintf(stderr, "jv-startup-watch: selection %d timed out\n", i);
            return 1;
        }
        std::printf("select_ms %.2f\n", millisecondsSince(start));
        std::fflush(stdout);
        // Nothing of this selection may still be on its way when the next starts.
        settle(screen, options.regions, Clock::now() + timeout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options) || (!options.select.empty() && options.regions.empty())) {
        std::fprintf(stderr,
                     "usage: jv-startup-watch --ready colour:X,Y,R,G,B|text:X,Y,W,H ... "
                     "[--timeout S] [--settle MS] [--select X,Y --select X,Y --region X,Y,W,H ... "
                     "[--selections N]] -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    ScreenWatch screen;
    std::string error;
    if (!screen.Open(&error)) {
        std::fprintf(stderr, "jv-startup-watch: %s\n", error.c_str());
        return 2;
    }
    // The window of a run just ended may linger until the server has let it go.
    auto cleared = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
    while (screen.Holds(options.ready)) {
        if (Clock::now() >= cleared) {
            std::fprintf(stderr,
                         "jv-startup-watch: the screen shows the window before it starts\n");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The pointer waits away from the window, so that no hover is painted.
    screen.MovePointer(0, 0);

    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(options.program[0], options.program.data());
        std::perror("jv-startup-watch: exec");
        _exit(127);
    }
    auto deadline = start + std::chrono::seconds(options.timeoutSeconds);
    bool ready = false;
    while (!ready && Clock::now() < deadline && running(pid)) {
        ready = screen.Holds(options.ready);
        if (!ready) std::this_thread::sleep_for(kReadyPoll);
    }
    double readyMs = millisecondsSince(start);
    double readyCpuMs = ready ? cpuMilliseconds(pid) : -1;
    if (!ready) {
        std::fprintf(stderr, "jv-startup-watch: the window was not painted\n");
        if (running(pid)) stop(pid);
        return 1;
    }
    std::printf("ready_ms %.2f\n", readyMs);
    std::printf("ready_cpu_ms %.0f\n", readyCpuMs);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    std::printf("peak_rss_kb %ld\n", peakResidentKb(pid));
    std::printf("settled_cpu_ms %.0f\n", cpuMilliseconds(pid));
    std::fflush(stdout);

    int status = options.select.empty() ? 0 : measureSelections(screen, options, pid);
    stop(pid);
    return status;
}
