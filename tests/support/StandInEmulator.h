// SPDX-License-Identifier: MIT
// The stand-in for the emulator (StandInEmulator.sh, the one the end-to-end
// tests and the demo arcade run too) as "mame" and "xmame.SDL" in a folder of
// its own, driven through the files it reads beside itself. It prints the
// listing it was given for its option and notes every run; after the listing
// it ends as it was told: exits with a status, is killed by a signal, or
// hangs until it is ended. As today's MAME it answers -verifyroms for each
// name as it was told, its games can be held until the test ends them, and
// its file can be changed, as an upgrade changes the real one.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace jv::test {

class StandInEmulator {
public:
    struct Run {
        std::string arguments;
        std::string folder;  // the current folder it ran in
    };
    enum class Verify { Good, Bad, NoSuchSystem, Fails };

    StandInEmulator();
    // The stand-in in a folder the test has (an arcade), made when it is not there.
    explicit StandInEmulator(const std::string& folder);
    // Ends any run still going (a hanging one), whether or not the test did.
    ~StandInEmulator();

    // The folder that holds "mame" and "xmame.SDL": the emulator's folder.
    const std::string& Folder() const { return m_path; }
    std::string Program() const { return At("mame"); }
    // What "mame <option>" prints, byte for byte; without one it prints nothing.
    void SetListing(const std::string& option, const std::string& text);
    // How "mame <option>" ends once its listing is out; exit status 0 unless told.
    void ExitWith(const std::string& option, int status);
    void DieOf(const std::string& option, int signal);
    void HangAfter(const std::string& option);
    std::vector<Run> Runs() const;
    // From now on Runs() starts afresh, as if the stand-in had never run.
    void ForgetRuns();
    // Each game launch: the program's name, then its arguments, each whole.
    std::vector<std::vector<std::string>> Launches() const;
    // The runs not yet over, by process id.
    std::vector<int> RunningIds() const;
    // The process groups of the runs not yet over, for waiting on their end.
    std::vector<int> RunningGroups() const;

    // How "mame -verifyroms" answers for `name`, as MAME 0.251 words it. A
    // name without an answer is not found: said of a name asked alone,
    // silent among several, as MAME does.
    void SetVerify(const std::string& name, Verify answer);
    // The next -verifyroms run sleeps, its process id in HeldVerifyPid(),
    // until it is ended from outside.
    void HoldNextVerify();
    int HeldVerifyPid() const;
    // The nice value and scheduling policy (/proc) of the last -verifyroms run.
    std::string VerifyPriority() const;
    // The names of each -verifyroms run, in order, and the last one's -rompath.
    std::vector<std::string> VerifyRuns() const;
    std::string VerifyRomPath() const;
    // Games (runs whose first argument is no option) go on until EndGame.
    void HoldGames();
    void EndGame();
    // The games started so far, by name.
    std::vector<std::string> Games() const;
    // Another file in the same place: another size and modification time.
    void ChangeIdentity();

private:
    void SetEnding(const std::string& option, const std::string& shell);
    std::string At(const std::string& name) const { return m_path + "/" + name; }

    void Install() const;

    std::optional<TempFolder> m_folder;
    std::string m_path;
    int m_changes = 0;
    size_t m_forgottenRuns = 0;
};

// Whether the process is there and not a zombie.
bool processRunning(int id);
// Whether it has gone (or turned zombie) within a few seconds: a killed
// process closes its pipes before it turns zombie, so whoever read them may
// be done with it a moment before it has gone.
bool processEnds(int id);
// The process group `id` is in, or 0 once it has gone.
int processGroupOf(int id);
// Runs `work` on this thread; when it has not returned within `limit`, ends
// every run of `emulator` (and any that starts after) until it does. Whether
// it returned in time: a watchdog for work that waits on a run.
bool returnsWithin(StandInEmulator& emulator, std::chrono::milliseconds limit,
                   const std::function<void()>& work);
// Whether every process of the group has gone (or turned zombie) within ten
// seconds: a group killed as a whole ends member by member.
bool processGroupEnds(int group);

}  // namespace jv::test
