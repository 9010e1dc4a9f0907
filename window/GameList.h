// SPDX-License-Identifier: MIT
// GameList: the catalogue's records as the window's game list shows them.
//
// It refers to the window's romTable and keeps beside it how each record's
// row looks (GameRows.h), the finder that says which records a find and the
// filter boxes let through (GameFinder.h), which record each row stands for
// while they are on, the notes on each game (its plays and favourite, its
// set's verdict) and the tables replaced while a display may still read rows
// of them. Without a find or a filter row i is record i. It shows its rows in
// the window's list view and their count in the status line; everything
// here runs on the window's thread.
#pragma once

#include <ListView.h>
#include <StringView.h>
#include <SupportDefs.h>
#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <catalogue/VerifyListing.h>
#include <settings/FindSettings.h>
#include <settings/GameHistory.h>
#include <settings/GameOptions.h>
#include <window/GameFinder.h>
#include <window/GameRows.h>
#include <window/RomArchives.h>
#include <window/RomPathSets.h>
#include <window/SetPresence.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameList {
public:
    explicit GameList(RomTable& table) : m_table(table) {}
    // The table's records stay for the rows a display may still hold.
    ~GameList() { RetireTable(); }
    GameList(const GameList&) = delete;
    GameList& operator=(const GameList&) = delete;

    // The views the rows and their count go to, the window's own.
    void ShowIn(BListView* list, BStringView* status);
    // The favourites and plays, read before the catalogue's rows are made.
    void LoadHistory() { m_history = jv::GameHistory::Load(); }
    // The games' own options, for their rows' mark and tool tip line; the
    // window's own, read before the catalogue's rows are made.
    void UseOptions(const jv::GameOptions* options) { m_options = options; }

    // The first `count` records of the table, each shown present or not by
    // the sets in `archives` and `sets` and what `layouts` (null without
    // facts) says of where their files are; the rows are made but not shown.
    void Fill(int32 count, jv::RomArchives archives, jv::RomPathSets sets,
              std::shared_ptr<const jv::SetLayouts> layouts);
    // The table replaced by `table` and its first `count` records filled in;
    // the game selected stays selected wherever the new table puts it (shown
    // by Show or ShowAll).
    void Replace(RomTable table, int32 count, jv::RomArchives archives, jv::RomPathSets sets,
                 std::shared_ptr<const jv::SetLayouts> layouts);
    // The rows' presence anew by other layouts (facts gathered later), on the
    // same sets; the verdicts given so far go with the old presence.
    void ApplyLayouts(std::shared_ptr<const jv::SetLayouts> layouts);
    int32 Count() const { return m_count; }
    const ROMType& Record(int32 record) const { return m_table[static_cast<size_t>(record)]; }
    const ROMType* Records() const { return m_table.data(); }
    // Every record's ROM name, in catalogue order.
    std::vector<std::string> Names() const;

    // The record that row `row` stands for, -1 for none.
    int32 RecordOfRow(int32 row) const;
    // The row that stands for `record`, -1 when it is filtered out.
    int32 RowOfRecord(int32 record) const;
    // The record of a row, when the row stands for one.
    const ROMType* RecordAt(int32 row) const;
    // The selected row's record, if a row is selected; `index` is the row.
    const ROMType* SelectedRecord(int32* index) const;
    bool IsFiltering() const { return m_filtering; }

    // The selection saved last time, selected again at start.
    void SelectSaved(int32 record);
    // Notes the record of a newly selected row; a filter that hides it keeps
    // it for the next start.
    void NoteSelected(int32 row);
    // The record to save as the selection: the selected row's, or under a
    // filter that hides it the one last selected.
    int32 SavedSelection() const;
    // Whether this selection is one made again after a new filter, which
    // leaves the status line with the count.
    bool TakeQuietSelection();

    // The rows anew, for the looks changed since they were last shown.
    void ShowLooks();
    // The rows of the records `wanted` lets through, the selected game kept
    // when it is among them, and their count.
    void Show(const jv::FindSettings& wanted);
    // Every record's row, the selected game kept, and the count; `shown`,
    // which finds and filters nothing, is what the list shows.
    void ShowAll(const jv::FindSettings& shown);
    // The rows again for the find and filters shown, when one that is on
    // depends on what has changed, and the looks changed on the rows.
    void ShowAgain(bool presenceChanged, bool favouritesChanged);
    const jv::FindSettings& Shown() const { return m_shown; }
    void ShowMatchCount();

    bool IsPresent(int32 record) const {
        return m_finder.HasFlag(record, jv::GameFinder::kPresent);
    }
    // Whether MAME is to verify the record's set: its files may be there.
    bool IsCandidate(int32 record) const;
    // What the rows were filled from, for the verifier.
    const jv::SetPresence& Presence() const { return *m_presence; }
    // The clone and machine facts, one a record in catalogue order.
    void ApplyFacts(const jv::GameFactsTable& facts);
    // Each record's category text for the find words, in catalogue order.
    void SetCategoryTexts(std::vector<std::string> texts) {
        m_finder.SetCategoryTexts(std::move(texts));
    }
    // What the picker keeps of the list beside the find; shown by the next Show.
    void SetNarrowing(jv::FindNarrowing narrowing) { m_finder.SetNarrowing(std::move(narrowing)); }
    bool Narrows() const { return m_finder.Narrows(); }
    // The parent of the game named `name`, once the facts say it; empty for none.
    std::string ParentOf(const std::string& name) const;
    bool IsFavourite(int32 record) const;
    void ToggleFavourite(int32 record);
    void CountPlay(int32 record);
    // The verdict of the record's set: italic, or greyed when it lacks its
    // BIOS or a device, and said in its tool tip when not good.
    void SetVerdict(int32 record, const jv::VerifiedSet& verified);
    // The row of `record` anew, after its own options came or went.
    void ShowOwnOptions(int32 record);
    // MAME's words on the record's set when its verdict was not good; empty otherwise.
    std::string VerdictWords(int32 record) const;

private:
    void FillFrom(int32 count, std::shared_ptr<const jv::SetPlaces> places,
                  std::shared_ptr<const jv::SetLayouts> layouts);
    // The star and tool tip of the record's row, shown with the next ShowLooks.
    void ShowGameNotes(int32 record);
    // `tip` with the line that says the record's game has options of its own,
    // if it has; its row tagged so.
    std::string WithOwnOptions(int32 record, std::string tip);
    // Why the record cannot be played, as its tool tip's first line says.
    std::string ReasonOf(int32 record) const;
    void SaveHistory(const char* what);
    // Lets the table be replaced while a display may still read the rows of it.
    void RetireTable();

    RomTable& m_table;
    int32 m_count = 0;
    BListView* m_list = nullptr;
    BStringView* m_status = nullptr;
    jv::GameRowLooks m_looks;
    std::shared_ptr<const jv::RowSource> m_rowsShown;  // what the list view was handed last
    // Holds the table's records, once replaced, for the rows handed out of them.
    struct TableKeeper {
        RomTable retired;
    };
    std::shared_ptr<TableKeeper> m_tableKeeper = std::make_shared<TableKeeper>();
    // With a find or a filter row i is record (*m_rowRecords)[i].
    bool m_filtering = false;
    jv::GameRowLooks::RowRecords m_rowRecords = std::make_shared<std::vector<int32>>();
    jv::GameFinder m_finder;
    jv::FindSettings m_shown;  // what the list shows now
    jv::GameHistory m_history;
    const jv::GameOptions* m_options = nullptr;
    // What the verdict of a set that is not good says, by record, for its row's tool tip.
    std::shared_ptr<const jv::SetPresence> m_presence;
    std::vector<jv::Presence::Lack> m_lacks;  // by record, as filled
    // What a record's verdict says, by record, for its row's tool tip: its
    // first line, empty for a good one.
    std::unordered_map<int32, std::string> m_verdictWords;
    // MAME's own words on a set it did not verify good, by record: the
    // refusal of a launch names the files they list.
    std::unordered_map<int32, std::string> m_mameWords;
    // Each clone's parent, by ROM name, from the facts.
    std::unordered_map<std::string, std::string> m_parents;
    int32 m_selectedRecord = -1;
    int m_quietSelections = 0;
};
