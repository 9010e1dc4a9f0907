// SPDX-License-Identifier: MIT
#include "settings/FindSettings.h"

#include <HostPath.h>
#include <SideFile.h>

#include <cstdio>
#include <vector>

namespace jv {
namespace {

// Saves the find field and the filter boxes as records of a key and a value, and reads them back.
// A load fills a fresh FindSettings first and hands it over at the end of the file, so a record
// that is skipped costs its own key alone. The keys are written by records and matched by name in
// readSettings, so a new key needs a line in both.
constexpr SideFileFormat kFormat{
    "Joyvault find", 2, 2, 64 << 10, 4096, 64, SideFileFormat::Holds::UsersOwn};

std::vector<std::vector<std::string>> records(const FindSettings& settings) {
    auto box = [](bool on) { return std::string(on ? "1" : "0"); };
    return {{"words", settings.words},
            {"available", box(settings.availableOnly)},
            {"clones", box(settings.hideClones)},
            {"machines", box(settings.hideMachines)},
            {"favourites", box(settings.favouritesOnly)}};
}

// False when the file holds no find settings; `settings` is then untouched.
bool readSettings(SideFileReader& reader, FindSettings& settings) {
    if (reader.Head() != SideFileHead::Ours) return false;
    FindSettings read;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        // Version 1 kept the words' own tabs as they were.
        if (reader.Version() == 1)
            for (size_t i = 2; i < fields.size(); ++i) fields[1] += "\t" + fields[i];
        else if (fields.size() != 2)
            fields.clear();
        // A version 2 line with other than two fields was cleared above and ends up here, as does
        // a version 1 line without a tab.
        if (fields.size() < 2) {
            reader.MarkDamaged();
            continue;
        }
        const std::string& key = fields[0];
        const std::string& value = fields[1];
        if (key == "words") read.words = value;
        // Any value but "1" reads as off, and a key not matched here is passed over without
        // marking the file damaged.
        bool on = value == "1";
        if (key == "available") read.availableOnly = on;
        if (key == "clones") read.hideClones = on;
        if (key == "machines") read.hideMachines = on;
        if (key == "favourites") read.favouritesOnly = on;
    }
    settings = read;
    return true;
}

}  // namespace

bool FindSettings::IsActive() const {
    // Words made of blanks and tabs alone count as no words, so they do not make the settings
    // active.
    bool anyWord = words.find_first_not_of(" \t") != std::string::npos;
    return anyWord || availableOnly || hideClones || hideMachines || favouritesOnly;
}

bool saveFindSettings(const FindSettings& settings) {
    SideFileWriter file(hostPath(kFindSettingsPath), kFormat);
    for (const std::vector<std::string>& record : records(settings)) file.Record(record);
    return file.Commit();
}

FindSettings loadFindSettings(bool* existed) {
    FindSettings settings;
    SideFileReader reader(hostPath(kFindSettingsPath), kFormat);
    if (existed != nullptr) *existed = reader.Head() != SideFileHead::Missing;
    SideFileHead head = reader.Head();
    // A Later head also leaves the settings empty, but without the message.
    if (!readSettings(reader, settings) && head != SideFileHead::Missing &&
        head != SideFileHead::Later)
        std::fprintf(stderr, "joyvault: %s is not a find settings file; nothing is filtered\n",
                     reader.Path().c_str());
    reader.Finish();
    return settings;
}

}  // namespace jv
