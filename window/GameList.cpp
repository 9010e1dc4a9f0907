// SPDX-License-Identifier: MIT
#include "window/GameList.h"

#include <HostPath.h>
#include <Shares.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr size_t kRowsPerShare = 5000;
constexpr unsigned kMostShares = 8;

}  // namespace

void GameList::ShowIn(BListView* list, BStringView* status) {
    m_list = list;
    m_status = status;
}

void GameList::Fill(int32 count, const jv::RomArchives& archives, const jv::RomPathSets& sets) {
    // The table holds at least the count once loaded; the bound keeps a row
    // from ever standing for a record that is not there.
    m_count = std::clamp<int32>(count, 0, static_cast<int32>(m_table.size()));
    m_finder.SetCatalogue(m_table.data(), m_count);
    bool history = m_history.Size() > 0;
    bool options = m_options != nullptr && m_options->Size() > 0;
    std::vector<std::uint8_t> looks(static_cast<size_t>(m_count), 0);
    // A few threads at a time, each on records of its own.
    std::vector<size_t> bounds = jv::shareBounds(looks.size(), kRowsPerShare, kMostShares);
    std::vector<std::vector<std::pair<int32, std::string>>> tips(bounds.size());
    std::vector<std::vector<int32>> owned(bounds.size());
    jv::runShares(bounds, [&](size_t k) {
        for (size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
            const ROMType& record = m_table[i];
            // ROMS/ beside the launcher first, as always; then MAME's own rompath.
            bool present = archives.Present(record.name) || sets.Present(record.name);
            if (!present) looks[i] |= jv::GameRowLooks::kGreyed;
            auto row = static_cast<int32>(i);
            m_finder.SetFlag(row, jv::GameFinder::kPresent, present);
            if (options && m_options->Find(record.name) != nullptr) owned[k].push_back(row);
            const jv::GamePlays* plays = history ? m_history.Find(record.name) : nullptr;
            if (plays == nullptr) continue;
            if (plays->favourite) looks[i] |= jv::GameRowLooks::kMarked;
            tips[k].emplace_back(row, jv::playedText(*plays));
            m_finder.SetFlag(row, jv::GameFinder::kFavourite, plays->favourite);
        }
    });
    m_looks.Reset(m_table.data(), m_count, m_tableKeeper, std::move(looks));
    for (auto& share : tips)
        for (auto& [record, tip] : share) m_looks.SetToolTip(record, std::move(tip));
    for (const auto& share : owned)
        for (int32 record : share) ShowGameNotes(record);
}

void GameList::Replace(RomTable table, int32 count, const jv::RomArchives& archives,
                       const jv::RomPathSets& sets) {
    int32 selected = RecordOfRow(m_list->CurrentSelection(0));
    if (selected < 0) selected = m_selectedRecord;
    std::string selectedName = selected >= 0 && selected < m_count ? Record(selected).name : "";
    m_list->MakeEmpty();
    m_rowsShown.reset();
    m_verdictWords.clear();
    RetireTable();
    m_table = std::move(table);
    Fill(count, archives, sets);
    // The same game, wherever the new list has put it.
    m_selectedRecord = -1;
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
    if (!m_filtering) return row >= 0 && row < m_count ? row : -1;
    if (row < 0 || row >= static_cast<int32>(m_rowRecords->size())) return -1;
    return (*m_rowRecords)[static_cast<size_t>(row)];
}

int32 GameList::RowOfRecord(int32 record) const {
    if (!m_filtering) return record >= 0 && record < m_count ? record : -1;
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
    if (!m_list->IsItemSelected(*index)) return nullptr;
    return RecordAt(*index);
}

void GameList::SelectSaved(int32 record) {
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
    return selected >= 0 ? RecordOfRow(selected) : m_selectedRecord;
}

bool GameList::TakeQuietSelection() {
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
    m_filtering = false;
    m_shown = shown;
    ShowLooks();
    ShowMatchCount();
    if (m_selectedRecord < 0) return;
    m_list->Select(m_selectedRecord, false);
    m_list->ScrollToSelection();
}

void GameList::ShowAgain(bool presenceChanged, bool favouritesChanged) {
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

void GameList::MarkPresent(int32 record) {
    if (record < 0 || record >= m_looks.Count()) return;
    m_looks.Set(record, jv::GameRowLooks::kGreyed, false);
    m_finder.SetFlag(record, jv::GameFinder::kPresent, true);
}

void GameList::ApplyFacts(const jv::GameFactsTable& facts) {
    for (int32 i = 0; i < m_count && i < static_cast<int32>(facts.size()); ++i) {
        const jv::GameFacts& game = facts[static_cast<size_t>(i)];
        m_finder.SetFlag(i, jv::GameFinder::kClone, game.IsClone());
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
    m_finder.SetFlag(record, jv::GameFinder::kFavourite, favourite);
    ShowGameNotes(record);
    ShowAgain(false, true);
}

void GameList::CountPlay(int32 record) {
    if (record < 0 || record >= m_count) return;
    m_history.CountPlay(Record(record).name, std::time(nullptr));
    SaveHistory("play history");
    ShowGameNotes(record);
    ShowLooks();
}

void GameList::SaveHistory(const char* what) {
    if (!m_history.Save())
        std::fprintf(stderr, "joyvault: could not save the %s to %s\n", what,
                     jv::hostPath(jv::kGameHistoryPath).c_str());
}

void GameList::SetVerdict(int32 record, bool good, std::string words) {
    if (record < 0 || record >= m_looks.Count()) return;
    m_looks.Set(record, jv::GameRowLooks::kItalic, !good);
    if (good)
        m_verdictWords.erase(record);
    else
        m_verdictWords[record] = std::move(words);
    ShowGameNotes(record);
}

std::string GameList::VerdictWords(int32 record) const {
    auto found = m_verdictWords.find(record);
    return found != m_verdictWords.end() ? found->second : std::string();
}

void GameList::ShowGameNotes(int32 record) {
    if (record < 0 || record >= m_looks.Count()) return;
    const jv::GamePlays* plays = m_history.Find(Record(record).name);
    m_looks.Set(record, jv::GameRowLooks::kMarked, plays != nullptr && plays->favourite);
    // The set's verdict, when it is not good, then the plays.
    std::string tip;
    auto verdict = m_verdictWords.find(record);
    if (verdict != m_verdictWords.end()) tip = verdict->second;
    std::string played = plays != nullptr ? jv::playedText(*plays) : std::string();
    if (!tip.empty() && !played.empty()) tip += "\n";
    m_looks.SetToolTip(record, WithOwnOptions(record, tip + played));
}

void GameList::ShowOwnOptions(int32 record) {
    ShowGameNotes(record);
    ShowLooks();
}

std::string GameList::WithOwnOptions(int32 record, std::string tip) {
    bool own = m_options != nullptr && m_options->Find(Record(record).name) != nullptr;
    m_looks.Set(record, jv::GameRowLooks::kOwnOptions, own);
    if (!own) return tip;
    return tip + (tip.empty() ? "" : "\n") + "Has options of its own";
}
