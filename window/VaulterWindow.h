// SPDX-License-Identifier: MIT
// VaulterWindow: the launcher's one window.
//
// Its constructor does all the loading, in this order: the settings (JV.cfg),
// the copy of mame.cfg, the catalogue check (with the alert and the build when
// ROMList is missing), the count, the views, the start-up reading taken (see
// Startup.h), the catalogue load into romTable, the list fill with the archive
// test, the reselection of the saved row and the count in the status line.
// Row i of the list is record i of romTable; the rows are read from the
// table itself (GameRows.h).
//
// Afterwards everything arrives at MessageReceived, on the window's thread:
// a selection shows the game, an invocation launches it, the option controls
// change the working options. Closing the window saves the settings and ends
// the application.
#pragma once

#include <Bitmap.h>
#include <Box.h>
#include <CheckBox.h>
#include <EmulatorSetup.h>
#include <FindSettings.h>
#include <GameFacts.h>
#include <GameHistory.h>
#include <ListView.h>
#include <ListingPipe.h>
#include <PopUpMenu.h>
#include <ROMType.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <SetVerifier.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <VaulterConfigClass.h>
#include <Window.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "GameFinder.h"
#include "GameRows.h"
#include "RomArchives.h"
#include "RomPathSets.h"
#include "RowsByName.h"
#include "Startup.h"
#include "VaulterViews.h"

class VaulterWindow : public BWindow {
public:
    // `startup` is the start-up reading main began; without one (an invalid
    // future) the window reads the catalogue and ROMS/ itself.
    explicit VaulterWindow(BRect frame, std::future<jv::StartupData> startup = {});
    ~VaulterWindow() override;

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

private:
    void LoadSettings(VaulterConfigClass& settings);
    // Whether the catalogue was missing, so that the user was asked.
    bool EnsureCatalogue();
    std::future<jv::RomArchives> ReadRomsFolder(bool askedForCatalogue,
                                                std::future<jv::RomArchives> ahead);
    std::future<jv::RomPathSets> ReadRomPaths(bool askedForCatalogue,
                                              std::optional<jv::RomPathSets> ahead) const;
    enum class Build { IfMissing, Anew };
    // With the progress window and its Cancel; a rebuild replaces ROMList only
    // when the new list is whole.
    void BuildCatalogue(Build build = Build::IfMissing);
    void RebuildCatalogue() { BuildCatalogue(Build::Anew); }
    void BuildViews(const VaulterConfigClass& settings);
    void BuildLaunchBox(BRect listFrame, int32 emulatorChoice);
    void BuildInfoPage();
    void BuildMamePage();
    void AddTabs();
    // The list, a row a record, each shown present or not.
    void FillList(const jv::RomArchives& archives, const jv::RomPathSets& sets);
    // The rows anew, for the looks changed since they were last shown.
    void ShowRowLooks();
    // Lets romTable be replaced while a display may still read the rows of it.
    void RetireTable();
    // Whether the user chose to rebuild the catalogue because MAME changed.
    bool AskAboutChangedEmulator();
    // Keeps which emulator the catalogue now in place was built from.
    void NoteCatalogueSource();
    void StartVerifying();
    void ShowGamesNeedingNoFiles();
    void ShowVerdicts(const std::vector<jv::SetVerifier::Verdict>& verdicts);
    struct Rebuilt;
    // The catalogue built anew on a thread of its own while the window runs;
    // the list is refilled only when the build succeeded.
    void RebuildOnDemand();
    void TakeRebuilt(Rebuilt& rebuilt);
    void StopRebuilding();
    BCheckBox* AddOptionCheck(BRect frame, const char* name, const char* label, uint32 code,
                              int option);

    void ShowSelection(BMessage* message);
    // The Game Info page's picture and texts for `record`.
    void ShowGameInfo(const ROMType& record);
    void ShowScreenshot(const std::string& path);
    // The Game Info page, when it is the one chosen, shows the selected game.
    void ShowChosenPage();
    void AnnounceLaunch();
    void Launch();
    void TellOutcome(const std::string& outcome);
    // Runs the game and gives its exit status; the window's thread waits for it meanwhile.
    int RunGame(const ROMType& record, const std::string& command);
    void EndGame();
    void ChooseEmulator(const char* program);
    void FlipOption(int option);
    void ToggleResolution();
    void TakeResolutionText(BTextControl* field, std::string* text);
    // The record of a row, when the row stands for one.
    const ROMType* RecordAt(int32 row) const;
    // The selected row's record, if a row is selected; `index` is the row.
    const ROMType* SelectedRecord(int32* index) const;

    // The find band (FindBand.cpp): the find field and the filter boxes, the
    // rows they leave, favourites and plays.
    void BuildFindBand();
    void SetUpFinder(const jv::RomArchives& archives);
    // The star and tool tip of the record's row, shown with the next ShowRowLooks.
    void ShowGameNotes(int32 record);
    void FindTyped();
    void ClearFind();
    void FindToList();
    void FocusFind();
    void FilterBoxClicked();
    void ShowFilteredRows();
    void ShowMatchCount();
    // The record that row `row` stands for, -1 for none.
    int32 RecordOfRow(int32 row) const;
    // The row that stands for `record`, -1 when it is filtered out.
    int32 RowOfRecord(int32 record) const;
    bool IsFiltering() const { return m_filtering; }
    void ShowRowMenu(BMessage* message);
    // The items of a row's menu for the game of `record`; each item's message
    // carries "record".
    std::vector<BMenuItem*> RowMenuItems(int32 record);
    void ToggleFavourite(BMessage* message);
    void CountPlay(int32 record);
    bool EnsureFacts();
    void ApplyFacts();
    void StartGatheringFacts();
    void TakeGatheredFacts(jv::GameFactsTable facts);
    void ShowFactBoxes();
    jv::FindSettings FindSettingsShown() const;
    void SaveFindSettings();

public:
    // Members, in the order the launcher has always declared them.
    int32 check_options[5] = {0, 0, 0, 0, 0};
    BStringView* status_view = nullptr;
    BStringView* info_name = nullptr;
    BStringView* info_desc = nullptr;
    BStringView* info_year = nullptr;
    BStringView* info_manu = nullptr;
    BListView* list_view = nullptr;
    BRadioButton* launch_radio = nullptr;
    BBox* button_box = nullptr;
    BBox* screen_box = nullptr;
    BBox* info_box = nullptr;
    RomTable romTable;
    VaulterConfigClass config;
    std::string emulator_program;
    std::string x_res_text;
    std::string y_res_text;
    VaulterGameView* game_view = nullptr;
    BScrollView* scroll_view = nullptr;
    BTabView* tab_view = nullptr;
    VaulterTab* info_tab = nullptr;
    VaulterTab* mame_tab = nullptr;
    BTab* info_tab_item = nullptr;
    BTab* mame_tab_item = nullptr;
    BCheckBox* tweak_check = nullptr;
    BCheckBox* resolution_check = nullptr;
    BCheckBox* scanlines_check = nullptr;
    BCheckBox* stretch_check = nullptr;
    BCheckBox* sound_check = nullptr;
    BTextControl* x_res = nullptr;
    BTextControl* y_res = nullptr;
    BBitmap* screenshot = nullptr;
    BRect screen_rect;
    BRect bitmap_rect;

    VaulterBand* find_band = nullptr;
    VaulterFindField* find_field = nullptr;
    BCheckBox* available_check = nullptr;
    BCheckBox* clones_check = nullptr;
    BCheckBox* machines_check = nullptr;
    BCheckBox* favourites_check = nullptr;

private:
    int32 m_count = 0;           // games in the catalogue
    std::string m_buildFailure;  // why the build at start wrote no catalogue
    jv::EmulatorSetup m_setup;   // known once there are games to show
    // Non-zero from a game's start until the window's queue has caught up
    // with what arrived while it ran: the rounds through the queue still to go.
    int m_gameRounds = 0;
    // The records whose sets are there, by ROM name, for their verdicts;
    // made when verification starts.
    std::optional<jv::RowsByName> m_presentRows;
    const jv::RowsByName& PresentRows();
    // What the verdict of a set that is not good says, by record, for its row's tool tip.
    std::unordered_map<int32, std::string> m_verdictWords;
    std::unique_ptr<jv::SetVerifier> m_verifier;

    // How each record's row looks, whether the list shows it or not.
    jv::GameRowLooks m_looks;
    // Holds romTable's records, once replaced, for the rows handed out of them.
    struct TableKeeper {
        RomTable retired;
    };
    std::shared_ptr<TableKeeper> m_tableKeeper = std::make_shared<TableKeeper>();
    // Without a find or a filter row i is record i; with one, row i is
    // record (*m_rowRecords)[i].
    bool m_filtering = false;
    jv::GameRowLooks::RowRecords m_rowRecords = std::make_shared<std::vector<int32>>();
    jv::GameFinder m_finder;
    jv::GameHistory m_history;
    jv::FindSettings m_findShown;  // what the list shows now
    bool m_findFileExisted = false;
    // The record last selected; a filter that hides it keeps it for the next start.
    int32 m_selectedRecord = -1;
    // Selections made again after a new filter, which leave the status line
    // with the count.
    int m_quietSelections = 0;

    enum class FactsState { Unknown, Missing, Gathering, Loaded, NotGiven };
    FactsState m_factsState = FactsState::Unknown;
    jv::GameFactsTable m_facts;
    std::thread m_gatherer;
    std::atomic<bool> m_stopGathering{false};
    std::thread m_rebuilder;  // joinable while a rebuild on demand runs or awaits its end
    std::shared_ptr<jv::ListingCancel> m_rebuildCancel;
    bool m_rebuildAfterFacts = false;
};
