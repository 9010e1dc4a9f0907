// SPDX-License-Identifier: MIT
// What presence by set layouts costs at start, for catalogues of 12,000 and
// 45,000 games with half of their archives in a rompath folder, every odd
// game a merged clone of the one before it and every tenth one on a BIOS
// with a device: GameFacts read from its file, the presence made and every
// game's presence found, against the classic rule of each game's own archive.
#include <benchmark/benchmark.h>
#include <catalogue/GameFacts.h>
#include <stdlib.h>
#include <window/SetPresence.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The settings folder GameFacts is read from and written to.
void useSettingsIn(const std::string& config) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): no thread runs beside the benchmarks' own
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

std::string name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "g%07d", i);
    return text;
}

class Arcade {
public:
    static Arcade& Get() {
        static Arcade arcade;
        return arcade;
    }
    std::string Roms(int games) const { return m_root + "/" + std::to_string(games) + "/roms"; }
    std::string Config(int games) const { return m_root + "/" + std::to_string(games) + "/config"; }
    ~Arcade() { std::filesystem::remove_all(m_root); }

private:
    Arcade() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jv-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        for (int games : {12000, 45000}) {
            std::filesystem::create_directories(Roms(games));
            std::filesystem::create_directories(Config(games) + "/Tolvo/Joyvault");
            jv::GameFactsTable facts;
            for (int i = 0; i < games; ++i) {
                jv::GameFacts game;
                game.name = name(i);
                game.needsFiles = true;
                if (i % 2 == 1) game.cloneOf = game.romOf = name(i - 1);
                if (i % 10 == 0) {
                    game.romOf = "nvbios";
                    game.devices = {"vxvoice"};
                }
                facts.push_back(std::move(game));
                if (i % 2 != 0) continue;
                std::FILE* file = std::fopen((Roms(games) + "/" + name(i) + ".zip").c_str(), "w");
                std::fputs("PK", file);
                std::fclose(file);
            }
            useSettingsIn(Config(games));
            jv::saveGameFacts(facts, {{"nvbios", true}, {"vxvoice", false}});
        }
    }
    std::string m_root;
};

int games(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

std::shared_ptr<const jv::SetPlaces> places(int count) {
    return std::make_shared<const jv::SetPlaces>(jv::RomArchives(""),
                                                 jv::RomPathSets({Arcade::Get().Roms(count)}));
}

// GameFacts read as the start-up reading reads it.
void BM_ReadSetLayouts(benchmark::State& state) {
    useSettingsIn(Arcade::Get().Config(games(state)));
    for (auto _ : state) {
        std::shared_ptr<const jv::SetLayouts> layouts = jv::loadSharedLayouts();
        benchmark::DoNotOptimize(layouts.get());
    }
}

// The presence made and asked of every game, as the list's Fill does on one thread.
void BM_PresenceByLayouts(benchmark::State& state) {
    useSettingsIn(Arcade::Get().Config(games(state)));
    std::shared_ptr<const jv::SetLayouts> layouts = jv::loadSharedLayouts();
    std::shared_ptr<const jv::SetPlaces> sets = places(games(state));
    for (auto _ : state) {
        jv::SetPresence presence(sets, layouts, "/home/user");
        int present = 0;
        for (int i = 0; i < games(state); ++i)
            present += presence.Of(i, layouts->Name(static_cast<size_t>(i))).lack ==
                       jv::Presence::Lack::Nothing;
        benchmark::DoNotOptimize(present);
    }
}

// The classic rule over the same places: each game's own archive.
void BM_PresenceClassic(benchmark::State& state) {
    std::shared_ptr<const jv::SetPlaces> sets = places(games(state));
    std::vector<std::string> names;
    for (int i = 0; i < games(state); ++i) names.push_back(name(i));
    for (auto _ : state) {
        jv::SetPresence presence(sets, nullptr, "/home/user");
        int present = 0;
        for (int i = 0; i < games(state); ++i)
            present +=
                presence.Of(i, names[static_cast<size_t>(i)]).lack == jv::Presence::Lack::Nothing;
        benchmark::DoNotOptimize(present);
    }
}

void catalogueSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(12000)->Arg(45000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadSetLayouts)->Apply(catalogueSizes);
BENCHMARK(BM_PresenceByLayouts)->Apply(catalogueSizes);
BENCHMARK(BM_PresenceClassic)->Apply(catalogueSizes);

}  // namespace

BENCHMARK_MAIN();
