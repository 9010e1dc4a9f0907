// SPDX-License-Identifier: MIT
#include <HostPath.h>
#include <TempFolder.h>
#include <gtest/gtest.h>

namespace {

struct Mapping {
    const char* name;
    const char* home;
    const char* xdgConfig;
    const char* tmpdir;
    const char* bePath;
    const char* expected;
};
void PrintTo(const Mapping& c, std::ostream* out) {
    *out << c.name;
}

class HostPathTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(HostPathTest, MapsBePathsToHostPaths) {
    const Mapping& m = GetParam();
    jv::test::ScopedEnv home("HOME", m.home);
    jv::test::ScopedEnv config("XDG_CONFIG_HOME", m.xdgConfig);
    jv::test::ScopedEnv tmp("TMPDIR", m.tmpdir);
    EXPECT_EQ(jv::hostPath(m.bePath), m.expected);
}

const Mapping kMappings[] = {
    {"SettingsUnderXdg", "/home/u", "/x/cfg", nullptr,
     "/boot/home/config/settings/Tolvo/Joyvault/JV.cfg", "/x/cfg/Tolvo/Joyvault/JV.cfg"},
    {"SettingsUnderHomeWhenXdgUnset", "/home/u", nullptr, nullptr,
     "/boot/home/config/settings/Tolvo/Joyvault", "/home/u/.config/Tolvo/Joyvault"},
    {"RelativeXdgIsIgnored", "/home/u", "rel/cfg", nullptr, "/boot/home/config/settings/Tolvo",
     "/home/u/.config/Tolvo"},
    {"TrailingSlashOfXdgDropped", "/home/u", "/x/cfg/", nullptr, "/boot/home/config/settings/a",
     "/x/cfg/a"},
    {"SettingsRootItself", "/home/u", "/x/cfg", nullptr, "/boot/home/config/settings", "/x/cfg"},
    {"VarTmpUnderTmpdir", "/home/u", nullptr, "/t/mp", "/var/tmp/mame.cfg", "/t/mp/mame.cfg"},
    {"VarTmpWithoutTmpdir", "/home/u", nullptr, nullptr, "/var/tmp/mame.cfg", "/var/tmp/mame.cfg"},
    {"LookalikePrefixLeftAlone", "/home/u", "/x/cfg", "/t/mp", "/var/tmpfoo/a", "/var/tmpfoo/a"},
    {"OtherPathsLeftAlone", "/home/u", "/x/cfg", "/t/mp", "/usr/games/mame", "/usr/games/mame"},
    {"RelativePathsLeftAlone", "/home/u", "/x/cfg", "/t/mp", "ROMS/a.zip", "ROMS/a.zip"},
};

INSTANTIATE_TEST_SUITE_P(Table, HostPathTest, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
