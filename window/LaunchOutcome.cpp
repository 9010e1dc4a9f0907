// SPDX-License-Identifier: MIT
#include "window/LaunchOutcome.h"

#include <catalogue/VerifyListing.h>
#include <emulator/ChildRun.h>
#include <emulator/Emulator.h>
#include <sys/wait.h>

#include <algorithm>
#include <string_view>

namespace jv {
namespace {

// MAME's exit codes, as its documentation lists them.
const char* mameReason(int code) {
    // Null for an unlisted code makes launchEnd report the bare exit number.
    switch (code) {
        case 1:
            return "it failed MAME's validity checks";
        case 2:
            return "required files are missing";
        case 3:
            return "a fatal error occurred";
        case 4:
            return "a device or media image could not be used";
        case 5:
            return "MAME has no such system";
        case 6:
            return "MAME's configuration is not valid";
        case 7:
            return "only files that are not ROMs were identified";
        case 8:
            return "only some of the files were identified";
        case 9:
            return "none of the files were identified";
        default:
            return nullptr;
    }
}

// The shell reports a command ended by a signal as 128 plus its number, and
// a command it could not find as 127.
constexpr int kShellSignalBase = 128;
// Shell codes 129 to 192 are therefore read as signals; 193 and above remain ordinary exit
// statuses.
constexpr int kHighestSignal = 64;
constexpr int kShellNotFound = 127;
constexpr int kMissingFiles = 2;

// The codes with which today's MAME ends before the game has run.
bool mameRefuses(int code) {
    // Codes left out, such as 3 and 7 to 9, are still reported by launchEnd but count as played.
    return code == 1 || code == kMissingFiles || code == 4 || code == 5 || code == 6;
}

}  // namespace

// Settles the cases in order: not started, ended by a signal, program not found, then the exit
// code. The first that fits returns, so the table of MAME's reasons sees only codes that none of
// the earlier cases claimed.
LaunchEnd launchEnd(const std::string& program, const std::string& romName, EmulatorKind kind,
                    int waitStatus) {
    bool mame = kind == EmulatorKind::Current;
    LaunchEnd end;
    // Today's MAME's lines name the game first; the classic emulators' never did.
    auto say = [&](std::string reason) {
        // `reason` is empty once moved from, so `said` is built from end.reason.
        end.reason = std::move(reason);
        end.said = mame ? romName + ": " + end.reason : end.reason;
    };
    // This is system()'s own failure and not a wait status, so it is tested before the macros take
    // it apart. Neither `played` nor `refused` is set.
    if (waitStatus == -1) {
        say(mame ? "MAME could not be started" : program + " could not be started");
        return end;
    }
    int signal = 0, code = 0;
    if (WIFSIGNALED(waitStatus)) {
        signal = WTERMSIG(waitStatus);
    } else if (WIFEXITED(waitStatus)) {
        code = WEXITSTATUS(waitStatus);
        // The shell may exit normally while reporting its command's death: status 139 becomes
        // signal 11. 128 itself stays an exit code.
        if (code > kShellSignalBase && code <= kShellSignalBase + kHighestSignal)
            signal = code - kShellSignalBase;
    } else {
        // Neither an exit nor a signal: counted as a play, with nothing to say.
        end.played = true;
        return end;
    }
    if (signal != 0) {
        // A signal counts as a play even for MAME, since it does not show that the game was
        // refused.
        end.played = true;
        std::string number = std::to_string(signal);
        say(mame ? "MAME was ended by signal " + number
                 : program + " was ended by signal " + number);
        return end;
    }
    if (code == kShellNotFound) {
        end.refused = true;
        say(program + " was not found");
        return end;
    }
    // A classic emulator's exit codes carry no known meaning here, so its run counts as played
    // whatever the code. For MAME, code 2 gives played false, then refused and filesMissing true.
    end.played = !(mame && mameRefuses(code));
    // Must follow the line that sets `played`: a clean exit leaves here as a play with both texts
    // empty.
    if (code == 0) return end;
    end.refused = !end.played;
    end.filesMissing = mame && code == kMissingFiles;
    std::string exit = std::to_string(code);
    if (!mame) {
        say(program + " exited with status " + exit);
        return end;
    }
    const char* reason = mameReason(code);
    if (reason == nullptr) {
        say("MAME could not run it (exit " + exit + ")");
        return end;
    }
    say(std::string("MAME could not run it: ") + reason + " (exit " + exit + ")");
    return end;
}

std::string launchOutcome(const std::string& program, const std::string& romName, EmulatorKind kind,
                          int waitStatus) {
    return launchEnd(program, romName, kind, waitStatus).said;
}

std::vector<std::string> missingFiles(const std::string& verifyOutput) {
    std::vector<std::string> files;
    std::string_view rest = verifyOutput;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // Without a final newline `end` is npos and substr takes all that is left, so the last
        // line is read too.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A file's line: the set, " : ", the file, its size, then what is wrong with it.
        size_t colon = line.find(" : ");
        size_t size = line.find(" (", colon == std::string_view::npos ? 0 : colon);
        if (colon == std::string_view::npos || size == std::string_view::npos) continue;
        // Only the text from the size onward is searched, so words in the set's or file's name
        // cannot pass for a verdict.
        std::string_view verdict = line.substr(size);
        if (verdict.find(" - NOT FOUND") == std::string_view::npos &&
            verdict.find(" - INCORRECT") == std::string_view::npos)
            continue;
        // In "pacman      : pacman.6e (4096 bytes) - NOT FOUND" colon is 11 and size is 23, so 9
        // characters from 14 on give "pacman.6e".
        std::string file(line.substr(colon + 3, size - colon - 3));
        if (file.empty() || std::find(files.begin(), files.end(), file) != files.end()) continue;
        files.push_back(std::move(file));
    }
    return files;
}

std::string verifyOneSet(const std::string& emulatorFolder, const std::string& romPath,
                         const std::string& romName) {
    // A name of other bytes could be taken for a pattern matching many sets.
    if (!isVerifiableName(romName)) return "";
    std::string command = "mame -verifyroms";
    // Without a path the option is left out, since an empty -rompath would override the one MAME
    // is configured with. Quoting keeps a folder name with spaces in one argument.
    if (!romPath.empty()) command += " -rompath " + quoteForShell(romPath);
    command += " " + quoteForShell(romName) + " 2>&1";
    ChildRun run;
    run.shellCommand = emulatorShellCommand(command, emulatorFolder);
    run.noInput = true;
    // The window waits for it, and no user can cancel it.
    run.timeLimit = probeTimeLimit();
    run.what = "mame -verifyroms " + romName;
    std::string output;
    // A set's lines are few; what lies past this is of no use to the alert.
    constexpr size_t kEnough = size_t{64} * 1024;
    ListingEnd end = runChild(run, [&](std::FILE* out) { readAtMost(out, kEnough, &output); });
    // Output of a run cut short is dropped, as its list of files could be incomplete. The exit
    // code is not consulted, so a listing that reports a bad set still comes back.
    if (!end.started || end.cancelled || end.timedOut) return "";
    return output;
}

std::string refusalText(const std::string& title, const std::string& romName,
                        const std::string& reason, const std::vector<std::string>& missing,
                        size_t shown) {
    // The ROM name is added only when it tells more: "Pac-Man (pacman)", but plain "pacman" for a
    // title that is empty or the same.
    std::string game = title.empty() || title == romName ? romName : title + " (" + romName + ")";
    // `reason` is expected without a closing full stop, as LaunchEnd gives it.
    std::string text = game + " could not be played.\n" + reason + ".";
    if (missing.empty()) return text;
    text += "\nMissing or wrong: ";
    size_t count = std::min(shown, missing.size());
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + missing[i];
    // With 5 files and `shown` at 3, the list is three names followed by "and 2 more".
    if (missing.size() > count) text += " and " + std::to_string(missing.size() - count) + " more";
    return text + ".";
}

}  // namespace jv
