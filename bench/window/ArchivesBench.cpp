// SPDX-License-Identifier: MIT
// What the list's archive test costs at start: ROMS/ read and its archives
// tried, and each game of the catalogue looked up, for folders of half of
// 12,000 and of 45,000 games; against reading the folder's names alone.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <window/RomArchives.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "g%05d", i);
    return text;
}

class Arcade {
public:
    static Arcade& Get() {
        static Arcade arcade;
        return arcade;
    }
    std::string Roms(int games) const { return m_root + "/" + std::to_string(games); }
    ~Arcade() { std::filesystem::remove_all(m_root); }

private:
    Arcade() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jv-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        for (int games : {12000, 45000}) {
            std::filesystem::create_directories(Roms(games));
            for (int i = 0; i < games; i += 2) {
                std::FILE* file = std::fopen((Roms(games) + "/" + name(i) + ".zip").c_str(), "w");
                std::fputs("PK", file);
                std::fclose(file);
            }
        }
    }
    std::string m_root;
};

int games(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// The folder's names into strings, and nothing more.
void BM_ListFolderNames(benchmark::State& state) {
    const std::string folder = Arcade::Get().Roms(games(state));
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* listing = opendir(folder.c_str());
        while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
        closedir(listing);
        benchmark::DoNotOptimize(names.data());
        // The archives, "." and "..".
        if (names.size() != (static_cast<size_t>(games(state)) + 1) / 2 + 2) {
            state.SkipWithError("the folder's names were not all read");
            break;
        }
    }
}

void BM_ReadRomsFolder(benchmark::State& state) {
    const std::string folder = Arcade::Get().Roms(games(state));
    for (auto _ : state) {
        jv::RomArchives archives(folder);
        benchmark::DoNotOptimize(&archives);
        if (!archives.Present(name(0)) || archives.Present(name(1))) {
            state.SkipWithError("the folder was read wrong");
            break;
        }
    }
}

// Every game of the catalogue looked up, half of them present.
void BM_LookUpEveryGame(benchmark::State& state) {
    const jv::RomArchives archives(Arcade::Get().Roms(games(state)));
    std::vector<std::string> names;
    for (int i = 0; i < games(state); ++i) names.push_back(name(i));
    for (auto _ : state) {
        int present = 0;
        for (const std::string& game : names) present += archives.Present(game) ? 1 : 0;
        if (present != (games(state) + 1) / 2) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(present);
    }
}

void catalogueSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(12000)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ListFolderNames)->Apply(catalogueSizes);
BENCHMARK(BM_ReadRomsFolder)->Apply(catalogueSizes);
BENCHMARK(BM_LookUpEveryGame)->Apply(catalogueSizes);

BENCHMARK_MAIN();
