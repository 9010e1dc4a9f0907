// SPDX-License-Identifier: MIT
// The catalogue's build and load against the cost of merely reading the lines
// they read, for a catalogue of the size of an old emulator (12,000 games)
// and of today's (45,000). The neighbour-exchange sort the order was first
// defined by is kept here, and only here, as the reference the build is held to.
// Each benchmark checks what it made (the games built, read, sorted or
// loaded) and fails when it is not the whole catalogue.
#include <benchmark/benchmark.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/EmulatorListings.h>
#include <catalogue/LineSource.h>
#include <catalogue/ListingParsers.h>
#include <catalogue/RomFile.h>
#include <catalogue/RomSort.h>
#include <emulator/ChildRun.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

namespace {

// Made-up words from syllables, titles of one to three words, and clones of
// a title with a region or set after it, as an emulator's catalogue has them.
const char* const kSyllables[] = {"ka",  "zo",   "mi",  "ra",  "tol", "vex", "ne",  "on",  "bri",
                                  "ck",  "ba",   "ron", "aq",  "ua",  "jet", "ral", "ly",  "ze",
                                  "ta",  "fi",   "gh",  "ter", "st",  "ar",  "har", "bo",  "qu",
                                  "est", "tur",  "kes", "tr",  "el",  "va",  "ul",  "dra", "gon",
                                  "pin", "ball", "de",  "lu",  "xe",  "co",  "met"};
const char* const kCloneSuffixes[] = {" (World)",   " (Japan)", " (set 2)",
                                      " (bootleg)", " II",      " (US, rev B)"};
const char* const kMakers[] = {"Vexa Soft", "Tolvo Amusements", "Kestrel",
                               "Harbourline Electronic Games Co Ltd", "Vexa Soft (licensed)"};

std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// A folder of fictional listings and catalogues of each size, made once.
class Arcade {
public:
    static Arcade& Get() {
        static Arcade arcade;
        return arcade;
    }

    // A folder with a stand-in emulator that prints the listings of `games` games.
    std::string EmulatorFolder(int games) const { return m_root + "/" + std::to_string(games); }
    std::string Listing(int games, const char* which) const {
        return EmulatorFolder(games) + "/listing-" + which;
    }
    // A ROMList of `games` games, in the settings folder the catalogue uses.
    std::string RomList() const { return m_root + "/Tolvo/Joyvault/ROMList"; }
    std::string SavedRomList(int games) const { return EmulatorFolder(games) + "/ROMList"; }

    ~Arcade() { std::filesystem::remove_all(m_root); }

private:
    Arcade() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jv-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(m_root + "/Tolvo/Joyvault");
        // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        for (int games : {12000, 45000}) Make(games);
    }

    void Make(int games) {
        std::mt19937 random(games);
        auto word = [&] {
            std::string text;
            for (int s = 1 + random() % 3; s > 0; --s)
                text += kSyllables[random() % std::size(kSyllables)];
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
            return text;
        };
        std::vector<std::string> titles;
        while (titles.size() < static_cast<size_t>(games)) {
            std::string parent;
            for (int w = 1 + random() % 3; w > 0; --w)
                parent += (parent.empty() ? "" : " ") + word();
            titles.push_back(parent);
            for (int clones = random() % 4; clones > 0; --clones)
                titles.push_back(parent + kCloneSuffixes[random() % std::size(kCloneSuffixes)]);
        }
        titles.resize(games);
        std::shuffle(titles.begin(), titles.end(), random);

        std::string list = "Name:     Name:     Name:     Name:\n";
        std::string full = "Name:     Description:\n";
        std::string info;
        RomTable table(games);
        for (int i = 0; i < games; ++i) {
            std::string name = "g" + std::to_string(i * 7919 % 1000003);
            std::string year = std::to_string(1978 + random() % 28);
            std::string maker = padded(kMakers[random() % std::size(kMakers)], 36);
            list += padded(name, 10) + (i % 4 == 3 ? "\n" : "");
            full += padded(name, 10) + "\"" + titles[i] + "\"\n";
            info += year + " " + maker + " " + titles[i] + "\n";
            table[i] = {name, titles[i], year, maker};
        }
        list += "\n\nTotal ROM sets supported: " + std::to_string(games) + "\n";
        const std::string folder = EmulatorFolder(games);
        std::filesystem::create_directories(folder);
        Write(folder + "/listing-list", list);
        Write(folder + "/listing-listfull", full);
        Write(folder + "/listing-listgames", info);
        Write(folder + "/mame", "#!/bin/sh\nexec cat \"${0%/*}/listing$1\"\n");
        std::filesystem::permissions(folder + "/mame", std::filesystem::perms::owner_all);
        jvSortRoms(table.data(), games);
        std::FILE* out = std::fopen(SavedRomList(games).c_str(), "w");
        jv::writeRomFile(out, table.data(), games);
        std::fclose(out);
    }

    static void Write(const std::string& path, const std::string& text) {
        std::FILE* out = std::fopen(path.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }

    std::string m_root;
};

template <typename Read>
void withLines(const std::string& path, Read read) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    jv::StreamLines lines(file);
    read(lines);
    std::fclose(file);
}

void keepEachLine(jv::LineSource& lines, std::vector<std::string>& kept) {
    std::string_view line;
    while (lines.Next(line)) kept.emplace_back(line);
}

void keepLastLine(jv::LineSource& lines, std::string& kept) {
    std::string_view line;
    while (lines.Next(line)) kept.assign(line);
}

// Why `table` is not the catalogue of `games` games the arcade made, or nothing:
// as many records, each with a name, a title and a year.
std::string faultOf(const RomTable& table, int games) {
    if (static_cast<int>(table.size()) < games)
        return std::to_string(table.size()) + " of " + std::to_string(games) + " games";
    for (int i = 0; i < games; ++i) {
        const ROMType& game = table[static_cast<size_t>(i)];
        if (game.name.empty() || game.desc.empty() || game.year.empty())
            return "game " + std::to_string(i) + " lacks its name, title or year";
    }
    return {};
}

// The lines each listing of `games` games has: header, names, and footer for -list.
size_t listingLines(int games) {
    return static_cast<size_t>(1 + (games + 3) / 4 + 3) + static_cast<size_t>(1 + games) +
           static_cast<size_t>(games);
}

const char* const kListings[] = {"list", "listfull", "listgames"};
const char* const kListingCommands[] = {"mame -list", "mame -listfull", "mame -listgames"};

int games(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// --- The build, with the listings read from files ---------------------------

// The three listings' lines, each into a string of its own, and nothing more.
void BM_ReadListingLines(benchmark::State& state) {
    const Arcade& arcade = Arcade::Get();
    for (auto _ : state) {
        std::vector<std::string> kept;
        for (const char* which : kListings)
            withLines(arcade.Listing(games(state), which),
                      [&](jv::LineSource& lines) { keepEachLine(lines, kept); });
        benchmark::DoNotOptimize(kept.data());
        if (kept.size() != listingLines(games(state))) {
            state.SkipWithError("the listings' lines were not all read");
            break;
        }
    }
}

// The same lines through one reused string: the least reading can cost.
void BM_ReadListingLinesReused(benchmark::State& state) {
    const Arcade& arcade = Arcade::Get();
    for (auto _ : state) {
        std::string kept;
        for (const char* which : kListings)
            withLines(arcade.Listing(games(state), which),
                      [&](jv::LineSource& lines) { keepLastLine(lines, kept); });
        benchmark::DoNotOptimize(kept.data());
        if (kept.empty()) {
            state.SkipWithError("the listings' last line is not there");
            break;
        }
    }
}

RomTable listedGamesFromFiles(int count) {
    const Arcade& arcade = Arcade::Get();
    int announced = 0;
    withLines(arcade.Listing(count, "list"),
              [&](jv::LineSource& lines) { announced = jv::readCountListing(lines); });
    RomTable table(jv::boundedRomCount(announced));
    const int size = static_cast<int>(table.size());
    withLines(arcade.Listing(count, "listfull"),
              [&](jv::LineSource& lines) { jv::readFullListing(lines, table.data(), size); });
    withLines(arcade.Listing(count, "listgames"),
              [&](jv::LineSource& lines) { jv::readGamesListing(lines, table.data(), size); });
    return table;
}

// What jvCreateRomFile does once it has decided to build: parse the
// listings, sort, write ROMList atomically (temporary file, sync, rename).
void BM_BuildFromListingFiles(benchmark::State& state) {
    for (auto _ : state) {
        RomTable table = listedGamesFromFiles(games(state));
        if (!jv::saveRomFile(table)) state.SkipWithError("ROMList not written");
        state.PauseTiming();
        if (std::string fault = faultOf(table, games(state)); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        table = RomTable();
        state.ResumeTiming();
    }
}

// The parts of that build: the listings into a table, then the sorted table
// into ROMList (of which the sync to disk is the platform's AtomicFile).
void BM_ParseListingFiles(benchmark::State& state) {
    for (auto _ : state) {
        RomTable table = listedGamesFromFiles(games(state));
        benchmark::DoNotOptimize(table.data());
        state.PauseTiming();
        if (std::string fault = faultOf(table, games(state)); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        table = RomTable();
        state.ResumeTiming();
    }
}

void BM_SaveRomFile(benchmark::State& state) {
    const RomTable table = listedGamesFromFiles(games(state));
    for (auto _ : state) {
        if (!jv::saveRomFile(table)) state.SkipWithError("ROMList not written");
    }
    std::ifstream saved(Arcade::Get().RomList());
    int count = 0;
    saved >> count;
    if (count != games(state)) state.SkipWithError("ROMList does not count every game");
}

// --- The build as the launcher runs it: the emulator through its pipes -------

// Running the stand-in emulator three times and reading its lines, and nothing more.
void BM_RunAndReadListings(benchmark::State& state) {
    const std::string folder = Arcade::Get().EmulatorFolder(games(state));
    for (auto _ : state) {
        std::vector<std::string> kept;
        for (const char* command : kListingCommands) {
            jv::readEmulatorOutput(folder, command, [&](std::FILE* output) {
                jv::StreamLines lines(output);
                keepEachLine(lines, kept);
            });
        }
        benchmark::DoNotOptimize(kept.data());
        if (kept.size() != listingLines(games(state))) {
            state.SkipWithError("the emulator's lines were not all read");
            break;
        }
    }
}

void BM_BuildFromEmulator(benchmark::State& state) {
    const std::string folder = Arcade::Get().EmulatorFolder(games(state));
    for (auto _ : state) {
        jv::ListedGames listed = jv::readListedGames(folder);
        if (listed.Failed()) state.SkipWithError(listed.failure.c_str());
        RomTable table = std::move(listed.games);
        if (!jv::saveRomFile(table)) state.SkipWithError("ROMList not written");
        state.PauseTiming();
        if (std::string fault = faultOf(table, games(state)); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        table = RomTable();
        state.ResumeTiming();
    }
}

// For scale: what today's emulator, when installed, takes only to print its
// full listing of about 45,000 systems into the same reader.
void BM_ReadTodaysEmulatorFullListing(benchmark::State& state) {
    const std::string folder = "/usr/games";
    if (access((folder + "/mame").c_str(), X_OK) != 0) {
        state.SkipWithError("no emulator in /usr/games");
        return;
    }
    size_t lineCount = 0;
    for (auto _ : state) {
        std::vector<std::string> kept;
        jv::readEmulatorOutput(folder, "mame -listfull 2>/dev/null", [&](std::FILE* output) {
            jv::StreamLines lines(output);
            keepEachLine(lines, kept);
        });
        lineCount = kept.size();
    }
    if (lineCount < 2) state.SkipWithError("the emulator printed no listing");
    state.counters["lines"] = static_cast<double>(lineCount);
}

// --- The sort alone, and the reference --------------------------------------

template <typename Sort>
void timeSort(benchmark::State& state, Sort sort) {
    const RomTable listed = listedGamesFromFiles(games(state));
    for (auto _ : state) {
        state.PauseTiming();
        RomTable table = listed;
        state.ResumeTiming();
        sort(table.data(), games(state));
        benchmark::DoNotOptimize(table.data());
        state.PauseTiming();
        auto byTitle = [](const ROMType& a, const ROMType& b) { return a.desc < b.desc; };
        if (!std::is_sorted(table.begin(), table.begin() + games(state), byTitle) ||
            !faultOf(table, games(state)).empty()) {
            state.SkipWithError("the table is not sorted by title");
            break;
        }
        table = RomTable();
        state.ResumeTiming();
    }
}

void BM_SortRoms(benchmark::State& state) {
    timeSort(state, jvSortRoms);
}

// Neighbours exchanged through a temporary record by copy assignment, as the
// order was first defined; quadratic in the number of games.
void neighbourExchangeSort(ROMType* table, int count) {
    for (int pass = 0; pass < count - 1; ++pass) {
        for (int i = 0; i < count - 1 - pass; ++i) {
            if (table[i + 1].desc < table[i].desc) {
                ROMType temporary;
                temporary = table[i];
                table[i] = table[i + 1];
                table[i + 1] = temporary;
            }
        }
    }
}

void BM_NeighbourExchangeSortReference(benchmark::State& state) {
    timeSort(state, neighbourExchangeSort);
}

// --- The load ----------------------------------------------------------------

// ROMList's lines, each into a string of its own, and nothing more.
void BM_ReadRomFileLines(benchmark::State& state) {
    const std::string path = Arcade::Get().SavedRomList(games(state));
    for (auto _ : state) {
        std::vector<std::string> kept;
        withLines(path, [&](jv::LineSource& lines) { keepEachLine(lines, kept); });
        benchmark::DoNotOptimize(kept.data());
        if (kept.size() != 1 + 6 * static_cast<size_t>(games(state))) {
            state.SkipWithError("ROMList's lines were not all read");
            break;
        }
    }
}

void BM_ReadRomFileLinesReused(benchmark::State& state) {
    const std::string path = Arcade::Get().SavedRomList(games(state));
    for (auto _ : state) {
        std::string kept;
        withLines(path, [&](jv::LineSource& lines) { keepLastLine(lines, kept); });
        benchmark::DoNotOptimize(kept.data());
        if (kept.empty()) {
            state.SkipWithError("ROMList's last line is not there");
            break;
        }
    }
}

// The load as the launcher takes it at start: ROMList read whole and parsed
// in shares on a thread of its own, started with the process, its table then
// taken in place of the window's.
void BM_LoadRomFileAsAtStart(benchmark::State& state) {
    const Arcade& arcade = Arcade::Get();
    std::filesystem::copy_file(arcade.SavedRomList(games(state)), arcade.RomList(),
                               std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        state.PauseTiming();
        RomTable romTable(kMaxRoms);
        state.ResumeTiming();
        std::future<jv::RomFileAhead> reading =
            std::async(std::launch::async, jv::readRomFileAhead, arcade.RomList());
        jv::RomFileAhead read = reading.get();
        if (!read.file || read.load.recordsRead != games(state)) {
            state.SkipWithError("not read ahead");
            break;
        }
        romTable.swap(read.table);
        benchmark::DoNotOptimize(romTable.data());
        state.PauseTiming();
        if (std::string fault = faultOf(romTable, games(state)); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        romTable = RomTable();
        read = jv::RomFileAhead();
        state.ResumeTiming();
    }
}

// The load from the top, when nothing was read ahead or ROMList changed since:
// into a window table as it is made, kMaxRoms default records, grown when the
// file holds more.
void BM_LoadRomFile(benchmark::State& state) {
    const Arcade& arcade = Arcade::Get();
    std::filesystem::copy_file(arcade.SavedRomList(games(state)), arcade.RomList(),
                               std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        state.PauseTiming();
        RomTable romTable(kMaxRoms);
        state.ResumeTiming();
        jv::RomFileLoad load = jv::loadRomFile(romTable);
        benchmark::DoNotOptimize(romTable.data());
        state.PauseTiming();
        std::string fault =
            load.recordsRead != games(state) ? "short load" : faultOf(romTable, games(state));
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        romTable = RomTable();
        state.ResumeTiming();
    }
}

void catalogueSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(12000)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ReadListingLines)->Apply(catalogueSizes);
BENCHMARK(BM_ReadListingLinesReused)->Apply(catalogueSizes);
BENCHMARK(BM_BuildFromListingFiles)->Apply(catalogueSizes);
BENCHMARK(BM_ParseListingFiles)->Apply(catalogueSizes);
BENCHMARK(BM_SaveRomFile)->Apply(catalogueSizes);
BENCHMARK(BM_RunAndReadListings)->Apply(catalogueSizes);
BENCHMARK(BM_BuildFromEmulator)->Apply(catalogueSizes);
BENCHMARK(BM_ReadTodaysEmulatorFullListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortRoms)->Apply(catalogueSizes);
BENCHMARK(BM_NeighbourExchangeSortReference)
    ->Arg(12000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadRomFileLines)->Apply(catalogueSizes);
BENCHMARK(BM_ReadRomFileLinesReused)->Apply(catalogueSizes);
BENCHMARK(BM_LoadRomFileAsAtStart)->Apply(catalogueSizes);
BENCHMARK(BM_LoadRomFile)->Apply(catalogueSizes);

BENCHMARK_MAIN();
