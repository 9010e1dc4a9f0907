// SPDX-License-Identifier: MIT
#include <FifoWatch.h>
#include <OrdinaryUser.h>
#include <TempFolder.h>
#include <gtest/gtest.h>
#include <settings/SettingsFile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace jv::test {
namespace {

const std::string kSaved = "300\n200\n1000\n720\n3\n1\n1\n0\n0\n0\n1\n640\n480\n";

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() { std::filesystem::create_directories(folder()); }

    // Has to match the path the code under test builds from XDG_CONFIG_HOME; otherwise the files
    // planted here would never be found.
    std::string folder() const { return m_root / "Tolvo/Joyvault"; }
    std::string file() const { return folder() + "/JV.cfg"; }

    // Declared before m_config, whose initializer reads its path; members are destroyed in
    // reverse, so the folder outlives the variable's guard.
    TempFolder m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.Path().c_str()};
};

struct ReadCase {
    const char* name;
    // Returns void because ASSERT macros need that; a failed one ends the plant, not the test that
    // called it.
    std::function<void(const std::string& path)> plant;
    SettingsFileState state;
    float left = 0;  // when read
    // Null in a Read row means the text is expected to be cut to kLongestSettingsLine characters.
    const char* x = nullptr;
    // A Read row must set this: it is compared with a std::string without a null check.
    const char* y = nullptr;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

void bigFile(const std::string& path, const std::string& before, size_t filler, char fill,
             const std::string& after) {
    writeFile(path, before + std::string(filler, fill) + after);
}

// A dangling link counts as missing, while something that exists but is no regular file is
// unreadable. The Fifo row plants nothing because the test body sets up a FifoWatch at the path
// instead.
const ReadCase kReadCases[] = {
    {"Missing", [](const std::string&) {}, SettingsFileState::Missing},
    {"DanglingLink",
     [](const std::string& path) { ASSERT_EQ(symlink("nowhere.cfg", path.c_str()), 0); },
     SettingsFileState::Missing},
    {"Fifo", [](const std::string&) {}, SettingsFileState::Unreadable},
    {"LinkToDevZero",
     [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
     SettingsFileState::Unreadable},
    {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
     SettingsFileState::Unreadable},
    {"Plain", [](const std::string& path) { writeFile(path, kSaved); }, SettingsFileState::Read,
     300, "640", "480"},
    {"Mode0600", [](const std::string& path) { writeFile(path, kSaved, 0600); },
     SettingsFileState::Read, 300, "640", "480"},
    {"LinkToAFile",
     [](const std::string& path) {
         writeFile(path + ".real", kSaved);
         ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
     },
     SettingsFileState::Read, 300, "640", "480"},
    {"CrLf",
     [](const std::string& path) {
         writeFile(
             path,
             "300\r\n200\r\n1000\r\n720\r\n3\r\n1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n640\r\n480\r\n");
     },
     SettingsFileState::Read, 300, "640", "480"},
    {"OneLine",
     [](const std::string& path) { writeFile(path, "300 200 1000 720 3 1 1 0 0 0 1 640 480"); },
     SettingsFileState::Read, 300, "640", "480"},
    {"LongTextLineIsCutAndTheRestReadsInStep",
     [](const std::string& path) {
         // 20 << 20 is 20971520 characters on the twelfth line. The part beyond the bound must be
         // dropped up to the line end, or y would get more x's instead of 480.
         bigFile(path, "300\n200\n1000\n720\n3\n1\n1\n0\n0\n0\n1\n", 20 << 20, 'x', "\n480\n");
     },
     SettingsFileState::Read, 300, nullptr, "480"},
    {"LongBlankLineAfterANumber",
     [](const std::string& path) {
         // The blanks follow 300 on its own line, so cutting that line must neither change the
         // number nor shift the later ones: x is still 640.
         bigFile(path, "300", 20 << 20, ' ', "\n200\n1000\n720\n3\n1\n1\n0\n0\n0\n1\n640\n480\n");
     },
     SettingsFileState::Read, 300, "640", "480"},
    {"EndlessLinesAfterTheThirteen",
     [](const std::string& path) { bigFile(path, kSaved, 20 << 20, '\n', "junk\n"); },
     SettingsFileState::Read, 300, "640", "480"},
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsReadTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsOnlyARegularFileAndEachLineWithinItsBound) {
    const ReadCase& c = GetParam();
    std::optional<FifoWatch> fifo;
    // Wrapped in a std::string so that the characters are compared, not the pointers.
    if (std::string(c.name) == "Fifo") fifo.emplace(file());
    c.plant(file());
    VaulterConfigClass settings;
    setSettingsDefaults(settings);
    // No row expects -1 or "untouched", so these marks show whether the read changed the settings.
    settings.frame_left = -1;
    settings.x_res_text = "untouched";
    int error = 0;
    EXPECT_EQ(readSettingsFile(settings, &error), c.state);
    if (c.state == SettingsFileState::Read) {
        EXPECT_EQ(settings.frame_left, c.left);
        if (c.x != nullptr) {
            EXPECT_EQ(settings.x_res_text, c.x);
        } else {
            EXPECT_EQ(settings.x_res_text, std::string(kLongestSettingsLine, 'x'));
        }
        EXPECT_EQ(settings.y_res_text, c.y);
    } else {
        // Missing and Unreadable both report an error number and leave the settings as they were.
        EXPECT_NE(error, 0);
        EXPECT_EQ(settings.frame_left, -1);
        EXPECT_EQ(settings.x_res_text, "untouched");
    }
    if (fifo) {
        // Opening a FIFO to read normally blocks until a writer comes, so its type has to be found
        // out without waiting.
        EXPECT_FALSE(fifo->ReaderWaited());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsUnreadableNotMissing) {
    writeFile(file(), kSaved, 0000);
    // Root may read a file of mode 0000, so the read runs as an ordinary user; 1 reports that both
    // the state and the error matched.
    int outcome = runAsOrdinaryUser(m_root.Path(), [] {
        VaulterConfigClass settings;
        int error = 0;
        return readSettingsFile(settings, &error) == SettingsFileState::Unreadable &&
                       error == EACCES
                   ? 1
                   : 0;
    });
    EXPECT_EQ(outcome, 1);
}

// Where a save goes and what it leaves.
struct WriteCase {
    const char* name;
    std::function<void(const std::string& path)> plant;
    // In force only during the write, not while planting.
    unsigned umask;
    bool saved;
    mode_t mode;        // of the file the text went to
    const char* where;  // that file, relative to JV.cfg's path
};
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// A new file gets what the umask leaves: 0644 under 022 and 0600 under 077. An existing file keeps
// its mode.
const WriteCase kWriteCases[] = {
    {"NewFileUmask022", [](const std::string&) {}, 022, true, 0644, ""},
    {"NewFileUmask077", [](const std::string&) {}, 077, true, 0600, ""},
    {"Mode0600Kept", [](const std::string& path) { writeFile(path, "old\n", 0600); }, 002, true,
     0600, ""},
    {"ThroughALink",
     [](const std::string& path) {
         // 0640 differs from the 0644 a new file gets under umask 022, so the check tells a kept
         // mode from a fresh one.
         writeFile(path + ".dotfile", "old\n", 0640);
         ASSERT_EQ(symlink("JV.cfg.dotfile", path.c_str()), 0);
     },
     022, true, 0640, ".dotfile"},
    {"FifoLeftAlone", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     022, false, 0600, ""},
};

class SettingsWriteTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SettingsWriteTest, WritesWhereTheUserKeepsTheFileWithItsMode) {
    const WriteCase& c = GetParam();
    c.plant(file());
    VaulterConfigClass settings;
    setSettingsDefaults(settings);
    settings.frame_left = 12.5F;
    settings.check_options[1] = 1;
    settings.x_res_text = "1024";
    {
        ScopedUmask mask(c.umask);
        EXPECT_EQ(writeSettingsFile(settings), c.saved);
    }
    const std::string target = file() + c.where;
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions to compare.
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    if (c.saved) {
        // check_options[1] is the eighth line and x_res_text the twelfth; the other lines are
        // defaults.
        EXPECT_EQ(readFile(target), "12.5\n80\n800\n600\n0\n0\n0\n1\n0\n0\n0\n1024\n600\n");
    } else {
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
    // Holds after a refused write as well as after a saved one.
    EXPECT_FALSE(exists(file() + ".new"));
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jv::test
