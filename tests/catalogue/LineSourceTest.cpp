// SPDX-License-Identifier: MIT
#include <catalogue/LineSource.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Drains the source until Next returns false. Each Next call overwrites the same view, so every
// line is copied into a string of its own before the following call.
std::vector<std::string> allLines(jv::LineSource& source) {
    std::vector<std::string> lines;
    std::string_view line;
    while (source.Next(line)) lines.emplace_back(line);
    return lines;
}

// Puts the text through a real file, so StreamLines has to join lines from separate reads. The
// source works on the open file, so the file is closed only once all lines have been copied out.
// Closing it also deletes it, as tmpfile promises.
std::vector<std::string> streamLines(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // Moves back to the first byte. Without this, reading would start at the end of what was just
    // written and find no lines.
    std::rewind(file);
    jv::StreamLines source(file);
    std::vector<std::string> lines = allLines(source);
    std::fclose(file);
    return lines;
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

// The stream is read in blocks of 64 KiB: lines that meet a block's end are
// the ones a block reader gets wrong.
const size_t kBlock = size_t{64} * 1024;

TEST(LineSourceTest, EachLineWholeWithoutItsLineFeed) {
    const std::string blockLong(kBlock, 'b');
    // 5 * 65536 + 17 is 327697 bytes, so the line crosses several block ends and stops in the
    // middle of a block.
    const std::string huge(5 * kBlock + 17, 'h');
    const Case cases[] = {
        {"empty text", "", {}},
        {"one line", "a\n", {"a"}},
        {"a last line without a line feed", "a\nb", {"a", "b"}},
        {"empty lines", "\n\na\n\n", {"", "", "a", ""}},
        {"CR and NUL stay", "a\r\n\0b\0\n"s, {"a\r", "\0b\0"s}},
        {"a line filling a block, then its line feed", blockLong + "\nx\n", {blockLong, "x"}},
        {"a line feed that ends a block",
         std::string(kBlock - 1, 'c') + "\nx",
         {std::string(kBlock - 1, 'c'), "x"}},
        {"a line over several blocks", "a\n" + huge + "\nz\n", {"a", huge, "z"}},
        {"a last line over several blocks, no line feed", huge, {huge}},
        {"a line past the bound keeps its start, the next line reads in step",
         "a\n" + std::string(jv::kLongestLine, 'p') + "tail\nz\n",
         {"a", std::string(jv::kLongestLine, 'p'), "z"}},
        {"a line just at the bound is whole",
         std::string(jv::kLongestLine, 'q') + "\nz",
         {std::string(jv::kLongestLine, 'q'), "z"}},
        {"a last line past the bound, no line feed",
         std::string(jv::kLongestLine + 9, 'r'),
         {std::string(jv::kLongestLine, 'r')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sources must give the same lines, whether the text is in memory or comes from a
        // file.
        jv::TextLines text(c.text);
        EXPECT_EQ(allLines(text), c.lines);
        EXPECT_EQ(streamLines(c.text), c.lines);
    }
}

TEST(LineSourceTest, AStreamOfManyShortLinesAcrossBlocks) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        // Lengths cycle through 0 to 22 letters before the number, so line ends drift against the
        // block ends. For i = 24 the line is one 'y' and then 24. The whole text is 498830 bytes,
        // which is more than seven blocks.
        expected.push_back(std::string(i % 23, 'a' + i % 26) + std::to_string(i));
        text += expected.back() + "\n";
    }
    EXPECT_EQ(streamLines(text), expected);
}

TEST(LineSourceTest, ANullStreamHasNoLines) {
    jv::StreamLines source(nullptr);
    std::string_view line;
    EXPECT_FALSE(source.Next(line));
}

}  // namespace
