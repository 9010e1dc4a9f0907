// SPDX-License-Identifier: MIT
// The first launch after a warm start against running the emulator directly.
// Run by hand (or by `make bench`):
//   build/bench/launch/bench_launch
//
// The emulator is a stand-in for today's MAME that answers -showconfig and
// ends a game at once, so that what is timed is the launcher's own share. Each
// round is a new start of the launcher's window (a fresh process knows only
// what the settings folder remembers: the catalogue and the emulator), then
// the invocation of a row, timed until the window has handled it and the
// emulator has exited, and the same command line run directly through the
// shell; the two in turn, the first of them alternating. The figure is the
// median of the rounds' differences. The stand-in notes each game it is asked
// to run: a round in which the window's launch or the direct run did not
// reach it fails the benchmark.
#include <Application.h>
#include <BenchRounds.h>
#include <Display.h>
#include <HeadlessDisplay.h>
#include <HostPath.h>
#include <Idle.h>
#include <benchmark/benchmark.h>
#include <catalogue/EmulatorKind.h>
#include <emulator/MamePath.h>
#include <fcntl.h>
#include <unistd.h>
#include <window/MessageCodes.h>
#include <window/VaulterWindow.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Today's MAME, as far as a launch sees it.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "case \"$1\" in\n"
    "  -showconfig) printf 'rompath $HOME/mame/roms\\nsnapshot_directory $HOME/.mame/snap\\n"
    "snapname %%g/%%i\\n'; exit 0 ;;\n"
    "  -*) echo \"Error: unknown option: $1\" >&2; exit 6 ;;\n"
    "esac\n"
    "echo \"$1\" >>\"${0%/*}/launches\"\n"
    "exit 0\n";

constexpr int kGames = 12000;

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct Arcade {
    Arcade() {
        root = std::filesystem::temp_directory_path() /
               ("jv-launch-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "arcade/ROMS");
        std::filesystem::create_directories(root / "arcade/SNAP");
        std::filesystem::create_directories(root / "home/mame/roms");
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        std::filesystem::create_directories(root / "tmp");
        writeText(root / "arcade/mame", kStandIn);
        std::filesystem::permissions(root / "arcade/mame", std::filesystem::perms::owner_all);
        std::string catalogue = std::to_string(kGames) + "\n";
        for (int i = 0; i < kGames; ++i) {
            std::string name = "game" + std::to_string(i);
            catalogue += name + "\nGame " + std::to_string(100000 + i) + "\n1990\nVexa\nN/A\nN/A\n";
            if (i % 2 == 0) writeText(root / "home/mame/roms" / (name + ".zip"), "PK");
        }
        writeText(root / "config/Tolvo/Joyvault/ROMList", catalogue);
        writeText(root / "config/Tolvo/Joyvault/JV.cfg",
                  "100\n80\n800\n600\n0\n0\n0\n0\n0\n0\n0\n800\n600\n");
        // Before the launcher's threads start.
        // NOLINTBEGIN(concurrency-mt-unsafe)
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        // NOLINTEND(concurrency-mt-unsafe)
        jv::setExecutablePath((root / "arcade/joyvault").string());
        if (chdir((root / "arcade").c_str()) != 0) std::perror("bench_launch: chdir");
    }
    ~Arcade() { std::filesystem::remove_all(root); }
    // The games the stand-in has been asked to run so far.
    std::vector<std::string> Launches() const {
        std::vector<std::string> games;
        std::ifstream in(root / "arcade/launches");
        for (std::string line; std::getline(in, line);) games.push_back(line);
        return games;
    }
    std::filesystem::path root;
};

using jv::bench::median;
using jv::bench::millisecondsOf;

struct Rounds {
    std::vector<double> launch, direct, difference;
};
Rounds rounds;

// Opens the window as a fresh start does, with nothing known in the process.
VaulterWindow* warmStart() {
    jv::forgetEmulatorKind();
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
    window->Show();
    jv::testing::waitUntilIdle(window);
    return window;
}

void closeWindow(VaulterWindow* window) {
    window->PostMessage(B_QUIT_REQUESTED);
    jv::waitForWindows();
}

void BM_FirstLaunchAfterAWarmStartAgainstADirectRun(benchmark::State& state) {
    Arcade arcade;
    jv::HeadlessDisplay display;
    jv::setDisplay(&display);
    auto* app = new BApplication("application/x-vnd.Vexa-Joyvault");
    // The launcher's trace lines and the benchmark's table share standard output.
    std::fflush(stdout);
    int kept = dup(STDOUT_FILENO);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);

    // The first start asks the emulator and remembers it; every round after is warm.
    closeWindow(warmStart());
    const std::string direct = "'" + (arcade.root / "arcade/mame").string() +
                               "' 'game0' -sound none -keepaspect -effect none -rompath 'ROMS;" +
                               (arcade.root / "home/mame/roms").string() +
                               "' -snapshot_directory 'SNAP;" +
                               (arcade.root / "home/.mame/snap").string() + "'";
    rounds = Rounds();
    bool ran = true;
    std::string fault;
    for (auto _ : state) {
        VaulterWindow* window = warmStart();
        size_t before = arcade.Launches().size();
        auto launch = [&] {
            window->PostMessage(jv::code::kRowInvoked);
            jv::testing::waitUntilIdle(window);
        };
        auto run = [&] { ran = std::system(direct.c_str()) == 0 && ran; };
        double launched = 0, directly = 0;
        if (rounds.launch.size() % 2 == 0) {
            launched = millisecondsOf(launch);
            directly = millisecondsOf(run);
        } else {
            directly = millisecondsOf(run);
            launched = millisecondsOf(launch);
        }
        closeWindow(window);
        std::vector<std::string> games = arcade.Launches();
        if (games.size() != before + 2 || games[before] != "game0" || games[before + 1] != "game0")
            fault = "a round's launch did not run game0 (" + std::to_string(games.size() - before) +
                    " runs)";
        state.SetIterationTime(launched / 1000);
        rounds.launch.push_back(launched);
        rounds.direct.push_back(directly);
        rounds.difference.push_back(launched - directly);
    }
    std::fflush(stdout);
    if (kept >= 0) dup2(kept, STDOUT_FILENO);
    if (kept >= 0) close(kept);
    if (nowhere >= 0) close(nowhere);
    if (!ran) fault = "the direct run failed";
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        rounds = Rounds();
    }
    state.counters["direct_ms"] = median(rounds.direct);
    state.counters["added_ms"] = median(rounds.difference);
    delete app;
    jv::setDisplay(nullptr);
}

BENCHMARK(BM_FirstLaunchAfterAWarmStartAgainstADirectRun)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (rounds.difference.empty()) {
        std::fprintf(stderr, "bench_launch: no round was measured\n");
        benchmark::Shutdown();
        return 1;
    }
    {
        std::fprintf(stderr,
                     "medians of %zu rounds: the first launch after a warm start %.2f ms, the "
                     "emulator run directly %.2f ms; the launch adds %.2f ms\n",
                     rounds.difference.size(), median(rounds.launch), median(rounds.direct),
                     median(rounds.difference));
    }
    benchmark::Shutdown();
    return 0;
}
