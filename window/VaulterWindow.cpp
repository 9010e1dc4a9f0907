// SPDX-License-Identifier: MIT
#include "window/VaulterWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <Display.h>
#include <HostPath.h>
#include <JoyvaultVersion.h>
#include <RegularFile.h>
#include <SideFile.h>
#include <catalogue/Catalogue.h>
#include <emulator/ChildRun.h>
#include <emulator/MamePath.h>
#include <emulator/TraceLine.h>
#include <settings/GamepadSettings.h>
#include <settings/MameCfgCopy.h>
#include <settings/SettingsFile.h>
#include <window/MessageCodes.h>
#include <window/WindowPlace.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr const char* kWindowTitle = "Joyvault Version " JOYVAULT_VERSION;

}  // namespace

VaulterWindow::VaulterWindow(BRect frame, std::future<jv::StartupData> startup)
    : BWindow(frame, kWindowTitle, B_TITLED_WINDOW, B_NOT_RESIZABLE, B_CURRENT_WORKSPACE),
      screen_rect(0, 0, -1, -1),
      bitmap_rect(0, 0, -1, -1) {
    VaulterConfigClass settings;
    LoadSettings(settings);
    jvCopyMameCfg();
    bool asked = m_upkeep.EnsureCatalogue();
    if (!asked && m_upkeep.AskAboutChangedEmulator()) asked = true;
    int32 count = jvGetRomCount();
    // Without games there is nothing to look for, so nothing to ask the emulator.
    if (count > 0) m_upkeep.LearnSetup();
    emulator_program = "mame";
    BuildViews(settings);
    bool useGamepad = jv::loadUseGamepad();
    BuildGamepadBox(useGamepad);
    m_games.ShowIn(list_view, status_view);
    jv::StartupData ahead = jv::takeStartup(startup);
    std::future<jv::RomArchives> archives = ReadRomsFolder(asked, std::move(ahead.archives));
    std::future<jv::RomPathSets> sets = ReadRomPaths(asked, std::move(ahead.romPaths));
    m_games.LoadHistory();
    m_findBand.LoadSettings();
    m_picker.LoadSettings();
    jvPopulateRoms(romTable, std::move(ahead.catalogue));
    // Read again after a build at start, which writes them anew.
    std::shared_ptr<const jv::SetLayouts> layouts =
        !asked && ahead.layoutsRead ? std::move(ahead.layouts) : jv::loadSharedLayouts();
    m_games.Fill(count, archives.get(), sets.get(), std::move(layouts));
    game_view->AddChild(scroll_view);
    BuildFindBand(m_findBand.Restored());
    m_upkeep.LookForFacts();
    m_findBand.ShowIn(
        {find_field, available_check, favourites_check, clones_check, machines_check});
    m_picker.ShowIn(picker_views);
    m_picker.ShowRestored();
    AddShortcut('r', B_COMMAND_KEY, new BMessage(jv::code::kRebuildList));
    AddKeys();
    m_findBand.ShowRestored();
    m_games.SelectSaved(settings.selected_rom);
    AddChild(status_view);
    m_games.ShowMatchCount();
    if (!m_upkeep.BuildFailure().empty())
        status_view->SetText(("Game list not built: " + m_upkeep.BuildFailure()).c_str());
    list_view->MakeFocus();
    // Once the window shows; the display opens the controllers after its first paint.
    PostTask([this] { m_upkeep.StartVerifying(); });
    // Words kept from last time match the categories once the window shows.
    PostTask([this] {
        if (m_picker.FindWanted(find_field->Text())) m_findBand.ShowRebuilt();
    });
    PostTask([useGamepad] { jv::display().UseGamepad(useGamepad); });
    // The user's own files that could not be read, and the emulator's questions
    // that went unanswered, are said once, after the start-up texts.
    std::string notices;
    for (const std::string& notice : jv::sideFileNotices())
        notices += (notices.empty() ? "" : "; ") + notice;
    for (const std::string& notice : jv::takeTimedOutNotices())
        notices += (notices.empty() ? "" : "; ") + notice;
    if (!notices.empty()) PostTask([this, notices] { status_view->SetText(notices.c_str()); });
}

VaulterWindow::~VaulterWindow() {
    // The background work ends before the views it reports to go.
    m_upkeep.Stop();
    if (screen_box != nullptr) screen_box->ClearViewBitmap();
    delete screenshot;
}

void VaulterWindow::LoadSettings(VaulterConfigClass& settings) {
    int error = 0;
    switch (jv::readSettingsFile(settings, &error)) {
        case jv::SettingsFileState::Read:
            break;
        case jv::SettingsFileState::Missing:
            jv::setSettingsDefaults(settings);
            jv::writeSettingsFile(settings);
            break;
        case jv::SettingsFileState::Unreadable:
            // The user's file, whatever it is, is theirs to mend; it is not overwritten.
            jv::setSettingsDefaults(settings);
            std::fprintf(stderr,
                         "joyvault: cannot read the settings in %s (%s); using the defaults\n",
                         jv::hostPath(jv::kSettingsPath).c_str(), jv::openErrorText(error).c_str());
            break;
    }
    // The size is the window's own; only the place comes from the file, and
    // it is drawn onto the screens there are now.
    BRect own = Frame();
    MoveTo(jv::placeOnScreens(settings.frame, own.Width(), own.Height(),
                              jv::display().ScreenFrames()));
    std::copy(std::begin(settings.check_options), std::end(settings.check_options), check_options);
    x_res_text = settings.x_res_text;
    y_res_text = settings.y_res_text;
    m_gameOptions = jv::GameOptions::Load();
    m_games.UseOptions(&m_gameOptions);
}

// ROMS/ as the start-up reading found it, when it is still the folder at hand
// and no alert has held the start-up since; otherwise read now, on a thread of
// its own while the catalogue loads. That thread is given the folder by its
// absolute path, never by a name that would depend on the current folder.
std::future<jv::RomArchives> VaulterWindow::ReadRomsFolder(bool askedForCatalogue,
                                                           std::future<jv::RomArchives> ahead) {
    std::error_code unknown;
    std::string folder = std::filesystem::absolute("ROMS", unknown).string();
    // Without a current folder to name, the name is read on this thread alone.
    if (unknown) return std::async(std::launch::deferred, [] { return jv::RomArchives("ROMS"); });
    auto read = [folder] { return jv::RomArchives(folder); };
    if (!askedForCatalogue && ahead.valid()) {
        // Taken when wanted, so the catalogue loads while it is still under way.
        return std::async(std::launch::deferred,
                          [folder, read, ahead = std::move(ahead)]() mutable {
                              std::optional<jv::RomArchives> taken = jv::takeArchives(ahead);
                              if (taken && taken->IsFolder(folder.c_str()))
                                  return std::move(*taken);
                              return read();
                          });
    }
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

// MAME's rompath as the start-up reading found it, when it read the same
// folders and no alert has held the start-up since; otherwise read now. The
// folders are absolute: the emulator's own relative entries are taken from
// its folder.
std::future<jv::RomPathSets> VaulterWindow::ReadRomPaths(
    bool askedForCatalogue, std::optional<jv::RomPathSets> ahead) const {
    std::vector<std::string> folders = m_upkeep.Setup().folders.romPaths;
    if (!askedForCatalogue && ahead && ahead->Folders() == folders) {
        std::promise<jv::RomPathSets> taken;
        taken.set_value(std::move(*ahead));
        return taken.get_future();
    }
    if (folders.empty()) return std::async(std::launch::deferred, [] { return jv::RomPathSets(); });
    auto read = [folders] { return jv::RomPathSets(folders); };
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

void VaulterWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
        case jv::code::kRowSelected:
            ShowSelection(message);
            break;
        case jv::code::kRowInvoked:
            AnnounceLaunch();
            break;
        case jv::code::kLaunch:
            Launch();
            break;
        case jv::code::kGameEnded:
            EndGame();
            break;
        case jv::code::kRebuildList:
            m_upkeep.RebuildOnDemand();
            break;
        case jv::code::kChooseMame:
            ChooseEmulator("mame");
            break;
        case jv::code::kChooseXmame:
            ChooseEmulator("xmame.SDL");
            break;
        case jv::code::kTweak:
            FlipOption(jv::option::kTweak);
            break;
        case jv::code::kResolution:
            ToggleResolution();
            break;
        case jv::code::kXResolution:
            TakeResolutionText(x_res, &x_res_text);
            break;
        case jv::code::kYResolution:
            TakeResolutionText(y_res, &y_res_text);
            break;
        case jv::code::kScanlines:
            FlipOption(jv::option::kScanlines);
            break;
        case jv::code::kStretch:
            FlipOption(jv::option::kStretch);
            break;
        case jv::code::kSound:
            FlipOption(jv::option::kSound);
            break;
        case jv::code::kRunInWindow:
            ToggleRunInWindow();
            break;
        case jv::code::kOwnOptions:
            ToggleOwnOptions();
            break;
        case jv::code::kFindTyped:
            m_picker.FindWanted(find_field->Text());
            m_findBand.FindTyped();
            break;
        case jv::code::kClearFind:
            ClearOrLeaveFind();
            break;
        case jv::code::kFindToList:
            FindToList();
            break;
        case jv::code::kFocusFind:
            m_findBand.FocusFind();
            break;
        case jv::code::kAvailableOnly:
        case jv::code::kHideClones:
        case jv::code::kHideMachines:
        case jv::code::kFavouritesOnly:
            m_findBand.FilterBoxClicked();
            break;
        case jv::code::kCategoryFilePicked:
            m_picker.FilePicked();
            break;
        case jv::code::kCategoryValuePicked:
            m_picker.ValuePicked();
            break;
        case jv::code::kHideComputers:
        case jv::code::kFitsCabinet:
            m_picker.BoxClicked();
            break;
        case jv::code::kCabinetChanged:
            m_picker.ProfileChanged();
            break;
        case jv::code::kRowMenu:
            ShowRowMenu(message);
            break;
        case jv::code::kToggleFavourite:
            ToggleFavourite(message);
            break;
        case jv::code::kLoreRead:
            m_details.TakeReading();
            break;
        case jv::code::kFactsGathered:
            TakeGatheredFacts();
            break;
        case jv::code::kRebuilt:
            TakeRebuilt();
            break;
        case jv::code::kScreenshotDecoded:
            TakeScreenshot();
            break;
        case jv::code::kShowKeys:
            ShowKeys();
            break;
        case jv::code::kSelectedRowMenu:
            ShowSelectedRowMenu();
            break;
        case jv::code::kNextArtwork:
            StepArtwork(1);
            break;
        case jv::code::kPreviousArtwork:
            StepArtwork(-1);
            break;
        case jv::code::kUseGamepad:
            UseGamepad();
            break;
        default:
            BWindow::MessageReceived(message);
            break;
    }
}

void VaulterWindow::DispatchMessage(BMessage* message, BHandler* target) {
    const int32 page = tab_view != nullptr ? tab_view->Selection() : -1;
    BWindow::DispatchMessage(message, target);
    // A click on the screen box steps to the game's next picture.
    const void* clicked = nullptr;
    if (message->what == B_MOUSE_DOWN && message->FindPointer("view", &clicked) == B_OK &&
        screen_box != nullptr && clicked == screen_box)
        PostMessage(jv::code::kNextArtwork);
    // The tab view applies the user's choice of page itself; the page shown
    // is brought up to date here, whatever message chose it.
    if (tab_view != nullptr && tab_view->Selection() != page) ShowChosenPage();
    if (tab_view != nullptr && tab_view->Selection() != page &&
        tab_view->TabAt(tab_view->Selection()) == picker_tab_item)
        m_picker.PageShown();
    if (status_view != nullptr) ForgetRefusalTip();
}

bool VaulterWindow::QuitRequested() {
    BRect frame = Frame();
    config.frame_left = frame.left;
    config.frame_top = frame.top;
    config.frame_right = frame.right;
    config.frame_bottom = frame.bottom;
    config.selected_rom = m_games.SavedSelection();
    m_findBand.SaveSettings();
    m_picker.SaveSettings();
    config.emulator_choice = emulator_program == "mame" ? 0 : 1;
    for (int i = 0; i < jv::option::kCount; ++i) {
        std::string index = std::to_string(i);
        jv::printTraceLine("SetCmdOptions(" + index + ",check_options[" + index +
                           "] = " + std::to_string(check_options[i]));
        config.check_options[i] = check_options[i];
    }
    config.x_res_text = x_res_text;
    config.y_res_text = y_res_text;
    if (!jv::writeSettingsFile(config))
        std::fprintf(stderr, "joyvault: could not save the settings to %s\n",
                     jv::hostPath(jv::kSettingsPath).c_str());
    if (be_app != nullptr) be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
