// SPDX-License-Identifier: MIT
#include "settings/CabinetSettings.h"

#include <HostPath.h>
#include <SideFile.h>

#include <cstdio>
#include <vector>

namespace jv {
namespace {

constexpr SideFileFormat kFormat{
    "Joyvault cabinet", 1, 1, 64 << 10, 4096, 64, SideFileFormat::Holds::UsersOwn};

constexpr const char* kScreenNames[] = {"horizontal", "vertical", "either"};

std::vector<std::vector<std::string>> records(const CabinetSettings& settings) {
    std::string controls;
    for (const CabinetControlName& named : kCabinetControls) {
        if ((settings.profile.controls & named.control) == 0) continue;
        if (!controls.empty()) controls += ' ';
        controls += named.key;
    }
    auto box = [](bool on) { return std::string(on ? "1" : "0"); };
    return {{"players", std::to_string(settings.profile.players)},
            {"buttons", std::to_string(settings.profile.buttons)},
            {"controls", controls},
            {"screen", kScreenNames[static_cast<int>(settings.profile.screen)]},
            {"fits", box(settings.fitsCabinet)},
            {"computers", box(settings.hideComputers)}};
}

std::uint16_t parseControls(std::string_view text) {
    std::uint16_t controls = 0;
    while (!text.empty()) {
        size_t end = text.find(' ');
        std::string_view key = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        for (const CabinetControlName& named : kCabinetControls)
            if (key == named.key) controls |= named.control;
    }
    return controls;
}

// False when the file holds no cabinet settings; `settings` is then untouched.
bool readSettings(SideFileReader& reader, CabinetSettings& settings) {
    if (reader.Head() != SideFileHead::Ours) return false;
    CabinetSettings read;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        if (fields.size() != 2) {
            reader.MarkDamaged();
            continue;
        }
        const std::string& key = fields[0];
        const std::string& value = fields[1];
        int number = 0;
        bool counted = parseSideNumber(value, number);
        if (key == "players" && counted && number >= 1 && number <= kMostCabinetPlayers)
            read.profile.players = number;
        if (key == "buttons" && counted && number >= 0 && number <= kMostCabinetButtons)
            read.profile.buttons = number;
        if (key == "controls") read.profile.controls = parseControls(value);
        for (int screen = 0; screen < 3; ++screen)
            if (key == "screen" && value == kScreenNames[screen])
                read.profile.screen = static_cast<CabinetScreen>(screen);
        if (key == "fits") read.fitsCabinet = value == "1";
        if (key == "computers") read.hideComputers = value == "1";
    }
    settings = read;
    return true;
}

CabinetSettings load(SideFileReader& reader, bool* existed) {
    CabinetSettings settings;
    if (existed != nullptr) *existed = reader.Head() != SideFileHead::Missing;
    SideFileHead head = reader.Head();
    if (!readSettings(reader, settings) && head != SideFileHead::Missing &&
        head != SideFileHead::Later)
        std::fprintf(stderr, "joyvault: %s is not a cabinet file; the cabinet is the default\n",
                     reader.Path().c_str());
    reader.Finish();
    return settings;
}

}  // namespace

bool saveCabinetSettings(const CabinetSettings& settings) {
    SideFileWriter file(hostPath(kCabinetSettingsPath), kFormat);
    for (const std::vector<std::string>& record : records(settings)) file.Record(record);
    return file.Commit();
}

CabinetSettings loadCabinetSettings(bool* existed) {
    SideFileReader reader(hostPath(kCabinetSettingsPath), kFormat);
    return load(reader, existed);
}

std::string cabinetSettingsText(const CabinetSettings& settings) {
    std::string text = sideFormatLine(kFormat);
    for (const std::vector<std::string>& record : records(settings)) appendSideRecord(text, record);
    return text;
}

CabinetSettings readCabinetSettings(std::string_view text, const std::string& name) {
    SideFileReader reader(text, kFormat, name);
    return load(reader, nullptr);
}

}  // namespace jv
