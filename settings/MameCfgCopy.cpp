// SPDX-License-Identifier: MIT
#include "settings/MameCfgCopy.h"

#include <AtomicFile.h>
#include <HostPath.h>
#include <RegularFile.h>
#include <emulator/Emulator.h>
#include <emulator/MamePath.h>
#include <emulator/TraceLine.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// /var/tmp is shared: whatever stands at the copy's place and is not ours,
// a file or a link another user planted, is left alone.
bool belongsToSomeoneElse(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && info.st_uid != geteuid();
}

// Copies every byte, and ends a last line that has no line feed with one.
// A file that grows past the bound while it is copied is not copied. Gives
// why the copy failed, or nothing.
std::string copyLines(std::FILE* in, std::FILE* out) {
    char block[64 * 1024];
    char last = '\n';
    size_t length;
    off_t copied = 0;
    while ((length = std::fread(block, 1, sizeof block, in)) > 0) {
        copied += static_cast<off_t>(length);
        if (copied > jv::kLargestMameCfg) return "mame.cfg grew past its bound while it was copied";
        if (std::fwrite(block, 1, length, out) != length) return jv::openErrorText(errno);
        last = block[length - 1];
    }
    if (last != '\n' && std::fputc('\n', out) == EOF) return jv::openErrorText(errno);
    if (std::ferror(in)) return "mame.cfg could not be read";
    return "";
}

}  // namespace

namespace jv {

void copyMameCfg(const std::string& emulatorFolder) {
    // A failed chdir is not acted on: "mame.cfg" is then looked for wherever
    // the process stands. Safe beside the start-up threads, which name every
    // file by an absolute path (docs/THREADS.md).
    [[maybe_unused]] int ignored = chdir(emulatorFolder.c_str());
    off_t size = 0;
    std::FILE* in = openRegularFile(kMameCfg, &size);
    if (in == nullptr) {
        // A FIFO or a device in its place is no configuration, and is not waited on.
        if (errno == kNotARegularFile)
            std::fprintf(stderr, "joyvault: %s is not a regular file; it is not copied\n",
                         kMameCfg);
        printTraceLine("Couldn't fine mame.cfg");
        return;
    }
    if (size > kLargestMameCfg) {
        std::fprintf(stderr, "joyvault: %s is larger than %lld MB; it is not copied\n", kMameCfg,
                     static_cast<long long>(kLargestMameCfg >> 20));
        std::fclose(in);
        return;
    }
    const std::string destination = hostPath(kMameCfgCopyPath);
    std::string why;
    if (belongsToSomeoneElse(destination)) {
        why = "it belongs to another user";
    } else {
        // The new copy is written beside the old one under a fresh name and
        // renamed over it: a link at the destination is replaced, not followed.
        AtomicFile out(destination, 0664, AtomicFile::Durability::Unsynced,
                       AtomicFile::Links::Replace);
        if (out.Stream() != nullptr) why = copyLines(in, out.Stream());
        if (why.empty() && (out.Stream() == nullptr || !out.Commit()))
            why = openErrorText(out.Error());
    }
    std::fclose(in);
    if (why.empty()) return;
    printTraceLine("problem creating outfile.");
    // The emulator goes on reading whatever copy is there, which may be older
    // than the configuration.
    struct stat earlier {};
    if (lstat(destination.c_str(), &earlier) == 0)
        std::fprintf(stderr,
                     "joyvault: %s could not be replaced (%s); what it holds may be out of date\n",
                     destination.c_str(), why.c_str());
    else
        std::fprintf(stderr, "joyvault: %s could not be made (%s)\n", destination.c_str(),
                     why.c_str());
}

}  // namespace jv

void jvCopyMameCfg() {
    jv::copyMameCfg(jvGetMamePath());
}
