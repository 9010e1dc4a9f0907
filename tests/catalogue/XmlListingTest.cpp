// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/EmulatorKind.h>
#include <catalogue/GameFacts.h>
#include <catalogue/LineSource.h>
#include <catalogue/RomFile.h>
#include <catalogue/UnreadElementFilter.h>
#include <catalogue/XmlListing.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "CatalogueTestSupport.h"

namespace jv::test {
namespace {

// The shape of today's MAME's listing, cut down: a document type, devices,
// a BIOS set, an unrunnable machine and ordinary games.
const char* kListing = R"XML(<?xml version="1.0"?>
<!DOCTYPE mame [
<!ELEMENT mame (machine+)>
	<!ATTLIST mame build CDATA #IMPLIED>
	<!ELEMENT machine (description, year?, manufacturer?, rom*, device_ref*)>
		<!ATTLIST machine name CDATA #REQUIRED>
		<!ATTLIST machine isbios (yes|no) "no">
		<!ATTLIST machine isdevice (yes|no) "no">
		<!ATTLIST machine runnable (yes|no) "yes">
		<!ELEMENT description (#PCDATA)>
		<!ELEMENT year (#PCDATA)>
		<!ELEMENT manufacturer (#PCDATA)>
]>

<mame build="0.251 (unknown)" debug="no" mameconfig="10">
	<machine name="pong" sourcefile="atari/pong.cpp">
		<description>Pong (Rev E) [TTL]</description>
		<year>1972</year>
		<manufacturer>Atari</manufacturer>
		<device_ref name="netlist_cpu"/>
		<dipswitch name="Lives" tag="DSW1" mask="12">
			<diplocation name="SW" number="3"/>
			<dipvalue name="3 &amp; more" value="8" default="yes"/>
		</dipswitch>
	</machine>
	<machine name="neogeo" sourcefile="neogeo/neogeo.cpp" isbios="yes">
		<description>Neo-Geo MV-6F</description>
		<year>1990</year>
		<manufacturer>SNK</manufacturer>
	</machine>
	<machine name="z80" sourcefile="src/devices/cpu/z80/z80.cpp" isdevice="yes" runnable="no">
		<description>Zilog Z80</description>
		<manufacturer>Zilog</manufacturer>
	</machine>
	<machine name="testrig" sourcefile="vexa/rig.cpp" runnable="no">
		<description>Test Rig</description>
	</machine>
	<machine name="vxtrek" sourcefile="vexa/trek.cpp">
		<description>Vexa &amp; Tolvo&apos;s &quot;Trek&quot; &#x2014; Caf&#233; Édition</description>
		<year>198?</year>
		<manufacturer>Vexa &lt;Tolvo&gt;</manufacturer>
		<rom name="trek.bin" size="4096"><description>not the title</description></rom>
	</machine>
	<machine name="bare" sourcefile="vexa/bare.cpp">
		<description>Bare
Two Lines</description>
	</machine>
</mame>
)XML";

// Feeds the document to a reader in pieces and stops at the first piece it refuses, so the games
// returned are those finished before the fault. The result in ok needs both a reading without
// fault and MAME's own root element. The pointer may be null when a test wants just the games.
std::vector<ROMType> readAll(const std::string& document, size_t pieceSize, bool* ok = nullptr) {
    std::vector<ROMType> games;
    MameXmlReader reader([&](ROMType&& game) { games.push_back(std::move(game)); });
    bool fine = true;
    for (size_t at = 0; at < document.size() && fine; at += pieceSize) {
        // The last piece may be shorter and is the one that carries the final flag: 10 bytes in
        // pieces of 7 give 7 and then 3, and only at the second does 7 + 3 reach the end.
        size_t size = std::min(pieceSize, document.size() - at);
        fine = reader.Feed(document.data() + at, size, at + size >= document.size());
    }
    // The loop does not run for an empty document, so the reader has to be told here that the
    // input is over.
    if (document.empty()) fine = reader.Feed("", 0, true);
    if (ok != nullptr) *ok = fine && reader.IsMameDocument();
    return games;
}

TEST(MameXmlReaderTest, OneGamePerRunnableMachineThatIsNeitherDeviceNorBios) {
    // Pieces of one byte split each tag, entity and multi-byte character; pieces of 7 cut at
    // shifting places. The reader must carry its state over such cuts.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
        SCOPED_TRACE(piece);
        bool ok = false;
        std::vector<ROMType> games = readAll(kListing, piece, &ok);
        EXPECT_TRUE(ok);
        // Six machines come in and three go out: neogeo is a BIOS set, z80 a device and testrig
        // not runnable. This is an ASSERT because the lines below index the list.
        ASSERT_EQ(games.size(), 3u);
        EXPECT_EQ(games[0], game("pong", "Pong (Rev E) [TTL]", "1972", "Atari"));
        // Entities decoded and UTF-8 kept; a rom's own description is not the title.
        EXPECT_EQ(games[1], game("vxtrek",
                                 "Vexa & Tolvo's \"Trek\" \xE2\x80\x94 Caf\xC3\xA9 \xC3\x89"
                                 "dition",
                                 "198?", "Vexa <Tolvo>"));
        // A missing year or manufacturer is empty; a line end becomes a blank.
        EXPECT_EQ(games[2], game("bare", "Bare Two Lines", "", ""));
        EXPECT_EQ(games[2].reserved1, "N/A");
    }
}

TEST(MameXmlReaderTest, ABrokenDocumentGivesTheGamesBeforeTheFault) {
    std::string listing = kListing;
    // Each document but the last two holds pong whole, and the BIOS set, device and unrunnable
    // machine after it make no game, hence the count of 1. TruncatedAfterAGame cuts just behind
    // the first end tag, which is 10 characters long: the game is complete, but the root element
    // is still open, so the reading is not in order.
    struct Case {
        const char* name;
        std::string document;
        size_t games;
    } cases[] = {
        {"TruncatedInsideTheSecondGame", listing.substr(0, listing.find("vxtrek") + 20), 1},
        {"TruncatedAfterAGame", listing.substr(0, listing.find("</machine>") + 10), 1},
        {"Malformed", listing.substr(0, listing.find("<machine name=\"vxtrek\"")) + "<machine <<>",
         1},
        {"Empty", "", 0},
        {"NotXml", "Error: unknown option: -listxml\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the false expected below has to come from the reading.
        bool ok = true;
        EXPECT_EQ(readAll(c.document, 64, &ok).size(), c.games);
        EXPECT_FALSE(ok);
    }
}

// A value far past any real one keeps its start, and the games after it read
// as ever; the reader holds no more of it than that.
TEST(MameXmlReaderTest, AHugeValueIsCutAndTheNextGameReadsInStep) {
    // The length is built from the limit itself, so the value is 4096 characters too long whatever
    // the limit is.
    const std::string huge(kLongestLine + 4096, 'd');
    const std::string document = "<mame>\n<machine name=\"a\"><description>" + huge +
                                 "</description><year>" + huge +
                                 "</year></machine>\n<machine name=\"b\"><description>B"
                                 "</description></machine>\n</mame>\n";
    for (size_t piece : {size_t{65536}, document.size()}) {
        SCOPED_TRACE(piece);
        bool ok = false;
        std::vector<ROMType> games = readAll(document, piece, &ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(games.size(), 2u);
        // Title and year are each cut to the limit on their own; the first does not use up room
        // meant for the second. The short game after them shows that the characters thrown away
        // did not upset the reader's place in the document.
        EXPECT_EQ(games[0].desc, std::string(kLongestLine, 'd'));
        EXPECT_EQ(games[0].year, std::string(kLongestLine, 'd'));
        EXPECT_EQ(games[1].name, "b");
        EXPECT_EQ(games[1].desc, "B");
    }
}

// A name is kept whole, blanks and all; a machine without one makes no row.
TEST(MameXmlReaderTest, AMachineWithoutANameIsLeftOutAndCounted) {
    const std::string document =
        "<mame>\n<machine><description>No name</description></machine>\n"
        "<machine name=\"\"><description>Empty name</description><rom name=\"e\"/></machine>\n"
        "<machine name=\" two  words \"><description>Two</description></machine>\n</mame>\n";
    std::vector<ROMType> games;
    GameFactsTable facts;
    MameXmlReader reader([&](ROMType&& game) { games.push_back(std::move(game)); });
    // The facts arrive through a handler of their own, which has to be set before the first Feed
    // or they would have nowhere to go.
    reader.SetFactsHandler([&](GameFacts&& read) { facts.push_back(std::move(read)); });
    EXPECT_TRUE(reader.Feed(document.data(), document.size(), true));
    EXPECT_EQ(games, std::vector<ROMType>{game(" two  words ", "Two", "", "")});
    // Games and facts keep in step: a nameless machine gives neither.
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].name, " two  words ");
    EXPECT_EQ(reader.GamesRead(), 1);
    // A missing name attribute and an empty one count alike, which makes two.
    EXPECT_EQ(reader.NamelessMachines(), 2);
}

TEST(MameXmlReaderTest, AnotherDocumentIsNotMames) {
    MameXmlReader reader([](ROMType&&) { ADD_FAILURE() << "no game expected"; });
    std::string other =
        "<softwarelists><machine name=\"x\"><description>X</description>"
        "</machine></softwarelists>";
    // The document is well formed, so Feed succeeds, and HasRoot says that some root was read.
    // IsMameDocument is what refuses it, and the handler fails the test if a machine under a
    // foreign root is taken for a game.
    EXPECT_TRUE(reader.Feed(other.data(), other.size(), true));
    EXPECT_TRUE(reader.HasRoot());
    EXPECT_FALSE(reader.IsMameDocument());
}

// Each text is filtered as the next part of an open machine. It can come out in three ways: an
// element the reader has no use for goes, one that holds facts is written anew with the attributes
// the reader takes, and text the filter cannot follow to its end passes unchanged, so that the XML
// parser still judges it.
TEST(UnreadElementFilterTest, DropsWholeElementsInAMachineOnly) {
    // What a case's text leaves: all of it, nothing, or the given lines.
    const char* const kAll = nullptr;
    // The two marks differ in kind: kAll is a null pointer and is recognised by comparing
    // pointers, while this is a real empty string that is compared as text.
    const char* const kNothing = "";
    // An element written anew has a fixed attribute order, whatever the input had: a disk line
    // with sha1, status, name and optional comes out as name, optional, status. Values are copied
    // undecoded and keep their own quotes, so one in single quotes may hold a double quote.
    // Indentation goes, and a line end with a carriage return becomes a plain one. Element names
    // must match whole: instances and controls are not taken for instance and control.
    struct Case {
        // May hold several lines. An element spread over lines is dropped as a whole, with nested
        // elements, if its inner lines are tags on their own and its own end tag is found. Text, a
        // blank line, a foreign or missing end tag, a second tag on the line or a byte outside
        // ASCII makes the entire block pass, not just the odd line.
        const char* line;
        // Repeated or unquoted attributes, a missing blank between two of them and a control
        // character are faults in XML. Such lines must come out unchanged, because dropping them
        // would turn a broken document into a good one. The five predefined references are
        // understood; another or an unfinished one makes the line pass.
        const char* kept;
    } cases[] = {
        {"\t\t<rom name=\"a.bin\" size=\"4096\"/>\n", kNothing},
        {"\t\t<disk name=\"a\" sha1=\"0\"/>\n", "<disk name=\"a\"/>\n"},
        {"<disk sha1=\"0\" status=\"nodump\" name=\"a\" optional=\"yes\"/>\n",
         "<disk name=\"a\" optional=\"yes\" status=\"nodump\"/>\n"},
        // The game's facts, cut down to what the reader takes from them.
        {"\t\t<driver status=\"good\" emulation=\"good\" width=\"8\"/>\n",
         "<driver status=\"good\" emulation=\"good\"/>\n"},
        {"<driver emulation=\"good\" status='a&amp;\"b'/>\n",
         "<driver status='a&amp;\"b' emulation=\"good\"/>\n"},
        {"<driver color=\"good\"/>\n", "<driver color=\"good\"/>\n"},
        {"<driver mechanical=\"good\"/>\n", "<driver/>\n"},
        {"<driver status=\"good\">\n<a/>\n</driver>\n", "<driver status=\"good\"/>\n"},
        {"<driver status=\"good\" status=\"bad\"/>\n", kAll},
        {"  <device_ref name=\"z80\"/>\r\n", "<device_ref name=\"z80\"/>\n"},
        {"<sample name=\"crash\"/>\n", kNothing},
        {"<display rotate=\"90\" width=\"8\"/>\n", "<display rotate=\"90\"/>\n"},
        {"<feature type=\"sound\" status=\"imperfect\"/>\n",
         "<feature type=\"sound\" status=\"imperfect\"/>\n"},
        {"<softwarelist tag=\"l\" name=\"box\"/>\n", "<softwarelist/>\n"},
        {"<device type=\"cartridge\">\n<instance name=\"cartridge\"/>\n<extension name=\"bin\"/>\n"
         "</device>\n",
         "<device><instance/></device>\n"},
        {"<device type=\"cartridge\">\n<instances name=\"x\"/>\n</device>\n", "<device/>\n"},
        {"<input players=\"2\" coins=\"1\">\n<control type=\"joy\" player=\"1\" ways=\"4\"/>\n"
         "<port>\n<control type=\"dial\"/>\n</port>\n<controls type=\"x\"/>\n</input>\n",
         "<input players=\"2\">\n<control type=\"joy\" ways=\"4\"/>\n<control type=\"dial\"/>\n"
         "</input>\n"},
        {"<rom name=\"y.bin\"/>\n", kNothing},  // a second ROM line says nothing more
        {"<chip type=\"cpu\" />\n", kNothing},
        {"<chip type='cpu' tag=\"a>b\"/>\n", kNothing},
        {"\t<machine name=\"x\"/>\n", kAll},
        {"<mame/>\n", kAll},
        {"\t\t<description/>\n", kAll},
        {"\t\t<year/>\n", kAll},
        {"\t\t<description>Pong</description>\n", kAll},
        {"\t\t<description>Pac-Man</description><rom name=\"a\"/>\n", kAll},
        {"\t\t<rom name=\"a.bin\"\n", kAll},                          // a start tag that goes on
        {"<rom name=\"a&amp;b&lt;&gt;&quot;&apos;\"/>\n", kNothing},  // predefined references
        {"<rom name=\"a&#65;\"/>\n", kAll},                           // other references
        {"<rom name=\"a&x;\"/>\n", kAll},
        {"<rom name=\"a&amp\"/>\n", kAll},
        {"<rom name=\"a\" note='say \"hi\"'/>\n", kNothing},
        {"<dipswitch name=\"Lives\" mask=\"3\">\n"
         "\t<diplocation name=\"SW\" number=\"1\"/>\n"
         "\t<dipvalue name=\"3\" value=\"1\" default=\"yes\"/>\n"
         "</dipswitch>\n",
         kNothing},
        {"<port tag=\":IN0\">\n<analog mask=\"1\"/>\n<a>\n</a >\n</port>\r\n", kNothing},
        {"<dipswitch name=\"a\">\n<description/>\n<machine name=\"b\"/>\n</dipswitch>\n", kNothing},
        {"<dipswitch name=\"a\">\n</dipvalue>\n</dipswitch>\n", kAll},  // not its end
        {"<dipswitch name=\"a\">\n<dipvalue name=\"1\"/>\n", kAll},     // no end at all
        {"<dipswitch name=\"a\">\nOn\n</dipswitch>\n", kAll},           // text in it
        {"<dipswitch name=\"a\">\n<dipvalue name=\"caf\xC3\xA9\"/>\n</dipswitch>\n", kAll},
        {"<dipswitch name=\"a\">\n<description>Pong</description>\n</dipswitch>\n", kAll},
        {"<ramoption name=\"a\">1024</ramoption>\n", kAll},
        {"<dipswitch name=\"a\"><dipvalue name=\"1\"/>\n</dipswitch>\n", kAll},
        {"<dipswitch name=\"a\">\n<dipvalue name=\"1\"/></dipswitch>\n", kAll},
        {"<dipswitch name=\"a\">\n\n</dipswitch>\n", kAll},
        {"<rom name=\"caf\xC3\xA9\"/>\n", kAll},   // not plain ASCII
        {"<rom name=\"a\" name=\"b\"/>\n", kAll},  // a fault the parser must see
        {"<rom name=a/>\n", kAll},
        {"<rom name=\"a\"size=\"1\"/>\n", kAll},
        {"<rom name=\"a\x01\"/>\n", kAll},
        {"<!-- <rom/> -->\n", kAll},
        {"<?pi <rom/>?>\n", kAll},
        {"\t</machine>\n", kAll},
        {"Two Lines of a title/>\n", kAll},
    };
    // The machine's first file line is kept: it says that the game needs files.
    const std::string start = "<?xml version=\"1.0\"?>\n<mame>\n<machine name=\"x\">\n";
    const std::string file = "<rom name=\"x.bin\"/>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new filter for each case, since it remembers whether it is in a machine and whether
        // that machine's first file line has been seen.
        UnreadElementFilter filter;
        // These two calls bring the filter to the state the case relies on, so a difference here
        // ends the test. The first text must come out at once, though more input is announced.
        ASSERT_EQ(filter.Filter(start.data(), start.size(), false), start);
        ASSERT_EQ(filter.Filter(file.data(), file.size(), false), "<rom/>\n");
        // This piece is marked as the last, so the filter has to give up what it still holds back;
        // an element without an end would otherwise not come out.
        EXPECT_EQ(filter.Filter(c.line, std::strlen(c.line), true),
                  c.kept == kAll ? c.line : c.kept);
    }
}

// What one reading gave, so that a filtered and an unfiltered one can be compared in games, facts
// and success.
struct Reading {
    std::vector<ROMType> games;
    GameFactsTable facts;
    bool ok = false;
};

// The document in pieces of the given size, through the filter or not.
Reading readThrough(const std::string& document, size_t piece, bool filtered) {
    Reading reading;
    UnreadElementFilter filter;
    MameXmlReader reader([&](ROMType&& game) { reading.games.push_back(std::move(game)); });
    reader.SetFactsHandler([&](GameFacts&& facts) { reading.facts.push_back(std::move(facts)); });
    bool fine = true;
    for (size_t at = 0; at < document.size() && fine; at += piece) {
        size_t size = std::min(piece, document.size() - at);
        bool last = at + size >= document.size();
        // The plain path is the measure: the same pieces go to the reader untouched.
        if (!filtered) {
            fine = reader.Feed(document.data() + at, size, last);
            continue;
        }
        // The part may be empty while the filter holds an unfinished line or element. It is fed
        // all the same, so that the reader hears of the last piece even when no text comes with
        // it.
        const std::string& part = filter.Filter(document.data() + at, size, last);
        fine = reader.Feed(part.data(), part.size(), last);
    }
    // A fault ends the loop early, so the games and facts are those read up to it, and ok tells
    // such a reading from a complete one.
    reading.ok = fine && reader.IsMameDocument();
    return reading;
}

// Documents where lines that look like a whole element are not ones the
// reader may lose: the games (and the fault, if any) must be those of the
// reading without the filter.
TEST(UnreadElementFilterTest, GivesTheGamesOfTheUnfilteredReadingForTrickyDocuments) {
    const std::string head = "<?xml version=\"1.0\"?>\n";
    // Many cases put a line that looks like an element or an end tag where it is none: in CDATA, a
    // comment, the document type or an attribute value. In one, CDATA text holds "]>" and then an
    // end tag, though the section runs on to "]]>"; a filter that took "]>" for its end would
    // think the machine closed. The comment with "->" is the same trap.
    struct Case {
        const char* what;
        // In the case of text ending in "]]", an empty element and a line end stand before ">".
        // Dropping them would join the text to "]]>", which XML does not allow there, and the
        // filtered reading would fail where the direct one succeeds.
        std::string document;
    } cases[] = {
        {"a title joined with an empty element on one line",
         head +
             "<mame>\n<machine name=\"a\">\n<description>Pac-Man</description><rom name=\"a\"/>\n"
             "</machine>\n</mame>\n"},
        {"an empty description after a title",
         head + "<mame>\n<machine name=\"a\">\n<description>Pac</description>\n<description/>\n"
                "</machine>\n</mame>\n"},
        {"an empty element in a title of several lines",
         head + "<mame>\n<machine name=\"a\">\n<description>Pac\n<b/>\nMan</description>\n"
                "</machine>\n</mame>\n"},
        {"an empty element in a CDATA title",
         head + "<mame>\n<machine name=\"a\">\n<description><![CDATA[Pac\n<rom a=\"1\"/>\n]]>"
                "</description>\n</machine>\n</mame>\n"},
        {"an empty element line in a comment",
         head + "<mame>\n<!-- \n<rom/>\n -->\n<machine name=\"a\"><description>A</description>\n"
                "</machine>\n</mame>\n"},
        {"a CDATA section in a machine that holds \"]>\" and an end tag",
         head + "<mame>\n<machine name=\"a\"><![CDATA[x]>\n</machine>\n]]>\n"
                "<description>A</description>\n<rom name=\"a.bin\"/>\n</machine>\n</mame>\n"},
        {"a comment in a machine that holds \"->\" and an end tag",
         head + "<mame>\n<machine name=\"a\"><!-- x ->\n</machine>\n-->\n"
                "<description>A</description>\n<rom name=\"a.bin\"/>\n</machine>\n</mame>\n"},
        {"an empty element in the document type",
         head + "<!DOCTYPE mame [\n<rom/>\n]>\n<mame>\n<machine name=\"a\"><description>A"
                "</description></machine>\n</mame>\n"},
        {"an empty element before the root",
         head + "<rom/>\n<mame>\n<machine name=\"a\"><description>A</description></machine>\n"
                "</mame>\n"},
        {"an empty element after the root", head + "<mame>\n<machine name=\"a\"><description>A"
                                                   "</description></machine>\n</mame>\n<rom/>\n"},
        {"a malformed empty element",
         head + "<mame>\n<machine name=\"a\"><description>A</description></machine>\n"
                "<machine name=\"b\">\n<rom name=b/>\n<description>B</description></machine>\n"
                "</mame>\n"},
        {"a repeated attribute", head + "<mame>\n<machine name=\"a\">\n<rom a=\"1\" a=\"2\"/>\n"
                                        "<description>A</description></machine>\n</mame>\n"},
        {"an entity that stands for a title",
         head + "<!DOCTYPE mame [\n<!ENTITY t \"<description>T</description>\">\n]>\n<mame>\n"
                "<machine name=\"a\">\n<description>A</description>\n&t;\n</machine>\n</mame>\n"},
        {"an attribute value over two lines",
         head + "<mame>\n<machine name=\"a\" note=\"x\n<rom a='1'/>\n\">\n<description>A"
                "</description></machine>\n</mame>\n"},
        {"an empty element after text that ends in ]]",
         head + "<mame>\n<machine name=\"a\"><description>A</description>]]<rom/>\n>\n"
                "</machine>\n</mame>\n"},
        {"a title in an element that is dropped",
         head + "<mame>\n<machine name=\"a\">\n<port tag=\"p\">\n<description/>\n</port>\n"
                "<description>A</description>\n</machine>\n</mame>\n"},
        {"a machine in an element beside the machines",
         head + "<mame>\n<extra>\n<machine name=\"b\"/>\n</extra>\n<machine name=\"a\">\n"
                "<description>A</description>\n</machine>\n</mame>\n"},
        {"an element whose end is not its own",
         head + "<mame>\n<machine name=\"a\"><description>A</description></machine>\n"
                "<machine name=\"b\">\n<port>\n<a/>\n</portx>\n<description>B</description>\n"
                "</machine>\n</mame>\n"},
        {"an element the document ends in",
         head + "<mame>\n<machine name=\"a\"><description>A</description></machine>\n"
                "<machine name=\"b\"><description>B</description>\n<port>\n<a/>\n"},
        {"an element longer than the filter holds",
         head + "<mame>\n<machine name=\"a\">\n<dipswitch name=\"d\">\n" +
             [] {
                 // Each line is 31 bytes, so the loop stops after 3226 lines with 100006 bytes,
                 // all inside one dipswitch element.
                 std::string values;
                 while (values.size() < 100000) values += "<dipvalue name=\"v\" value=\"1\"/>\n";
                 return values;
             }() +
             "</dipswitch>\n<description>A</description>\n</machine>\n</mame>\n"},
        {"a file line deeper in the machine than its own",
         head + "<mame>\n<machine name=\"a\">\n<description>A</description>\n"
                "<dipswitch name=\"d\">On\n<rom name=\"inner\"/>\n</dipswitch>\n"
                "<rom name=\"a.bin\"/>\n<driver status=\"good\"/>\n</machine>\n"
                "<machine name=\"b\">\n<description>B</description>\n<port>\n"
                "<driver status=\"no\"/>\n</port>\n</machine>\n</mame>\n"},
        {"the listing of today's MAME", kListing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read in one piece and without the filter, this is the result the others must match.
        Reading direct = readThrough(c.document, c.document.size(), false);
        // The document's own length serves as a piece size, and a size of 0 would never move the
        // reading on; each case has text in it, so that does not happen.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, c.document.size()}) {
            SCOPED_TRACE(piece);
            Reading filtered = readThrough(c.document, piece, true);
            EXPECT_EQ(filtered.games, direct.games);
            EXPECT_EQ(filtered.facts, direct.facts);
            // Compared as well, so the filter may neither hide a fault nor bring one in.
            EXPECT_EQ(filtered.ok, direct.ok);
        }
    }
}

TEST(UnreadElementFilterTest, ReadingThroughItGivesTheSameGamesInAnyPieces) {
    std::vector<ROMType> direct = readAll(kListing, 4096);
    std::string listing = kListing;
    // Kept as a string of its own, because the filter here is a temporary that ends with the
    // statement.
    const std::string filteredWhole =
        UnreadElementFilter().Filter(listing.data(), listing.size(), true);
    for (size_t piece : {size_t{1}, size_t{5}, size_t{64}, listing.size()}) {
        SCOPED_TRACE(piece);
        UnreadElementFilter filter;
        std::vector<ROMType> games;
        MameXmlReader reader([&](ROMType&& game) { games.push_back(std::move(game)); });
        std::string kept;
        for (size_t at = 0; at < listing.size(); at += piece) {
            size_t size = std::min(piece, listing.size() - at);
            bool last = at + size >= listing.size();
            const std::string& part = filter.Filter(listing.data() + at, size, last);
            // Collects the output of each step, so that the text as well as the games can be
            // compared at the end.
            kept += part;
            // Each piece must be accepted on its own; stopping here shows which piece size first
            // failed.
            ASSERT_TRUE(reader.Feed(part.data(), part.size(), last));
        }
        EXPECT_EQ(games, direct);
        // Expected without the tabs it has in the listing, since a kept fact is written anew.
        EXPECT_NE(kept.find("<device_ref name=\"netlist_cpu\"/>\n"), std::string::npos);
        // The listing names a dipswitch just in pong's element and its end tag, and its document
        // type has none, so finding the word at all would mean that part of the element was left.
        EXPECT_EQ(kept.find("dipswitch"), std::string::npos);
        // Wherever the pieces end, the same lines go.
        EXPECT_EQ(kept, filteredWhole);
    }
}

// An emulator that writes its listing in parts with pauses between them, as
// one that thinks between games does: the reading waits for the rest and
// takes it whole, and one that ends part way is said to.
TEST(XmlListingReadTest, AListingThatComesInPartsIsReadWholeOrSaidToBreakOff) {
    const std::string listing = kListing;
    const std::vector<ROMType> whole = readAll(listing, listing.size());
    // The scripts are run with $here set to the folder of the emulator, where the three parts lie.
    // The pauses make the parts arrive in separate reads. In the last case the program ends within
    // neogeo's start tag, when pong alone has been read, hence one game.
    struct Case {
        const char* name;
        const char* script;
        size_t games;
        bool broken;
    } cases[] = {
        {"in three parts",
         "cat \"$here/1\"; sleep 0.1; cat \"$here/2\"; sleep 0.1; cat \"$here/3\"", whole.size(),
         false},
        {"a line a write",
         "cat \"$here/1\" \"$here/2\" \"$here/3\" | while IFS= read -r line; do printf '%s\\n' "
         "\"$line\"; done",
         whole.size(), false},
        {"ended after its first part", "cat \"$here/1\"; sleep 0.1", 1, true},
    };
    TempFolder arcade;
    // Cut within a tag, and again within a game that the first part does not hold.
    size_t first = listing.find("<machine name=\"neogeo\"") + 9;
    // The first cut, 9 characters on, leaves "<machine " without its name. This one counts 30 from
    // the tag's start: 22 up to the end of the name attribute and 8 more, which falls inside the
    // word sourcefile.
    size_t second = listing.find("<machine name=\"vxtrek\"") + 30;
    writeFile(arcade / "1", listing.substr(0, first));
    // The three parts meet exactly, with no byte lost or doubled, so together they are the listing
    // again.
    writeFile(arcade / "2", listing.substr(first, second - first));
    writeFile(arcade / "3", listing.substr(second));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case and made executable. The script finds its folder from its
        // own path and so does not depend on the current one.
        writeFile(arcade / "mame",
                  std::string("#!/bin/sh\nhere=$(dirname \"$0\")\n") + c.script + "\n", 0755);
        std::vector<ROMType> games;
        XmlListingEnd end = readXmlGames(
            arcade.Path(), [&](ROMType&& game) { games.push_back(std::move(game)); }, nullptr);
        // Holds for the broken case too: the root element was in the first part, so the listing is
        // known as MAME's although it ends early. The failure text is what tells the two apart.
        EXPECT_TRUE(end.isMame);
        // The games read before a break must be the start of the full list, in the same order.
        EXPECT_EQ(games, std::vector<ROMType>(whole.begin(), whole.begin() + c.games));
        EXPECT_EQ(end.failure.empty(), !c.broken) << end.failure;
    }
}

// A stand-in for today's MAME: no count listing, an XML listing.
class CurrentEmulatorTest : public ::testing::Test {
protected:
    CurrentEmulatorTest() {
        forgetEmulatorKind();
        m_mame.SetListing("-listxml", kListing);
    }
    ~CurrentEmulatorTest() override { forgetEmulatorKind(); }

    StandInEmulator m_mame;
    SettingsFolder m_settings;
    ScopedCurrentFolder m_keep;
};

TEST_F(CurrentEmulatorTest, TheBuildReadsTheXmlListingWithProgressAndSortsIt) {
    // The count starts at -1 so that a progress call that never came is not mistaken for a count
    // of 0.
    int started = 0, finished = 0, lastCount = -1;
    BuildProgress progress{[&] { ++started; }, [&](int games) { lastCount = games; },
                           [&] { ++finished; }, nullptr};
    jv::test::captureStdout();
    // createRomFile is handed the reading as a function and does the sorting and writing itself,
    // so this covers the path from the emulator's output to the finished file.
    createRomFile(m_mame.Folder(), [&](const std::string& folder) {
        return readGamesOfEitherKind(folder, progress);
    });
    EXPECT_EQ(jv::test::capturedStdout(), "jvCreateRomFile\n");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    // Progress counts games and not machines: the listing has six machines and three of them
    // count.
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(emulatorKind(m_mame.Folder()), EmulatorKind::Current);
    // The number of games comes first, then six lines for each: name, title, year, manufacturer
    // and two fixed ones. An empty value still takes its line, or the records after it would be
    // read out of step. The listing gives pong, vxtrek, bare; the file has them by name.
    std::string expected =
        "3\n"
        "bare\nBare Two Lines\n\n\nN/A\nN/A\n"
        "pong\nPong (Rev E) [TTL]\n1972\nAtari\nN/A\nN/A\n"
        "vxtrek\nVexa & Tolvo's \"Trek\" \xE2\x80\x94 Caf\xC3\xA9 \xC3\x89"
        "dition\n198?\nVexa <Tolvo>\nN/A\nN/A\n";
    EXPECT_EQ(readFile(m_settings.RomList()), expected);
}

TEST_F(CurrentEmulatorTest, NamesKeepTheirBlanksAndNamelessMachinesAreSaidOnce) {
    m_mame.SetListing("-listxml",
                      "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                      "\t<machine><description>No name</description></machine>\n"
                      "\t<machine name=\"pac man\"><description>Pac</description></machine>\n"
                      "\t<machine name=\"\"><description>Empty</description></machine>\n"
                      "</mame>\n");
    jv::test::captureStdout();
    jv::test::captureStderr();
    BuildOutcome outcome = createRomFile(m_mame.Folder(), [](const std::string& folder) {
        return readGamesOfEitherKind(folder, {});
    });
    // One machine has no name attribute and one has an empty name. Both are summed up in one
    // message instead of one each.
    EXPECT_EQ(jv::test::capturedStderr(),
              "jvCreateRomFile: the listing holds 2 machines without a name; they are left out\n");
    // Called to end the capture; the text itself is of no interest here.
    jv::test::capturedStdout();
    EXPECT_TRUE(outcome.written);
    // The blank in the name does no harm, as each value has a line of its own. The count is that
    // of the games written, without the nameless machines.
    EXPECT_EQ(readFile(m_settings.RomList()), "1\npac man\nPac\n\n\nN/A\nN/A\n");
}

TEST_F(CurrentEmulatorTest, TheKindIsAskedOnceAndKept) {
    EXPECT_EQ(emulatorKind(m_mame.Folder()), EmulatorKind::Current);
    // Replaced by a classic emulator within the same run: the first answer stands.
    writeFile(m_mame.Program(), "#!/bin/sh\necho 'Total ROMs: 5'\n", 0755);
    EXPECT_EQ(emulatorKind(m_mame.Folder()), EmulatorKind::Current);
    // Once the answer is forgotten the new program is asked, which shows that the Current above
    // came from memory.
    forgetEmulatorKind();
    EXPECT_EQ(emulatorKind(m_mame.Folder()), EmulatorKind::Classic);
}

TEST_F(CurrentEmulatorTest, ACancelledAskingNeverWaitsForAnotherThreadsProbe) {
    m_mame.HangAfter("-showconfig");
    // With a limit of an hour the first thread's probe cannot time out during the test, so a quick
    // answer below cannot be owed to that.
    ScopedProbeTimeLimit noLimit(std::chrono::hours(1));
    std::thread first([&] { emulatorKind(m_mame.Folder()); });
    for (int tries = 0; tries < 1000; ++tries) {
        std::vector<StandInEmulator::Run> runs = m_mame.Runs();
        if (!runs.empty() && runs.back().arguments == "-showconfig" && !m_mame.RunningIds().empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The facts' thread of a window that closes while the window's own
    // thread is still asking.
    ListingCancel cancel;
    // Cancelled before the question is put, so the call has no reason to wait at all.
    cancel.Cancel();
    // Starts as Current, so that Classic below can only have come from the call. That is the
    // answer a cancelled asking falls back to.
    EmulatorKind kind = EmulatorKind::Current;
    EXPECT_TRUE(returnsWithin(m_mame, std::chrono::seconds(5),
                              [&] { kind = emulatorKind(m_mame.Folder(), &cancel); }));
    EXPECT_EQ(kind, EmulatorKind::Classic);
    returnsWithin(m_mame, std::chrono::milliseconds(0), [&] { first.join(); });
}

TEST_F(CurrentEmulatorTest, AnEmulatorThatAnswersNeitherIsClassicAndBuildsNothing) {
    // Fails whatever it is asked, so neither kind of listing can be had from it.
    writeFile(m_mame.Program(), "#!/bin/sh\nexit 1\n", 0755);
    int started = 0;
    BuildProgress progress{[&] { ++started; }, nullptr, nullptr, nullptr};
    jv::test::captureStdout();
    createRomFile(m_mame.Folder(), [&](const std::string& folder) {
        return readGamesOfEitherKind(folder, progress);
    });
    jv::test::capturedStdout();
    // A reading that gave nothing must not leave a game list behind, not even an empty one.
    EXPECT_FALSE(exists(m_settings.RomList()));
    EXPECT_EQ(emulatorKind(m_mame.Folder()), EmulatorKind::Classic);
}

}  // namespace
}  // namespace jv::test
