// SPDX-License-Identifier: MIT
// The emulator's command line for one game and the options of the moment.
#pragma once

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace jv {

struct LaunchRequest {
    std::string program;  // "mame" or "xmame.SDL"
    std::string romName;
    int32 options[5] = {0, 0, 0, 0, 0};  // indexed as check_options
    std::string xResolution;
    std::string yResolution;
    // "-window" for today's MAME; off leaves MAME its own default (full screen).
    bool window = false;
    // Today's MAME's -rompath and -snapshot_directory; empty leaves MAME its own.
    std::string romPath;
    std::string snapshotPath;
};

struct CommandLine {
    std::string printed;  // as the user reads it: nothing quoted
    std::string shell;    // as the shell gets it: the ROM name and texts quoted
};

// program, ROM name, sound, then for any program but "xmame.SDL" stretch,
// tweak and (flag exactly 1) resolution, then scanlines.
CommandLine classicCommandLine(const LaunchRequest& request);

// The same choices in the words today's MAME takes: "-sound auto|none",
// "-nokeepaspect|-keepaspect", no tweak (it has none), the resolution as
// above, "-effect scanlines|none", "-window" when asked for, then the folders
// asked for, if any ("-rompath ROMS;<configured> -snapshot_directory
// SNAP;<configured>").
CommandLine currentCommandLine(const LaunchRequest& request);

// A folder option's value for today's MAME: the folder beside the launcher
// (relative to the current folder), when it is there, ahead of the user's
// configured ones, so that the game runs from the archives the list tests,
// its snapshots land where the info page looks, and nothing MAME would find
// on its own is lost. Empty when the folder is not there: MAME keeps its own.
std::string besideAndConfigured(const std::string& beside,
                                const std::vector<std::string>& configured);

// `romPath` when the emulator can be given it: Linux takes no argument
// longer than 128 KiB, and a command line holding one never runs (the shell
// exits with 127). Empty otherwise, so that MAME keeps its own rompath; that
// is said once on standard error, whoever asks.
std::string romPathThatFits(const std::string& romPath);

// Why a ROM name cannot be handed to the emulator, or null when it can. A
// name that begins with "-" would be taken as an option (-createconfig
// overwrites the user's mame.ini); one holding a NUL would be cut short by
// the shell. MAME's own short names are [a-z0-9_], so no real game is lost.
const char* whyRomNameIsNotLaunchable(const std::string& romName);

}  // namespace jv
