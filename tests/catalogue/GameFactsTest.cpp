// SPDX-License-Identifier: MIT
#include <CapturedOutput.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/GameFacts.h>
#include <catalogue/UnreadElementFilter.h>
#include <catalogue/XmlListing.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "CatalogueTestSupport.h"

namespace jv {

// A game's facts in a failure's message.
void PrintTo(const GameFacts& game, std::ostream* out) {
    *out << game.name << " cloneof=" << game.cloneOf << " romof=" << game.romOf
         << " status=" << game.status << " files=" << game.needsFiles << " devices=";
    // Each entry ends in a comma, so an empty list prints nothing and an empty name still shows as
    // a lone comma.
    for (const std::string& device : game.devices) *out << device << ",";
    *out << " disks=";
    for (const std::string& disk : game.disks) *out << disk << ",";
    *out << " players=" << game.players << " buttons=" << game.buttons << " controls=";
    // Type and ways run together: an eight-way joystick prints as joy8, and a pedal, which has no
    // ways, as pedal0.
    for (const GameControl& control : game.controls) *out << control.type << control.ways << ",";
    *out << " vertical=" << game.vertical << " screens=" << game.screens
         << " emulation=" << game.emulation << " savestate=" << game.saveState << " features=";
    for (const GameFeature& feature : game.features) *out << feature.type << ":" << feature.status;
    *out << " sampleof=" << game.sampleOf << " source=" << game.sourceFile
         << " media=" << game.media;
}

}  // namespace jv

namespace jv::test {
namespace {

// A parent with a device that has ROMs, a merged clone and a split one, a
// fruit machine that does not work, a BIOS game of an older listing's kind
// and its BIOS set, a disk game with an optional and an undumped disk, one
// needing no files, one whose driver says nothing, a console with a cartridge
// slot and a software list, a vertical two-screen game, and the devices.
const char* kListing = R"XML(<?xml version="1.0"?>
<mame build="0.251 (unknown)">
	<machine name="vxrally" sourcefile="vexa/rally.cpp" sampleof="vxrally">
		<description>Vexa Rally</description>
		<year>1984</year>
		<manufacturer>Vexa</manufacturer>
		<rom name="rally1.bin" size="4096" crc="00000001"/>
		<rom name="rally2.bin" size="4096" crc="00000002"/>
		<device_ref name="z80"/>
		<device_ref name="vxvoice"/>
		<device_ref name="z80"/>
		<device_ref name="speaker"/>
		<sample name="crash"/>
		<display tag="screen" type="raster" rotate="0" width="256" height="224"/>
		<sound channels="1"/>
		<input players="2" coins="2">
			<control type="joy" player="1" buttons="2" ways="8"/>
			<control type="joy" player="2" buttons="2" ways="8"/>
			<control type="pedal" player="1"/>
		</input>
		<dipswitch name="Lives" tag="DSW" mask="3">
			<dipvalue name="3" value="3" default="yes"/>
		</dipswitch>
		<driver status="good" emulation="good" savestate="supported"/>
		<feature type="sound" status="imperfect"/>
	</machine>
	<machine name="vxrallyj" sourcefile="vexa/rally.cpp" cloneof="vxrally" romof="vxrally" sampleof="vxrally">
		<description>Vexa Rally (Japan)</description>
		<rom name="rally1.bin" merge="rally1.bin" size="4096" crc="00000001"/>
		<rom name="rally2.bin" merge="rally2.bin" size="4096" crc="00000002"/>
		<device_ref name="vxvoice"/>
		<display tag="screen" type="raster" rotate="0"/>
		<input players="2" buttons="2">
			<control type="joy" ways="8"/>
		</input>
		<driver status="imperfect" emulation="good" savestate="unsupported"/>
		<feature type="graphics" overall="unemulated"/>
	</machine>
	<machine name="vxrallyu" sourcefile="vexa/rally.cpp" cloneof="vxrally" romof="vxrally">
		<description>Vexa Rally (US)</description>
		<rom name="rally1u.bin" size="4096" crc="00000004"/>
		<rom name="rally2.bin" merge="rally2.bin" size="4096" crc="00000002"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="tolfruit" sourcefile="tolvo/fruit.cpp" ismechanical="yes">
		<description>Tolvo Fruit Frenzy</description>
		<rom name="fruit.p1" size="65536"/>
		<driver status="preliminary" emulation="preliminary" savestate="unsupported"/>
	</machine>
	<machine name="nvfight" sourcefile="nova/nvsys.cpp" romof="nvbios">
		<description>Nova Fighters</description>
		<biosset name="world" description="World BIOS" default="yes"/>
		<rom name="nvbios.rom" merge="nvbios.rom" bios="world" size="131072" crc="00000010"/>
		<rom name="fight.p1" size="1048576" crc="00000011"/>
		<display tag="screen" type="raster" rotate="0"/>
		<input players="2" buttons="4">
			<control type="joy" ways="8"/>
		</input>
		<driver status="imperfect" emulation="good" color="good" sound="imperfect" graphics="good" savestate="supported"/>
	</machine>
	<machine name="vxdisc" sourcefile="vexa/disc.cpp">
		<description>Vexa Disc Quest</description>
		<rom name="boot.u1" size="512" crc="00000020"/>
		<disk name="vxdisc" sha1="0000000000000000000000000000000000000000" region="ide" index="0" writable="no"/>
		<disk name="vxdisc2" sha1="0000000000000000000000000000000000000001" region="ide" index="1" writable="no" optional="yes"/>
		<disk name="vxdiscb" region="ide" index="2" writable="no" status="nodump"/>
		<input players="1" buttons="3">
			<control type="trackball" player="1" buttons="3"/>
		</input>
		<driver status="good"/>
	</machine>
	<machine name="tolpong" sourcefile="tolvo/pong.cpp">
		<description>Tolvo Pong [TTL]</description>
		<device_ref name="netlist_cpu"/>
		<input players="2">
			<control type="paddle" player="1"/>
			<control type="paddle" player="2"/>
		</input>
		<driver status="good"/>
	</machine>
	<machine name="vxquiet" sourcefile="vexa/quiet.cpp">
		<description>Vexa Quiet</description>
		<rom name="quiet.bin" size="16"/>
	</machine>
	<machine name="tolbox" sourcefile="tolvo/box.cpp">
		<description>Tolvo Box</description>
		<display tag="screen" type="raster" rotate="0"/>
		<device type="cartridge" tag="cartslot" mandatory="1" interface="tolbox_cart">
			<instance name="cartridge" briefname="cart"/>
			<extension name="bin"/>
		</device>
		<softwarelist tag="cart_list" name="tolbox_cart" status="original"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="vxtwin" sourcefile="vexa/twin.cpp">
		<description>Vexa Twin Towers</description>
		<rom name="twin.a" size="8192"/>
		<display tag="top" type="raster" rotate="270"/>
		<display tag="bottom" type="raster" rotate="0"/>
		<input players="1" buttons="1">
			<control type="joy" player="1" buttons="1" ways="4"/>
		</input>
		<driver status="good" emulation="good" savestate="unsupported"/>
	</machine>
	<machine name="nvbios" sourcefile="nova/nvsys.cpp" isbios="yes">
		<description>Nova System BIOS</description>
		<rom name="nvbios.rom" bios="world" size="131072" crc="00000010"/>
	</machine>
	<machine name="vxvoice" sourcefile="vexa/voice.cpp" isdevice="yes" runnable="no">
		<description>Vexa Voice Chip</description>
		<rom name="voice.bin" size="2048" crc="00000030"/>
	</machine>
	<machine name="z80" sourcefile="cpu/z80.cpp" isdevice="yes" runnable="no">
		<description>Zilog Z80</description>
	</machine>
	<machine name="speaker" sourcefile="sound/spkr.cpp" isdevice="yes" runnable="no">
		<description>Speaker</description>
	</machine>
	<machine name="netlist_cpu" sourcefile="netlist.cpp" isdevice="yes" runnable="no">
		<description>Netlist CPU</description>
		<disk name="netdisk"/>
	</machine>
</mame>
)XML";

// Sets only what nearly every expected game has to state. The other fields keep the defaults of
// GameFacts, so a caller assigns just those its listing entry gives, and a field it leaves alone
// is still compared.
GameFacts facts(std::string name, std::string cloneOf, std::string status, bool mechanical,
                bool needsFiles) {
    GameFacts game;
    game.name = std::move(name);
    game.cloneOf = std::move(cloneOf);
    game.status = std::move(status);
    game.mechanical = mechanical;
    game.needsFiles = needsFiles;
    return game;
}

// What the reader must make of kListing after settling, in the listing's order. The BIOS set and
// the four device machines have no entry here. Tests pick entries by index, so a new game in the
// middle shifts those indexes as well as the comparison with the listing.
GameFactsTable expectedFacts() {
    GameFacts vxrally = facts("vxrally", "", "good", false, true);
    // The listing refers to z80 twice, vxvoice and speaker. Only vxvoice has a ROM of its own, so
    // it alone is expected.
    vxrally.devices = {"vxvoice"};
    vxrally.players = 2;
    // The input element gives no button count here, so it comes from the controls: two joysticks
    // of 2 buttons each make 2, not 4.
    vxrally.buttons = 2;
    // The joysticks of players 1 and 2 are alike and become one entry. The pedal names no ways,
    // which reads as 0.
    vxrally.controls = {{"joy", 8}, {"pedal", 0}};
    vxrally.screens = 1;
    vxrally.emulation = "good";
    vxrally.saveState = "supported";
    vxrally.features = {{"sound", "imperfect"}};
    vxrally.sampleOf = "vxrally";
    vxrally.sourceFile = "vexa/rally.cpp";

    GameFacts vxrallyj = facts("vxrallyj", "vxrally", "imperfect", false, true);
    vxrallyj.romOf = "vxrally";
    vxrallyj.devices = {"vxvoice"};
    vxrallyj.players = 2;
    // Here the count stands on the input element itself, and the control has none.
    vxrallyj.buttons = 2;
    vxrallyj.controls = {{"joy", 8}};
    vxrallyj.screens = 1;
    vxrallyj.emulation = "good";
    vxrallyj.saveState = "unsupported";
    // The listing says overall="unemulated" instead of status; either attribute ends up as the
    // feature's status.
    vxrallyj.features = {{"graphics", "unemulated"}};
    vxrallyj.sampleOf = "vxrally";
    vxrallyj.sourceFile = "vexa/rally.cpp";

    // Without display and input elements, the screens, players, buttons and controls stay at their
    // defaults.
    GameFacts vxrallyu = facts("vxrallyu", "vxrally", "good", false, true);
    vxrallyu.romOf = "vxrally";
    vxrallyu.emulation = "good";
    vxrallyu.saveState = "supported";
    vxrallyu.sourceFile = "vexa/rally.cpp";

    // The ismechanical attribute gives the first flag. Its one ROM has no checksum, yet the game
    // still needs files.
    GameFacts tolfruit = facts("tolfruit", "", "preliminary", true, true);
    tolfruit.emulation = "preliminary";
    tolfruit.saveState = "unsupported";
    tolfruit.sourceFile = "tolvo/fruit.cpp";

    GameFacts nvfight = facts("nvfight", "", "imperfect", false, true);
    nvfight.romOf = "nvbios";
    nvfight.players = 2;
    nvfight.buttons = 4;
    nvfight.controls = {{"joy", 8}};
    nvfight.screens = 1;
    nvfight.emulation = "good";
    nvfight.saveState = "supported";
    // There is no feature element in this entry. The older form puts sound, color and graphics on
    // the driver, and only the one that is not "good" becomes a feature.
    nvfight.features = {{"sound", "imperfect"}};
    nvfight.sourceFile = "nova/nvsys.cpp";

    GameFacts vxdisc = facts("vxdisc", "", "good", false, true);
    // Of three disks, vxdisc2 is optional and vxdiscb is marked nodump, so only the first is
    // required.
    vxdisc.disks = {"vxdisc"};
    vxdisc.players = 1;
    vxdisc.buttons = 3;
    vxdisc.controls = {{"trackball", 0}};
    // The driver gives only a status, so emulation and saveState stay empty instead of being
    // filled in from it.
    vxdisc.sourceFile = "vexa/disc.cpp";

    // It has no ROMs, and the device it refers to, netlist_cpu, lists only a disk. That device is
    // therefore neither among the game's devices nor a reason to need files.
    GameFacts tolpong = facts("tolpong", "", "good", false, false);
    tolpong.players = 2;
    tolpong.controls = {{"paddle", 0}};
    tolpong.sourceFile = "tolvo/pong.cpp";

    // Without a driver element the status is empty, which keeps "not stated" apart from "good".
    GameFacts vxquiet = facts("vxquiet", "", "", false, true);
    vxquiet.sourceFile = "vexa/quiet.cpp";

    GameFacts tolbox = facts("tolbox", "", "good", false, false);
    tolbox.screens = 1;
    tolbox.emulation = "good";
    tolbox.saveState = "supported";
    tolbox.sourceFile = "tolvo/box.cpp";
    // The cartridge slot and the software list show up as this flag alone. They do not make the
    // machine need files: needsFiles is false above.
    tolbox.media = true;

    GameFacts vxtwin = facts("vxtwin", "", "good", false, true);
    vxtwin.players = 1;
    vxtwin.buttons = 1;
    vxtwin.controls = {{"joy", 4}};
    // The first display is rotated by 270 and the second by 0, and the game still counts as
    // vertical. Both count towards screens.
    vxtwin.vertical = true;
    vxtwin.screens = 2;
    vxtwin.emulation = "good";
    vxtwin.saveState = "unsupported";
    vxtwin.sourceFile = "vexa/twin.cpp";

    return {vxrally, vxrallyj, vxrallyu, tolfruit, nvfight,
            vxdisc,  tolpong,  vxquiet,  tolbox,   vxtwin};
}

// True marks a BIOS set and false a device, as the words in the saved file show. The devices z80
// and speaker have no files and netlist_cpu has only a disk, so none of them is a support set.
const SupportSets kSupportSets = {{"nvbios", true}, {"vxvoice", false}};

struct ReadFacts {
    GameFactsTable facts;
    SupportSets supportSets;
    // Counted by the reader's other callback, the one for ROMType entries, so that the list of
    // games is checked independently of the facts.
    int games = 0;
};

// Through the filter the reader sees in use, or without it, in pieces of
// the given size, then settled as a build settles them.
ReadFacts readFacts(const std::string& listing, size_t piece, bool filtered) {
    ReadFacts read;
    MameXmlReader reader([&read](ROMType&&) { ++read.games; });
    // Both callbacks write into the local result by reference, and must be in place before the
    // first piece is fed.
    reader.SetFactsHandler([&read](GameFacts&& game) { read.facts.push_back(std::move(game)); });
    UnreadElementFilter filter;
    for (size_t at = 0; at < listing.size(); at += piece) {
        // The final piece is whatever remains: 30 bytes in pieces of 13 go in as 13, 13 and 4, and
        // only the 4 are marked as last.
        size_t size = std::min(piece, listing.size() - at);
        bool last = at + size >= listing.size();
        if (filtered) {
            // One filter serves the whole loop, since a tag cut by a piece boundary can only be
            // recognised with what came before it. It has to learn of the end just as the reader
            // does.
            const std::string& kept = filter.Filter(listing.data() + at, size, last);
            EXPECT_TRUE(reader.Feed(kept.data(), kept.size(), last));
        } else {
            EXPECT_TRUE(reader.Feed(listing.data() + at, size, last));
        }
    }
    // Taken only after the last piece: the BIOS set and the devices stand behind the games that
    // refer to them, so the sets are not complete any earlier.
    read.supportSets = reader.TakeSupportSets();
    EXPECT_EQ(settleSetLayouts(read.facts, read.supportSets), 0);
    return read;
}

// Pieces of one byte break every tag, name and value; 13 bytes cut at ever shifting places. All
// six combinations must give the same facts, which shows that the filter removes nothing the
// reader needs and that piece boundaries leave no trace.
TEST(GameFactsTest, ComeFromTheListingWithTheFilterOrWithoutInAnyPieces) {
    const GameFactsTable expected = expectedFacts();
    for (bool filtered : {true, false}) {
        for (size_t piece : {size_t{1}, size_t{13}, size_t{4096}}) {
            SCOPED_TRACE(std::string(filtered ? "filtered" : "whole") + " in pieces of " +
                         std::to_string(piece));
            ReadFacts read = readFacts(kListing, piece, filtered);
            // Must stop the test on a mismatch, as the loop below indexes the facts that were read
            // by the expected size.
            ASSERT_EQ(read.facts.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(read.facts[i], expected[i]);
            EXPECT_EQ(read.supportSets, kSupportSets);
            // Of the fifteen machines, the four devices and the BIOS set are not passed on as
            // games.
            EXPECT_EQ(read.games, 10);
        }
    }
}

// Checks the filter's output text directly. The exact strings also fix the order in which it
// writes attributes, which need not be the listing's, and the line feed after each element.
TEST(GameFactsTest, FilterKeepsWhatTheFactsTakeCutDown) {
    UnreadElementFilter filter;
    std::string listing = kListing;
    std::string kept = filter.Filter(listing.data(), listing.size(), true);
    auto count = [&kept](const std::string& line) {
        size_t found = 0;
        // Moves on by one character, not by the length of the match, so that two neighbouring
        // lines sharing a line feed are both found. Otherwise a repeated "\n<rom/>\n" would be
        // missed.
        for (size_t at = kept.find(line); at != std::string::npos; at = kept.find(line, at + 1))
            ++found;
        return found;
    };
    // One ROM line a machine with ROMs, what the files are not kept.
    EXPECT_EQ(count("\n<rom/>\n"), 10u);
    // No ROM element keeps any attribute; that a machine has one is all that remains.
    EXPECT_EQ(count("<rom "), 0u);
    EXPECT_EQ(count("<disk name=\"vxdisc2\" optional=\"yes\"/>\n"), 1u);
    EXPECT_EQ(count("<disk name=\"vxdiscb\" status=\"nodump\"/>\n"), 1u);
    EXPECT_EQ(count("sha1="), 0u);
    // The filter passes repeated references on, and also those to devices without files. Sorting
    // them out is left to the later steps.
    EXPECT_EQ(count("<device_ref name=\"z80\"/>\n"), 2u);
    EXPECT_EQ(
        count("<driver status=\"imperfect\" emulation=\"good\" savestate=\"unsupported\"/>\n"), 1u);
    // Save state moves ahead of color, sound and graphics, although the listing has it last.
    EXPECT_EQ(count("<driver status=\"imperfect\" emulation=\"good\" savestate=\"supported\" "
                    "color=\"good\" sound=\"imperfect\" graphics=\"good\"/>\n"),
              1u);
    EXPECT_EQ(count("<input players=\"2\" buttons=\"4\">\n<control type=\"joy\" ways=\"8\"/>\n"
                    "</input>\n"),
              1u);
    // With the player attribute gone, the two joysticks of vxrally become identical lines. Both
    // are kept here, and the reader makes one control of them.
    EXPECT_EQ(count("<control type=\"joy\" ways=\"8\" buttons=\"2\"/>\n"), 2u);
    EXPECT_EQ(count("<display rotate=\"270\"/>\n"), 1u);
    // The slot loses its attributes and its extension, but an empty instance element stays within
    // it.
    EXPECT_EQ(count("<device><instance/></device>\n"), 1u);
    EXPECT_EQ(count("<softwarelist/>\n"), 1u);
    EXPECT_EQ(count("<feature type=\"graphics\" overall=\"unemulated\"/>\n"), 1u);
    // The opening bracket matters: sampleof and the driver's sound attribute are kept, and only
    // the elements of those names must go. Likewise "player=" does not match "players=".
    for (const char* gone : {"<sample", "<sound", "<dipswitch", "<dipvalue", "<biosset",
                             "<extension", "width=", "player="}) {
        SCOPED_TRACE(gone);
        EXPECT_EQ(count(gone), 0u);
    }
}

// One ordinary record with every list filled and one with awkward characters go through a save, a
// comparison of the exact text, and a load. Any change to the written format fails here, a
// reminder that files already saved must still be readable.
TEST(GameFactsTest, FileReadsBackWhatWasWrittenTabsAndLineFeedsIncluded) {
    SettingsFolder settings;
    GameFactsTable odd = {facts("vxrallyj", "vxrally", "imperfect", false, true),
                          facts("tab\tname", "new\nline", "good", true, false)};
    odd[0].romOf = "vxrally";
    // The backslash must be doubled in the file, or the reader would take "\c" for an escape.
    odd[0].devices = {"vxvoice", "vx\\chip"};
    odd[0].disks = {"vxdisc"};
    odd[0].players = 2;
    odd[0].buttons = 6;
    odd[0].controls = {{"joy", 8}, {"dial", 0}};
    odd[0].vertical = true;
    odd[0].screens = 3;
    odd[0].emulation = "good";
    odd[0].saveState = "unsupported";
    odd[0].features = {{"sound", "imperfect"}};
    odd[0].sampleOf = "vxrally";
    odd[0].sourceFile = "vexa/rally.cpp";
    odd[1].bios = true;
    odd[1].media = true;
    SupportSets sets = {{"nvbios", true}, {"vx\tvoice", false}};
    ASSERT_TRUE(saveGameFacts(odd, sets));
    // A record has sixteen fixed fields, then devices, disks, controls and features, each led by
    // its count; controls and features take two fields an entry. So "2 joy 8 dial 0" is two
    // controls, and an empty list is a plain 0. A tab or line feed within a name is written as an
    // escape, since the real ones separate fields and records. Support sets follow with an empty
    // first field, which tells them from games.
    EXPECT_EQ(readFile(settings.Folder() + "/GameFacts"),
              "Joyvault game facts 3\n"
              "vxrallyj\tvxrally\timperfect\t0\t0\t1\tvxrally\t2\t6\t1\t3\tgood\tunsupported\t"
              "vxrally\tvexa/rally.cpp\t0\t2\tvxvoice\tvx\\\\chip\t1\tvxdisc\t2\tjoy\t8\tdial\t0\t"
              "1\tsound\timperfect\n"
              "tab\\tname\tnew\\nline\tgood\t1\t1\t0\t\t0\t0\t0\t0\t\t\t\t\t1\t0\t0\t0\t0\n"
              "\tnvbios\tbios\n"
              "\tvx\\tvoice\tdevice\n");
    StoredFacts stored = loadStoredFacts();
    EXPECT_EQ(stored.games, odd);
    EXPECT_EQ(stored.supportSets, sets);
    EXPECT_FALSE(stored.old);
    EXPECT_FALSE(gameFactsAreOld());
}

// Both older formats have six fields a record and no support sets. The same name, vx\rallyj, is
// stored with one backslash in version 1 and two in version 2, so unescaping must depend on the
// header. The carriage returns in the first case must not end up in a field.
TEST(GameFactsTest, EarlierVersionsStillReadAndSayTheyAreOld) {
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        // As the first version wrote them: fields as they are, a backslash plain.
        {"version 1",
         "Joyvault game facts 1\r\nvxrally\t\tgood\t0\t0\t1\r\n"
         "vx\\rallyj\tvxrally\timperfect\t0\t0\t1\n"},
        {"version 2",
         "Joyvault game facts 2\nvxrally\t\tgood\t0\t0\t1\n"
         "vx\\\\rallyj\tvxrally\timperfect\t0\t0\t1\n"},
    };
    GameFactsTable expected = {facts("vxrally", "", "good", false, true),
                               facts("vx\\rallyj", "vxrally", "imperfect", false, true)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        writeFile(settings.Folder() + "/GameFacts", c.content);
        EXPECT_TRUE(gameFactsAreOld());
        // An old file is still a good one: loading it reports nothing and only sets the old flag.
        captureStderr();
        StoredFacts stored = loadStoredFacts();
        EXPECT_EQ(capturedStderr(), "");
        EXPECT_EQ(stored.games, expected);
        EXPECT_TRUE(stored.supportSets.empty());
        EXPECT_TRUE(stored.old);
    }
}

// Whatever the file holds, loading gives the records that are sound. A missing file passes
// silently, while an empty or damaged one is reported.
TEST(GameFactsTest, DamagedOrMissingFileGivesNoFacts) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        bool saysSo;
        size_t records;
    } cases[] = {
        {"missing", nullptr, false, 0},
        {"empty", "", true, 0},
        {"another format", "Joyvault game facts 9\nvxrally\t\tgood\t0\t0\t1\n", true, 0},
        {"binary", "\x89PNG\r\n\x1a\n", true, 0},
        {"later version", "Joyvault game facts 4\nvxrally\t\tgood\t0\t0\t1\n", true, 0},
        {"old fields in the new version", "Joyvault game facts 3\nvxrally\t\tgood\t0\t0\t1\n", true,
         0},
        {"a list longer than its record",
         "Joyvault game facts 3\n"
         "vxrally\t\tgood\t0\t0\t1\t\t0\t0\t0\t0\t\t\t\t\t0\t3\tz80\t0\t0\t0\n",
         true, 0},
        {"ways not a number",
         "Joyvault game facts 3\n"
         "vxrally\t\tgood\t0\t0\t1\t\t0\t0\t0\t0\t\t\t\t\t0\t0\t0\t1\tjoy\teight\t0\n",
         true, 0},
        {"a support set of no kind", "Joyvault game facts 3\n\tnvbios\tgame\n", true, 0},
        {"a good record and a bad one",
         "Joyvault game facts 3\n"
         "vxrally\t\tgood\t0\t0\t1\t\t0\t0\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\n"
         "vxrallyj\t\tgood\t0\t0\t1\t\t0\t0\t0\t0\t\t\t\t\t0\t0\t0\t0\n",
         true, 1},
        // A damaged record is left out, so that the facts no longer fit.
        {"short records",
         "Joyvault game facts 1\nvxrally\nvxrallyj\tvxrally\nvxdisc\t\tgood\t0\t0\t0\n", true, 1},
        {"a bad flag", "Joyvault game facts 2\nvxrally\t\tgood\t0\tyes\t1\n", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        std::string path = settings.Folder() + "/GameFacts";
        // An empty string still creates a file, which is what separates the "empty" case from the
        // "missing" one.
        if (c.content != nullptr) writeFile(path, c.content);
        captureStderr();
        GameFactsTable read = loadGameFacts();
        std::string said = capturedStderr();
        // Records are judged one at a time. In "a good record and a bad one" the second lacks its
        // last list count, so 1 remains; in "short records" the two cut ones go and vxdisc stays.
        EXPECT_EQ(read.size(), c.records);
        // Counting line feeds holds the loader to one message a file, however many records are
        // bad: "short records" has two of them and still expects a single line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.saysSo ? 1 : 0) << said;
    }
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does. A loader that skipped the check of the file's type could hang this test instead of
// failing it.
TEST(GameFactsTest, FifoInItsPlaceIsNotRead) {
    SettingsFolder settings;
    std::string path = settings.Folder() + "/GameFacts";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    captureStderr();
    GameFactsTable read = loadGameFacts();
    std::string said = capturedStderr();
    EXPECT_TRUE(read.empty());
    EXPECT_NE(said.find("not a plain file"), std::string::npos);
}

TEST(GameFactsTest, SavedBesideRomListInItsOrderOrRemoved) {
    SettingsFolder settings;
    RomTable games = {game("vxrally", "Vexa Rally"), game("tolpong", "Tolvo Pong [TTL]"),
                      game("vxrallyj", "Vexa Rally (Japan)")};
    const GameFactsTable expected = expectedFacts();
    // Indexes into expectedFacts(): 0 is vxrally, 6 is tolpong and 1 is vxrallyj, the same order
    // as the games above.
    GameFactsTable inListingOrder = {expected[0], expected[6], expected[1]};
    ASSERT_TRUE(saveRomFile(games, &inListingOrder, kSupportSets));
    StoredFacts saved = loadStoredFacts();
    // Checked with ASSERT because the lines below index all three records.
    ASSERT_EQ(saved.games.size(), 3u);
    // The game given second is saved first: Tolvo Pong sorts before Vexa Rally, and the facts
    // follow the sorted list, not the order they came in.
    EXPECT_EQ(saved.games[0].name, "tolpong");
    EXPECT_EQ(saved.games[1].name, "vxrally");
    EXPECT_EQ(saved.games[2], expected[1]);
    EXPECT_EQ(saved.supportSets, kSupportSets);
    // Nothing but the two files: no temporary file is left beside them.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(settings.Folder()))
        ++files;
    EXPECT_EQ(files, 2u);

    // Saving a list without facts has to delete the earlier facts file, or facts from another
    // listing would stay beside the new list.
    ASSERT_TRUE(saveRomFile(games));
    EXPECT_FALSE(exists(settings.Folder() + "/GameFacts"));
}

}  // namespace
}  // namespace jv::test
