// SPDX-License-Identifier: MIT
#include "catalogue/GameFacts.h"

#include <HostPath.h>
#include <RegularFile.h>
#include <SideFile.h>
#include <unistd.h>

#include <cstdio>

namespace jv {
namespace {

// One record a game: far above a million games, far below what would hold the window.
constexpr SideFileFormat kFormat{"Joyvault game facts",        2, 2, 128 << 20, 4096, 2'000'000,
                                 SideFileFormat::Holds::Learnt};

bool parseFlag(const std::string& field, bool& flag) {
    if (field != "0" && field != "1") return false;
    flag = field == "1";
    return true;
}

}  // namespace

bool readGameFacts(SideFileReader& file, GameFactsTable& facts) {
    facts.clear();
    if (file.Head() != SideFileHead::Ours) return false;
    std::vector<std::string> record;
    while (file.Next(record)) {
        GameFacts game;
        if (record.size() != 6 || record[0].empty() || !parseFlag(record[3], game.mechanical) ||
            !parseFlag(record[4], game.bios) || !parseFlag(record[5], game.needsFiles)) {
            file.MarkDamaged();
            continue;
        }
        game.name = std::move(record[0]);
        game.cloneOf = std::move(record[1]);
        game.status = std::move(record[2]);
        facts.push_back(std::move(game));
    }
    return true;
}

bool saveGameFacts(const GameFactsTable& facts) {
    SideFileWriter file(hostPath(kGameFactsPath), kFormat);
    for (const GameFacts& game : facts)
        file.Record({game.name, game.cloneOf, game.status, game.mechanical ? "1" : "0",
                     game.bios ? "1" : "0", game.needsFiles ? "1" : "0"});
    return file.Commit();
}

GameFactsTable loadGameFacts() {
    GameFactsTable facts;
    SideFileReader file(hostPath(kGameFactsPath), kFormat);
    const char* path = file.Path().c_str();
    switch (file.Head()) {
        case SideFileHead::Missing:
        case SideFileHead::Later:
            break;
        case SideFileHead::Unreadable:
            if (file.OpenError() == kNotARegularFile)
                std::fprintf(stderr,
                             "joyvault: %s is not a plain file; the game facts are left out\n",
                             path);
            else
                std::fprintf(stderr, "joyvault: could not read %s; the game facts are left out\n",
                             path);
            break;
        case SideFileHead::NotOurs:
            std::fprintf(stderr,
                         "joyvault: %s is not a game facts file; the game facts are left out\n",
                         path);
            break;
        case SideFileHead::Ours:
            readGameFacts(file, facts);
            break;
    }
    file.Finish();
    return facts;
}

void removeGameFacts() {
    unlink(hostPath(kGameFactsPath).c_str());
}

}  // namespace jv
