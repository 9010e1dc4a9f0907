// SPDX-License-Identifier: MIT
// The zip reader against archives written here: what it gives, what it
// leaves out (names that lead out of the folder), and damaged files.
#include <TempFolder.h>
#include <TestZip.h>
#include <ZipArchive.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jv::test {
namespace {

const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'p');

struct ReadCase {
    const char* name;
    std::vector<ZipEntry> entries;
    std::string asked;
    std::optional<std::string> expected;  // none: nothing given
    std::vector<std::string> names;       // every name it offers
};

const std::vector<ReadCase> kReadCases = {
    {"Stored", {{"pacman.png", kPicture}}, "pacman.png", kPicture, {"pacman.png"}},
    {"Deflated", {{"pacman.png", kPicture, true}}, "pacman.png", kPicture, {"pacman.png"}},
    {"TheSecondOfTwo",
     {{"galaga.png", "g"}, {"pacman.jpg", "jpeg bytes", true}},
     "pacman.jpg",
     "jpeg bytes",
     {"galaga.png", "pacman.jpg"}},
    {"AnEmptyEntry", {{"empty.png", ""}}, "empty.png", "", {"empty.png"}},
    {"NotThere", {{"galaga.png", "g"}}, "pacman.png", std::nullopt, {"galaga.png"}},
    {"OutOfTheFolder", {{"../x.png", "x"}}, "../x.png", std::nullopt, {}},
    {"Absolute", {{"/etc/x.png", "x"}}, "/etc/x.png", std::nullopt, {}},
    {"InAFolder", {{"titles/pacman.png", "x"}}, "titles/pacman.png", std::nullopt, {}},
    {"ABackslash", {{"..\\x.png", "x"}}, "..\\x.png", std::nullopt, {}},
    {"DotDotAlone", {{"..", "x"}}, "..", std::nullopt, {}},
    {"APlainNameBesideARefusedOne",
     {{"../pacman.png", "bad"}, {"pacman.png", "good"}},
     "pacman.png",
     "good",
     {"pacman.png"}},
    {"TheFirstOfTwoWithOneName",
     {{"pacman.png", "first"}, {"pacman.png", "second"}},
     "pacman.png",
     "first",
     {"pacman.png"}},
    {"Encrypted", {{"pacman.png", "x", false, 1}}, "pacman.png", std::nullopt, {}},
    {"AWrongCrc",
     {{"pacman.png", kPicture, true, 0, -1, 0x1234}},
     "pacman.png",
     std::nullopt,
     {"pacman.png"}},
    {"StoredWithASizeUnlikeItsData",
     {{"pacman.png", "abc", false, 0, 2}},
     "pacman.png",
     std::nullopt,
     {"pacman.png"}},
    {"DeflatedClaimingMoreThanItHolds",
     {{"pacman.png", kPicture, true, 0, 400}},
     "pacman.png",
     std::nullopt,
     {"pacman.png"}},
    {"DeflatedClaimingABomb",
     {{"pacman.png", "tiny", true, 0, 0x7FFFFFFF}},
     "pacman.png",
     std::nullopt,
     {"pacman.png"}},
};

TEST(ZipArchiveTest, GivesPlainNamedEntriesWhole) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        std::string bytes = makeZip(c.entries);
        std::optional<ZipArchive> archive = ZipArchive::FromBytes(bytes);
        ASSERT_TRUE(archive.has_value());
        EXPECT_EQ(archive->Names(), c.names);
        EXPECT_EQ(archive->Has(c.asked),
                  std::find(c.names.begin(), c.names.end(), c.asked) != c.names.end());
        EXPECT_EQ(archive->Read(c.asked), c.expected);
    }
}

TEST(ZipArchiveTest, AnEntryLargerThanAskedIsNotRead) {
    std::string bytes = makeZip({{"pacman.png", kPicture, true}});
    std::optional<ZipArchive> archive = ZipArchive::FromBytes(bytes);
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->Read("pacman.png", kPicture.size() - 1), std::nullopt);
    EXPECT_EQ(archive->Read("pacman.png", kPicture.size()), kPicture);
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::string)> damage;
    bool opens;  // then the entry is still asked for and must not be given
};

const std::string kGood = makeZip({{"pacman.png", kPicture, true}}, "a comment");

void put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

const size_t kEnd = kGood.size() - 22 - 9;  // where the end record starts

const std::vector<DamageCase> kDamageCases = {
    {"NotAZip", [](const std::string&) { return std::string("just some text, no archive at all"); },
     false},
    {"Empty", [](const std::string&) { return std::string(); }, false},
    {"CutInTheMiddle", [](const std::string& b) { return b.substr(0, b.size() / 2); }, false},
    {"CutInTheEndRecord", [](const std::string& b) { return b.substr(0, b.size() - 15); }, false},
    {"TheDirectoryPastTheEnd",
     [](std::string b) {
         put32(b, kEnd + 16, 0x7FFFFFF0);
         return b;
     },
     false},
    {"TheDirectoryLargerThanTheFile",
     [](std::string b) {
         put32(b, kEnd + 12, 0x7FFFFFF0);
         return b;
     },
     false},
    {"MoreEntriesThanTheDirectoryHolds",
     [](std::string b) {
         b[kEnd + 8] = b[kEnd + 10] = 9;
         return b;
     },
     false},
    {"TheEntrysDataPastTheDirectory",
     [](std::string b) {
         put32(b, kEnd - 46 - 10 + 42, static_cast<uint32_t>(kEnd - 20));
         return b;
     },
     true},
    {"TheEntrysCompressedSizePastTheFile",
     [](std::string b) {
         put32(b, kEnd - 46 - 10 + 20, 0x7FFFFFF0);
         return b;
     },
     true},
    {"TheLocalHeaderOverwritten",
     [](std::string b) {
         b[0] = 'X';
         return b;
     },
     true},
    {"TheDataCut",
     [](std::string b) {
         b.erase(40, 20);
         return b;
     },
     false},
};

TEST(ZipArchiveTest, ADamagedArchiveGivesNothingWrong) {
    ASSERT_EQ(kGood.substr(kEnd, 4), std::string("PK\x05\x06", 4));
    ASSERT_EQ(ZipArchive::FromBytes(kGood)->Read("pacman.png"), kPicture);
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.damage(kGood);
        std::optional<ZipArchive> archive = ZipArchive::FromBytes(bytes);
        EXPECT_EQ(archive.has_value(), c.opens);
        if (archive) {
            EXPECT_EQ(archive->Read("pacman.png"), std::nullopt);
        }
    }
}

TEST(ZipArchiveTest, OpensOnlyARegularFileThatIsAZip) {
    TempFolder folder;
    writeFile(folder / "titles.zip", makeZip({{"pacman.png", "title", true}}));
    writeFile(folder / "text.zip", "PK not really");
    ASSERT_EQ(mkfifo((folder / "fifo.zip").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.zip");

    std::optional<ZipArchive> titles = ZipArchive::Open(folder / "titles.zip");
    ASSERT_TRUE(titles.has_value());
    EXPECT_EQ(titles->Read("pacman.png"), "title");
    for (const char* name : {"text.zip", "fifo.zip", "folder.zip", "missing.zip"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ZipArchive::Open(folder / name).has_value());
    }
}

}  // namespace
}  // namespace jv::test
