// A stand-in for the emulator: a shell script "mame" in a folder of its own
// that prints the listing it was given for its option and notes every run.
#pragma once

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

    StandInEmulator();

    // The folder that holds "mame": the emulator's folder.
    const std::string& Folder() const { return m_folder.Path(); }
    // What "mame <option>" prints, byte for byte; without one it prints nothing.
    void SetListing(const std::string& option, const std::string& text);
    std::vector<Run> Runs() const;

private:
    TempFolder m_folder;
};

}  // namespace jv::test
