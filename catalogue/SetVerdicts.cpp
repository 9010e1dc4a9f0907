// SPDX-License-Identifier: MIT
#include "catalogue/SetVerdicts.h"

#include <RegularFile.h>
#include <SideFile.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace jv {
namespace {

// One record a set: far above a million sets, far below what would hold the verifier.
constexpr SideFileFormat kFormat{"Joyvault verified sets",     1, 1, 128 << 20, 64 << 10, 2'000'001,
                                 SideFileFormat::Holds::Learnt};

// Compares with the words Write puts out, so both directions share one spelling. None makes Read
// treat the file as damaged.
std::optional<SetVerdict> parseVerdict(const std::string& word) {
    for (SetVerdict verdict : {SetVerdict::Good, SetVerdict::Bad, SetVerdict::Incomplete})
        if (word == verdictWord(verdict)) return verdict;
    return std::nullopt;
}

}  // namespace

// Any failure of stat gives none, not just a missing file. The time is one number of nanoseconds:
// 5 s and 7 ns become 5000000007, so two writes within a second can still differ.
std::optional<SetIdentity> setIdentityOf(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return SetIdentity{
        path, static_cast<int64_t>(status.st_size),
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

SetVerdicts SetVerdicts::Read(const std::string& path, const std::string& emulator) {
    SetVerdicts verdicts(emulator);
    SideFileReader file(path, kFormat);
    // Returns a new object rather than `verdicts`, so records taken in before the fault are
    // dropped too: a file counts whole or not at all.
    auto damaged = [&](const char* why) {
        file.MarkDamaged();
        file.Finish(SideFileSay::No);
        std::fprintf(stderr, "joyvault: %s: %s; the sets will be verified again\n", path.c_str(),
                     why);
        return SetVerdicts(emulator);
    };
    switch (file.Head()) {
        case SideFileHead::Missing:
            return verdicts;
        case SideFileHead::Later:
            file.Finish();
            return verdicts;
        case SideFileHead::Unreadable:
            return damaged(file.OpenError() == kNotARegularFile ? "not a file of verdicts"
                                                                : "cannot be read");
        case SideFileHead::NotOurs:
            return damaged("not a file of verdicts");
        case SideFileHead::Ours:
            break;
    }
    std::vector<std::string> record;
    if (!file.Next(record)) return file.Damaged() ? damaged("damaged") : damaged("cut short");
    // The emulator record has to come first, since it decides whether the sets after it are worth
    // reading.
    if (record.size() != 2 || record[0] != "emulator") return damaged("damaged");
    // Another emulator's verdicts say nothing of this one's.
    if (record[1] != emulator) return verdicts;
    while (file.Next(record)) {
        Entry entry;
        // The field count is checked before field 5 is touched. A record of the wrong length
        // leaves `verdict` empty, and the test below meets that before it indexes fields 1, 3 and
        // 4.
        std::optional<SetVerdict> verdict =
            record.size() == 7 ? parseVerdict(record[5]) : std::nullopt;
        if (record[0] != "set" || !verdict || record[1].empty() ||
            !parseSideNumber(record[3], entry.set.size) ||
            !parseSideNumber(record[4], entry.set.modifiedNanoseconds))
            return damaged("damaged");
        entry.set.path = std::move(record[2]);
        entry.verified = {*verdict, std::move(record[6])};
        // A name that occurs twice keeps its last record.
        verdicts.m_sets[record[1]] = std::move(entry);
    }
    // Next returns false at the end and on damage alike; this tells them apart.
    if (file.Damaged()) return damaged("damaged");
    file.Finish();
    return verdicts;
}

// Writes the emulator record ahead of the sets, as Read demands, then the sets in the map's name
// order.
bool SetVerdicts::Write(const std::string& path) const {
    SideFileWriter file(path, kFormat);
    file.Record({"emulator", m_emulator});
    for (const auto& [name, entry] : m_sets)
        file.Record({"set", name, entry.set.path, sideNumber(entry.set.size),
                     sideNumber(entry.set.modifiedNanoseconds), verdictWord(entry.verified.verdict),
                     entry.verified.words});
    return file.Commit();
}

// A changed identity gives none, just as an unknown name does. The outdated entry stays in the map
// until Remember replaces it.
std::optional<VerifiedSet> SetVerdicts::Find(const std::string& name,
                                             const SetIdentity& identity) const {
    auto found = m_sets.find(name);
    if (found == m_sets.end() || !(found->second.set == identity)) return std::nullopt;
    return found->second.verified;
}

void SetVerdicts::Remember(const std::string& name, const SetIdentity& identity,
                           const VerifiedSet& verified) {
    m_sets[name] = {identity, verified};
}

}  // namespace jv
