// SPDX-License-Identifier: MIT
#include "catalogue/EmulatorKind.h"

#include <catalogue/EmulatorListings.h>
#include <catalogue/LineSource.h>
#include <catalogue/ListingParsers.h>
#include <catalogue/XmlListing.h>
#include <emulator/ChildRun.h>
#include <emulator/Emulator.h>

#include <functional>
#include <mutex>
#include <optional>

namespace jv {
namespace {

// A configuration is a few kilobytes; more is not one.
constexpr size_t kLongestConfiguration = 1 << 20;

std::mutex kindMutex;
std::optional<EmulatorSetup> knownSetup;

// What a learning found, and whether it may be kept: a probe that gave no
// answer in time leaves a setup for this run only, a cancelled one not even that.
struct Learnt {
    EmulatorSetup setup;
    bool answered = true;
    bool cancelled = false;
};

// One probe: nothing it says on its error output is for the user, and where
// no user can cancel it, it has the probes' time limit.
ListingEnd probe(const std::string& folder, const std::string& command, ListingCancel* cancel,
                 const std::function<void(std::FILE* output)>& read) {
    ChildRun run;
    run.shellCommand = emulatorShellCommand(command + " 2>/dev/null", folder);
    run.cancel = cancel;
    run.timeLimit = probeTimeLimit();
    run.what = command;
    return runChild(run, read);
}

void noteEnd(const ListingEnd& end, Learnt& learnt) {
    if (end.timedOut) learnt.answered = false;
    if (end.cancelled) learnt.cancelled = true;
}

int quietRomCount(const std::string& folder, ListingCancel* cancel, Learnt& learnt) {
    int count = 0;
    noteEnd(probe(folder, kCountListing, cancel,
                  [&](std::FILE* output) {
                      StreamLines lines(output);
                      count = readCountListing(lines);
                  }),
            learnt);
    return count;
}

std::optional<MameFolders> askMameFolders(const std::string& folder, ListingCancel* cancel,
                                          Learnt& learnt) {
    std::string text;
    noteEnd(probe(folder, std::string(kMameProgram) + " -showconfig", cancel,
                  [&](std::FILE* output) { readAtMost(output, kLongestConfiguration, &text); }),
            learnt);
    return parseShowConfig(text, folder);
}

Learnt learnSetup(const std::string& folder, std::optional<EmulatorKind> known,
                  ListingCancel* cancel) {
    Learnt learnt;
    EmulatorSetup& setup = learnt.setup;
    std::optional<EmulatorIdentity> identity = identifyEmulator(folder, kMameProgram);
    // With no emulator to be found, nothing would answer: classic, as always.
    if (!identity && !known) return learnt;
    if (identity) {
        std::optional<EmulatorSetup> remembered = rememberedSetup(*identity);
        // Today's MAME remembered before its ui.ini was read is asked again, once.
        bool uiAsked =
            remembered && (remembered->kind == EmulatorKind::Classic || remembered->uiLookedFor);
        if (remembered && uiAsked && (!known || remembered->kind == *known)) {
            setup = *remembered;
            // A ui.ini changed since is read again; MAME itself is not asked.
            if (refreshUiFolders(setup, folder)) rememberSetup(setup);
            return learnt;
        }
        // Its kind is known; only its folders are asked for.
        if (remembered && !uiAsked && !known) known = remembered->kind;
        setup.identity = *identity;
    }
    // A probe that gave no answer ends the asking: the next would likely hang as long.
    auto goOn = [&learnt] { return learnt.answered && !learnt.cancelled; };
    std::optional<MameFolders> folders;
    if (known) {
        setup.kind = *known;
    } else if (quietRomCount(folder, cancel, learnt) > 0) {
        setup.kind = EmulatorKind::Classic;
    } else if (goOn() && (folders = askMameFolders(folder, cancel, learnt))) {
        setup.kind = EmulatorKind::Current;
    } else if (goOn()) {
        ListingEnd end;
        setup.kind = answersWithMameXml(folder, cancel, &end) ? EmulatorKind::Current
                                                              : EmulatorKind::Classic;
        noteEnd(end, learnt);
    }
    if (setup.kind == EmulatorKind::Current && goOn()) {
        if (!folders) folders = askMameFolders(folder, cancel, learnt);
        if (folders) setup.folders = std::move(*folders);
        refreshUiFolders(setup, folder);
    }
    // Nothing to remember an emulator that is not there by, nor a guess.
    if (identity && goOn()) rememberSetup(setup);
    return learnt;
}

// The setup learnt for the run: the first one known wins. It is learnt with
// no lock held, so that no other thread waits for this one's probes.
EmulatorSetup knownOrLearnt(const std::string& folder, std::optional<EmulatorKind> known,
                            ListingCancel* cancel) {
    {
        std::lock_guard guard(kindMutex);
        if (knownSetup) return *knownSetup;
    }
    Learnt learnt = learnSetup(folder, known, cancel);
    std::lock_guard guard(kindMutex);
    if (knownSetup) return *knownSetup;
    if (learnt.cancelled) return learnt.setup;
    knownSetup = learnt.setup;
    return *knownSetup;
}

}  // namespace

EmulatorSetup emulatorSetup(const std::string& folder, ListingCancel* cancel) {
    return knownOrLearnt(folder, std::nullopt, cancel);
}

EmulatorKind emulatorKind(const std::string& folder, ListingCancel* cancel) {
    return emulatorSetup(folder, cancel).kind;
}

EmulatorKind rememberEmulatorKind(const std::string& folder, EmulatorKind kind,
                                  ListingCancel* cancel) {
    return knownOrLearnt(folder, kind, cancel).kind;
}

void forgetEmulatorKind() {
    std::lock_guard guard(kindMutex);
    knownSetup.reset();
}

}  // namespace jv
