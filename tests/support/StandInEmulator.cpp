#include "StandInEmulator.h"

#include <sstream>

namespace jv::test {
namespace {

// A run is noted as two lines, its arguments and its current folder; the
// listing for option -x lies beside the script as "listing-x".
const char* const kScript =
    "#!/bin/sh\n"
    "here=${0%/*}\n"
    "printf '%s\\n%s\\n' \"$*\" \"$(pwd)\" >> \"$here/runs\"\n"
    "if [ -f \"$here/listing$1\" ]; then cat \"$here/listing$1\"; fi\n"
    "exit 0\n";

}  // namespace

StandInEmulator::StandInEmulator() {
    writeFile(m_folder / "mame", kScript, 0755);
}

void StandInEmulator::SetListing(const std::string& option, const std::string& text) {
    writeFile(m_folder / ("listing" + option), text);
}

std::vector<StandInEmulator::Run> StandInEmulator::Runs() const {
    std::istringstream log(readFile(m_folder / "runs"));
    std::vector<Run> runs;
    Run run;
    while (std::getline(log, run.arguments) && std::getline(log, run.folder)) runs.push_back(run);
    return runs;
}

}  // namespace jv::test
