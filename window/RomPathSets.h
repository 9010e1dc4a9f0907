// SPDX-License-Identifier: MIT
// Which games MAME's own rompath holds: a folder of the list holds the set
// "<name>.zip", "<name>.7z" or a folder "<name>/". Each folder is read once;
// a folder that is missing or cannot be read holds nothing.
#pragma once

#include <window/FolderNames.h>

#include <string>
#include <string_view>
#include <vector>

namespace jv {

class RomPathSets {
public:
    RomPathSets() = default;
    explicit RomPathSets(std::vector<std::string> folders);

    bool Present(std::string_view romName) const;
    // The folders that were read, in the order given.
    const std::vector<std::string>& Folders() const { return m_folders; }

private:
    void Read(const std::string& folder);

    std::vector<std::string> m_folders;
    FolderNames m_names;  // the sets' game names, from every folder
};

}  // namespace jv
