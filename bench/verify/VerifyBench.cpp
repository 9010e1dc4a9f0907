// SPDX-License-Identifier: MIT
// Verifying the present sets in the background against what a front-end that
// verifies everything pays: Debian's MAME (/usr/games/mame) with a few hundred
// archives in its rompath, our verifier over those sets against a whole
// "mame -verifyroms", in turn within each round (the first alternating), both
// at the verifier's priority (nice 19, SCHED_IDLE). Run by hand:
//   build/bench/verify/bench_verify_sets
// The archives are ours: each a zip holding one empty file, which MAME finds
// wanting; both commands see exactly the same rompath. A verification that
// leaves a set without a verdict fails the benchmark.
#include <BenchRounds.h>
#include <benchmark/benchmark.h>
#include <catalogue/SetVerifier.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kDebianMame = "/usr/games/mame";
// Every so many games of the listing has its archive: about 390 of 39,000.
constexpr size_t kOneIn = 100;

// A zip holding one empty stored file "a.bin": its CRC is 0.
std::string emptyEntryZip() {
    auto le16 = [](std::string& out, unsigned v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    auto le32 = [&](std::string& out, unsigned v) {
        le16(out, v & 0xffff);
        le16(out, v >> 16);
    };
    std::string zip;
    le32(zip, 0x04034b50);
    for (unsigned v : {10u, 0u, 0u, 0u, 0u}) le16(zip, v);
    for (int i = 0; i < 3; ++i) le32(zip, 0);
    le16(zip, 5);
    le16(zip, 0);
    zip += "a.bin";
    size_t central = zip.size();
    le32(zip, 0x02014b50);
    for (unsigned v : {20u, 10u, 0u, 0u, 0u, 0u}) le16(zip, v);
    for (int i = 0; i < 3; ++i) le32(zip, 0);
    for (unsigned v : {5u, 0u, 0u, 0u, 0u}) le16(zip, v);
    le32(zip, 0);
    le32(zip, 0);
    zip += "a.bin";
    size_t centralSize = zip.size() - central;
    le32(zip, 0x06054b50);
    for (unsigned v : {0u, 0u, 1u, 1u}) le16(zip, v);
    le32(zip, static_cast<unsigned>(centralSize));
    le32(zip, static_cast<unsigned>(central));
    le16(zip, 0);
    return zip;
}

struct Arcade {
    Arcade() {
        root = std::filesystem::temp_directory_path() /
               ("jv-verify-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "home/mame/roms");
        // NOLINTBEGIN(concurrency-mt-unsafe): before the verifier starts its threads
        setenv("HOME", (root / "home").c_str(), 1);
        // The verifier finds Debian's MAME where a user's shell does.
        std::string path = std::string("/usr/games:") + (getenv("PATH") ? getenv("PATH") : "");
        setenv("PATH", path.c_str(), 1);
        // NOLINTEND(concurrency-mt-unsafe)
        std::string command = std::string(kDebianMame) + " -listfull 2>/dev/null";
        std::FILE* listing = popen(command.c_str(), "r");
        char line[4096];
        size_t index = 0;
        const std::string zip = emptyEntryZip();
        while (listing != nullptr && std::fgets(line, sizeof line, listing) != nullptr) {
            if (index++ == 0 || index % kOneIn != 0) continue;
            std::string name(line, std::strcspn(line, " \n"));
            if (!jv::isVerifiableName(name)) continue;
            std::string archive = (root / "home/mame/roms" / (name + ".zip")).string();
            std::ofstream(archive, std::ios::binary) << zip;
            sets.push_back({name, {archive}, {}});
        }
        if (listing != nullptr) pclose(listing);
    }
    ~Arcade() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::vector<jv::SetVerifier::Set> sets;
};

using jv::bench::median;
using jv::bench::secondsOf;

struct Rounds {
    std::vector<double> cold, warm, full, ratio;
    size_t sets = 0;
};
Rounds rounds;

// The sets given a verdict: the verifier hands them over on its own thread.
struct Received {
    std::mutex mutex;
    std::set<std::string> names;
};

void verifyPresent(const Arcade& arcade, const std::string& verdicts, Received& received) {
    jv::SetVerifier::Options options;
    options.emulator = "bench";
    options.verdictsPath = verdicts;
    jv::SetVerifier verifier(options, arcade.sets,
                             [&received](const std::vector<jv::SetVerifier::Verdict>& given) {
                                 std::lock_guard guard(received.mutex);
                                 for (const auto& verdict : given)
                                     received.names.insert(verdict.name);
                             });
    verifier.WaitUntilDone();
}

// What the round's verification missed, or nothing.
std::string missedBy(const Arcade& arcade, Received& received, const char* which) {
    std::lock_guard guard(received.mutex);
    size_t missing = 0;
    for (const jv::SetVerifier::Set& set : arcade.sets)
        missing += received.names.count(set.name) == 0;
    if (arcade.sets.empty()) return "no set to verify: is MAME's listing empty?";
    if (missing == 0) return {};
    return std::to_string(missing) + " of " + std::to_string(arcade.sets.size()) +
           " sets got no verdict " + which;
}

// One round an iteration: the present sets verified from nothing, then again
// with their verdicts remembered, and a whole -verifyroms, the first of the
// cold verification and the whole one alternating. The iteration's time is the
// cold verification's.
void BM_VerifyPresentAgainstAll(benchmark::State& state) {
    Arcade arcade;
    rounds = Rounds();
    rounds.sets = arcade.sets.size();
    std::string verdicts = (arcade.root / "VerifiedSets").string();
    // The whole verification at the same priority as the verifier's.
    const std::string command =
        "nice -n 19 chrt --idle 0 " + std::string(kDebianMame) + " -verifyroms >/dev/null 2>&1";
    auto all = [&] { [[maybe_unused]] int status = std::system(command.c_str()); };
    Received coldReceived, warmReceived;
    auto cold = [&] {
        std::filesystem::remove(verdicts);
        verifyPresent(arcade, verdicts, coldReceived);
    };
    for (auto _ : state) {
        coldReceived.names.clear();
        warmReceived.names.clear();
        double present = 0;
        double full = 0;
        if (rounds.cold.size() % 2 == 0) {
            present = secondsOf(cold);
            full = secondsOf(all);
        } else {
            full = secondsOf(all);
            present = secondsOf(cold);
        }
        rounds.warm.push_back(secondsOf([&] { verifyPresent(arcade, verdicts, warmReceived); }));
        std::string missed = missedBy(arcade, coldReceived, "from nothing");
        if (missed.empty()) missed = missedBy(arcade, warmReceived, "with the verdicts remembered");
        if (!missed.empty()) {
            state.SkipWithError(missed.c_str());
            rounds = Rounds();
            return;
        }
        state.SetIterationTime(present);
        rounds.cold.push_back(present);
        rounds.full.push_back(full);
        rounds.ratio.push_back(present / full);
    }
    state.counters["sets"] = static_cast<double>(rounds.sets);
    state.counters["full_ms"] = median(rounds.full) * 1000;
    state.counters["warm_ms"] = median(rounds.warm) * 1000;
    state.counters["ratio"] = median(rounds.ratio);
}

BENCHMARK(BM_VerifyPresentAgainstAll)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (access(kDebianMame, X_OK) != 0) {
        std::fprintf(stderr, "bench_verify_sets: %s is not installed\n", kDebianMame);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_verify_sets: no round was measured\n");
        benchmark::Shutdown();
        return 1;
    }
    {
        std::printf(
            "%zu present sets, medians of %zu rounds: verified from nothing %.0f ms, with their "
            "verdicts remembered %.1f ms, mame -verifyroms of every set %.0f ms; ratio %.3f\n",
            rounds.sets, rounds.ratio.size(), median(rounds.cold) * 1000,
            median(rounds.warm) * 1000, median(rounds.full) * 1000, median(rounds.ratio));
    }
    benchmark::Shutdown();
    return 0;
}
