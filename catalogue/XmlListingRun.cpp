// SPDX-License-Identifier: MIT
// This file runs "mame -listxml" and reads it through the filter and the
// reader; the parsing itself is in XmlListing.cpp.
#include <catalogue/UnreadElementFilter.h>
#include <catalogue/XmlListing.h>
#include <emulator/ChildRun.h>
#include <emulator/Emulator.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace jv {
namespace {

constexpr const char* kXmlListing = "mame -listxml";
constexpr size_t kBlock = 1 << 18;
constexpr size_t kPipeSize = 1 << 20;
constexpr int kProgressEvery = 500;
// How long a read waits, at most, for the pipe to fill.
constexpr int kMostWaits = 20;
constexpr timespec kWait{0, 1000000};

size_t waiting(int descriptor) {
    int available = 0;
    return ioctl(descriptor, FIONREAD, &available) == 0 && available > 0
               ? static_cast<size_t>(available)
               : 0;
}

// The next part of the listing, up to `size` bytes; `ended` once it has
// ended. Today's MAME writes its listing a few bytes a write: a reader that
// takes them as they come is woken for nearly each, and the emulator waits
// on it. So while the pipe is still filling and holds less than `enough`, the
// read waits a moment first; a pipe that stops filling (the emulator ended,
// or thinks) is read at once.
size_t readGathered(int descriptor, char* block, size_t size, size_t enough, bool& ended) {
    size_t before = waiting(descriptor);
    for (int waits = 0; waits < kMostWaits && before < enough; ++waits) {
        nanosleep(&kWait, nullptr);
        size_t now = waiting(descriptor);
        if (now == before) break;
        before = now;
    }
    for (;;) {
        ssize_t read = ::read(descriptor, block, size);
        if (read < 0 && errno == EINTR) continue;
        ended = read <= 0;
        return read > 0 ? static_cast<size_t>(read) : 0;
    }
}

}  // namespace

XmlListingEnd readXmlGames(const std::string& folder, const MameXmlReader::GameHandler& onGame,
                           const std::function<void(int gamesRead)>& onProgress,
                           ListingCancel* cancel, const MameXmlReader::FactsHandler& onFacts) {
    XmlListingEnd result;
    std::string fault;
    ListingEnd end = readEmulatorOutput(
        folder, kXmlListing,
        [&](std::FILE* output) {
            int reported = 0;
            MameXmlReader reader([&](ROMType&& game) {
                onGame(std::move(game));
                if (onProgress && reader.GamesRead() - reported >= kProgressEvery) {
                    reported = reader.GamesRead();
                    onProgress(reported);
                }
            });
            if (onFacts) reader.SetFactsHandler(onFacts);
            // A wide pipe lets the emulator write on while a block is parsed,
            // and while the next one gathers.
            int descriptor = fileno(output);
            fcntl(descriptor, F_SETPIPE_SZ, static_cast<int>(kPipeSize));
            int pipeSize = fcntl(descriptor, F_GETPIPE_SZ);
            size_t enough = std::min(kBlock, pipeSize > 0 ? static_cast<size_t>(pipeSize) / 2 : 0);
            UnreadElementFilter filter;
            std::vector<char> block(kBlock);
            for (;;) {
                bool last = false;
                size_t got = readGathered(descriptor, block.data(), block.size(), enough, last);
                const std::string& kept = filter.Filter(block.data(), got, last);
                // A document that is not MAME's is not read to its end.
                if (!reader.Feed(kept.data(), kept.size(), last) ||
                    (reader.HasRoot() && !reader.IsMameDocument()))
                    break;
                if (last) break;
            }
            result.isMame = reader.IsMameDocument();
            result.gamesRead = reader.GamesRead();
            result.namelessMachines = reader.NamelessMachines();
            result.supportSets = reader.TakeSupportSets();
            if (reader.Failed() && result.isMame)
                fault = std::string(kXmlListing) + ": the listing breaks off after " +
                        std::to_string(reader.GamesRead()) + " games (" + reader.Error() + ")";
            else if (!result.isMame)
                fault = std::string(kXmlListing) + " printed no MAME listing";
            if (onProgress) onProgress(reader.GamesRead());
        },
        cancel);
    // The emulator's own end says the most (a crash explains a cut document),
    // unless it only ended because the reading stopped at a fault.
    bool endedByUs =
        !fault.empty() && end.started && WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGPIPE;
    if (!end.Succeeded() && !endedByUs)
        result.failure = end.Failure(kXmlListing);
    else
        result.failure = fault;
    return result;
}

bool answersWithMameXml(const std::string& folder, ListingCancel* cancel, ListingEnd* end) {
    bool isMame = false;
    // A probe: what an emulator that does not know the option says is not for the user.
    ChildRun run;
    run.shellCommand = emulatorShellCommand(std::string(kXmlListing) + " 2>/dev/null", folder);
    run.cancel = cancel;
    run.timeLimit = probeTimeLimit();
    run.what = kXmlListing;
    ListingEnd ended = runChild(run, [&](std::FILE* output) {
        MameXmlReader reader([](ROMType&&) {});
        std::vector<char> block(4096);
        // The root comes after the document type, a few kilobytes in.
        for (size_t total = 0; total < (1u << 20) && !reader.HasRoot();) {
            size_t got = std::fread(block.data(), 1, block.size(), output);
            total += got;
            if (!reader.Feed(block.data(), got, got < block.size()) || got < block.size()) break;
        }
        isMame = reader.IsMameDocument();
    });
    if (end != nullptr) *end = ended;
    return isMame;
}

}  // namespace jv
