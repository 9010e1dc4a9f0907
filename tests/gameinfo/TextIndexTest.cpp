// SPDX-License-Identifier: MIT
#include <TempFolder.h>
#include <gameinfo/TextIndex.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace jv::test {
namespace {

using Texts = std::map<std::string, std::string>;

// `text` given `chunk` bytes at a time.
ByteSource sourceOf(const std::string& text, size_t chunk) {
    auto at = std::make_shared<size_t>(0);
    return [&text, chunk, at](char* buffer, size_t size) {
        size_t n = std::min({chunk, size, text.size() - *at});
        text.copy(buffer, n, *at);
        *at += n;
        return n;
    };
}

enum class Format { HistoryXml, MameInfo };

// Every game's text as it is shown, read from the places the index gives.
Texts shownTexts(Format format, const std::string& file, size_t chunk, bool* damaged) {
    IndexedTexts indexed = format == Format::HistoryXml ? indexHistoryXml(sourceOf(file, chunk))
                                                        : indexMameInfo(sourceOf(file, chunk));
    *damaged = indexed.damaged;
    Texts texts;
    for (const TextPlace& place : indexed.places) {
        EXPECT_LE(place.offset + place.length, file.size()) << place.name;
        std::string_view raw = std::string_view(file).substr(place.offset, place.length);
        texts.emplace(place.name,
                      format == Format::HistoryXml ? historyText(raw) : mameInfoText(raw));
    }
    return texts;
}

struct IndexCase {
    const char* name;
    Format format;
    std::string file;
    Texts texts;
    bool damaged;
};

const std::string kStarHopper =
    "- TECHNICAL -\n\nTolvo Vexa hardware, 1982.\n\n- TRIVIA -\n\n"
    "Star Hopper & its \"moon\" levels were made by three people <in a garage>.\n"
    "Caf\xC3\xA9 scenes came later!";
const std::string kStarHopperInfo = "Star Hopper (c) 1982 Tolvo.\n\n- CONTRIBUTE -\nNothing yet.";
const std::string kEntry =
    "<entry><systems><system name=\"alpha\"/></systems><text>Alpha text.</text></entry>\n";

const IndexCase kIndexCases[] = {
    {"HistoryFixture",
     Format::HistoryXml,
     readFile(JV_TEST_DATA_DIR "/history.xml"),
     {{"starhop", kStarHopper}, {"starhopj", kStarHopper}, {"mudrun", "Mud Run <beta> & more."}},
     false},
    {"HistoryWithNoEntries",
     Format::HistoryXml,
     "<?xml version=\"1.0\"?>\n<history/>\n",
     {},
     false},
    {"HistoryEmpty", Format::HistoryXml, "", {}, false},
    {"HistoryCutInAText",
     Format::HistoryXml,
     kEntry + "<entry><systems><system name=\"beta\"/></systems><text>Beta te",
     {{"alpha", "Alpha text."}},
     true},
    {"HistoryCutInATag",
     Format::HistoryXml,
     kEntry + "<entry><systems><system na",
     {{"alpha", "Alpha text."}},
     true},
    {"HistoryAnEntryWithoutAText",
     Format::HistoryXml,
     "<entry><systems><system name=\"gamma\"/></systems></entry>" + kEntry,
     {{"alpha", "Alpha text."}},
     false},
    {"HistoryAnEmptyText",
     Format::HistoryXml,
     "<entry><systems><system name='delta'/></systems><text/></entry>",
     {{"delta", ""}},
     false},
    {"HistoryInvalidUtf8IsReplaced",
     Format::HistoryXml,
     "<entry><systems><system name=\"eps\"/></systems><text>a\xFF\xC3(b\xED\xA0\x80</text></entry>",
     {{"eps", "a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
     false},
    {"HistoryNamesThatAreNoSetNamesAreLeftOut",
     Format::HistoryXml,
     "<entry><systems><system name=\"../x\"/><system name=\"a b\"/><system name=\"\"/>"
     "<system name=\"zeta\"/></systems><text>Z</text></entry>",
     {{"zeta", "Z"}},
     false},
    {"HistoryReferencesOutOfRangeAndUnknownEntities",
     Format::HistoryXml,
     "<entry><systems><system name=\"eta\"/></systems>"
     "<text>&#0;&#x110000;&#xD800;&nbsp;&amp&#65;</text></entry>",
     {{"eta", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD&nbsp;&ampA"}},
     false},
    {"HistoryAnEntryNeverClosedBeforeTheNext",
     Format::HistoryXml,
     "<entry><systems><system name=\"theta\"/></systems><text>T</text>" + kEntry,
     {{"alpha", "Alpha text."}},
     true},
    {"HistoryAHugeTagIsPassedOver",
     Format::HistoryXml,
     "<entry><systems><system name=\"iota\" junk=\"" + std::string(10000, 'j') +
         "\"/></systems><text>I</text></entry>",
     {{"iota", "I"}},
     false},
    {"MameInfoFixture",
     Format::MameInfo,
     readFile(JV_TEST_DATA_DIR "/mameinfo.dat"),
     {{"starhop", kStarHopperInfo}, {"mudrun", "Mud Run runs."}, {"mudrunb", "Mud Run runs."}},
     false},
    {"MameInfoEmpty", Format::MameInfo, "", {}, false},
    {"MameInfoCutInAText",
     Format::MameInfo,
     "$info=a,\n$mame\nA.\n$end\n$info=b,\n$mame\nB te",
     {{"a", "A."}},
     true},
    {"MameInfoABlockCutOffByTheNext",
     Format::MameInfo,
     "$info=a,\n$mame\nA.\n$info=b\n$mame\nB.\n$end\n",
     {{"b", "B."}},
     true},
    {"MameInfoAHugeLineIsText",
     Format::MameInfo,
     "$info=a\n$mame\n" + std::string(100000, 'x') + "\n$end\n",
     {{"a", std::string(100000, 'x')}},
     false},
    {"MameInfoInvalidUtf8IsReplaced",
     Format::MameInfo,
     "$info=a\n$mame\n\xC0\xAFok\n$end\n",
     {{"a", "\xEF\xBF\xBD\xEF\xBF\xBDok"}},
     false},
    {"MameInfoOtherBlocksAreNoGamesTexts",
     Format::MameInfo,
     "$info=a\n$drv\nD.\n$end\n$info=b\n$end\n",
     {},
     false},
};

class TextIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(TextIndexTest, EachGameHasItsTextHoweverTheBytesArrive) {
    const IndexCase& c = GetParam();
    for (size_t chunk : {size_t{1} << 20, size_t{3}, size_t{1}}) {
        SCOPED_TRACE(chunk);
        bool damaged = false;
        EXPECT_EQ(shownTexts(c.format, c.file, chunk, &damaged), c.texts);
        EXPECT_EQ(damaged, c.damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextIndexTest, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextIndexTest, ASourceThatClaimsMoreThanItWasGivenRoomForEndsTheReading) {
    ByteSource liar = [](char*, size_t size) { return size + 1; };
    EXPECT_TRUE(indexHistoryXml(liar).places.empty());
    EXPECT_TRUE(indexMameInfo(liar).places.empty());
}

TEST(TextIndexTest, PlainTextKeepsTheFirstLinesIndentAndTakesOffBlankLines) {
    struct Case {
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        {"\r\n\r\n  indented\r\nnext\rlast \n\n", "  indented\nnext\nlast"},
        {" \t\n", ""},
        {"a\x01\x1b[31mb", "a[31mb"},
        {"tab\there", "tab\there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(mameInfoText(c.raw), c.shown);
    }
}

}  // namespace
}  // namespace jv::test
