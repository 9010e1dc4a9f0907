// The catalogue build against today's MAME (Debian's /usr/games/mame), set
// beside the time MAME takes only to print its XML listing. Run by hand:
//   build/bench/xml/bench_xml_build
// Both run the emulator through the shell; the figure that matters is the
// ratio of the two, and the launcher's own peak memory during the build.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CatalogueBuild.h"
#include "EmulatorKind.h"
#include "GameSources.h"
#include "HostPath.h"

namespace {

constexpr const char* kDebianMame = "/usr/games/mame";

struct Arcade {
    Arcade() {
        root =
            std::filesystem::temp_directory_path() / ("jv-xml-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        std::ofstream(root / "mame") << "#!/bin/sh\nexec " << kDebianMame << " \"$@\"\n";
        std::filesystem::permissions(root / "mame", std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    ~Arcade() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

void ListXmlToDevNull(benchmark::State& state) {
    std::string command = std::string(kDebianMame) + " -listxml > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mame -listxml failed");
    }
}

void BuildFromXml(benchmark::State& state) {
    Arcade arcade;
    std::filesystem::path romList = arcade.root / "config/Tolvo/Joyvault/ROMList";
    long games = 0;
    for (auto _ : state) {
        std::filesystem::remove(romList);
        jv::forgetEmulatorKind();
        jv::createRomFile(arcade.root.string(), [](const std::string& folder) {
            return jv::readGamesOfEitherKind(folder, jv::BuildProgress{});
        });
        state.PauseTiming();
        std::ifstream in(romList);
        in >> games;
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["games"] = static_cast<double>(games);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(ListXmlToDevNull)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BuildFromXml)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    if (access(kDebianMame, X_OK) != 0) {
        std::fprintf(stderr, "bench_xml_build: %s is not installed\n", kDebianMame);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
