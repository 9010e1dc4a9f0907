// SPDX-License-Identifier: MIT
// The record of which emulator the catalogue was built from: its bytes, its
// first version, and the damage that must not read as an emulator.
#include <CapturedOutput.h>
#include <catalogue/CatalogueSource.h>
#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"

namespace jv::test {
namespace {

// Writes and reads the record of the emulator behind the catalogue, a heading line and then one
// line of tab-separated fields. Each test has its own settings folder and works on the file
// CatalogueSource in it. The tests fix the exact bytes written, the reading of the older heading,
// and the refusal of damaged texts.
TEST(CatalogueSourceTest, IsOneEscapedRecordAndReadsBack) {
    SettingsFolder settings;
    // A tab inside the path or the version would split the field, so it must be stored as a
    // backslash and a t.
    CatalogueSource source{{"/opt/a\trcade/mame", 356894752, 1672400000123456789LL},
                           EmulatorKind::Current,
                           "0.251 (tab\there)"};
    ASSERT_TRUE(writeCatalogueSource(source));
    EXPECT_EQ(readFile(settings.Folder() + "/CatalogueSource"),
              "Joyvault catalogue source 2\n"
              "/opt/a\\trcade/mame\t356894752\t1672400000123456789\tcurrent\t0.251 (tab\\there)\n");
    std::optional<CatalogueSource> read = readCatalogueSource();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->identity, source.identity);
    EXPECT_EQ(read->kind, EmulatorKind::Current);
    EXPECT_EQ(read->version, source.version);
}

TEST(CatalogueSourceTest, TheFirstVersionStillReads) {
    SettingsFolder settings;
    // Version 1 has no escapes: the single backslash in the path is kept as it is. CR before the
    // line feed is dropped.
    writeFile(settings.Folder() + "/CatalogueSource",
              "Joyvault catalogue source 1\r\n/usr/games/ma\\me\t10\t20\tclassic\t\r\n");
    std::optional<CatalogueSource> read = readCatalogueSource();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->identity, (EmulatorIdentity{"/usr/games/ma\\me", 10, 20}));
    EXPECT_EQ(read->kind, EmulatorKind::Classic);
    EXPECT_EQ(read->version, "");
}

TEST(CatalogueSourceTest, ADamagedRecordIsNoneAndSaysSoOnce) {
    const char* texts[] = {
        "Joyvault catalogue source 2\n/m\t9999999999999999999\t20\tclassic\t\n",
        "Joyvault catalogue source 1\n/m\t10\t20\tmodern\t\n",
        "Joyvault catalogue source 2\n/m\t10\t20\tclassic\n",
        "Joyvault catalogue source 2\n",
        "Joyvault catalogue source 3\n/m\t10\t20\tclassic\t\n",
        "/m\t10\t20\tclassic\t\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SettingsFolder settings;
        writeFile(settings.Folder() + "/CatalogueSource", text);
        captureStderr();
        EXPECT_FALSE(readCatalogueSource().has_value());
        std::string said = capturedStderr();
        // One line feed means one message for each damaged file.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
}  // namespace jv::test
