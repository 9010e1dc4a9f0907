// SPDX-License-Identifier: MIT
#include "window/GameList.h"

#include <HostPath.h>
#include <Shares.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

constexpr size_t kRowsPerShare = 5000;
constexpr unsigned kMostShares = 8;

// A row's tool tip: why it cannot be played, then its plays.
std::string composeToolTip(const std::string& reason, const std::string& played) {
    // With one of the two empty, joining them gives the other alone, with no stray line feed.
    if (reason.empty() || played.empty()) return reason + played;
    return reason + "\n" + played;
}

// The reasons of the rows with no tool tip of their own, each worked out the
// first time a display asks and kept for as long as the rows are.
class PresenceReasons final : public jv::RowReasons {
public:
    explicit PresenceReasons(std::shared_ptr<const jv::SetPresence> presence)
        : m_presence(std::move(presence)) {}

    std::string_view ReasonOf(int32 record) const override {
        // The map changes inside a const call, so the lock covers both the search and the
        // insertion. The view returned outlives the lock: entries are neither changed nor erased,
        // so it holds for as long as this object does.
        std::lock_guard lock(m_lock);
        auto known = m_reasons.find(record);
        if (known == m_reasons.end()) {
            // With facts the record's own facts name it.
            std::string reason = m_presence->Reason(record, m_presence->Of(record, {}));
            known = m_reasons.emplace(record, std::move(reason)).first;
        }
        // A node of the map stays where it is as others come.
        return known->second;
    }

private:
    std::shared_ptr<const jv::SetPresence> m_presence;
    mutable std::mutex m_lock;
    mutable std::unordered_map<int32, std::string> m_reasons;
};

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // A missing or relative HOME counts as none. Trailing slashes go, so "/home/a//" gives
    // "/home/a", and a HOME of "/" gives an empty string.
    if (home == nullptr || home[0] != '/') return {};
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder == "/" ? std::string() : folder;
}

}  // namespace

void GameList::ShowIn(BListView* list, BStringView* status) {
    m_list = list;
    m_status = status;
}

void GameList::Fill(int32 count, jv::RomArchives archives, jv::RomPathSets sets,
                    std::shared_ptr<const jv::SetLayouts> layouts) {
    // The places are shared so that ApplyLayouts can later fill again from the same ones, without
    // being given the archives and sets anew.
    FillFrom(count, std::make_shared<const jv::SetPlaces>(std::move(archives), std::move(sets)),
             std::move(layouts));
}

void GameList::ApplyLayouts(std::shared_ptr<const jv::SetLayouts> layouts) {
    // Without a fill there are no places to fill from. The verdicts must go before FillFrom, not
    // after: its last step, ShowGameNotes, asks ReasonOf, which puts a verdict's words ahead of
    // the presence's reason.
    if (m_presence == nullptr) return;
    m_verdictWords.clear();
    m_mameWords.clear();
    FillFrom(m_count, m_presence->SharedPlaces(), std::move(layouts));
}

void GameList::FillFrom(int32 count, std::shared_ptr<const jv::SetPlaces> places,
                        std::shared_ptr<const jv::SetLayouts> layouts) {
    // The table holds at least the count once loaded; the bound keeps a row
    // from ever standing for a record that is not there.
    m_count = std::clamp<int32>(count, 0, static_cast<int32>(m_table.size()));
    // This drops the finder's flags, play needs and category texts. The present and favourite
    // flags are set again below; what ApplyFacts gave has to be given again after each fill.
    m_finder.SetCatalogue(m_table.data(), m_count);
    // Facts of another catalogue say nothing of this one's games.
    bool fit = layouts != nullptr && layouts->Size() == static_cast<size_t>(m_count);
    // The same number of games is not enough: each name must stand at the same record number. The
    // first that differs ends the loop, and the presence is then made without facts.
    for (int32 i = 0; fit && i < m_count; ++i)
        fit = layouts->Name(static_cast<size_t>(i)) == m_table[static_cast<size_t>(i)].name;
    m_presence = std::make_shared<const jv::SetPresence>(
        std::move(places), fit ? std::move(layouts) : nullptr, homeFolder());
    m_lacks.assign(static_cast<size_t>(m_count), jv::Presence::Lack::Nothing);
    bool history = m_history.Size() > 0;
    bool options = m_options != nullptr && m_options->Size() > 0;
    std::vector<std::uint8_t> looks(static_cast<size_t>(m_count), 0);
    // A few threads at a time, each on records of its own.
    std::vector<size_t> bounds = jv::shareBounds(looks.size(), kRowsPerShare, kMostShares);
    // One list per share, so the threads need no lock to add to them. As share k reads bounds[k +
    // 1], there are fewer shares than bounds and the last list stays empty.
    std::vector<std::vector<std::pair<int32, std::string>>> tips(bounds.size());
    std::vector<std::vector<int32>> owned(bounds.size());
    const jv::SetPresence& presence = *m_presence;
    // A share writes only its own rows' elements of m_lacks and looks, their flag bytes in the
    // finder, and its own tips[k] and owned[k]. Anything that changes m_looks itself waits until
    // the shares are done.
    jv::runShares(bounds, [&](size_t k) {
        for (size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
            const ROMType& record = m_table[i];
            auto row = static_cast<int32>(i);
            jv::Presence found = presence.Of(row, record.name);
            m_lacks[i] = found.lack;
            bool present = found.lack == jv::Presence::Lack::Nothing;
            if (!present) looks[i] |= jv::GameRowLooks::kGreyed;
            m_finder.SetFlag(row, jv::GameFinder::kPresent, present);
            if (options && m_options->Find(record.name) != nullptr) owned[k].push_back(row);
            const jv::GamePlays* plays = history ? m_history.Find(record.name) : nullptr;
            // A row with no plays gets no tip of its own here; when the presence has facts,
            // PresenceReasons works its reason out on demand.
            if (plays == nullptr) continue;
            if (plays->favourite) looks[i] |= jv::GameRowLooks::kMarked;
            tips[k].emplace_back(
                row, composeToolTip(presence.Reason(row, found), jv::playedText(*plays)));
            m_finder.SetFlag(row, jv::GameFinder::kFavourite, plays->favourite);
        }
    });
    // Comes before the reasons, tips and notes below, which belong to the new rows: ShowGameNotes
    // checks its record against m_looks.Count().
    m_looks.Reset(m_table.data(), m_count, m_tableKeeper, std::move(looks));
    if (m_presence->HasFacts()) m_looks.SetReasons(std::make_shared<PresenceReasons>(m_presence));
    for (auto& share : tips)
        for (auto& [record, tip] : share) m_looks.SetToolTip(record, std::move(tip));
    // These rows get their whole tip composed again, with the line on their own options at its
    // end, in place of one set just above.
    for (const auto& share : owned)
        for (int32 record : share) ShowGameNotes(record);
}

void GameList::Replace(RomTable table, int32 count, jv::RomArchives archives, jv::RomPathSets sets,
                       std::shared_ptr<const jv::SetLayouts> layouts) {
    // The selection is carried over by name, since a record number means another game in another
    // table. It has to be read before the list is emptied; with no row selected, the record noted
    // last stands in.
    int32 selected = RecordOfRow(m_list->CurrentSelection(0));
    if (selected < 0) selected = m_selectedRecord;
    std::string selectedName = selected >= 0 && selected < m_count ? Record(selected).name : "";
    m_list->MakeEmpty();
    m_rowsShown.reset();
    // Both maps go by record number, so an old verdict would otherwise land on whichever new game
    // has that number.
    m_verdictWords.clear();
    m_mameWords.clear();
    RetireTable();
    m_table = std::move(table);
    Fill(count, std::move(archives), std::move(sets), std::move(layouts));
    // The same game, wherever the new list has put it.
    m_selectedRecord = -1;
    // An empty name ends the loop at once, and m_selectedRecord stays -1, as it does when the new
    // table lacks the game.
    for (int32 record = 0; !selectedName.empty() && record < m_count; ++record)
        if (Record(record).name == selectedName) m_selectedRecord = record;
}

void GameList::RetireTable() {
    // Moving the table moves none of its records.
    m_tableKeeper->retired = std::move(m_table);
    m_tableKeeper = std::make_shared<TableKeeper>();
}

std::vector<std::string> GameList::Names() const {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_count));
    for (int32 i = 0; i < m_count; ++i) names.push_back(Record(i).name);
    return names;
}

int32 GameList::RecordOfRow(int32 row) const {
    // Without a filter row and record are the same number. With one, m_rowRecords translates: for
    // {2, 5, 9}, row 1 is record 5 and row 3 is -1.
    if (!m_filtering) return row >= 0 && row < m_count ? row : -1;
    if (row < 0 || row >= static_cast<int32>(m_rowRecords->size())) return -1;
    return (*m_rowRecords)[static_cast<size_t>(row)];
}

int32 GameList::RowOfRecord(int32 record) const {
    if (!m_filtering) return record >= 0 && record < m_count ? record : -1;
    // The binary search needs m_rowRecords ascending, as GameFinder::Matching returns it. In {2,
    // 5, 9}, record 5 is found at row 1; record 6 stops at 9, which is not equal, and gives -1.
    auto found = std::lower_bound(m_rowRecords->begin(), m_rowRecords->end(), record);
    if (found == m_rowRecords->end() || *found != record) return -1;
    return static_cast<int32>(found - m_rowRecords->begin());
}

const ROMType* GameList::RecordAt(int32 row) const {
    int32 record = RecordOfRow(row);
    if (record < 0 || record >= static_cast<int32>(m_table.size())) return nullptr;
    return &Record(record);
}

const ROMType* GameList::SelectedRecord(int32* index) const {
    *index = m_list->CurrentSelection(0);
    // The row has been stored in *index by now, so the caller gets it even when the answer is
    // null.
    if (!m_list->IsItemSelected(*index)) return nullptr;
    return RecordAt(*index);
}

void GameList::SelectSaved(int32 record) {
    // Remembered even when a filter hides the record, so that a later Show that lets it through
    // can select it again.
    if (record >= 0 && record < m_count) m_selectedRecord = record;
    m_list->Select(m_filtering ? RowOfRecord(record) : record, false);
    m_list->ScrollToSelection();
}

void GameList::NoteSelected(int32 row) {
    m_selectedRecord = RecordOfRow(row);
}

int32 GameList::SavedSelection() const {
    // The record, whatever row a filter gave it; without a filter the two are one.
    int32 selected = m_list->CurrentSelection(0);
    if (!m_filtering) return selected;
    // When the filter leaves no row selected, the record noted last is saved, so that hiding a
    // game does not lose it.
    return selected >= 0 ? RecordOfRow(selected) : m_selectedRecord;
}

bool GameList::TakeQuietSelection() {
    // Show adds one to the count when it hands the list a row to select; each true answer uses one
    // up.
    if (m_quietSelections == 0) return false;
    --m_quietSelections;
    return true;
}

void GameList::ShowLooks() {
    std::shared_ptr<const jv::RowSource> rows = m_looks.Rows(m_filtering ? m_rowRecords : nullptr);
    // The rows the list has already: nothing to hand the display.
    if (rows == m_rowsShown) return;
    m_rowsShown = rows;
    m_list->SetRowSource(std::move(rows));
}

void GameList::Show(const jv::FindSettings& wanted) {
    // Read before m_filtering and m_rowRecords change, as the row still belongs to the old
    // mapping. With {2, 5, 9} row 1 is record 5; if the new rows are {5, 7}, RowOfRecord below
    // puts it at row 0.
    int32 keep = RecordOfRow(m_list->CurrentSelection(0));
    if (keep < 0) keep = m_selectedRecord;
    m_shown = wanted;
    bool filtering = wanted.IsActive() || m_finder.Narrows();
    auto records = std::make_shared<std::vector<int32>>();
    if (filtering) *records = m_finder.Matching(wanted);
    // The same rows again: the list keeps its picture, its selection and its place.
    if (filtering == m_filtering && (!filtering || *records == *m_rowRecords)) {
        ShowMatchCount();
        return;
    }
    m_filtering = filtering;
    m_rowRecords = std::move(records);
    // The old rows give way to the new in one change, never to an empty list.
    int32 row = RowOfRecord(keep);
    if (row >= 0) ++m_quietSelections;
    m_rowsShown = m_looks.Rows(m_filtering ? m_rowRecords : nullptr);
    m_list->SetRowSource(m_rowsShown, row);
    if (row >= 0) m_list->ScrollToSelection();
    ShowMatchCount();
}

void GameList::ShowAll(const jv::FindSettings& shown) {
    // Set before ShowLooks, which chooses the rows by it. From here row and record are one number,
    // so m_selectedRecord can be selected as it is.
    m_filtering = false;
    m_shown = shown;
    ShowLooks();
    ShowMatchCount();
    if (m_selectedRecord < 0) return;
    m_list->Select(m_selectedRecord, false);
    m_list->ScrollToSelection();
}

void GameList::ShowAgain(bool presenceChanged, bool favouritesChanged) {
    // A changed mark can move a game in or out only when the find filters by it. Show returns
    // early when the rows come out the same, so ShowLooks below is still needed to hand over their
    // new looks.
    if ((presenceChanged && m_shown.availableOnly) || (favouritesChanged && m_shown.favouritesOnly))
        Show(m_shown);
    // Looks changed on rows that stay.
    ShowLooks();
}

void GameList::ShowMatchCount() {
    std::string count = m_filtering ? std::to_string(m_rowRecords->size()) + " of " +
                                          std::to_string(m_count) + " games"
                                    : std::to_string(m_count) + " Total ROMS Supported";
    // The line as it is, when it says so already, is no change to show.
    if (count != m_status->Text()) m_status->SetText(count.c_str());
}

bool GameList::IsCandidate(int32 record) const {
    if (record < 0 || static_cast<size_t>(record) >= m_lacks.size()) return false;
    jv::Presence::Lack lack = m_lacks[static_cast<size_t>(record)];
    // A game that lacks its archive or disk is no candidate. One that lacks only a BIOS or device
    // set still is, and SetVerdict may clear that lack's grey.
    return lack != jv::Presence::Lack::Archive && lack != jv::Presence::Lack::Disk;
}

void GameList::ApplyFacts(const jv::GameFactsTable& facts) {
    // Facts go by record number, the table's order. With fewer facts than records, the rest keep
    // the flags and needs they have.
    for (int32 i = 0; i < m_count && i < static_cast<int32>(facts.size()); ++i) {
        const jv::GameFacts& game = facts[static_cast<size_t>(i)];
        m_finder.SetFlag(i, jv::GameFinder::kClone, game.IsClone());
        // Only clones are entered, so ParentOf gives an empty string for a parent as well as for
        // an unknown name.
        if (game.IsClone()) m_parents[game.name] = game.cloneOf;
        m_finder.SetFlag(i, jv::GameFinder::kMachine,
                         game.mechanical || game.bios || !game.Works());
        m_finder.SetPlayNeeds(i, game);
    }
}

std::string GameList::ParentOf(const std::string& name) const {
    auto parent = m_parents.find(name);
    return parent != m_parents.end() ? parent->second : std::string();
}

bool GameList::IsFavourite(int32 record) const {
    return m_history.IsFavourite(Record(record).name);
}

void GameList::ToggleFavourite(int32 record) {
    if (record < 0 || record >= m_count) return;
    const std::string& name = Record(record).name;
    bool favourite = !m_history.IsFavourite(name);
    m_history.SetFavourite(name, favourite);
    SaveHistory("favourites");
    // The flag must be set before ShowAgain, whose Matching reads it: with favouritesOnly on, a
    // game just unmarked leaves the list at once.
    m_finder.SetFlag(record, jv::GameFinder::kFavourite, favourite);
    ShowGameNotes(record);
    ShowAgain(false, true);
}

void GameList::CountPlay(int32 record) {
    if (record < 0 || record >= m_count) return;
    m_history.CountPlay(Record(record).name, std::time(nullptr));
    SaveHistory("play history");
    ShowGameNotes(record);
    // No find or box goes by plays, so the rows stay and only their looks are handed over.
    ShowLooks();
}

void GameList::SaveHistory(const char* what) {
    // A failed save is only reported; the change stays in m_history.
    if (!m_history.Save())
        std::fprintf(stderr, "joyvault: could not save the %s to %s\n", what,
                     jv::hostPath(jv::kGameHistoryPath).c_str());
}

void GameList::SetVerdict(int32 record, const jv::VerifiedSet& verified) {
    if (record < 0 || record >= m_looks.Count() || !IsCandidate(record)) return;
    jv::Presence::Lack lack = m_lacks[static_cast<size_t>(record)];
    bool good = verified.verdict == jv::SetVerdict::Good;
    // A game MAME verifies good runs, whatever BIOS or device set seemed
    // missing: a non-merged set carries them. Without them it stays greyed
    // for them.
    bool lacksSupport = lack == jv::Presence::Lack::Bios || lack == jv::Presence::Lack::Device;
    // A good verdict clears both looks. A bad one greys a game that lacks a BIOS or device set,
    // and sets any other candidate in italics. The list shows this at the next ShowLooks; an
    // availableOnly find takes the new flag into account at the next Show.
    m_looks.Set(record, jv::GameRowLooks::kGreyed, !good && lacksSupport);
    m_looks.Set(record, jv::GameRowLooks::kItalic, !good && !lacksSupport);
    m_finder.SetFlag(record, jv::GameFinder::kPresent, good);
    if (good)
        m_mameWords.erase(record);
    else
        m_mameWords[record] = verified.words;
    // The empty entry is kept on purpose: ReasonOf finds it first and so gives no reason, where an
    // erased one would bring back the presence's missing BIOS or device set.
    if (good)
        m_verdictWords[record].clear();
    else if (lacksSupport)
        m_verdictWords[record] =
            m_presence->Reason(record, m_presence->Of(record, Record(record).name));
    else
        m_verdictWords[record] = jv::verdictReason(verified);
    ShowGameNotes(record);
}

std::string GameList::VerdictWords(int32 record) const {
    // Empty for a game verified good as well as for one not verified, since SetVerdict erases the
    // words of a good set.
    auto found = m_mameWords.find(record);
    return found != m_mameWords.end() ? found->second : std::string();
}

std::string GameList::ReasonOf(int32 record) const {
    // A verdict outranks what the presence found, even when its words are empty. Below, a negative
    // record turns into a huge size_t, fails the bound and gives no reason.
    auto verdict = m_verdictWords.find(record);
    if (verdict != m_verdictWords.end()) return verdict->second;
    if (m_presence == nullptr || static_cast<size_t>(record) >= m_lacks.size() ||
        m_lacks[static_cast<size_t>(record)] == jv::Presence::Lack::Nothing)
        return {};
    return m_presence->Reason(record, m_presence->Of(record, Record(record).name));
}

void GameList::ShowGameNotes(int32 record) {
    if (record < 0 || record >= m_looks.Count()) return;
    // The mark and the whole tip are made anew from the history, ReasonOf and the options, so a
    // repeated call adds nothing twice. The caller has to change those first, and call ShowLooks
    // after.
    const jv::GamePlays* plays = m_history.Find(Record(record).name);
    m_looks.Set(record, jv::GameRowLooks::kMarked, plays != nullptr && plays->favourite);
    std::string played = plays != nullptr ? jv::playedText(*plays) : std::string();
    m_looks.SetToolTip(record, WithOwnOptions(record, composeToolTip(ReasonOf(record), played)));
}

void GameList::ShowOwnOptions(int32 record) {
    ShowGameNotes(record);
    ShowLooks();
}

std::string GameList::WithOwnOptions(int32 record, std::string tip) {
    bool own = m_options != nullptr && m_options->Find(Record(record).name) != nullptr;
    // Set either way, so the look also goes when the game no longer has options of its own.
    m_looks.Set(record, jv::GameRowLooks::kOwnOptions, own);
    if (!own) return tip;
    return tip + (tip.empty() ? "" : "\n") + "Has options of its own";
}
