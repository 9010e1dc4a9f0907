// SPDX-License-Identifier: MIT
// A launcher cut down to its emulator runs, for the tests of how they end
// with it: in the stand-in's folder given, a listing that hangs and a
// verification of one present set, each on a thread of its own, until the
// launcher is ended from outside.
#include <catalogue/SetVerifier.h>
#include <emulator/ChildRun.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STAND-IN-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::thread listing([folder] {
        jv::readEmulatorOutput(folder, "mame -listxml", [](std::FILE* output) {
            char block[4096];
            while (std::fread(block, 1, sizeof block, output) > 0) {
            }
        });
    });
    jv::SetVerifier::Options options;
    options.emulatorFolder = folder;
    options.emulator = "stand-in";
    options.verdictsPath = folder + "/verdicts";
    jv::SetVerifier verifier(options, {{"vxone", {folder + "/ROMS/vxone.zip"}, {}}},
                             [](const std::vector<jv::SetVerifier::Verdict>&) {});
    for (;;) pause();
}
