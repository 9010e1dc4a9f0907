// SPDX-License-Identifier: MIT
#include "window/Screenshots.h"

#include <sys/stat.h>

#include <algorithm>

namespace jv {
namespace {

// The snapname with the game's name and the first snapshot's number in it;
// empty when it asks for what a launcher cannot know (a device, a date).
std::string firstSnapshotName(const std::string& snapname, const std::string& romName) {
    std::string name;
    for (size_t i = 0; i < snapname.size(); ++i) {
        if (snapname[i] != '%') {
            name += snapname[i];
            continue;
        }
        if (i + 1 == snapname.size()) return "";
        char code = snapname[++i];
        if (code == 'g')
            name += romName;
        else if (code == 'i')
            name += "0000";
        else
            return "";
    }
    return name.empty() ? "" : name + ".png";
}

bool isRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::vector<std::string> screenshotCandidates(const std::string& romName,
                                              const MameFolders& folders) {
    std::vector<std::string> candidates = {"SNAP/" + romName + ".png"};
    // A name that would lead out of the snapshot folder is looked for beside the launcher only.
    if (romName.empty() || romName.find('/') != std::string::npos || romName == "..")
        return candidates;
    auto add = [&](const std::string& path) {
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(path);
    };
    for (const std::string& folder : folders.snapshotFolders) {
        std::string snapshot = firstSnapshotName(folders.snapname, romName);
        if (!snapshot.empty()) add(folder + "/" + snapshot);
        add(folder + "/" + romName + ".png");
    }
    return candidates;
}

std::string screenshotPath(const std::string& romName, const MameFolders& folders) {
    std::vector<std::string> candidates = screenshotCandidates(romName, folders);
    // Without MAME's folders the one place is tried as it always was.
    if (candidates.size() == 1) return candidates[0];
    for (const std::string& candidate : candidates) {
        if (isRegularFile(candidate)) return candidate;
    }
    return candidates[0];
}

}  // namespace jv
