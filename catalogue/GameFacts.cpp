// SPDX-License-Identifier: MIT
#include "catalogue/GameFacts.h"

#include <HostPath.h>
#include <RegularFile.h>
#include <SideFile.h>
#include <catalogue/SetLayouts.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace jv {
namespace {

// One record a game: far above a million games, far below what would hold
// the window. A line holds a game's devices, disks, controls and features.
constexpr SideFileFormat kFormat{"Joyvault game facts",        3, 2, 256 << 20, 1 << 16, 2'000'000,
                                 SideFileFormat::Holds::Learnt};

// Older records hold just these: name, cloneOf, status and the flags mechanical, bios and
// needsFiles. Newer ones begin with the same six, so takeOldFields serves both.
constexpr size_t kOldFields = 6;
// The fields before a game's lists.
constexpr size_t kFixedFields = 16;
// The third field of a support set's record. Its first field is empty, which a game's name may not
// be, and that tells the two kinds of record apart.
constexpr std::string_view kBiosSet = "bios";
constexpr std::string_view kDeviceSet = "device";

using Fields = std::vector<std::string_view>;

// An empty field or "2" is refused rather than read as false, and `flag` then keeps its value.
bool parseFlag(std::string_view field, bool& flag) {
    if (field != "0" && field != "1") return false;
    flag = field == "1";
    return true;
}

bool parseCount(std::string_view field, int& count) {
    return parseSideNumber(field, count) && count >= 0;
}

// The six fields every version holds.
bool takeOldFields(const Fields& record, GameFacts& game) {
    // The fields are read by index with no look at the size: the caller must have seen at least
    // six.
    if (record[0].empty() || !parseFlag(record[3], game.mechanical) ||
        !parseFlag(record[4], game.bios) || !parseFlag(record[5], game.needsFiles))
        return false;
    game.name = record[0];
    game.cloneOf = record[1];
    game.status = record[2];
    return true;
}

// A list of `width` fields an entry, after its count at `at`.
template <typename Take>
bool takeList(const Fields& record, size_t& at, size_t width, Take take) {
    // The count is held against the fields left before any entry is read, by a division, so that a
    // huge count cannot overflow a product. With 20 fields, `at` 16 and width 2, three fields
    // follow the count and at most one entry passes.
    size_t count = 0;
    if (at >= record.size() || !parseSideNumber(record[at], count) ||
        count > (record.size() - at - 1) / width)
        return false;
    // Steps from the count to the first entry; the loop then leaves `at` just past the last one,
    // where the next list's count stands.
    ++at;
    for (size_t i = 0; i < count; ++i, at += width)
        if (!take(&record[at])) return false;
    return true;
}

// Takes fields 6 to 15 by their place, then four lists in the order eachRecord writes them:
// devices, disks, controls, features. Even when all four are empty their counts are there, so a
// record has at least 20 fields. On false `game` may be half filled, and the caller has to drop
// it.
bool takeNewFields(const Fields& record, GameFacts& game) {
    if (record.size() < kFixedFields + 4 || !parseCount(record[7], game.players) ||
        !parseCount(record[8], game.buttons) || !parseFlag(record[9], game.vertical) ||
        !parseCount(record[10], game.screens) || !parseFlag(record[15], game.media))
        return false;
    game.romOf = record[6];
    game.emulation = record[11];
    game.saveState = record[12];
    game.sampleOf = record[13];
    game.sourceFile = record[14];
    size_t at = kFixedFields;
    bool whole = takeList(record, at, 1,
                          [&](const std::string_view* name) {
                              game.devices.emplace_back(*name);
                              return true;
                          }) &&
                 takeList(record, at, 1,
                          [&](const std::string_view* name) {
                              game.disks.emplace_back(*name);
                              return true;
                          }) &&
                 takeList(record, at, 2,
                          [&](const std::string_view* pair) {
                              GameControl control{std::string(pair[0]), 0};
                              if (!parseCount(pair[1], control.ways)) return false;
                              game.controls.push_back(std::move(control));
                              return true;
                          }) &&
                 takeList(record, at, 2, [&](const std::string_view* pair) {
                     game.features.push_back({std::string(pair[0]), std::string(pair[1])});
                     return true;
                 });
    // Fields left over after the fourth list refuse the record, even when each list was read well.
    return whole && at == record.size();
}

// A record's fields, in `fields`; escaped ones are unescaped into
// `unescaped`, which the views then stand in. False when an escape is broken.
bool splitRecord(std::string_view line, bool escaped, Fields& fields,
                 std::deque<std::string>& unescaped) {
    fields.clear();
    // Counts the strings of `unescaped` this line has taken. They are used again for each line, so
    // the views of one record must be copied before the next line is split.
    size_t used = 0;
    size_t start = 0;
    bool escapes = false;
    // One pass over the bytes: the fields are short, too short for a search a field.
    for (size_t at = 0; at <= line.size(); ++at) {
        // A tab is made up past the end so that the last field closes like the others: an empty
        // line gives one empty field.
        char c = at < line.size() ? line[at] : '\t';
        if (c == '\\') escapes = true;
        if (c != '\t') continue;
        std::string_view field = line.substr(start, at - start);
        // Only a field with a backslash in it is copied; the others stay views into the line.
        if (escaped && escapes) {
            if (used == unescaped.size()) unescaped.emplace_back();
            if (!unescapeField(field, unescaped[used])) return false;
            field = unescaped[used++];
        }
        fields.push_back(field);
        start = at + 1;
        escapes = false;
    }
    return true;
}

}  // namespace

// Reads the records of a file or a text alike. A record that does not fit marks the file damaged
// and is left out, and the reading goes on. False means the head is not ours, and `facts` is then
// empty.
bool readGameFacts(SideFileReader& file, StoredFacts& facts) {
    facts = StoredFacts{};
    if (file.Head() != SideFileHead::Ours) return false;
    facts.old = file.Version() < kFormat.version;
    const bool escaped = file.Escaped();
    // Split here rather than by SideFileReader::Next: a game has some twenty
    // fields, and at start every one counts.
    std::string_view line;
    Fields record;
    std::deque<std::string> unescaped;  // stays in place as it grows: views stand in it
    while (file.NextRecordLine(line)) {
        if (!splitRecord(line, escaped, record, unescaped)) {
            file.MarkDamaged();
            continue;
        }
        // The fields "", "abc", "device" make a support set that is no BIOS. Three fields with a
        // name in the first go on to the game branch, where they are too few. Old files hold no
        // support sets, so there such a record is damage.
        if (!facts.old && record.size() == 3 && record[0].empty()) {
            if (record[1].empty() || (record[2] != kBiosSet && record[2] != kDeviceSet)) {
                file.MarkDamaged();
                continue;
            }
            facts.supportSets.push_back({std::string(record[1]), record[2] == kBiosSet});
            continue;
        }
        // Built in place at the end of the table, and taken off again below when the record turns
        // out not to fit.
        GameFacts& game = facts.games.emplace_back();
        bool fits = facts.old ? record.size() == kOldFields && takeOldFields(record, game)
                              : record.size() >= kFixedFields && takeOldFields(record, game) &&
                                    takeNewFields(record, game);
        if (!fits) {
            facts.games.pop_back();
            file.MarkDamaged();
        }
    }
    return true;
}

namespace {

// Each record of the file, games in `order` first, to `put`.
template <typename Put>
void eachRecord(const GameFactsTable& facts, const SupportSets& supportSets,
                const std::vector<std::uint32_t>& order, Put put) {
    std::vector<std::string> record;
    for (std::uint32_t index : order) {
        // The indices are not checked: each must be below facts.size(). A game whose index is not
        // in `order` is not written.
        const GameFacts& game = facts[index];
        auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
        // The places of these sixteen fields are the file format. takeOldFields, takeNewFields and
        // loadSetLayouts read them by number, so a field moved here must move there too.
        record = {game.name,
                  game.cloneOf,
                  game.status,
                  flag(game.mechanical),
                  flag(game.bios),
                  flag(game.needsFiles),
                  game.romOf,
                  sideNumber(game.players),
                  sideNumber(game.buttons),
                  flag(game.vertical),
                  sideNumber(game.screens),
                  game.emulation,
                  game.saveState,
                  game.sampleOf,
                  game.sourceFile,
                  flag(game.media)};
        // Each list follows its own count. A game with two devices and nothing else ends in "2",
        // the two names, "0", "0", "0", which makes 22 fields.
        record.push_back(sideNumber(static_cast<long long>(game.devices.size())));
        record.insert(record.end(), game.devices.begin(), game.devices.end());
        record.push_back(sideNumber(static_cast<long long>(game.disks.size())));
        record.insert(record.end(), game.disks.begin(), game.disks.end());
        record.push_back(sideNumber(static_cast<long long>(game.controls.size())));
        for (const GameControl& control : game.controls) {
            record.push_back(control.type);
            record.push_back(sideNumber(control.ways));
        }
        record.push_back(sideNumber(static_cast<long long>(game.features.size())));
        for (const GameFeature& feature : game.features) {
            record.push_back(feature.type);
            record.push_back(feature.status);
        }
        put(record);
    }
    for (const SupportSet& set : supportSets)
        put(std::vector<std::string>{"", set.name, std::string(set.bios ? kBiosSet : kDeviceSet)});
}

std::vector<std::uint32_t> asTheyStand(const GameFactsTable& facts) {
    std::vector<std::uint32_t> order(facts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    return order;
}

}  // namespace

// `order` is also the order the games have when read back, since the reader appends them as they
// come.
bool saveGameFacts(const GameFactsTable& facts, const SupportSets& supportSets,
                   const std::vector<std::uint32_t>& order) {
    SideFileWriter file(hostPath(kGameFactsPath), kFormat);
    eachRecord(facts, supportSets, order,
               [&](const std::vector<std::string>& record) { file.Record(record); });
    return file.Commit();
}

bool saveGameFacts(const GameFactsTable& facts, const SupportSets& supportSets) {
    return saveGameFacts(facts, supportSets, asTheyStand(facts));
}

// Writes through the same eachRecord as the saved file, with the format line in front, so that
// readGameFactsText finds a head and a version to read the records by.
std::string gameFactsText(const GameFactsTable& facts, const SupportSets& supportSets) {
    std::string text = sideFormatLine(kFormat);
    eachRecord(facts, supportSets, asTheyStand(facts),
               [&](const std::vector<std::string>& record) { appendSideRecord(text, record); });
    return text;
}

StoredFacts readGameFactsText(std::string_view text) {
    StoredFacts facts;
    SideFileReader file(text, kFormat, "GameFacts");
    readGameFacts(file, facts);
    file.Finish(SideFileSay::No);
    return facts;
}

StoredFacts loadStoredFacts() {
    return loadStoredFacts(hostPath(kGameFactsPath));
}

StoredFacts loadStoredFacts(const std::string& path) {
    StoredFacts facts;
    SideFileReader file(path, kFormat);
    const char* shown = file.Path().c_str();
    // Any head but Ours leaves the facts empty.
    switch (file.Head()) {
        case SideFileHead::Missing:
        case SideFileHead::Later:
            break;
        case SideFileHead::Unreadable:
            if (file.OpenError() == kNotARegularFile)
                std::fprintf(stderr,
                             "joyvault: %s is not a plain file; the game facts are left out\n",
                             shown);
            else
                std::fprintf(stderr, "joyvault: could not read %s; the game facts are left out\n",
                             shown);
            break;
        case SideFileHead::NotOurs:
            std::fprintf(stderr,
                         "joyvault: %s is not a game facts file; the game facts are left out\n",
                         shown);
            break;
        case SideFileHead::Ours:
            readGameFacts(file, facts);
            break;
    }
    file.Finish();
    return facts;
}

// Reads the game facts file again for the set layouts alone, and is less strict than
// readGameFacts: fields it has no use for, such as the players or the controls, are not checked,
// and a record that does not fit is passed over without marking the file damaged.
SetLayouts loadSetLayouts() {
    SetLayouts layouts;
    SideFileReader file(hostPath(kGameFactsPath), kFormat);
    if (file.Head() != SideFileHead::Ours) {
        file.Finish(SideFileSay::No);
        return layouts;
    }
    bool old = file.Version() < kFormat.version;
    std::vector<std::string> record;
    // Views into `record`, good only until the next one is read; so they are cleared for each game
    // and handed to Add before the loop goes on.
    std::vector<std::string_view> devices, disks;
    while (file.Next(record)) {
        if (!old && record.size() == 3 && record[0].empty()) {
            if (!record[1].empty() && (record[2] == kBiosSet || record[2] == kDeviceSet))
                layouts.support.push_back({record[1], record[2] == kBiosSet});
            continue;
        }
        bool bios = false, needsFiles = false;
        if (record.size() < kOldFields || record[0].empty() || !parseFlag(record[4], bios) ||
            !parseFlag(record[5], needsFiles))
            continue;
        devices.clear();
        disks.clear();
        std::string_view romOf;
        if (!old) {
            size_t at = kFixedFields;
            // One list of names, as takeList reads it with width 1. A count of 2 at field 16 puts
            // the names at 17 and 18 and leaves `at` on 19, the next list's count.
            auto names = [&](std::vector<std::string_view>& into) {
                size_t count = 0;
                if (at >= record.size() || !parseSideNumber(record[at], count) ||
                    count > record.size() - at - 1)
                    return false;
                for (size_t i = 0; i < count; ++i) into.emplace_back(record[at + 1 + i]);
                at += count + 1;
                return true;
            };
            if (record.size() < kFixedFields + 4 || !names(devices) || !names(disks)) continue;
            romOf = record[6];
        }
        layouts.Add(record[0], record[1], romOf, bios, needsFiles, devices, disks);
    }
    file.Finish(SideFileSay::No);
    return layouts;
}

GameFactsTable loadGameFacts() {
    return loadStoredFacts().games;
}

// A file that is missing, unreadable or not ours is not old: only our own head with a lower
// version is.
bool gameFactsAreOld() {
    SideFileReader file(hostPath(kGameFactsPath), kFormat);
    bool old = file.Head() == SideFileHead::Ours && file.Version() < kFormat.version;
    // Said, if need be, when the file is read.
    file.Finish(SideFileSay::No);
    return old;
}

void removeGameFacts() {
    unlink(hostPath(kGameFactsPath).c_str());
}

namespace {

// A name that stays one file's name in the folder it is looked for in.
bool safeFileName(const std::string& name) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "..".
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

// Settles the support sets first, then what each game names, then the loops of romof, since each
// step relies on the names the one before has left. The result counts the support sets dropped and
// the games mended, a game once however many of its fields changed.
int settleSetLayouts(GameFactsTable& facts, SupportSets& supportSets) {
    int mended = 0;
    // A support set listed twice is kept once, in its first place.
    std::unordered_map<std::string_view, bool> supports;  // whether a device
    supports.reserve(supportSets.size());
    {
        SupportSets once;
        once.reserve(supportSets.size());
        // Holds copies of the names, because the sets they came from are moved away while it is in
        // use.
        std::unordered_set<std::string> seen;
        for (SupportSet& set : supportSets) {
            // Its name makes the name of the archive looked for.
            if (!safeFileName(set.name) || !seen.insert(set.name).second) {
                ++mended;
                continue;
            }
            once.push_back(std::move(set));
        }
        supportSets = std::move(once);
    }
    // Filled only now that supportSets has its final contents: the keys are views of its names.
    for (const SupportSet& set : supportSets) supports.emplace(set.name, !set.bios);
    // The keys are views of the games' names, so no game may be renamed, added or removed while
    // this map is in use. Of two games with one name the first is found.
    std::unordered_map<std::string_view, size_t> games;
    games.reserve(facts.size());
    for (size_t i = 0; i < facts.size(); ++i) games.emplace(facts[i].name, i);

    std::vector<bool> mendedGame(facts.size(), false);
    for (size_t i = 0; i < facts.size(); ++i) {
        GameFacts& game = facts[i];
        if (!game.cloneOf.empty() && !games.contains(game.cloneOf)) {
            game.cloneOf.clear();
            mendedGame[i] = true;
        }
        // Unlike cloneof, which must name a game, romof may also name a support set.
        if (!game.romOf.empty() && !games.contains(game.romOf) && !supports.contains(game.romOf)) {
            game.romOf.clear();
            mendedGame[i] = true;
        }
        // Devices without ROMs of their own need nothing: they go.
        std::erase_if(game.devices, [&](const std::string& device) {
            // A BIOS set named among the devices goes too, since its value here is false. Devices
            // dropped do not count the game as mended; a disk dropped below does.
            auto found = supports.find(device);
            return found == supports.end() || !found->second;
        });
        size_t disks = game.disks.size();
        std::erase_if(game.disks, [](const std::string& disk) { return !safeFileName(disk); });
        if (game.disks.size() != disks) mendedGame[i] = true;
    }
    // Loops of romof among the games: each game on one loses its romof. A
    // game is walked once; `walk` marks the games of the walk under way.
    enum : unsigned char { kUnseen, kOnWalk, kDone };
    std::vector<unsigned char> state(facts.size(), kUnseen);
    std::vector<size_t> walk;
    for (size_t start = 0; start < facts.size(); ++start) {
        walk.clear();
        size_t at = start;
        for (;;) {
            // On the walk under way this means a loop has closed; a game already done was settled
            // by an earlier walk, along with all that follows it.
            if (state[at] != kUnseen) break;
            state[at] = kOnWalk;
            walk.push_back(at);
            // A romof that names a support set is not found among the games, and ends the chain
            // like an empty one.
            auto next = games.find(facts[at].romOf);
            if (facts[at].romOf.empty() || next == games.end()) break;
            at = next->second;
        }
        // The last game of a chain that simply ends is marked kOnWalk as well; the look at its
        // romof tells it from a loop.
        if (state[at] == kOnWalk && !facts[at].romOf.empty() && games.contains(facts[at].romOf)) {
            // `at` is on a loop that closes within this walk: from `at` on.
            size_t first = 0;
            while (walk[first] != at) ++first;
            // With a to b, b to c and c to b, the walk is a, b, c and `at` is b, so `first` is 1:
            // b and c lose their romof and a keeps its own. A game naming itself is a loop of one.
            for (size_t k = first; k < walk.size(); ++k) {
                mendedGame[walk[k]] = true;
                facts[walk[k]].romOf.clear();
            }
        }
        // Set only once any loop is cut, so a later walk that runs into these games can stop
        // there.
        for (size_t index : walk) state[index] = kDone;
    }
    for (bool game : mendedGame) mended += game ? 1 : 0;
    return mended;
}

// Does the same settling and says it in one line for the whole listing, with `who` in front;
// nothing is said when nothing was mended.
void settleSetLayouts(GameFactsTable& facts, SupportSets& supportSets, const char* who) {
    int mended = settleSetLayouts(facts, supportSets);
    if (mended > 0)
        std::fprintf(stderr,
                     "%s: the listing names sets or disks that cannot be used, or lists a set "
                     "twice (%d in all); the games concerned are taken as their own sets alone\n",
                     who, mended);
}

}  // namespace jv
