// SPDX-License-Identifier: MIT
// The catalogue build against today's MAME (Debian's /usr/games/mame), set
// beside the time MAME takes only to print its XML listing. Run by hand:
//   build/bench/xml/bench_xml_build
// Both run the emulator through the shell, in turn within each round, the
// first of them alternating; the figure that matters is the ratio of the two,
// taken within each round, and the launcher's own peak memory during the build.
#include <BenchRounds.h>
#include <HostPath.h>
#include <benchmark/benchmark.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/EmulatorKind.h>
#include <catalogue/GameSources.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDebianMame = "/usr/games/mame";

struct Arcade {
    Arcade() {
        root =
            std::filesystem::temp_directory_path() / ("jv-xml-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        std::ofstream(root / "mame") << "#!/bin/sh\nexec " << kDebianMame << " \"$@\"\n";
        std::filesystem::permissions(root / "mame", std::filesystem::perms::owner_all);
        // NOLINTNEXTLINE(concurrency-mt-unsafe): before the build starts its threads
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    ~Arcade() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

using jv::bench::median;
using jv::bench::secondsOf;

struct Rounds {
    std::vector<double> build, listing, ratio;
    long games = 0;
};
Rounds rounds;

// One round an iteration: MAME's listing alone, to /dev/null, and the whole
// build from it, the first of them alternating. The iteration's time is the
// build's.
void BM_BuildFromXmlAgainstListing(benchmark::State& state) {
    Arcade arcade;
    std::filesystem::path romList = arcade.root / "config/Tolvo/Joyvault/ROMList";
    const std::string command = std::string(kDebianMame) + " -listxml > /dev/null";
    rounds = Rounds();
    bool listed = true;
    auto list = [&] { listed = std::system(command.c_str()) == 0 && listed; };
    auto build = [&] {
        std::filesystem::remove(romList);
        jv::forgetEmulatorKind();
        jv::createRomFile(arcade.root.string(), [](const std::string& folder) {
            return jv::readGamesOfEitherKind(folder, jv::BuildProgress{});
        });
    };
    for (auto _ : state) {
        double built = 0;
        double listing = 0;
        if (rounds.build.size() % 2 == 0) {
            built = secondsOf(build);
            listing = secondsOf(list);
        } else {
            listing = secondsOf(list);
            built = secondsOf(build);
        }
        state.SetIterationTime(built);
        rounds.build.push_back(built);
        rounds.listing.push_back(listing);
        rounds.ratio.push_back(built / listing);
        std::ifstream in(romList);
        long games = 0;
        in >> games;
        // Every round builds the same catalogue, of the games MAME lists.
        if (games <= 0 || (rounds.games != 0 && games != rounds.games)) {
            state.SkipWithError("the build wrote no catalogue, or another one");
            rounds = Rounds();
            return;
        }
        rounds.games = games;
    }
    if (!listed) state.SkipWithError("mame -listxml failed");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["games"] = static_cast<double>(rounds.games);
    state.counters["listxml_ms"] = median(rounds.listing) * 1000;
    state.counters["ratio"] = median(rounds.ratio);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_BuildFromXmlAgainstListing)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (access(kDebianMame, X_OK) != 0) {
        std::fprintf(stderr, "bench_xml_build: %s is not installed\n", kDebianMame);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_xml_build: no round was measured\n");
        benchmark::Shutdown();
        return 1;
    }
    {
        std::printf(
            "%ld games, medians of %zu rounds: the build %.0f ms, mame -listxml alone %.0f ms; "
            "ratio %.2f\n",
            rounds.games, rounds.ratio.size(), median(rounds.build) * 1000,
            median(rounds.listing) * 1000, median(rounds.ratio));
    }
    benchmark::Shutdown();
    return 0;
}
