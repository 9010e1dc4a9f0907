// SPDX-License-Identifier: MIT
#include "window/CommandLine.h"

#include <emulator/Emulator.h>
#include <sys/stat.h>
#include <window/MessageCodes.h>

#include <atomic>
#include <cstdio>

namespace jv {
namespace {

// Builds both forms side by side, so that they can never disagree but in quoting.
class Builder {
public:
    // The text goes into both forms as it is, so the shell splits one such as "-sound auto" into
    // two arguments. A text that must stay a single argument goes through Quoted instead.
    void Word(const std::string& text) {
        Separate();
        m_line.printed += text;
        m_line.shell += text;
    }
    void Quoted(const std::string& text) {
        Separate();
        m_line.printed += text;
        m_line.shell += quoteForShell(text);
    }
    // The two sizes are quoted apart, with a bare x between them. The shell joins touching pieces,
    // so "640" and "480" still arrive as the one argument 640x480.
    void Resolution(const std::string& x, const std::string& y) {
        Word("-resolution");
        Separate();
        m_line.printed += x + "x" + y;
        m_line.shell += quoteForShell(x) + "x" + quoteForShell(y);
    }
    CommandLine Take() { return m_line; }

private:
    // The space goes in front of a word and not after it, so neither form begins or ends with one.
    void Separate() {
        if (m_line.printed.empty() && m_line.shell.empty()) return;
        m_line.printed += ' ';
        m_line.shell += ' ';
    }
    CommandLine m_line;
};

}  // namespace

CommandLine classicCommandLine(const LaunchRequest& request) {
    const int32* flags = request.options;
    bool fullSet = request.program != kXmameProgram;
    Builder line;
    line.Word(request.program);
    line.Quoted(request.romName);
    line.Word(flags[option::kSound] != 0 ? "-sound" : "-nosound");
    if (fullSet) {
        line.Word(flags[option::kStretch] != 0 ? "-stretch" : "-nostretch");
        line.Word(flags[option::kTweak] != 0 ? "-tweak" : "-notweak");
        // Only the value 1 asks for a resolution; any other value leaves the option out, whereas
        // the other flags count as on for whatever is not 0.
        if (flags[option::kResolution] == 1)
            line.Resolution(request.xResolution, request.yResolution);
    }
    line.Word(flags[option::kScanlines] != 0 ? "-scanlines" : "-noscanlines");
    return line.Take();
}

CommandLine currentCommandLine(const LaunchRequest& request) {
    const int32* flags = request.options;
    Builder line;
    line.Word(request.program);
    line.Quoted(request.romName);
    line.Word(flags[option::kSound] != 0 ? "-sound auto" : "-sound none");
    line.Word(flags[option::kStretch] != 0 ? "-nokeepaspect" : "-keepaspect");
    if (flags[option::kResolution] == 1) line.Resolution(request.xResolution, request.yResolution);
    line.Word(flags[option::kScanlines] != 0 ? "-effect scanlines" : "-effect none");
    if (request.window) line.Word("-window");
    if (!request.romPath.empty()) {
        line.Word("-rompath");
        line.Quoted(request.romPath);
    }
    if (!request.snapshotPath.empty()) {
        line.Word("-snapshot_directory");
        line.Quoted(request.snapshotPath);
    }
    return line.Take();
}

std::string besideAndConfigured(const std::string& beside,
                                const std::vector<std::string>& configured) {
    // stat follows symbolic links, so a link to a folder counts as the folder; a plain file of
    // that name gives the empty value.
    struct stat status;
    if (stat(beside.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return "";
    std::string value = beside;
    // MAME searches the folders in the order written, so the one beside the launcher comes first:
    // "ROMS" with "/a" and "/b" gives "ROMS;/a;/b", and with nothing configured just "ROMS".
    for (const std::string& folder : configured) value += ";" + folder;
    return value;
}

std::string romPathThatFits(const std::string& romPath) {
    // The argument and the shell's whole command, which holds it quoted
    // among the other options or a batch of names, each stay under the
    // kernel's limit for one argument (MAX_ARG_STRLEN, 32 pages).
    constexpr size_t kLongestArgument = size_t{32} * 4096;
    constexpr size_t kRoomForTheRest = size_t{16} * 1024;
    // The quoted length is what counts, since quoting adds bytes. The limit is 131072 - 16384 =
    // 114688 bytes: a quoted path of 114687 is kept, one of 114688 is refused.
    if (quoteForShell(romPath).size() + kRoomForTheRest < kLongestArgument) return romPath;
    static std::atomic<bool> said{false};
    // exchange hands back the old value, so just one caller sees false and prints, even when
    // several threads get here together.
    if (!said.exchange(true))
        std::fputs(
            "joyvault: ROMS/ and MAME's rompath are too long for one command line; MAME keeps "
            "its own rompath\n",
            stderr);
    return "";
}

const char* whyRomNameIsNotLaunchable(const std::string& romName) {
    // Only the first character matters; a "-" further on cannot start an option.
    if (romName.starts_with('-'))
        return "begins with \"-\", which the emulator would take as an option";
    if (romName.find('\0') != std::string::npos) return "holds a NUL character";
    return nullptr;
}

}  // namespace jv
