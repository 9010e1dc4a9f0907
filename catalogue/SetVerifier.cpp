// SPDX-License-Identifier: MIT
#include "catalogue/SetVerifier.h"

#include <catalogue/LineSource.h>
#include <catalogue/SetVerdicts.h>
#include <emulator/ChildRun.h>
#include <emulator/Emulator.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace jv {
namespace {

// MAME's exit statuses for a verification that ran to its end: all good,
// some sets bad or missing, some name matching no system.
bool finishedVerifying(int status) {
    // A child ended by a signal has no exit code to look at, so it never counts as finished.
    if (!WIFEXITED(status)) return false;
    int code = WEXITSTATUS(status);
    return code == 0 || code == 2 || code == 5;
}

// A batch's output is a few lines a set; more than this is no verification.
constexpr size_t kLargestOutput = 16 << 20;

// The set's own identity, or its parent's for a clone found only there,
// with a line for each other archive it depends on.
std::optional<SetIdentity> identityOf(const SetVerifier::Set& set) {
    std::optional<SetIdentity> identity;
    for (const std::string& place : set.places)
        if ((identity = setIdentityOf(place))) break;
    // Of each dependency the first place that exists counts, and one found nowhere adds nothing,
    // so an archive that turns up later changes the identity. With a.zip as the set and p.zip of
    // size 10 and mtime 20 as its parent, the path becomes "a.zip", a line feed, then "p.zip", 10
    // and 20 parted by tabs.
    for (const std::vector<std::string>& places : set.dependsOn) {
        for (const std::string& place : places) {
            std::optional<SetIdentity> other = setIdentityOf(place);
            if (!other) continue;
            if (!identity)
                identity = other;
            else
                identity->path += "\n" + other->path + "\t" + std::to_string(other->size) + "\t" +
                                  std::to_string(other->modifiedNanoseconds);
            break;
        }
    }
    return identity;
}

void lowerThisThreadsPriority() {
    pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
    // Both are per thread on Linux and pass to the processes it starts.
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);
    sched_param param{};
    sched_setscheduler(thread, SCHED_IDLE, &param);
}

}  // namespace

SetVerifier::SetVerifier(Options options, std::vector<Set> sets, Deliver deliver)
    : m_options(std::move(options)), m_deliver(std::move(deliver)) {
    // Started in the body, when every member is constructed, because Run uses them from its first
    // step.
    m_thread = std::thread([this, sets = std::move(sets)]() mutable { Run(std::move(sets)); });
}

// Joins the worker, so it must not run from within `Deliver`, which is called on that thread. The
// notify wakes a RunBatch that is waiting for a game to end.
SetVerifier::~SetVerifier() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        StopChild();
    }
    m_changed.notify_all();
    m_thread.join();
}

// Call with m_mutex held: m_batch points to a local of RunBatch, which clears it under the same
// lock before that local goes away.
void SetVerifier::StopChild() {
    if (m_batch == nullptr) return;
    // -verifyroms only reads: nothing is lost by ending it at once.
    m_batch->Cancel();
    m_interrupted = true;
}

// Returns once no batch is running. m_gameRunning is set first, so no new batch can start, and the
// wait lets go of the mutex so that RunBatch can clear m_batch.
void SetVerifier::GameStarting() {
    std::unique_lock lock(m_mutex);
    m_gameRunning = true;
    StopChild();
    m_changed.wait(lock, [this] { return m_batch == nullptr; });
}

void SetVerifier::GameEnded() {
    {
        std::lock_guard lock(m_mutex);
        m_gameRunning = false;
    }
    m_changed.notify_all();
}

// Done also covers a run that failed, was stopped or was not allowed to verify.
void SetVerifier::WaitUntilDone() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
}

void SetVerifier::Run(std::vector<Set> sets) {
    struct Todo {
        Set set;
        SetIdentity identity;
    };
    std::vector<Todo> todo;
    // No canVerify function counts as permission.
    if (m_options.canVerify == nullptr || m_options.canVerify()) {
        lowerThisThreadsPriority();
        SetVerdicts verdicts = SetVerdicts::Read(m_options.verdictsPath, m_options.emulator);
        std::vector<Verdict> known;
        for (Set& set : sets) {
            if (!isVerifiableName(set.name)) continue;
            std::optional<SetIdentity> identity = identityOf(set);
            // With no archive found there is nothing to tie a verdict to, so the set gets none.
            if (!identity) continue;
            if (std::optional<VerifiedSet> verified = verdicts.Find(set.name, *identity))
                known.push_back({set.name, *verified});
            else
                todo.push_back({std::move(set), *identity});
        }
        // Verdicts still valid go out before the first child is started, so they need not wait for
        // MAME.
        if (!known.empty()) m_deliver(std::move(known));
        // A batch size of 0 would never advance the loop. With 5 sets and a size of 2, the batches
        // start at 0, 2 and 4, and the last holds one set.
        size_t batchSize = std::max<size_t>(m_options.batchSize, 1);
        for (size_t start = 0; start < todo.size(); start += batchSize) {
            std::vector<std::string> names;
            for (size_t i = start; i < std::min(todo.size(), start + batchSize); ++i)
                names.push_back(todo[i].set.name);
            std::string output;
            BatchEnd end;
            // An interrupted batch is run again from its start; RunBatch itself blocks until the
            // game has ended.
            do end = RunBatch(names, &output);
            while (end == BatchEnd::Interrupted);
            // One failure ends the whole run; the batches before it are already saved and
            // delivered.
            if (end == BatchEnd::Failed) break;
            TextLines lines(std::move(output));
            std::map<std::string, VerifiedSet> read = readVerifyListing(lines, names);
            std::vector<Verdict> found;
            for (size_t i = start; i < std::min(todo.size(), start + batchSize); ++i) {
                auto verdict = read.find(todo[i].set.name);
                // A set the output gives no verdict on is not remembered, so the next start tries
                // it again.
                if (verdict == read.end()) continue;
                // Uses the identity taken before the run. If the archive changed meanwhile, the
                // saved identity no longer matches and the set is verified again next time.
                verdicts.Remember(verdict->first, todo[i].identity, verdict->second);
                found.push_back({verdict->first, verdict->second});
            }
            // Saved after each batch, so that stopping later loses no finished one. A failed save
            // does not hold back the delivery.
            if (!verdicts.Write(m_options.verdictsPath))
                std::fprintf(stderr, "joyvault: could not save the verified sets to %s\n",
                             m_options.verdictsPath.c_str());
            if (!found.empty()) m_deliver(std::move(found));
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

SetVerifier::BatchEnd SetVerifier::RunBatch(const std::vector<std::string>& names,
                                            std::string* output) {
    std::string command = "mame -verifyroms";
    if (!m_options.romPath.empty()) command += " -rompath " + quoteForShell(m_options.romPath);
    for (const std::string& name : names) command += " " + quoteForShell(name);

    // A batch of its own to stop: a cancel ends one run for good.
    ListingCancel batch;
    {
        std::unique_lock lock(m_mutex);
        // The wait and the setting of m_batch share one lock, so GameStarting either holds this
        // batch back or finds it there to cancel.
        m_changed.wait(lock, [this] { return m_stopping || !m_gameRunning; });
        if (m_stopping) return BatchEnd::Failed;
        m_batch = &batch;
        m_interrupted = false;
    }
    ChildRun run;
    run.shellCommand = emulatorShellCommand(command + " 2>&1", m_options.emulatorFolder);
    run.cancel = &batch;
    run.noInput = true;
    output->clear();
    bool whole = false;
    ListingEnd end =
        runChild(run, [&](std::FILE* out) { whole = readAtMost(out, kLargestOutput - 1, output); });
    bool interrupted;
    bool stopping;
    {
        // Clearing m_batch here lets GameStarting return, and keeps StopChild from reaching
        // `batch` after this function has left.
        std::lock_guard lock(m_mutex);
        m_batch = nullptr;
        interrupted = m_interrupted;
        stopping = m_stopping;
    }
    m_changed.notify_all();
    // The order matters: the destructor also sets m_interrupted through StopChild, so stopping is
    // tested first. Interruption comes before the exit status, or a cancelled child would be taken
    // for a failed one and end the run.
    if (stopping || !end.started) return BatchEnd::Failed;
    if (interrupted) return BatchEnd::Interrupted;
    if (!finishedVerifying(end.status) || !whole) {
        std::fprintf(stderr,
                     "joyvault: mame -verifyroms did not finish; the sets stay unverified\n");
        return BatchEnd::Failed;
    }
    return BatchEnd::Finished;
}

}  // namespace jv
