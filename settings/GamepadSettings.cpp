// SPDX-License-Identifier: MIT
#include "settings/GamepadSettings.h"

#include <HostPath.h>
#include <SideFile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace jv {
namespace {

// Reads and writes one yes or no, kept as a "use" record. The load starts from yes and lets the
// records change it, and the save writes the file anew with a single record.
constexpr SideFileFormat kFormat{
    "Joyvault gamepad", 1, 1, 4 << 10, 256, 16, SideFileFormat::Holds::UsersOwn};

}  // namespace

bool loadUseGamepad() {
    SideFileReader reader(hostPath(kGamepadSettingsPath), kFormat);
    bool use = true;
    if (reader.Head() == SideFileHead::NotOurs || reader.Head() == SideFileHead::Unreadable)
        std::fprintf(stderr, "joyvault: %s is not a gamepad settings file; the gamepad is used\n",
                     reader.Path().c_str());
    std::vector<std::string> fields;
    while (reader.Head() == SideFileHead::Ours && reader.Next(fields)) {
        bool known =
            fields.size() == 2 && fields[0] == "use" && (fields[1] == "0" || fields[1] == "1");
        // A damaged record leaves `use` as the records before it set it; of several good ones the
        // last wins.
        if (!known) {
            reader.MarkDamaged();
            continue;
        }
        use = fields[1] == "1";
    }
    reader.Finish();
    return use;
}

bool saveUseGamepad(bool use) {
    SideFileWriter file(hostPath(kGamepadSettingsPath), kFormat);
    file.Record({"use", use ? "1" : "0"});
    return file.Commit();
}

}  // namespace jv
