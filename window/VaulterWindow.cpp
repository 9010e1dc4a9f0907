// SPDX-License-Identifier: MIT
#include "VaulterWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Catalogue.h>
#include <Display.h>
#include <EmulatorKind.h>
#include <HostPath.h>
#include <JoyvaultVersion.h>
#include <MameCfgCopy.h>
#include <MamePath.h>
#include <RegularFile.h>
#include <SettingsFile.h>
#include <Shares.h>
#include <TraceLine.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BuildProgressWindow.h"
#include "MessageCodes.h"
#include "RomArchives.h"
#include "WindowPlace.h"

namespace {

constexpr const char* kWindowTitle = "Joyvault Version " JOYVAULT_VERSION;

enum AlertAnswer { kAnswerQuit = 0, kAnswerGoForIt = 1, kAnswerWhat = 2 };

constexpr size_t kRowsPerShare = 5000;
constexpr unsigned kMostShares = 8;

}  // namespace

VaulterWindow::VaulterWindow(BRect frame, std::future<jv::StartupData> startup)
    : BWindow(frame, kWindowTitle, B_TITLED_WINDOW, B_NOT_RESIZABLE, B_CURRENT_WORKSPACE),
      screen_rect(0, 0, -1, -1),
      bitmap_rect(0, 0, -1, -1) {
    VaulterConfigClass settings;
    LoadSettings(settings);
    jvCopyMameCfg();
    bool asked = EnsureCatalogue();
    if (!asked && AskAboutChangedEmulator()) asked = true;
    m_count = jvGetRomCount();
    // Without games there is nothing to look for, so nothing to ask the emulator.
    if (m_count > 0) m_setup = jv::emulatorSetup(jvGetMamePath());
    emulator_program = "mame";
    BuildViews(settings);
    jv::StartupData ahead = jv::takeStartup(startup);
    std::future<jv::RomArchives> archives = ReadRomsFolder(asked, std::move(ahead.archives));
    std::future<jv::RomPathSets> sets = ReadRomPaths(asked, std::move(ahead.romPaths));
    m_history = jv::GameHistory::Load();
    m_findShown = jv::loadFindSettings(&m_findFileExisted);
    jvPopulateRoms(romTable, std::move(ahead.catalogue));
    FillList(archives.get(), sets.get());
    game_view->AddChild(scroll_view);
    BuildFindBand();
    AddShortcut('r', B_COMMAND_KEY, new BMessage(jv::code::kRebuildList));
    if (m_findShown.IsActive()) {
        if (m_findShown.hideClones || m_findShown.hideMachines) EnsureFacts();
        ShowFilteredRows();
    }
    if (settings.selected_rom >= 0 && settings.selected_rom < m_count)
        m_selectedRecord = settings.selected_rom;
    list_view->Select(m_filtering ? RowOfRecord(settings.selected_rom) : settings.selected_rom,
                      false);
    list_view->ScrollToSelection();
    AddChild(status_view);
    ShowMatchCount();
    if (!m_buildFailure.empty())
        status_view->SetText(("Game list not built: " + m_buildFailure).c_str());
    list_view->MakeFocus();
    // Once the window shows.
    PostTask([this] { StartVerifying(); });
}

VaulterWindow::~VaulterWindow() {
    StopRebuilding();
    m_verifier.reset();
    m_stopGathering = true;
    if (m_gatherer.joinable()) m_gatherer.join();
    if (screen_box != nullptr) screen_box->ClearViewBitmap();
    delete screenshot;
    // The display may hold the list's rows a little longer than the window lives.
    RetireTable();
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
    MoveTo(jv::placeOnScreens(BPoint(settings.frame.left, settings.frame.top), own.Width(),
                              own.Height(), jv::display().ScreenFrames()));
    std::copy(std::begin(settings.check_options), std::end(settings.check_options), check_options);
    x_res_text = settings.x_res_text;
    y_res_text = settings.y_res_text;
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
    std::vector<std::string> folders = m_setup.folders.romPaths;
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

bool VaulterWindow::EnsureCatalogue() {
    if (jvCheckRomFile()) return false;
    auto* alert = new BAlert("romalert", "My ROMFile doesn't exist.", "Quit", "Go For It", "What?",
                             B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    alert->SetShortcut(kAnswerQuit, B_ESCAPE);
    switch (alert->Go()) {
        case kAnswerQuit:
            PostMessage(B_QUIT_REQUESTED);
            break;
        default:
            BuildCatalogue();
            break;
    }
    return true;
}

void VaulterWindow::BuildCatalogue(Build build) {
    // Today's MAME takes seconds over its listing, and a broken one may hang:
    // a small window counts the games meanwhile and can cancel the build.
    jv::BuildOutcome outcome = jv::buildShowingProgress([build](const jv::BuildProgress& progress) {
        return build == Build::Anew ? jvRebuildRomFile(progress) : jvCreateRomFile(progress);
    });
    m_buildFailure = outcome.failure;
    if (outcome.written) NoteCatalogueSource();
}

void VaulterWindow::FillList(const jv::RomArchives& archives, const jv::RomPathSets& sets) {
    // The table holds at least the count once loaded; the bound keeps a row
    // from ever standing for a record that is not there.
    m_count = std::clamp<int32>(m_count, 0, static_cast<int32>(romTable.size()));
    m_finder.SetCatalogue(romTable.data(), m_count);
    bool history = m_history.Size() > 0;
    std::vector<std::uint8_t> looks(static_cast<size_t>(m_count), 0);
    // A few threads at a time, each on records of its own.
    std::vector<size_t> bounds = jv::shareBounds(looks.size(), kRowsPerShare, kMostShares);
    std::vector<std::vector<std::pair<int32, std::string>>> tips(bounds.size());
    jv::runShares(bounds, [&](size_t k) {
        for (size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
            const ROMType& record = romTable[i];
            // ROMS/ beside the launcher first, as always; then MAME's own rompath.
            bool present = archives.Present(record.name) || sets.Present(record.name);
            if (!present) looks[i] |= jv::GameRowLooks::kGreyed;
            auto row = static_cast<int32>(i);
            m_finder.SetFlag(row, jv::GameFinder::kPresent, present);
            const jv::GamePlays* plays = history ? m_history.Find(record.name) : nullptr;
            if (plays == nullptr) continue;
            if (plays->favourite) looks[i] |= jv::GameRowLooks::kMarked;
            tips[k].emplace_back(row, jv::playedText(*plays));
            m_finder.SetFlag(row, jv::GameFinder::kFavourite, plays->favourite);
        }
    });
    m_looks.Reset(romTable.data(), m_count, m_tableKeeper, std::move(looks));
    for (auto& share : tips)
        for (auto& [record, tip] : share) m_looks.SetToolTip(record, std::move(tip));
    m_presentRows.reset();
    // A filter restored from the last time fills the list itself.
    if (m_findShown.IsActive()) return;
    list_view->SetRowSource(m_looks.Rows());
}

void VaulterWindow::ShowRowLooks() {
    list_view->SetRowSource(m_looks.Rows(m_filtering ? m_rowRecords : nullptr));
}

void VaulterWindow::RetireTable() {
    // Moving the table moves none of its records.
    m_tableKeeper->retired = std::move(romTable);
    m_tableKeeper = std::make_shared<TableKeeper>();
}

const jv::RowsByName& VaulterWindow::PresentRows() {
    if (!m_presentRows) {
        m_presentRows.emplace(romTable.data(), m_count, [this](int32 record) {
            return m_finder.HasFlag(record, jv::GameFinder::kPresent);
        });
    }
    return *m_presentRows;
}

const ROMType* VaulterWindow::RecordAt(int32 row) const {
    int32 record = RecordOfRow(row);
    if (record < 0 || record >= static_cast<int32>(romTable.size())) return nullptr;
    return &romTable[static_cast<size_t>(record)];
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
            RebuildOnDemand();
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
        case jv::code::kFindTyped:
            FindTyped();
            break;
        case jv::code::kClearFind:
            ClearFind();
            break;
        case jv::code::kFindToList:
            FindToList();
            break;
        case jv::code::kFocusFind:
            FocusFind();
            break;
        case jv::code::kAvailableOnly:
        case jv::code::kHideClones:
        case jv::code::kHideMachines:
        case jv::code::kFavouritesOnly:
            FilterBoxClicked();
            break;
        case jv::code::kRowMenu:
            ShowRowMenu(message);
            break;
        case jv::code::kToggleFavourite:
            ToggleFavourite(message);
            break;
        default:
            BWindow::MessageReceived(message);
            break;
    }
}

void VaulterWindow::DispatchMessage(BMessage* message, BHandler* target) {
    const int32 page = tab_view != nullptr ? tab_view->Selection() : -1;
    BWindow::DispatchMessage(message, target);
    // The tab view applies the user's choice of page itself; the page shown
    // is brought up to date here, whatever message chose it.
    if (tab_view != nullptr && tab_view->Selection() != page) ShowChosenPage();
}

bool VaulterWindow::QuitRequested() {
    BRect frame = Frame();
    config.frame_left = frame.left;
    config.frame_top = frame.top;
    config.frame_right = frame.right;
    config.frame_bottom = frame.bottom;
    // The record, whatever row a filter gave it; without a filter the two are one.
    int32 selected = list_view->CurrentSelection(0);
    config.selected_rom = selected;
    if (m_filtering) config.selected_rom = selected >= 0 ? RecordOfRow(selected) : m_selectedRecord;
    SaveFindSettings();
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
