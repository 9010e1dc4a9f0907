// SPDX-License-Identifier: MIT
// What the user is told when the emulator ends a game with an error: today's
// MAME in the words of its documented exit codes, any other emulator by its
// status; whether the game ran at all, so that a refusal is not counted as a
// play; and the whole account of a refusal, for the status line's tool tip and
// the alert.
#pragma once

#include <emulator/EmulatorSetup.h>

#include <string>
#include <vector>

namespace jv {

// For the wait status `waitStatus` (as system() gives it) of `program`
// running `romName`: empty when it ended with status 0; otherwise, for
// today's MAME, "pacman: MAME could not run it: required files are missing
// (exit 2)", and for others "xmame.SDL exited with status 3". A program the
// shell could not find (127) is "pacman: mame was not found", or for others
// "xmame.SDL was not found".
std::string launchOutcome(const std::string& program, const std::string& romName, EmulatorKind kind,
                          int waitStatus);

// How a launch ended, for what the window does next.
struct LaunchEnd {
    std::string said;  // launchOutcome's line, for the status line and standard error
    // What follows the game's name in `said` ("MAME could not run it: ..."),
    // or all of it for a classic emulator.
    std::string reason;
    // The game never ran: today's MAME refused it (exit 1, 2, 4, 5 or 6) or
    // the shell found no such program (127). The user is told in an alert.
    bool refused = false;
    // MAME said the set's files are missing (exit 2): worth asking which.
    bool filesMissing = false;
    // A play to count: the game ran, whatever its status at the end (exit 3
    // comes in the middle of a game).
    bool played = false;
};

LaunchEnd launchEnd(const std::string& program, const std::string& romName, EmulatorKind kind,
                    int waitStatus);

// The files that `-verifyroms` output names as missing or wrong, in its order,
// each once ("pacman      : pacman.6e (4096 bytes) - NOT FOUND").
std::vector<std::string> missingFiles(const std::string& verifyOutput);

// What `mame -verifyroms <romName>` (with `romPath` as its -rompath unless
// empty) prints, standard error included, run once through the emulator in
// `emulatorFolder`; empty when the name is no set's name or it did not finish.
std::string verifyOneSet(const std::string& emulatorFolder, const std::string& romPath,
                         const std::string& romName);

// The whole account of a refusal, for the alert and the status line's tool
// tip: the game by its title and ROM name, MAME's reason, and the first of
// `missing` (at most `shown`, with how many more there are).
std::string refusalText(const std::string& title, const std::string& romName,
                        const std::string& reason, const std::vector<std::string>& missing,
                        size_t shown = 3);

}  // namespace jv
