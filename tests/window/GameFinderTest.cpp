// SPDX-License-Identifier: MIT
// Finds and filters over a small catalogue of our own.
#include <gtest/gtest.h>
#include <window/GameFinder.h>

#include <string>
#include <vector>

namespace jv::test {
namespace {

// Finds games in a small catalogue by words, check boxes and narrowing, and compares the indexes
// of the records that pass. The first tests use a finder with flags only; the later ones add
// years, categories, players, buttons and controls to the same six games. The catalogue is set
// first, because flags and facts are then given by record index. Words and boxes are passed with
// each search, whereas narrowing is set on the finder and stays there. Two tests check the parsing
// of the words and the mapping of controls on their own.
ROMType record(std::string name, std::string desc, std::string manu) {
    ROMType game;
    game.name = std::move(name);
    game.desc = std::move(desc);
    game.manu = std::move(manu);
    return game;
}

// In title order, as the catalogue holds them.
const RomTable kGames = {
    record("astrobon", "Astro Bonanza", "Vexa"),                      // 0 present
    record("astrobonj", "Astro Bonanza (Japan)", "Vexa"),             // 1 clone, present
    record("fruitfz", "Fruit Frenzy", "Tolvo Leisure"),               // 2 mechanical
    record("gemcave", "Gem Cave Panic", "Copperfield & Lantern"),     // 3 favourite, present
    record("pixpel", "Pixel Pelican 2000", "Marrowind Electronics"),  // 4 not working
    record("zaptron", "ZAPTRON 3000", "Copperfield & Lantern"),       // 5 present, favourite
};

GameFinder finderOfTheGames() {
    GameFinder finder;
    // Comes before the flags, since a flag for an index outside the catalogue is ignored.
    finder.SetCatalogue(kGames.data(), static_cast<int32>(kGames.size()));
    for (int32 present : {0, 1, 3, 5}) finder.SetFlag(present, GameFinder::kPresent, true);
    finder.SetFlag(1, GameFinder::kClone, true);
    finder.SetFlag(2, GameFinder::kMachine, true);
    // The game that does not work carries the same flag as the mechanical one, so hiding machines
    // removes both 2 and 4.
    finder.SetFlag(4, GameFinder::kMachine, true);
    finder.SetFlag(3, GameFinder::kFavourite, true);
    finder.SetFlag(5, GameFinder::kFavourite, true);
    return finder;
}

struct FindCase {
    const char* name;
    FindSettings settings;
    // Compared as a vector, so the order counts too: matches come in catalogue order.
    std::vector<int32> records;
};

FindSettings words(const char* text) {
    FindSettings settings;
    settings.words = text;
    return settings;
}

// Takes the settings by value and sets the one box named by the member pointer, so calls can be
// nested to tick several.
FindSettings with(FindSettings settings, bool FindSettings::*box) {
    settings.*box = true;
    return settings;
}

// Every word must be found, but each may be in a different value: "3000 lantern" takes 3000 from
// zaptron's title and lantern from its maker. Boxes narrow further: "a" is in all six games,
// available leaves 0, 1, 3 and 5, and hiding clones drops 1, which gives {0, 3, 5}.
const FindCase kCases[] = {
    {"NothingFindsEverything", {}, {0, 1, 2, 3, 4, 5}},
    {"OnlyBlanksFindEverything", words("  \t "), {0, 1, 2, 3, 4, 5}},
    {"AWordOfATitle", words("bonanza"), {0, 1}},
    {"CaseDoesNotMatter", words("zApTrOn"), {5}},
    {"WordsInAnyOrder", words("panic gem"), {3}},
    {"EveryWordMustBeThere", words("gem zaptron"), {}},
    {"TheRomName", words("pixpel"), {4}},
    {"TheMaker", words("copperfield"), {3, 5}},
    {"TitleAndMakerTogether", words("3000 lantern"), {5}},
    {"PartsOfWords", words("tro"), {0, 1, 4, 5}},  // "Electronics" too
    {"NoMatch", words("qwerty"), {}},
    {"AWordAcrossTwoValuesIsNoMatch", words("frenzyfruitfz"), {}},
    {"AvailableOnly", with({}, &FindSettings::availableOnly), {0, 1, 3, 5}},
    {"HideClonesKeepsTheParent", with({}, &FindSettings::hideClones), {0, 2, 3, 4, 5}},
    {"HideMachines", with({}, &FindSettings::hideMachines), {0, 1, 3, 5}},
    {"FavouritesOnly", with({}, &FindSettings::favouritesOnly), {3, 5}},
    {"ACloneFoundByItsWordsIsStillHidden", with(words("bonanza"), &FindSettings::hideClones), {0}},
    {"BoxesTogether",
     with(with(words("a"), &FindSettings::availableOnly), &FindSettings::hideClones),
     {0, 3, 5}},
    {"AFavouriteThatIsFound", with(words("gem"), &FindSettings::favouritesOnly), {3}},
};

class GameFinderTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(GameFinderTest, FindsTheRecordsThatPass) {
    // Built anew for each case, so no flag or setting carries over.
    GameFinder finder = finderOfTheGames();
    EXPECT_EQ(finder.Matching(GetParam().settings), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Table, GameFinderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameFinderFlagsTest, FlagsGoOnAndOffAndBadRecordsAreIgnored) {
    GameFinder finder = finderOfTheGames();
    finder.SetFlag(3, GameFinder::kFavourite, false);
    // The valid indexes are 0 to 5, so -1 and 6 lie just outside at either end. Neither may change
    // another record or be remembered.
    finder.SetFlag(-1, GameFinder::kFavourite, true);
    finder.SetFlag(6, GameFinder::kFavourite, true);
    EXPECT_FALSE(finder.HasFlag(6, GameFinder::kFavourite));
    EXPECT_EQ(finder.Matching(with({}, &FindSettings::favouritesOnly)), std::vector<int32>{5});
    // Clearing one flag leaves the record's other flags as they were.
    EXPECT_TRUE(finder.HasFlag(3, GameFinder::kPresent));
}

// The same games with a year, a category and what it takes to play them.
struct Facts {
    const char* year;
    const char* category;
    int players;
    int buttons;
    std::vector<GameControl> controls;
    bool vertical;
    // True only for pixpel, which also has a keyboard and is the one game that hiding computers
    // removes.
    bool media;
};
// Row i belongs to game i of kGames, so the two tables must keep the same order and this one must
// have a row for each game.
const Facts kFacts[] = {
    {"1981", "Shooter / Flying Vertical", 2, 1, {{"joy", 8}}, true, false},         // astrobon
    {"1981", "Shooter / Flying Vertical", 2, 1, {{"joy", 8}}, true, false},         // astrobonj
    {"1990", "Slot Machine", 1, 6, {{"gambling", 0}}, false, false},                // fruitfz
    {"1983", "Maze / Collect", 4, 1, {{"joy", 4}}, false, false},                   // gemcave
    {"2000", "Computer / Home", 1, 0, {{"keyboard", 0}}, false, true},              // pixpel
    {"198?", "Driving / Race", 2, 3, {{"paddle", 0}, {"pedal", 0}}, false, false},  // zaptron
};

struct GamesWithFacts {
    GamesWithFacts() {
        // The years go into the struct's own copy of the games before the finder is given it, as
        // kGames is constant and has none.
        for (size_t i = 0; i < games.size(); ++i) games[i].year = kFacts[i].year;
        finder.SetCatalogue(games.data(), static_cast<int32>(games.size()));
        std::vector<std::string> categories;
        for (size_t i = 0; i < games.size(); ++i) {
            GameFacts facts;
            facts.players = kFacts[i].players;
            facts.buttons = kFacts[i].buttons;
            facts.controls = kFacts[i].controls;
            facts.vertical = kFacts[i].vertical;
            facts.media = kFacts[i].media;
            finder.SetPlayNeeds(static_cast<int32>(i), facts);
            categories.emplace_back(kFacts[i].category);
        }
        // Categories are handed over in one go, with position i for record i, unlike the play
        // needs, which are set record by record.
        finder.SetCategoryTexts(std::move(categories));
    }
    // Declared ahead of the finder, so it is filled before and destroyed after the object that was
    // given its data.
    RomTable games = kGames;
    GameFinder finder;
};

TEST(GameFinderSyntaxTest, WordsNarrowedToAFieldOrTakenWhole) {
    struct Case {
        const char* name;
        const char* words;
        std::vector<int32> records;
    };
    // Player counts are 2, 2, 1, 4, 1 and 2, so "players:2" finds 0, 1 and 5, and "players:2+"
    // adds 3. A known prefix with no text is dropped, so "cat:" finds everything, as when someone
    // is still typing. An unknown prefix is searched for with its colon, so "slot:machine" misses
    // the category "Slot Machine".
    const Case cases[] = {
        {"a plain word matches the year", "1981", {0, 1}},
        {"a plain word matches the category", "maze", {3}},
        {"part of a year", "198", {0, 1, 3, 5}},
        {"year: narrows to the year", "year:1983", {3}},
        {"year: does not look in the title", "year:3000", {}},
        {"maker: narrows to the maker", "maker:vexa", {0, 1}},
        {"maker: does not look in the title", "maker:bonanza", {}},
        {"name: narrows to the ROM name", "name:astro", {0, 1}},
        {"name: does not look in the title", "name:pelican", {}},
        {"cat: narrows to the category", "cat:shooter", {0, 1}},
        {"cat: does not look in the maker", "cat:vexa", {}},
        {"players: is exact", "players:2", {0, 1, 5}},
        {"players:N+ is at least", "players:2+", {0, 1, 3, 5}},
        {"players:1+ and a word", "players:1+ frenzy", {2}},
        {"players: with no count is a plain word", "players:two", {}},
        {"an unknown prefix is a plain word", "slot:machine", {}},
        {"a prefix in capitals is the same prefix", "MAKER:Vexa", {0, 1}},
        {"a prefix alone is no word yet", "cat:", {0, 1, 2, 3, 4, 5}},
        {"a quoted word matches as one", "\"gem cave\"", {3}},
        {"a quoted word is not two words", "\"cave gem\"", {}},
        {"a quote never closed runs to the end", "\"pixel pel", {4}},
        {"a prefix with a quoted text", "cat:\"flying vertical\" japan", {1}},
        {"a quoted colon is a plain word", "\"maze / collect\"", {3}},
        {"a word across two fields is no match", "\"vexa 1981\"", {}},
        {"every term must match", "year:1981 maker:tolvo", {}},
    };
    // One finder serves all the cases, because the words are passed to each search and nothing is
    // set between them.
    GamesWithFacts games;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(games.finder.Matching(words(c.words)), c.records);
    }
}

TEST(GameFinderSyntaxTest, TermsOfAFind) {
    using Field = FindTerm::Field;
    struct Case {
        const char* typed;
        std::vector<FindTerm> terms;
    };
    // Texts are put in lower case, and a double blank or an empty pair of quotes makes no term. A
    // player count goes into the number with the flag for "+", and the text stays empty. Without a
    // number, "players:+" is an ordinary word, like the unknown "title:pac".
    const Case cases[] = {
        {"Pac  MAN", {{Field::Any, "pac"}, {Field::Any, "man"}}},
        {"\"Pac Man\"", {{Field::Any, "pac man"}}},
        {"name:pac players:2+", {{Field::Name, "pac"}, {Field::Players, "", 2, true}}},
        {"maker:\"data east\"", {{Field::Maker, "data east"}}},
        {"\"\" cat:", {}},
        {"title:pac", {{Field::Any, "title:pac"}}},
        {"players:+", {{Field::Any, "players:+"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(GameFinder::Terms(c.typed), c.terms);
    }
}

TEST(GameFinderNarrowingTest, PickedCategoryCabinetAndComputers) {
    auto cabinet = [](int players, int buttons, std::uint16_t controls, CabinetScreen screen) {
        FindNarrowing narrowing;
        narrowing.cabinet = CabinetProfile{players, buttons, controls, screen};
        return narrowing;
    };
    // The mask has one byte for each record by index, and a record past its end counts as not
    // picked: {1, 1} keeps 0 and 1 of the six.
    auto picked = [](std::vector<std::uint8_t> mask) {
        FindNarrowing narrowing;
        narrowing.picked = std::make_shared<const std::vector<std::uint8_t>>(std::move(mask));
        return narrowing;
    };
    FindNarrowing computers;
    computers.hideComputers = true;
    // With one bit to a control and the end at the next free bit, subtracting one sets every bit
    // below it, as 8 - 1 gives binary 111.
    const std::uint16_t everything = kCabinetControlEnd - 1;
    struct Case {
        const char* name;
        FindNarrowing narrowing;
        std::vector<int32> records;
    };
    // A game passes only if the cabinet has enough of everything. Two players hide gemcave, which
    // takes four. Two buttons hide fruitfz with six and zaptron with three. A paddle alone finds
    // nothing, since zaptron needs its pedal as well.
    const Case cases[] = {
        {"nothing narrowed", {}, {0, 1, 2, 3, 4, 5}},
        {"a category picked", picked({0, 0, 1, 1, 0, 1}), {2, 3, 5}},
        {"a pick shorter than the catalogue", picked({1, 1}), {0, 1}},
        {"computers hidden", computers, {0, 1, 2, 3, 5}},
        {"everything a cabinet can have",
         cabinet(8, 16, everything, CabinetScreen::Either),
         {0, 1, 2, 3, 4, 5}},
        {"a two-player cabinet hides the four-player game",
         cabinet(2, 16, everything, CabinetScreen::Either),
         {0, 1, 2, 4, 5}},
        {"two buttons hide the games of more",
         cabinet(8, 2, everything, CabinetScreen::Either),
         {0, 1, 3, 4}},
        {"an 8-way stick plays 8- and 4-way games",
         cabinet(8, 16, kStick8, CabinetScreen::Either),
         {0, 1, 3}},
        {"a 4-way stick plays no 8-way game", cabinet(8, 16, kStick4, CabinetScreen::Either), {3}},
        {"a 2-way stick plays neither", cabinet(8, 16, kStick2, CabinetScreen::Either), {}},
        {"every control the game has is needed",
         cabinet(8, 16, kPaddle, CabinetScreen::Either),
         {}},
        {"paddle and pedal", cabinet(8, 16, kPaddle | kPedal, CabinetScreen::Either), {5}},
        {"a horizontal screen hides the vertical games",
         cabinet(8, 16, everything, CabinetScreen::Horizontal),
         {2, 3, 4, 5}},
        {"a vertical screen hides the horizontal ones",
         cabinet(8, 16, everything, CabinetScreen::Vertical),
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh finder for each case, because the narrowing is kept in it and would last into
        // the next.
        GamesWithFacts games;
        games.finder.SetNarrowing(c.narrowing);
        EXPECT_EQ(games.finder.Narrows(), c.narrowing.IsActive());
        // Empty settings let every game through, so what is missing was removed by the narrowing
        // alone.
        EXPECT_EQ(games.finder.Matching({}), c.records);
    }
}

TEST(GameFinderNarrowingTest, StickWaysAndControlTypes) {
    struct Case {
        const char* name;
        std::vector<GameControl> controls;
        std::uint32_t needed;
    };
    // Odd way counts go to the stick that plays them: 3 needs a 4-way and 5 an 8-way, while 0
    // accepts any stick. A type not recognised becomes kOtherControl whatever its ways, and
    // several controls are joined bit by bit, so a game asks for all of them.
    const Case cases[] = {
        {"none", {}, 0},
        {"2-way", {{"joy", 2}}, kStick2},
        {"half 4-way plays as 4-way", {{"joy", 3}}, kStick4},
        {"half 8-way plays as 8-way", {{"joy", 5}}, kStick8},
        {"ways unstated", {{"joy", 0}}, kAnyStick},
        {"twin sticks", {{"doublejoy", 8}}, kTwinSticks},
        {"a mouse is a trackball", {{"mouse", 0}}, kTrackball},
        {"positional is a dial", {{"positional", 0}}, kDial},
        {"hanafuda is a mahjong panel", {{"hanafuda", 0}}, kMahjong},
        {"a control no cabinet has", {{"triplejoy", 8}}, kOtherControl},
        {"two of them", {{"lightgun", 0}, {"pedal", 0}}, kLightgun | kPedal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlsNeeded(c.controls), c.needed);
    }
    // Works from the cabinet's side: what it has is widened to the needs it meets. An 8-way stick
    // also meets 4-way, 2-way and unstated needs, but never the other way round, which is why a
    // 4-way cabinet finds only gemcave above. Controls other than sticks meet only themselves.
    EXPECT_EQ(needsMetBy(kStick8), kStick8 | kStick4 | kStick2 | kAnyStick);
    EXPECT_EQ(needsMetBy(kStick4), kStick4 | kStick2 | kAnyStick);
    EXPECT_EQ(needsMetBy(kStick2 | kDial), kStick2 | kAnyStick | kDial);
    EXPECT_EQ(needsMetBy(kTrackball), std::uint32_t{kTrackball});
}

}  // namespace
}  // namespace jv::test
