// SPDX-License-Identifier: MIT
// Finds and filters over a small catalogue of our own.
#include <gtest/gtest.h>
#include <window/GameFinder.h>

#include <string>
#include <vector>

namespace jv::test {
namespace {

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
    finder.SetCatalogue(kGames.data(), static_cast<int32>(kGames.size()));
    for (int32 present : {0, 1, 3, 5}) finder.SetFlag(present, GameFinder::kPresent, true);
    finder.SetFlag(1, GameFinder::kClone, true);
    finder.SetFlag(2, GameFinder::kMachine, true);
    finder.SetFlag(4, GameFinder::kMachine, true);
    finder.SetFlag(3, GameFinder::kFavourite, true);
    finder.SetFlag(5, GameFinder::kFavourite, true);
    return finder;
}

struct FindCase {
    const char* name;
    FindSettings settings;
    std::vector<int32> records;
};

FindSettings words(const char* text) {
    FindSettings settings;
    settings.words = text;
    return settings;
}

FindSettings with(FindSettings settings, bool FindSettings::*box) {
    settings.*box = true;
    return settings;
}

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
    GameFinder finder = finderOfTheGames();
    EXPECT_EQ(finder.Matching(GetParam().settings), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Table, GameFinderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameFinderFlagsTest, FlagsGoOnAndOffAndBadRecordsAreIgnored) {
    GameFinder finder = finderOfTheGames();
    finder.SetFlag(3, GameFinder::kFavourite, false);
    finder.SetFlag(-1, GameFinder::kFavourite, true);
    finder.SetFlag(6, GameFinder::kFavourite, true);
    EXPECT_FALSE(finder.HasFlag(6, GameFinder::kFavourite));
    EXPECT_EQ(finder.Matching(with({}, &FindSettings::favouritesOnly)), std::vector<int32>{5});
    EXPECT_TRUE(finder.HasFlag(3, GameFinder::kPresent));
}

}  // namespace
}  // namespace jv::test
