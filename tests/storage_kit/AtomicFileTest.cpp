// SPDX-License-Identifier: MIT
#include <AtomicFile.h>
#include <OrdinaryUser.h>
#include <TempFolder.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using jv::AtomicFile;
using jv::test::readFile;
using jv::test::writeFile;

// Checks that AtomicFile replaces a file as a whole or leaves it as it was. Text goes to a
// temporary file beside the destination, Commit renames that over it, and destroying the object
// without a Commit drops it. The tests cover modes, groups and links, destinations that must be
// refused, and writers that are killed, that overlap or whose temporary file is swapped. Most use
// write() for a complete save, and entriesIn, sorted because directory order is unspecified, to
// show that nothing is left over.
std::vector<std::string> entriesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links, so a link reports its target's mode. A failed stat gives 0, which the tests that
// call this never expect.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Returns false both when no stream could be opened and when Commit fails. The AtomicFile is
// destroyed on return, so callers see the folder after its cleanup. Inside this namespace the name
// hides the POSIX write.
bool write(const std::string& path, const std::string& text,
           AtomicFile::Links links = AtomicFile::Links::WriteThrough) {
    AtomicFile file(path, 0664, AtomicFile::Durability::Synced, links);
    if (file.Stream() == nullptr) return false;
    std::fputs(text.c_str(), file.Stream());
    return file.Commit();
}

TEST(AtomicFileTest, CommitReplacesTheFileAndOnlyThen) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    writeFile(path, "old\n", 0664);
    {
        AtomicFile file(path, 0664);
        ASSERT_NE(file.Stream(), nullptr);
        std::fputs("new\n", file.Stream());
        // Pushes the text out of the stdio buffer; otherwise the old content below could just mean
        // that nothing had been written yet.
        std::fflush(file.Stream());
        EXPECT_EQ(readFile(path), "old\n");
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(file.Error(), 0);
    }
    // Read after the scope has closed, so the destructor is shown to leave a committed file in
    // place.
    EXPECT_EQ(readFile(path), "new\n");
    EXPECT_EQ(entriesIn(folder.Path()), std::vector<std::string>{"JV.cfg"});
}

struct ModeCase {
    const char* name;
    unsigned umask;
    int existing;  // the mode of a file already there, or -1 for none
    mode_t expected;
};
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

// For a new file the umask is taken from the 0664 that write() asks for: 0664 without 022 is 0644,
// and without 077 it is 0600. An old file's mode wins even where the umask would clear bits, as
// with 0666 under 022.
const ModeCase kModeCases[] = {
    {"NewFileUmask002", 002, -1, 0664},
    {"NewFileUmask022", 022, -1, 0644},
    {"NewFileUmask077", 077, -1, 0600},
    {"ExistingFile0600Kept", 002, 0600, 0600},
    {"ExistingFile0640KeptWhateverTheUmask", 077, 0640, 0640},
    {"ExistingFile0666Kept", 022, 0666, 0666},
};

class AtomicFileModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(AtomicFileModeTest, ANewFileTakesTheUmaskAnOldOneKeepsItsMode) {
    const ModeCase& c = GetParam();
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    // Planted before the umask changes, so the umask under test affects only the write.
    if (c.existing >= 0) writeFile(path, "old\n", c.existing);
    {
        jv::test::ScopedUmask mask(c.umask);
        ASSERT_TRUE(write(path, "new\n"));
    }
    EXPECT_EQ(readFile(path), "new\n");
    EXPECT_EQ(modeOf(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AtomicFileModeTest, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file 0640 root:games, shared with a group, stays the group's: the new
// file takes the old one's group along with its mode, through a link too.
TEST(AtomicFileTest, AnOldFilesGroupIsKept) {
    // Root may give a file any group; anyone else, a group of their own.
    gid_t other = 0;
    // Root can use a number that no group entry has to back, as chown takes any group id.
    if (geteuid() == 0) {
        other = 60;
    } else {
        // With a size of 0, getgroups returns just the count; a failure, -1, is raised to 0 so
        // that it cannot turn into a huge vector size.
        std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        if (getgroups(static_cast<int>(groups.size()), groups.data()) < 0) groups.clear();
        // The process's own group would prove nothing, since a new file normally gets it anyway.
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [](gid_t group) { return group != getegid(); });
        if (found == groups.end()) GTEST_SKIP() << "no second group to give the file";
        other = *found;
    }
    for (bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "the file itself");
        jv::test::TempFolder folder;
        const std::string path = folder / "JV.cfg";
        const std::string target = throughALink ? folder / "JV.cfg.dotfile" : path;
        writeFile(target, "old\n", 0640);
        // An owner of -1 leaves the owner unchanged, so only the group is set.
        ASSERT_EQ(chown(target.c_str(), static_cast<uid_t>(-1), other), 0);
        if (throughALink) {
            ASSERT_EQ(symlink("JV.cfg.dotfile", path.c_str()), 0);
        }
        ASSERT_TRUE(write(path, "new\n"));
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        // stat looks at the target, so in the second round this shows that the file behind the
        // link kept its group.
        EXPECT_EQ(info.st_gid, other);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(readFile(target), "new\n");
    }
}

TEST(AtomicFileTest, ALinkIsWrittenThroughToItsTargetInTheTargetsFolder) {
    // Two folders show where the temporary file is made: it has to be beside the target, because a
    // rename cannot cross file systems.
    jv::test::TempFolder settings, dotfiles;
    std::string target = dotfiles / "JV.cfg";
    writeFile(target, "old\n", 0600);
    struct Case {
        const char* what;
        std::string link;
    } cases[] = {
        {"absolute link", target},
        {"relative link", std::filesystem::relative(target, settings.Path()).string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = settings / "JV.cfg";
        // Removes the link of the previous round, not its target; in the first round there is
        // nothing to remove.
        std::filesystem::remove(path);
        ASSERT_EQ(symlink(c.link.c_str(), path.c_str()), 0);
        // The text differs per round, so the second cannot pass on what the first one wrote.
        ASSERT_TRUE(write(path, std::string("through ") + c.what + "\n"));
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(readFile(target), std::string("through ") + c.what + "\n");
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(entriesIn(settings.Path()), std::vector<std::string>{"JV.cfg"});
        EXPECT_EQ(entriesIn(dotfiles.Path()), std::vector<std::string>{"JV.cfg"});
    }
}

// JV.cfg leads to middle and middle to real.cfg, which does not exist yet. The write must create
// real.cfg, with the mode of a new file, 0644 under umask 022, and keep both links.
TEST(AtomicFileTest, ALinkThroughALinkAndADanglingLinkReachTheirEnd) {
    jv::test::TempFolder folder;
    std::string end = folder / "real.cfg";
    ASSERT_EQ(symlink("real.cfg", (folder / "middle").c_str()), 0);
    ASSERT_EQ(symlink("middle", (folder / "JV.cfg").c_str()), 0);
    {
        jv::test::ScopedUmask mask(022);
        ASSERT_TRUE(write(folder / "JV.cfg", "made\n"));
    }
    EXPECT_EQ(readFile(end), "made\n");
    EXPECT_EQ(modeOf(end), 0644u);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "JV.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "middle"));
}

// With Links::Replace the link itself gives way to a regular file, where WriteThrough would have
// changed the file it points to.
TEST(AtomicFileTest, ReplaceTakesTheLinksPlaceAndLeavesItsTargetAlone) {
    jv::test::TempFolder shared, elsewhere;
    std::string target = elsewhere / "victim";
    writeFile(target, "keep\n", 0644);
    std::string path = shared / "mame.cfg";
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    ASSERT_TRUE(write(path, "copy\n", AtomicFile::Links::Replace));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(path), "copy\n");
    EXPECT_EQ(readFile(target), "keep\n");
}

// What stands at the destination; no write may go ahead over it.
struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path)> plant;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// The last two rows need a check of the file itself, since a rename asks for write permission on
// the folder and not on the file it replaces. LinkLoop points to itself, so following it never
// reaches a file.
const RefusalCase kRefusalCases[] = {
    {"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    {"LinkToAFifo",
     [](const std::string& path) {
         ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0600), 0);
         ASSERT_EQ(symlink((path + ".fifo").c_str(), path.c_str()), 0);
     }},
    {"LinkLoop",
     [](const std::string& path) { ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); }},
    {"LinkToDevZero",
     [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
    {"UnreadableFile", [](const std::string& path) { writeFile(path, "mine\n", 0000); }},
    {"ReadOnlyFile", [](const std::string& path) { writeFile(path, "mine\n", 0444); }},
};

class AtomicFileRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(AtomicFileRefusalTest, WhatIsNotOursToReplaceIsLeftAsItIs) {
    const RefusalCase& c = GetParam();
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    c.plant(path);
    const std::vector<std::string> before = entriesIn(folder.Path());
    struct stat was {};
    // lstat describes the link itself, so for the link rows the comparison shows whether the link
    // was replaced.
    ASSERT_EQ(lstat(path.c_str(), &was), 0);
    // Modes bind only an ordinary user: the write is tried as one.
    int refused = jv::test::runAsOrdinaryUser(folder.Path(), [&] {
        AtomicFile file(path, 0664);
        // Gives 1 only if there is no stream, an error is set and Commit refuses as well.
        return file.Stream() == nullptr && file.Error() != 0 && !file.Commit() ? 1 : 0;
    });
    EXPECT_EQ(refused, 1);
    struct stat is {};
    ASSERT_EQ(lstat(path.c_str(), &is), 0);
    // The same inode means that the entry was not swapped for a new one that looks alike.
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(entriesIn(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, AtomicFileRefusalTest, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFileTest, AnUncommittedWriteLeavesTheOldFileAndNoLeftovers) {
    jv::test::TempFolder folder;
    std::string path = folder / "ROMList";
    writeFile(path, "1\nold\n");
    {
        AtomicFile file(path, 0664);
        ASSERT_NE(file.Stream(), nullptr);
        // Shows that the temporary file exists while writing, so its absence below is the work of
        // the destructor.
        EXPECT_TRUE(jv::test::exists(AtomicFile::TemporaryNameFor(path)));
        std::fputs("half a fi", file.Stream());
    }
    EXPECT_EQ(readFile(path), "1\nold\n");
    EXPECT_EQ(entriesIn(folder.Path()), std::vector<std::string>{"ROMList"});
}

TEST(AtomicFileTest, AWriterKilledMidwayLeavesOneTemporaryFileTheNextWriteRemoves) {
    jv::test::TempFolder folder;
    std::string path = folder / "ROMList";
    writeFile(path, "1\nold\n");
    // From the second round on, the writer meets the file its predecessor left. It must take that
    // over, as three kills may leave just one ROMList.new.
    for (int kill = 0; kill < 3; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile file(path, 0664);
            // _exit ends the child at once, so it never goes on to run the parent's remaining
            // tests.
            if (file.Stream() == nullptr) _exit(1);
            std::fputs("half a fi", file.Stream());
            // Puts half a text into the temporary file before the kill, as a real interruption
            // would.
            std::fflush(file.Stream());
            // SIGKILL cannot be caught, so no destructor runs and the temporary file stays.
            raise(SIGKILL);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Tells the intended kill from an exit with 1, where the child got no stream.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(entriesIn(folder.Path()), (std::vector<std::string>{"ROMList", "ROMList.new"}));
    }
    EXPECT_EQ(readFile(path), "1\nold\n");
    ASSERT_TRUE(write(path, "2\nnew\n"));
    EXPECT_EQ(readFile(path), "2\nnew\n");
    EXPECT_EQ(entriesIn(folder.Path()), std::vector<std::string>{"ROMList"});
}

// Unlike the leftover of a killed writer, a temporary file in use gives EBUSY. So the mark of
// being in use has to end with the writer's process.
TEST(AtomicFileTest, ATemporaryFileAnotherWriterHoldsIsNotTaken) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    AtomicFile first(path, 0664);
    ASSERT_NE(first.Stream(), nullptr);
    std::fputs("first\n", first.Stream());
    {
        // Both writers are in one process, so a lock that belongs to the process as a whole would
        // not keep the second one out.
        AtomicFile second(path, 0664);
        EXPECT_EQ(second.Stream(), nullptr);
        EXPECT_EQ(second.Error(), EBUSY);
    }
    // The refused writer is already destroyed here, and its cleanup must not have removed the
    // first one's temporary file.
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(readFile(path), "first\n");
    EXPECT_EQ(entriesIn(folder.Path()), std::vector<std::string>{"JV.cfg"});
}

// A link planted at the temporary name must not be followed: the write fails, the victim keeps its
// text, the link stays and no destination appears.
TEST(AtomicFileTest, AnythingButAPlainFileAtTheTemporaryNameIsLeftAlone) {
    jv::test::TempFolder folder, elsewhere;
    std::string path = folder / "mame.cfg";
    std::string temporary = AtomicFile::TemporaryNameFor(path);
    std::string victim = elsewhere / "victim";
    writeFile(victim, "keep\n");
    for (auto links : {AtomicFile::Links::WriteThrough, AtomicFile::Links::Replace}) {
        // Clears the link of the round before; on the first round nothing is there.
        std::filesystem::remove(temporary);
        ASSERT_EQ(symlink(victim.c_str(), temporary.c_str()), 0);
        EXPECT_FALSE(write(path, "copy\n", links));
        EXPECT_EQ(readFile(victim), "keep\n");
        EXPECT_TRUE(std::filesystem::is_symlink(temporary));
        EXPECT_FALSE(jv::test::exists(path));
    }
}

// The folder is not created on demand. Without a stream, Commit is still allowed and simply
// returns false.
TEST(AtomicFileTest, AMissingFolderGivesNoStreamAndNoCommit) {
    jv::test::TempFolder folder;
    AtomicFile file(folder / "missing/ROMList", 0664);
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(file.Error(), ENOENT);
    EXPECT_FALSE(file.Commit());
}

TEST(AtomicFileTest, AFailedRenameReportsFailureAndLeavesNoTemporaryFile) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    // Opened while the path is free: a folder already there would be refused at this point, and
    // the rename would never be tried.
    AtomicFile file(path, 0664);
    ASSERT_NE(file.Stream(), nullptr);
    std::fputs("new\n", file.Stream());
    // A non-empty folder where the file should go cannot be renamed over.
    std::filesystem::create_directory(path);
    writeFile(path + "/keep", "x");
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.Error(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The AtomicFile still exists here, so the failed Commit itself removed the temporary file,
    // not the destructor.
    EXPECT_EQ(entriesIn(folder.Path()), std::vector<std::string>{"JV.cfg"});
}

TEST(AtomicFileTest, ATemporaryFileTakenAwayMidwayIsNotRenamed) {
    jv::test::TempFolder folder;
    std::string path = folder / "JV.cfg";
    writeFile(path, "old\n");
    AtomicFile file(path, 0664);
    ASSERT_NE(file.Stream(), nullptr);
    std::fputs("mine\n", file.Stream());
    std::string temporary = AtomicFile::TemporaryNameFor(path);
    // The writer still holds its unlinked file open, so that inode cannot be reused and the new
    // file of the same name has another one.
    ASSERT_EQ(unlink(temporary.c_str()), 0);
    writeFile(temporary, "someone else's\n");
    // A rename goes by name and would move the other file into place, so Commit has to notice that
    // the name no longer leads to its own file.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ESTALE);
    EXPECT_EQ(readFile(path), "old\n");
    // The file now at the temporary name belongs to someone else, so the failed Commit must not
    // delete it.
    EXPECT_EQ(readFile(temporary), "someone else's\n");
}

}  // namespace
