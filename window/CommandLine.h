// The emulator's command line for one game and the options of the moment.
#pragma once

#include <SupportDefs.h>

#include <string>

namespace jv {

struct LaunchRequest {
    std::string program;  // "mame" or "xmame.SDL"
    std::string romName;
    int32 options[5] = {0, 0, 0, 0, 0};  // indexed as check_options
    std::string xResolution;
    std::string yResolution;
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
// above, "-effect scanlines|none", then the folders the launcher looks in
// ("-rompath ROMS -snapshot_directory SNAP"), so that the game runs from the
// archives the list tests and its snapshots land where the info page looks.
CommandLine currentCommandLine(const LaunchRequest& request);

}  // namespace jv
