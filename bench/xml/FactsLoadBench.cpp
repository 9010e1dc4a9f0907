// SPDX-License-Identifier: MIT
// GameFacts read at start, set beside ROMList's own load, for a catalogue of
// today's size (45,000 made-up games with the facts a real listing gives:
// clones, BIOS games, devices, disks, controls, features). Run by hand:
//   build/bench/xml/bench_facts_load
// The two loads run in turn within each round, the first of them
// alternating; the figure that matters is the ratio of the two.
#include <BenchRounds.h>
#include <benchmark/benchmark.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/GameFacts.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kGames = 45000;

const char* const kSources[] = {"vexa/rally.cpp", "tolvo/fruitmachines.cpp", "nova/novasystem.cpp",
                                "kestrel/kestrel16.cpp", "harbour/hlgames.cpp"};
const char* const kControls[] = {"joy", "dial", "trackball", "paddle", "lightgun", "pedal"};

// Settings of its own, with ROMList and GameFacts of kGames games.
struct Arcade {
    Arcade() {
        root =
            std::filesystem::temp_directory_path() / ("jv-facts-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        // NOLINTNEXTLINE(concurrency-mt-unsafe): before anything starts a thread
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        RomTable games;
        jv::GameFactsTable facts;
        for (int k = 0; k < kGames; ++k) {
            std::string name = "vx" + std::to_string(k);
            ROMType game;
            game.name = name;
            game.desc = "Vexa Game " + std::to_string(k * 7919 % kGames);
            game.year = std::to_string(1975 + k % 30);
            game.manu = "Vexa Soft";
            games.push_back(game);
            jv::GameFacts fact;
            fact.name = name;
            fact.status = k % 5 == 0 ? "imperfect" : "good";
            fact.needsFiles = true;
            // A parent and two clones, by turns; every tenth a BIOS game.
            if (k % 3 != 0) fact.cloneOf = fact.romOf = "vx" + std::to_string(k - k % 3);
            if (k % 10 == 0) fact.romOf = "vxbios";
            if (k % 4 == 0) fact.devices = {"vxvoice"};
            if (k % 50 == 0) fact.disks = {name};
            fact.players = 1 + k % 4;
            fact.buttons = k % 7;
            fact.controls = {{kControls[k % 6], k % 6 == 0 ? 8 : 0}};
            if (k % 8 == 0) fact.controls.push_back({"pedal", 0});
            fact.vertical = k % 4 == 1;
            fact.screens = 1;
            fact.emulation = "good";
            fact.saveState = k % 2 == 0 ? "supported" : "unsupported";
            if (k % 6 == 0) fact.features = {{"sound", "imperfect"}};
            fact.sourceFile = kSources[k % 5];
            facts.push_back(std::move(fact));
        }
        jv::SupportSets sets = {{"vxbios", true}, {"vxvoice", false}};
        ready = jv::saveRomFile(games, &facts, sets);
    }
    ~Arcade() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    bool ready = false;
};

using jv::bench::median;
using jv::bench::millisecondsOf;

struct Rounds {
    std::vector<double> facts, catalogue, ratio;
};
Rounds rounds;

void BM_FactsAgainstCatalogueLoad(benchmark::State& state) {
    Arcade arcade;
    rounds = Rounds();
    if (!arcade.ready) {
        state.SkipWithError("the catalogue could not be written");
        return;
    }
    size_t factsRead = 0;
    int gamesRead = 0;
    auto facts = [&] { factsRead = jv::loadStoredFacts().games.size(); };
    auto catalogue = [&] {
        RomTable table;
        gamesRead = jv::loadRomFile(table).count;
    };
    for (auto _ : state) {
        double factsTime = 0;
        double catalogueTime = 0;
        if (rounds.facts.size() % 2 == 0) {
            factsTime = millisecondsOf(facts);
            catalogueTime = millisecondsOf(catalogue);
        } else {
            catalogueTime = millisecondsOf(catalogue);
            factsTime = millisecondsOf(facts);
        }
        if (factsRead != static_cast<size_t>(kGames) || gamesRead != kGames) {
            state.SkipWithError("a load did not read the whole catalogue");
            rounds = Rounds();
            return;
        }
        state.SetIterationTime(factsTime / 1000);
        rounds.facts.push_back(factsTime);
        rounds.catalogue.push_back(catalogueTime);
        rounds.ratio.push_back(factsTime / catalogueTime);
    }
    state.counters["facts_ms"] = median(rounds.facts);
    state.counters["romlist_ms"] = median(rounds.catalogue);
    state.counters["ratio"] = median(rounds.ratio);
}

BENCHMARK(BM_FactsAgainstCatalogueLoad)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_facts_load: no round was measured\n");
        benchmark::Shutdown();
        return 1;
    }
    std::printf("%d games, medians of %zu rounds: GameFacts %.1f ms, ROMList %.1f ms; ratio %.2f\n",
                kGames, rounds.ratio.size(), median(rounds.facts), median(rounds.catalogue),
                median(rounds.ratio));
    benchmark::Shutdown();
    return 0;
}
