// SPDX-License-Identifier: MIT
// VaulterWindow: the launcher's one window.
//
// Its constructor does all the loading, in this order: the settings (JV.cfg),
// the copy of mame.cfg, the catalogue check (with the alert and the build when
// ROMList is missing), MAME's folders, the views, the start-up reading taken
// (see Startup.h), the catalogue load into romTable, the list fill with the
// archive test, the find band, the reselection of the saved row and the count
// in the status line.
//
// The window owns its views and its dispatch. The state of the game list
// lives in a GameList (GameList.h), which refers to romTable; the find band
// (FindBand.h), the Filters page (CategoryPicker.h: categories and the
// cabinet) and the catalogue upkeep (CatalogueUpkeep.h: builds,
// verification, facts) are objects of their own that work on it. Everything
// arrives at MessageReceived, on the window's thread, whose cases each call
// one handler: a selection shows the game, an invocation launches it, the
// option controls change the working options, the band's controls find and
// filter. Closing the window saves the settings and ends the application.
#pragma once

#include <Bitmap.h>
#include <Box.h>
#include <CheckBox.h>
#include <ListView.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <Window.h>
#include <catalogue/ROMType.h>
#include <settings/FindSettings.h>
#include <settings/GameOptions.h>
#include <settings/VaulterConfigClass.h>
#include <window/Artwork.h>
#include <window/CatalogueUpkeep.h>
#include <window/CategoryPicker.h>
#include <window/CommandLine.h>
#include <window/FindBand.h>
#include <window/GameDetails.h>
#include <window/GameList.h>
#include <window/LaunchOutcome.h>
#include <window/MessageCodes.h>
#include <window/RomArchives.h>
#include <window/RomPathSets.h>
#include <window/ScreenshotDecoder.h>
#include <window/Startup.h>
#include <window/VaulterViews.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

class VaulterWindow : public BWindow {
public:
    // `startup` is the start-up reading main began; without one (an invalid
    // future) the window reads the catalogue and ROMS/ itself.
    explicit VaulterWindow(BRect frame, std::future<jv::StartupData> startup = {});
    ~VaulterWindow() override;

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

    // For tests, from any thread: waits until the picture of the game shown
    // last has been decoded and taken by the window's thread, or `watchdog`
    // has passed; whether it was.
    bool WaitForScreenshot(std::chrono::milliseconds watchdog) {
        return m_screenshots.WaitUntilTaken(watchdog);
    }
    // For tests, on the window's thread: the art folders looked in from the
    // next game shown on, in place of those MAME's ui.ini names.
    void UseArtworkFolders(const jv::MameUiFolders& folders) { m_artworkFolders = folders; }

    // For tests, on the window's thread before the "Filters" page is first
    // shown: the category files are looked for in `folders`.
    void UseCategoryFolders(std::vector<std::string> folders) {
        m_picker.UseFolders(std::move(folders));
    }
    // For tests, from any thread: waits until the details' background reading
    // has been taken and shown, or `watchdog` has passed; whether it was.
    bool WaitForDetails(std::chrono::milliseconds watchdog) {
        return m_details.WaitUntilRead(watchdog);
    }
    // The category of the game shown on the Game Info page, said in its
    // details until another game is shown. On the window's thread.
    void ShowCategory(std::string category) { m_details.SetCategory(std::move(category)); }

private:
    // Start-up (VaulterWindow.cpp).
    void LoadSettings(VaulterConfigClass& settings);
    std::future<jv::RomArchives> ReadRomsFolder(bool askedForCatalogue,
                                                std::future<jv::RomArchives> ahead);
    std::future<jv::RomPathSets> ReadRomPaths(bool askedForCatalogue,
                                              std::optional<jv::RomPathSets> ahead) const;

    // The views (WindowLayout.cpp).
    void BuildViews(const VaulterConfigClass& settings);
    void BuildLaunchBox(BRect listFrame, int32 emulatorChoice);
    void BuildInfoPage();
    void BuildMamePage();
    // The category picker, its boxes and the cabinet's editor (PickerLayout.cpp).
    void BuildPickerPage();
    void AddTabs();
    BCheckBox* AddOptionCheck(BRect frame, const char* name, const char* label, uint32 code,
                              int option);
    // The find field and the filter boxes, right of "Launch Using".
    void BuildFindBand(const jv::FindSettings& shown);
    // "Use a gamepad", low on the Mame Config page.
    void BuildGamepadBox(bool use);

    // The keys that have no control of their own, and the tool tips that
    // name each control's (WindowKeys.cpp).
    void AddKeys();
    // F1: every key and gamepad button, in an alert.
    void ShowKeys();
    // Shift+F10 and the Menu key: the selected row's menu, beside it.
    void ShowSelectedRowMenu();

    // The handlers (WindowHandlers.cpp).
    void ShowSelection(BMessage* message);
    // The Game Info page, when it is the one chosen, shows the selected game.
    void ShowChosenPage();
    // The Game Info page's picture and texts for `record`.
    void ShowGameInfo(const ROMType& record);
    // The screen box's pictures (ArtworkHandlers.cpp). Asks for the game's
    // first picture; the one shown stays until it lands.
    void ShowArtwork(const ROMType& record);
    void TakeScreenshot();
    // The picture `step` kinds on from the one shown, round the kinds found.
    void StepArtwork(int step);
    void AnnounceLaunch();
    void Launch();
    // Runs the game and gives its exit status; the window's thread waits for it meanwhile.
    int RunGame(const ROMType& record, const std::string& command);
    void TellOutcome(const std::string& outcome);
    // A game that never ran: the whole account in the status line's tool tip
    // and an alert, with the first files MAME misses for `recordIndex`.
    void TellRefusal(const ROMType& record, int32 recordIndex, const jv::LaunchEnd& end,
                     const std::string& romPath, const std::string& folder);
    // The refusal's tool tip goes once the status line says something else.
    void ForgetRefusalTip();
    void EndGame();
    void ChooseEmulator(const char* program);
    void FlipOption(int option);
    void ToggleResolution();
    void TakeResolutionText(BTextControl* field, std::string* text);
    void FindToList();
    void ShowRowMenu(BMessage* message);
    // The menu of the list's row `row`, at `where` on screen, or beside the
    // row itself when `besideRow` (asked for with a key).
    void OpenRowMenu(int32 row, BPoint where, bool besideRow);
    // The items of a row's menu for the game of `record`; each item's message
    // carries "record".
    std::vector<BMenuItem*> RowMenuItems(int32 record);
    void ToggleFavourite(BMessage* message);
    // Escape: the find field cleared, or when it is empty, left for the list.
    void ClearOrLeaveFind();
    void UseGamepad();
    void TakeGatheredFacts();
    void TakeRebuilt();

    // Options of a game's own and "Run in a window" (OwnOptions.cpp).
    void BuildOwnOptionBoxes(float top);
    // The selected game's own options on the page, or the common ones.
    void ShowOptionsOf(const ROMType* record);
    void ShowOptionControls();
    void ToggleOwnOptions();
    void ToggleRunInWindow();
    // "Run in a window" only for today's MAME: a classic emulator has no such option.
    void EnableRunInWindow();
    // What the option controls change: the game's own options, or the common ones.
    int32* ShownFlags();
    std::string* ShownText(std::string* common);
    // After a control changed the game's own options: they are saved at once.
    void OwnOptionsChanged();
    void SaveGameOptions();
    // The options `request`'s game launches with.
    void FillLaunchOptions(jv::LaunchRequest& request) const;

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
    BCheckBox* gamepad_check = nullptr;

    BCheckBox* window_check = nullptr;       // "Run in a window"
    BCheckBox* own_options_check = nullptr;  // "Use these options for this game only"
    VaulterTab* picker_tab = nullptr;
    BTab* picker_tab_item = nullptr;
    CategoryPicker::Views picker_views;

private:
    GameList m_games{romTable};
    CatalogueUpkeep m_upkeep{m_games, *this};
    FindBand m_findBand{m_games, m_upkeep};
    CategoryPicker m_picker{m_games, m_upkeep};
    // Used on the decoder's thread only.
    jv::ArtworkFinder m_artworkFinder;
    jv::PictureDecoder<jv::ArtAsk, jv::ArtShown> m_screenshots{
        [window = Messenger()] { window.SendMessage(jv::code::kScreenshotDecoded); },
        [finder = &m_artworkFinder](const jv::ArtAsk& ask) { return finder->Show(ask); }};
    // The game's pictures as they landed last, and the one shown.
    jv::ArtAsk m_artworkAsked;
    std::vector<jv::ArtPlace> m_artworkPlaces;
    size_t m_artworkShown = 0;
    bool m_artworkFinding = false;
    std::optional<jv::MameUiFolders>
        m_artworkFolders;  // a game's pictures asked for and not yet landed
    GameDetails m_details{*this};
    // Non-zero from a game's start until the window's queue has caught up
    // with what arrived while it ran: the rounds through the queue still to go.
    int m_gameRounds = 0;
    jv::GameOptions m_gameOptions;
    // The game whose own options the page shows, and they; an empty name
    // while it shows the common ones.
    std::string m_ownShown;
    jv::LaunchOptions m_own;
    // The status line's text while its tool tip tells the last refusal.
    std::string m_refusalShown;
};
