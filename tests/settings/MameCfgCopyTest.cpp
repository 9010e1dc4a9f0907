// SPDX-License-Identifier: MIT
#include <Application.h>
#include <CapturedOutput.h>
#include <FifoWatch.h>
#include <FileSizeLimit.h>
#include <TempFolder.h>
#include <emulator/MamePath.h>
#include <gtest/gtest.h>
#include <settings/MameCfgCopy.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using jv::test::readFile;
using jv::test::writeFile;
using namespace std::string_literals;

// Runs the copying of mame.cfg from an emulator folder to the temporary folder and checks both the
// result and what is said about it. Each test plants a source, and often something already at the
// copy's place, then calls CopyFrom and compares files, printed text and standard error. TMPDIR
// leads the copy into a folder of the test's own. The copy also changes the process's current
// folder, a state the tests share, so the fixture holds a guard for it. Whatever goes wrong, an
// earlier copy or a link's target must come through unchanged.
class MameCfgCopyTest : public testing::Test {
protected:
    std::string Copy() const { return temporary / "mame.cfg"; }

    // Runs the copy from `emulatorFolder`; gives what it printed.
    std::string CopyFrom(const std::string& emulatorFolder) {
        jv::test::CapturedOutput output;
        jv::copyMameCfg(emulatorFolder);
        return output.Text();
    }

    jv::test::TempFolder temporary;  // stands for /var/tmp
    jv::test::ScopedEnv temporaryRoot{"TMPDIR", temporary.Path().c_str()};
    jv::test::TempFolder emulator;
    // Declared last and so destroyed first, while the temporary folders, one of which may be the
    // current folder, still exist.
    jv::test::ScopedCurrentFolder keepFolder;
};

struct CopyCase {
    const char* what;
    std::string config;
    std::string copy;
};

TEST_F(MameCfgCopyTest, CopiesEveryLineWholeEachEndedByALineFeed) {
    // Far longer than a usual line buffer, so that a reader working in fixed pieces would show
    // itself by a line feed in the middle.
    const std::string longLine(20000, 'x');
    // The s suffix on the last case keeps the text after the NUL; as a plain C string it would end
    // at "b". An empty file gives an empty copy, since there is no line to end.
    const CopyCase cases[] = {
        {"lines in order, empty lines kept", "[video]\n\nwidth=640\n\n\nheight=480\n",
         "[video]\n\nwidth=640\n\n\nheight=480\n"},
        {"a 20,000-character line", "a\n" + longLine + "\nb\n", "a\n" + longLine + "\nb\n"},
        {"a last line without a line feed", "a\nwidth=640", "a\nwidth=640\n"},
        {"a long last line without a line feed", longLine, longLine + "\n"},
        {"an empty file", "", ""},
        {"only an empty line", "\n", "\n"},
        {"CR and NUL kept", "a=1\r\nb\0c\r\n"s, "a=1\r\nb\0c\r\n"s},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(emulator / "mame.cfg", c.config);
        EXPECT_EQ(CopyFrom(emulator.Path()), "");
        EXPECT_EQ(readFile(Copy()), c.copy);
    }
}

TEST_F(MameCfgCopyTest, TheCopyReplacesAnOldOneWithMode0664LessTheUmaskFromTheEmulatorsFolder) {
    jv::test::TempFolder elsewhere;
    // A decoy in the current folder: a copy that looked there, and not in the folder it is given,
    // would bring this text.
    writeFile(elsewhere / "mame.cfg", "not this one\n");
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    writeFile(emulator / "mame.cfg", "new\n");
    writeFile(Copy(), "an older and longer copy\n", 0600);
    {
        // The copy is made anew each time: the old copy's mode does not carry over.
        jv::test::ScopedUmask mask(022);
        EXPECT_EQ(CopyFrom(emulator.Path()), "");
    }
    EXPECT_EQ(readFile(Copy()), "new\n");
    EXPECT_EQ(jv::test::currentFolder(), emulator.Path());
    struct stat info {};
    ASSERT_EQ(stat(Copy().c_str(), &info), 0);
    // 0664 without the bits of umask 022 is 0644. The old copy had 0600, so a file written over in
    // place would still show that mode.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    // Looks for names that merely begin with mame.cfg, so that a working file left beside the copy
    // is found too.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.Path())) {
        if (entry.path().filename().string().starts_with("mame.cfg"))
            copies.push_back(entry.path().filename());
    }
    EXPECT_EQ(copies, std::vector<std::string>{"mame.cfg"});
}

TEST_F(MameCfgCopyTest, WithoutMameCfgTheMessageIsPrintedAndAnEarlierCopyStays) {
    writeFile(Copy(), "earlier copy\n");
    EXPECT_EQ(CopyFrom(emulator.Path()), "Couldn't fine mame.cfg\n");
    EXPECT_EQ(readFile(Copy()), "earlier copy\n");
}

TEST_F(MameCfgCopyTest, ALinkAtTheCopysPlaceIsReplacedNotFollowed) {
    jv::test::TempFolder victimFolder;
    const std::string victim = victimFolder / "precious";
    writeFile(victim, "precious\n");
    // Opening the copy's path for writing would follow this link and empty the file behind it. The
    // link has to be replaced as a directory entry, which leaves its target alone.
    ASSERT_EQ(symlink(victim.c_str(), Copy().c_str()), 0);
    writeFile(emulator / "mame.cfg", "new\n");
    EXPECT_EQ(CopyFrom(emulator.Path()), "");
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink(Copy()));
    EXPECT_EQ(readFile(Copy()), "new\n");
}

TEST_F(MameCfgCopyTest, ACopyOwnedByAnotherUserIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const uid_t other = 65534;
    writeFile(Copy(), "someone else's\n");
    ASSERT_EQ(chown(Copy().c_str(), other, other), 0);
    writeFile(emulator / "mame.cfg", "new\n");
    EXPECT_EQ(CopyFrom(emulator.Path()), "problem creating outfile.\n");
    EXPECT_EQ(readFile(Copy()), "someone else's\n");
    struct stat info {};
    // lstat looks at the entry itself, so a link put in the file's place would not pass for it.
    ASSERT_EQ(lstat(Copy().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other);
}

TEST_F(MameCfgCopyTest, ALinkPlantedByAnotherUserIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    jv::test::TempFolder victimFolder;
    const std::string victim = victimFolder / "precious";
    writeFile(victim, "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), Copy().c_str()), 0);
    // lchown changes the owner of the link, where chown would change that of its target. The owner
    // is what sets this case apart from the test above, in which the user's own link is replaced.
    ASSERT_EQ(lchown(Copy().c_str(), 65534, 65534), 0);
    writeFile(emulator / "mame.cfg", "new\n");
    EXPECT_EQ(CopyFrom(emulator.Path()), "problem creating outfile.\n");
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(Copy()));
}

TEST_F(MameCfgCopyTest, WhenTheCopyCannotBeMadeTheMessageIsPrinted) {
    // Covers the fixture's TMPDIR for this test with a folder that does not exist; the copy must
    // fail and not create it.
    jv::test::ScopedEnv missing("TMPDIR", (temporary / "missing").c_str());
    writeFile(emulator / "mame.cfg", "new\n");
    EXPECT_EQ(CopyFrom(emulator.Path()), "problem creating outfile.\n");
    EXPECT_FALSE(jv::test::exists(temporary / "missing"));
}

// A copy that cannot be replaced leaves the emulator an older one, or none:
// standard error says which, and why.
TEST_F(MameCfgCopyTest, ACopyThatCannotBeReplacedIsSaidOnStandardError) {
    // 65536 bytes and a line feed, well over the limit of 4096 set below, so the write fails
    // partway with "File too large".
    const std::string config(size_t{64} * 1024, 'c');
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string& copy)> plant;
        std::string said;  // after the copy's path
    } cases[] = {
        {"a full folder", false, [](const std::string& copy) { writeFile(copy, "old\n"); },
         " could not be replaced (File too large); what it holds may be out of date\n"},
        {"another user's file", true,
         [](const std::string& copy) {
             writeFile(copy, "old\n");
             ASSERT_EQ(chown(copy.c_str(), 65534, 65534), 0);
         },
         " could not be replaced (it belongs to another user); what it holds may be out of "
         "date\n"},
        {"a full folder and no copy yet", false, [](const std::string&) {},
         " could not be made (File too large)\n"},
    };
    writeFile(emulator / "mame.cfg", config + "\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips the one row that needs chown, so that the others still run for an ordinary user.
        if (c.needsRoot && geteuid() != 0) continue;
        std::filesystem::remove(Copy());
        // Planted before the limit is set, so that the limit bears on the copy alone.
        c.plant(Copy());
        const bool hadCopy = jv::test::exists(Copy());
        jv::test::captureStderr();
        std::string printed;
        {
            // Held in its own block so that the checks that follow run without the limit.
            jv::test::FileSizeLimit limit(4096);
            printed = CopyFrom(emulator.Path());
        }
        EXPECT_EQ(jv::test::capturedStderr(), "joyvault: " + Copy() + c.said);
        EXPECT_EQ(printed, "problem creating outfile.\n");
        EXPECT_EQ(jv::test::exists(Copy()), hadCopy);
        if (hadCopy) {
            EXPECT_EQ(readFile(Copy()), "old\n");
        }
        // The half-written new file must not stay behind after the failure.
        EXPECT_FALSE(jv::test::exists(Copy() + ".new"));
    }
}

// What stands in mame.cfg's place; none of it is copied, and none holds the start.
struct SourceCase {
    const char* name;
    std::function<void(const std::string& path)> plant;
    const char* printed;
    const char* said;  // on standard error
};
// GoogleTest finds this by its name and the argument's type and uses it to show the case;
// otherwise it would print the struct's raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

// The Fifo row plants nothing because the test makes its fifo through FifoWatch. The two large
// files are stretched with truncate, which sets the length without writing the data. Four
// gigabytes is 4 << 30, or 4294967296, which becomes 0 if cut to 32 bits and would then pass for a
// small file.
const SourceCase kSourceCases[] = {
    {"Fifo", [](const std::string&) {}, "Couldn't fine mame.cfg\n",
     "joyvault: mame.cfg is not a regular file; it is not copied\n"},
    {"LinkToDevZero",
     [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
     "Couldn't fine mame.cfg\n", "joyvault: mame.cfg is not a regular file; it is not copied\n"},
    {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
     "Couldn't fine mame.cfg\n", "joyvault: mame.cfg is not a regular file; it is not copied\n"},
    {"JustOverTheBound",
     [](const std::string& path) {
         writeFile(path, "");
         ASSERT_EQ(truncate(path.c_str(), jv::kLargestMameCfg + 1), 0);
     },
     "", "joyvault: mame.cfg is larger than 16 MB; it is not copied\n"},
    {"FourGigabytes",
     [](const std::string& path) {
         writeFile(path, "");
         ASSERT_EQ(truncate(path.c_str(), off_t{4} << 30), 0);
     },
     "", "joyvault: mame.cfg is larger than 16 MB; it is not copied\n"},
};

class MameCfgSourceTest : public MameCfgCopyTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(MameCfgSourceTest, OnlyARegularFileWithinTheBoundIsCopied) {
    const SourceCase& c = GetParam();
    const std::string source = emulator / "mame.cfg";
    // Lives outside the if, so that the watch lasts through the copy and can be asked afterwards.
    std::optional<jv::test::FifoWatch> fifo;
    if (std::string(c.name) == "Fifo") fifo.emplace(source);
    c.plant(source);
    writeFile(Copy(), "earlier copy\n");
    jv::test::captureStderr();
    EXPECT_EQ(CopyFrom(emulator.Path()), c.printed);
    EXPECT_EQ(jv::test::capturedStderr(), c.said);
    EXPECT_EQ(readFile(Copy()), "earlier copy\n");
    if (fifo) {
        // Opening a fifo for reading normally blocks until a writer comes, which would hold up the
        // launcher's start.
        EXPECT_FALSE(fifo->ReaderWaited());
    }
}

// The case names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MameCfgSourceTest, testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MameCfgCopyTest, AFileAtTheBoundIsCopiedWhole) {
    std::string config(static_cast<size_t>(jv::kLargestMameCfg), 'x');
    // The line feed counts within the bound. Without it the copy would add one and be a byte
    // longer than its source.
    config.back() = '\n';
    writeFile(emulator / "mame.cfg", config);
    EXPECT_EQ(CopyFrom(emulator.Path()), "");
    EXPECT_EQ(readFile(Copy()), config);
}

TEST_F(MameCfgCopyTest, JvCopyMameCfgLooksInTheLaunchersFolder) {
    BApplication app("application/x-vnd.test");
    // The test rests on the launcher's folder having no mame.cfg; with one there, the copy would
    // be made and the message expected below would not come.
    ASSERT_FALSE(jv::test::exists(jvGetMamePath() + "/mame.cfg"));
    jv::test::TempFolder elsewhere;
    writeFile(elsewhere / "mame.cfg", "not this one\n");
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    jv::test::CapturedOutput output;
    jvCopyMameCfg();
    EXPECT_EQ(output.Text(), "Couldn't fine mame.cfg\n");
    // The current folder has moved from the decoy's to the launcher's, which shows where the file
    // was looked for.
    EXPECT_EQ(jv::test::currentFolder(), jvGetMamePath());
    EXPECT_FALSE(jv::test::exists(Copy()));
}

}  // namespace
