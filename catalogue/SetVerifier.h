// SPDX-License-Identifier: MIT
// Verifies the present sets with today's MAME in the background: "mame
// -verifyroms" on a batch of names at a time, on a thread of its own at the
// lowest priority (its processes inherit it), and never while a game runs: a
// batch under way when a game starts is stopped, and tried again afterwards.
//
// Verdicts already known for a set's present archive (SetVerdicts) are handed
// over first and cost no process; each new batch's verdicts are remembered,
// then handed over. The owner is told on the verifier's thread.
#pragma once

#include <catalogue/VerifyListing.h>
#include <emulator/ChildRun.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace jv {

class SetVerifier {
public:
    struct Set {
        std::string name;
        // Where the set may lie (archives or a folder), in MAME's order: the
        // first that is there keys the verdict by its identity.
        std::vector<std::string> places;
        // The places of each other set whose files MAME may take for it (a
        // parent's, a BIOS's, a device's): the first of each that is there
        // is part of the verdict's identity, so that the verdict goes when
        // any of them changes. A clone whose own set is nowhere is keyed by
        // the first of these that is there.
        std::vector<std::vector<std::string>> dependsOn;
    };
    struct Verdict {
        std::string name;
        VerifiedSet verified;
    };
    struct Options {
        std::string emulatorFolder;
        std::string romPath;       // "-rompath" as a launch gives it; MAME's own when empty
        std::string emulator;      // what the emulator is; verdicts of another are dropped
        std::string verdictsPath;  // host path of the verdicts file
        size_t batchSize = 100;
        // Asked first, on the verifier's thread: whether there is today's MAME to ask.
        std::function<bool()> canVerify;
    };
    using Deliver = std::function<void(std::vector<Verdict> verdicts)>;

    SetVerifier(Options options, std::vector<Set> sets, Deliver deliver);
    // Stops any batch under way and waits for the thread.
    ~SetVerifier();
    SetVerifier(const SetVerifier&) = delete;
    SetVerifier& operator=(const SetVerifier&) = delete;

    // A game is about to run: returns once no batch runs, and none starts
    // until GameEnded.
    void GameStarting();
    void GameEnded();
    // Waits until every set has a verdict or the verifier gave up.
    void WaitUntilDone();

private:
    enum class BatchEnd { Finished, Interrupted, Failed };

    void Run(std::vector<Set> sets);
    BatchEnd RunBatch(const std::vector<std::string>& names, std::string* output);
    void StopChild();  // with m_mutex held

    Options m_options;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_gameRunning = false;
    bool m_stopping = false;
    bool m_done = false;
    ListingCancel* m_batch = nullptr;  // the batch running, null when none runs
    bool m_interrupted = false;
    std::thread m_thread;
};

}  // namespace jv
