// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <TempFolder.h>
#include <catalogue/Categories.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace jv::test {
namespace {

// A catver.ini of made-up games: comments, the version's section after the
// categories, a mature mark kept in the value.
const char* kCatver =
    ";; Made-up categories\r\n"
    "[Category]\r\n"
    "vxrally=Driving / Race\r\n"
    "vxrallyj=Driving / Race\r\n"
    "tolzap = Shooter / Flying Vertical \r\n"
    "tolmaze=Maze / Collect * Mature *\r\n"
    "\r\n"
    "[VerAdded]\r\n"
    "vxrally=.37b5\r\n"
    "tolnew=.251\r\n";

// A folder INI: MAME's own sections first, then one section a value; one
// game in two of them.
const char* kLanguages =
    "[FOLDER_SETTINGS]\n"
    "RootFolderIcon mame\n"
    "\n"
    "[ROOT_FOLDER]\n"
    "\n"
    "[English]\n"
    "vxrally\n"
    "tolzap\n"
    "\n"
    "[Japanese]\n"
    "vxrallyj\n"
    "tolzap\n";

// One constructor reads both formats. In a keyed file the sets stand under [Category] as
// set=value; in a folder file the section's name is the value of each set below it. Values are
// listed once, in the order they first appear, so two games in "Driving / Race" give one entry.
// tolnew stands under [VerAdded] alone and so has no text, and VXRALLYJ shows that case does not
// matter in a lookup.
TEST(CategoriesTest, ReadsEachFormat) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> values;
        std::vector<std::pair<std::string, std::string>> textOf;  // set, its text
    };
    const Case cases[] = {
        {"catver.ini",
         kCatver,
         {"Driving / Race", "Shooter / Flying Vertical", "Maze / Collect * Mature *"},
         {{"vxrally", "Driving / Race"},
          {"VXRALLYJ", "Driving / Race"},
          {"tolzap", "Shooter / Flying Vertical"},
          {"tolmaze", "Maze / Collect * Mature *"},
          {"tolnew", ""},
          {"nothere", ""}}},
        {"languages.ini",
         kLanguages,
         {"English", "Japanese"},
         {{"vxrally", "English"},
          {"vxrallyj", "Japanese"},
          {"tolzap", "English, Japanese"},
          {"rootfoldericon mame", ""}}},
        {"empty.ini", "", {}, {{"vxrally", ""}}},
        {"comments.ini", "; nothing but a comment\n[Only]\n; and another\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so that the check below proves the constructor clears the text when
        // it has nothing to report.
        std::string problem = "left over";
        CategoryFile file(c.text, c.name, &problem);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(file.Name(), c.name);
        EXPECT_EQ(file.Values(), c.values);
        for (const auto& [set, text] : c.textOf) {
            SCOPED_TRACE(set);
            EXPECT_EQ(file.TextOf(set), text);
        }
    }
}

TEST(CategoriesTest, ValuesOfASetAreIndicesIntoTheValues) {
    CategoryFile file(kLanguages, "languages.ini");
    // English is value 0 and Japanese value 1, in the order of their sections, and tolzap stands
    // under both. HasValue takes the same indices.
    EXPECT_EQ(file.ValuesOf("tolzap"), (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(file.HasValue("vxrallyj", 1));
    EXPECT_FALSE(file.HasValue("vxrallyj", 0));
    EXPECT_EQ(file.ValuesOf("nothere"), std::vector<uint32_t>{});
}

TEST(CategoriesTest, DamagedFilesSayWhatWasLeftOutAndKeepTheRest) {
    // The value alone has 1048576 characters, far past the 4096 bytes a line may hold. The line is
    // left out whole, not cut, so tolhuge gets no value.
    const std::string longLine = "tolhuge=" + std::string(1 << 20, 'x') + "\n";
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
        std::vector<std::pair<std::string, std::string>> textOf;
    };
    // In the UTF-8 case the byte ff is replaced by one U+FFFD. The byte c3 opens a two-byte
    // sequence, but 28 cannot continue it, so c3 alone is replaced and 28 stays as the bracket it
    // is. An unclosed section name and an empty value are accepted without a message.
    const Case cases[] = {
        {"a 1 MB line between two good ones",
         "[Category]\nvxrally=Driving\n" + longLine + "tolzap=Shooter\n",
         "1 line longer than 4096 bytes left out",
         {{"vxrally", "Driving"}, {"tolzap", "Shooter"}, {"tolhuge", ""}}},
        {"a set named twice",
         "[Category]\nvxrally=Driving\ntolzap=Shooter\nvxrally=Puzzle\n",
         "1 set named again (the first kept)",
         {{"vxrally", "Driving"}, {"tolzap", "Shooter"}}},
        {"a set twice in one folder section",
         "[English]\nvxrally\nvxrally\n",
         "1 set named again (the first kept)",
         {{"vxrally", "English"}}},
        {"no [Category] in a keyed file",
         "[VerAdded]\nvxrally=.37b5\n",
         "no [Category] section",
         {{"vxrally", ""}}},
        {"bytes that are not UTF-8",
         "[Category]\nvxrally=Driv\xff"
         "ing\ntolzap=Sh\xc3\x28ooter\n",
         "bytes that are not UTF-8 shown as U+FFFD",
         {{"vxrally", "Driv\xEF\xBF\xBDing"}, {"tolzap", "Sh\xEF\xBF\xBD(ooter"}}},
        {"a section never closed and a line with no value",
         "[Category\nvxrally=\ntolzap=Shooter\n",
         "",
         {{"vxrally", ""}, {"tolzap", "Shooter"}}},
        {"a 1 MB line with no line end, and two faults at once",
         "[Category]\nvxrally=A\nvxrally=B\n" + std::string(1 << 20, '['),
         "1 line longer than 4096 bytes left out; 1 set named again (the first kept)",
         {{"vxrally", "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        // Each text is read under the name catver.ini, the folder section too, so the format is
        // told from the contents and not from the name.
        CategoryFile file(c.text, "catver.ini", &problem);
        EXPECT_EQ(problem, c.problem);
        for (const auto& [set, text] : c.textOf) {
            SCOPED_TRACE(set);
            EXPECT_EQ(file.TextOf(set), text);
        }
    }
}

TEST(CategoriesTest, ListsTheIniFilesOfTheFoldersEarlierFirst) {
    TempFolder first, second;
    writeFile(first / "catver.ini", kCatver);
    writeFile(first / "Series.INI", "[Rally]\nvxrally\n");
    writeFile(first / "readme.txt", "not a category file");
    // The same name in a later folder: the list keeps the first folder's file and leaves this one
    // out.
    writeFile(second / "catver.ini", "[Category]\nvxrally=Other\n");
    writeFile(second / "languages.ini", kLanguages);
    // Neither a folder nor a link leads out of the folders.
    ASSERT_EQ(mkdir((second / "folder.ini").c_str(), 0755), 0);
    ASSERT_EQ(symlink((second / "languages.ini").c_str(), (first / "linked.ini").c_str()), 0);

    // The missing folder in the middle must not stop the listing or add an entry.
    std::vector<CategoryFileEntry> files =
        listCategoryFiles({first.Path(), first / "missing", second.Path()});
    // Series.INI shows that the ending is matched in either case. It comes before catver.ini
    // because capitals sort first in byte order.
    std::vector<CategoryFileEntry> expected = {{"Series.INI", first / "Series.INI"},
                                               {"catver.ini", first / "catver.ini"},
                                               {"languages.ini", second / "languages.ini"}};
    EXPECT_EQ(files, expected);
    // Stops the test on null, since the next line follows the pointer.
    ASSERT_NE(categoryTextFile(files), nullptr);
    EXPECT_EQ(categoryTextFile(files)->path, first / "catver.ini");
    // A list without a suitable file gives null, so callers must check before they use the result;
    // languages.ini does not count, while genre.ini below does.
    EXPECT_EQ(categoryTextFile({{"languages.ini", "x"}}), nullptr);
    EXPECT_EQ(categoryTextFile({{"languages.ini", "x"}, {"genre.ini", "y"}})->path, "y");
}

TEST(CategoriesTest, ReadingAFileSaysItsProblemInOneLine) {
    TempFolder folder;
    writeFile(folder / "catver.ini", "[Category]\nvxrally=A\nvxrally=B\n[VerAdded]\n");
    // Opening a pipe to read could wait for ever; it has to be refused as not a regular file.
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string stderrText;
        std::string vxrally;
    };
    const Case cases[] = {
        {"catver.ini",
         "joyvault: the category file " + (folder / "catver.ini") +
             ": 1 set named again (the first kept)\n",
         "A"},
        {"fifo.ini",
         "joyvault: cannot read the category file " + (folder / "fifo.ini") +
             " (not a regular file)\n",
         ""},
        {"missing.ini",
         "joyvault: cannot read the category file " + (folder / "missing.ini") +
             " (No such file or directory)\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the text compared is that of one reading.
        CapturedOutput err(Stream::Err);
        CategoryFile file = readCategoryFile({c.name, folder / c.name});
        EXPECT_EQ(err.Text(), c.stderrText);
        EXPECT_EQ(file.TextOf("vxrally"), c.vxrally);
        // The name is kept even when nothing could be read, and the file then acts as an empty
        // one.
        EXPECT_EQ(file.Name(), c.name);
    }
}

}  // namespace
}  // namespace jv::test
