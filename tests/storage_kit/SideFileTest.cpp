// SPDX-License-Identifier: MIT
// The one reader and writer of the launcher's side files: the bytes written,
// the escapes, the bounds, CRLF, damaged and later files, and the lock.
#include <CapturedOutput.h>
#include <OrdinaryUser.h>
#include <SideFile.h>
#include <TempFolder.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace jv::test {
namespace {

// Small bounds, so that a few bytes reach them: 64 bytes, 16-byte lines, 3 records.
constexpr SideFileFormat kTiny{"Joyvault test", 2, 2, 64, 16, 3, SideFileFormat::Holds::Learnt};
constexpr SideFileFormat kUsers{"Joyvault test", 2, 2, 64, 16, 3, SideFileFormat::Holds::UsersOwn};
constexpr SideFileFormat kRoomy{
    "Joyvault test", 2, 2, 4096, 256, 16, SideFileFormat::Holds::Learnt};

using Records = std::vector<std::vector<std::string>>;

struct Read {
    SideFileHead head;
    Records records;
    bool damaged, cut;
};

Read readText(const std::string& text, const SideFileFormat& format = kTiny) {
    SideFileReader reader(std::string_view(text), format, "test");
    Read read{reader.Head(), {}, false, false};
    std::vector<std::string> fields;
    while (reader.Next(fields)) read.records.push_back(fields);
    read.damaged = reader.Damaged();
    read.cut = reader.Cut();
    reader.Finish(SideFileSay::No);
    return read;
}

TEST(SideFileTest, WritesTheFormatLineAndEscapesEveryFieldSoThatAnyByteReadsBack) {
    TempFolder folder;
    std::string path = folder / "Test";
    const std::vector<std::string> awkward = {"tab\there", "line\nfeed", "cr\rback\\slash",
                                              std::string("nul\0byte", 8), ""};
    {
        SideFileWriter writer(path, kRoomy);
        ASSERT_TRUE(writer.Ready());
        writer.Record({"plain", "1"});
        writer.Record(awkward);
        ASSERT_TRUE(writer.Commit());
    }
    constexpr char kBytes[] =
        "Joyvault test 2\n"
        "plain\t1\n"
        "tab\\there\tline\\nfeed\tcr\\rback\\\\slash\tnul\0byte\t\n";
    EXPECT_EQ(readFile(path), std::string(kBytes, sizeof kBytes - 1));
    SideFileReader reader(path, kRoomy);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"plain", "1"}));
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, awkward);
    EXPECT_FALSE(reader.Next(fields));
    EXPECT_FALSE(reader.Damaged());
}

TEST(SideFileTest, AFieldUnescapesOrIsBroken) {
    struct Case {
        const char* escaped;
        const char* legacy;
        const char* plain;  // null: broken
    } cases[] = {
        {"a\\tb\\nc\\rd\\\\e", "", "a\tb\nc\rd\\e"},
        {"ends in \\", "", nullptr},
        {"\\q", "", nullptr},
        {"\\s", "", nullptr},
        {"a\\sb", "s;", "a;b"},
        {"", "", ""},
        {"no escape at all", "", "no escape at all"},
        {"\\t\\t", "", "\t\t"},
        {"run\\\\", "", "run\\"},
        {"\\nrun\\tand run", "", "\nrun\tand run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        std::string plain;
        bool whole = unescapeField(c.escaped, plain, c.legacy);
        EXPECT_EQ(whole, c.plain != nullptr);
        if (c.plain != nullptr) {
            EXPECT_EQ(plain, c.plain);
        }
    }
}

TEST(SideFileTest, TheReaderKeepsToItsFormatAndItsBounds) {
    struct Case {
        const char* name;
        std::string text;
        Read expected;
    } cases[] = {
        {"CrlfReadsAsLf",
         "Joyvault test 2\r\na\tb\r\n\r\nc\r\n",
         {SideFileHead::Ours, {{"a", "b"}, {"c"}}, false, false}},
        {"ALastLineWithoutItsEnd",
         "Joyvault test 2\nlast",
         {SideFileHead::Ours, {{"last"}}, false, false}},
        {"AnOlderVersionIsReadUnescaped",
         "Joyvault test 1\na\\tb\tc\n",
         {SideFileHead::Ours, {{"a\\tb", "c"}}, false, false}},
        {"ALaterVersionIsReadAsNothing",
         "Joyvault test 3\na\n",
         {SideFileHead::Later, {}, false, false}},
        {"AnEmptyFile", "", {SideFileHead::NotOurs, {}, false, false}},
        {"AnotherName", "Joyvault best 2\na\n", {SideFileHead::NotOurs, {}, false, false}},
        {"VersionZero", "Joyvault test 0\na\n", {SideFileHead::NotOurs, {}, false, false}},
        {"AVersionPastItsRange",
         "Joyvault test 99999999999999999999\n",
         {SideFileHead::NotOurs, {}, false, false}},
        {"ATrailingWord", "Joyvault test 2 beta\n", {SideFileHead::NotOurs, {}, false, false}},
        {"ABrokenEscapeIsADamagedRecord",
         "Joyvault test 2\na\\q\nb\n",
         {SideFileHead::Ours, {{"b"}}, true, false}},
        {"ALineTooLongIsADamagedRecord",
         "Joyvault test 2\n0123456789abcdefg\nb\n",
         {SideFileHead::Ours, {{"b"}}, true, false}},
        {"ALineAtTheBoundIsWhole",
         "Joyvault test 2\n0123456789abcdef\r\n",
         {SideFileHead::Ours, {{"0123456789abcdef"}}, false, false}},
        {"MoreRecordsThanTheBound",
         "Joyvault test 2\na\nb\nc\nd\n",
         {SideFileHead::Ours, {{"a"}, {"b"}, {"c"}}, false, true}},
        {"ThreeRecordsAndBlankLinesAreWithinIt",
         "Joyvault test 2\na\nb\n\nc\n\n",
         {SideFileHead::Ours, {{"a"}, {"b"}, {"c"}}, false, false}},
        // The 64th byte is the line feed of the line of c's: that line is left out.
        {"LargerThanTheBound",
         "Joyvault test 2\n" + std::string(15, 'a') + "\n" + std::string(15, 'b') + "\n\n" +
             std::string(15, 'c') + "\n",
         {SideFileHead::Ours, {{std::string(15, 'a')}, {std::string(15, 'b')}}, false, true}},
        {"ExactlyAtTheSizeBound",
         "Joyvault test 2\n" + std::string(15, 'a') + "\n" + std::string(15, 'b') + "\n" +
             std::string(15, 'c') + "\n",
         {SideFileHead::Ours,
          {{std::string(15, 'a')}, {std::string(15, 'b')}, {std::string(15, 'c')}},
          false,
          false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read read = readText(c.text);
        EXPECT_EQ(read.head, c.expected.head);
        EXPECT_EQ(read.records, c.expected.records);
        EXPECT_EQ(read.damaged, c.expected.damaged);
        EXPECT_EQ(read.cut, c.expected.cut);
    }
}

TEST(SideFileTest, NumbersAreWholeAndWithinTheirRange) {
    long long big = 0;
    EXPECT_TRUE(parseSideNumber("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    unsigned small = 7;
    for (const char* text : {"", "+1", " 1", "1 ", "0x1", "4294967296", "-1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseSideNumber(text, small));
        EXPECT_EQ(small, 7u);
    }
    EXPECT_FALSE(parseSideNumber("9999999999999999999", big));
}

TEST(SideFileTest, AFifoInItsPlaceIsNotReadAndNotWaitedFor) {
    TempFolder folder;
    std::string path = folder / "Test";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A reader that waited for a writer would never come back: the alarm ends the test.
    alarm(10);
    SideFileReader reader(path, kTiny);
    alarm(0);
    EXPECT_EQ(reader.Head(), SideFileHead::Unreadable);
    SideFileWriter writer(path, kTiny);
    EXPECT_FALSE(writer.Commit());
}

class SideFileAsideTest : public ::testing::Test {
protected:
    std::string path() const { return m_folder / "Test"; }
    // Reads the file as a launcher would, then writes one record over it.
    bool readThenWrite(const SideFileFormat& format = kTiny) {
        {
            SideFileReader reader(path(), format);
            std::vector<std::string> fields;
            while (reader.Next(fields)) {
            }
            reader.Finish(SideFileSay::No);
        }
        SideFileWriter writer(path(), format);
        writer.Record({"new"});
        return writer.Commit();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder m_folder;
};

TEST_F(SideFileAsideTest, AFileNotReadWholeIsKeptUnderANewNameEachTimeBeforeItIsWrittenOver) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"DamagedHead", "\x89PNG\r\n"},
        {"DamagedRecord", "Joyvault test 2\nbad\\q\n"},
        {"CutAtTheRecordBound", "Joyvault test 2\na\nb\nc\nd\n"},
        {"CutAtTheSizeBound", "Joyvault test 2\n" + std::string(100, '\n') + "a\n"},
    };
    std::vector<std::string> expected = {"Test"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        writeFile(path(), cases[i].text);
        captureStderr();
        ASSERT_TRUE(readThenWrite());
        std::string said = capturedStderr();
        std::string aside = i == 0 ? "Test.damaged" : "Test.damaged-" + std::to_string(i + 1);
        expected.push_back(aside);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(readFile(m_folder / aside), cases[i].text);
        EXPECT_EQ(readFile(path()), "Joyvault test 2\nnew\n");
        EXPECT_EQ(said, "joyvault: " + path() + " could not be read whole; it is kept as " +
                            (m_folder / aside) + "\n");
    }
    // The first one kept is as it was.
    EXPECT_EQ(readFile(m_folder / "Test.damaged"), "\x89PNG\r\n");
    // A file read whole is written over without a copy.
    ASSERT_TRUE(readThenWrite());
    EXPECT_EQ(names().size(), expected.size());
}

TEST_F(SideFileAsideTest, AFileLargerThanItsBoundIsKeptAsideThoughNeverRead) {
    std::string text = "Joyvault test 2\n" + std::string(200, 'x') + "\n";
    writeFile(path(), text);
    captureStderr();
    SideFileWriter writer(path(), kTiny);
    writer.Record({"new"});
    EXPECT_TRUE(writer.Commit());
    capturedStderr();
    EXPECT_EQ(readFile(m_folder / "Test.damaged"), text);
}

TEST_F(SideFileAsideTest, ALaterVersionIsNeverWrittenOverAndTheWindowIsTold) {
    sideFileNotices();
    const std::string later = "Joyvault test 3\nwhatever it holds\n";
    writeFile(path(), later);
    captureStderr();
    EXPECT_FALSE(readThenWrite(kUsers));
    std::string said = capturedStderr();
    EXPECT_EQ(readFile(path()), later);
    EXPECT_EQ(names(), std::vector<std::string>{"Test"});
    EXPECT_EQ(said, "joyvault: " + path() +
                        " is of a later version of Joyvault; it is not written over\n");
    EXPECT_EQ(
        sideFileNotices(),
        std::vector<std::string>{"Test is of a later version of Joyvault; it is left as it is"});
    EXPECT_TRUE(sideFileNotices().empty());
}

TEST_F(SideFileAsideTest, WhatTheUserMadeAndCouldNotBeReadIsNoticedOnce) {
    sideFileNotices();
    writeFile(path(), "Joyvault test 2\nbad\\q\n");
    for (int reads = 0; reads < 2; ++reads) {
        SideFileReader reader(path(), kUsers);
        std::vector<std::string> fields;
        while (reader.Next(fields)) {
        }
        captureStderr();
        reader.Finish();
        EXPECT_EQ(capturedStderr(),
                  "joyvault: " + path() + " holds damaged records; they are skipped\n");
    }
    EXPECT_EQ(sideFileNotices(),
              std::vector<std::string>{
                  "Test could not be read whole; it is kept aside before it is saved"});
}

TEST(SideFileLockTest, IsAnOpenFileDescriptionsLockOnTheFolder) {
    TempFolder folder;
    std::string lockFile = folder / "SideFiles.lock";
    auto canTake = [&] {
        int descriptor = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        bool taken = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (descriptor >= 0) close(descriptor);
        return taken;
    };
    {
        SideFileLock lock(folder.Path());
        ASSERT_TRUE(lock.Held());
        // Another open of the same file in this very process is kept out.
        EXPECT_FALSE(canTake());
    }
    EXPECT_TRUE(canTake());
}

}  // namespace
}  // namespace jv::test
