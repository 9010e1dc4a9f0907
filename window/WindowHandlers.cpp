// SPDX-License-Identifier: MIT
// What the window does with each message: show the selected game, launch it,
// keep the working options in step with the controls, and take what the
// band and the upkeep hand back.

#include <Display.h>
#include <HostPath.h>
#include <catalogue/EmulatorKind.h>
#include <emulator/Emulator.h>
#include <emulator/MamePath.h>
#include <emulator/TraceLine.h>
#include <settings/GamepadSettings.h>
#include <unistd.h>
#include <window/CommandLine.h>
#include <window/LaunchOutcome.h>
#include <window/MessageCodes.h>
#include <window/Screenshots.h>
#include <window/VaulterWindow.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

constexpr int32 kGameInfoTab = 0;

}  // namespace

void VaulterWindow::ShowSelection(BMessage* message) {
    // A list emptied for a new filter says its selection went; nothing to show.
    int32 posted = 0;
    if (message->FindInt32("index", &posted) == B_OK && posted < 0) return;
    int32 index = -1;
    const ROMType* record = m_games.SelectedRecord(&index);
    if (record == nullptr) return;
    m_games.NoteSelected(index);
    // The same game again under a new filter: the status line keeps the count.
    if (!m_games.TakeQuietSelection())
        status_view->SetText(("Number " + std::to_string(m_games.RecordOfRow(index)) +
                              " in list loads " + record->name)
                                 .c_str());
    if (tab_view->Selection() != kGameInfoTab) return;
    ShowGameInfo(*record);
}

void VaulterWindow::ShowChosenPage() {
    int32 index = -1;
    const ROMType* record = m_games.SelectedRecord(&index);
    if (record == nullptr || tab_view->Selection() != kGameInfoTab) return;
    ShowGameInfo(*record);
}

void VaulterWindow::ShowGameInfo(const ROMType& record) {
    ShowScreenshot(jv::screenshotPath(record.name, m_upkeep.Setup().folders));
    info_name->SetText(("ROM Name: " + record.name).c_str());
    info_desc->SetText(("Game Name: " + record.desc).c_str());
    info_year->SetText(("Game Year: " + record.year).c_str());
    info_manu->SetText(("Manufacturer: " + record.manu).c_str());
}

void VaulterWindow::ShowScreenshot(const std::string& path) {
    // The decoder's thread must not depend on the current folder, which a launch changes.
    std::error_code unknown;
    std::filesystem::path absolute = std::filesystem::absolute(path, unknown);
    m_screenshots.Ask(unknown ? path : absolute.string());
}

void VaulterWindow::TakeScreenshot() {
    std::optional<std::unique_ptr<BBitmap>> decoded = m_screenshots.Take();
    if (!decoded) return;
    // The box lets go of the old picture before it is deleted.
    screen_box->ClearViewBitmap();
    delete screenshot;
    screenshot = decoded->release();
    if (screenshot != nullptr) {
        screen_box->SetLabel("");
        bitmap_rect = screenshot->Bounds();
        screen_rect = screen_box->Bounds();
        screen_box->SetViewBitmap(screenshot, bitmap_rect, screen_rect,
                                  B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
    } else {
        screen_box->SetLabel("No Screen Shot");
        screen_box->SetViewBitmap(nullptr, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
    }
    screen_box->Invalidate();
}

void VaulterWindow::AnnounceLaunch() {
    // A row invoked while a game ran is dropped: the user clicked at a window
    // that could not answer, and must not get a game after the game.
    if (m_gameRounds > 0) return;
    int32 index = -1;
    const ROMType* record = m_games.SelectedRecord(&index);
    if (record == nullptr) return;
    status_view->SetText(
        ("*Number " + std::to_string(m_games.RecordOfRow(index)) + " in list loads " + record->name)
            .c_str());
    PostMessage(jv::code::kLaunch);
}

void VaulterWindow::Launch() {
    // Asked for before the game that runs now began: one game per request.
    if (m_gameRounds > 0) return;
    std::string folder = jvGetMamePath();
    int32 index = list_view->CurrentSelection(0);
    // Safe beside the other threads: every chdir goes to this same folder
    // (docs/THREADS.md).
    int changed = chdir(folder.c_str());
    status_view->SetText(folder.c_str());
    if (changed != 0) status_view->SetText("CWD Failed");
    const ROMType* record = m_games.RecordAt(index);
    if (record == nullptr) return;
    if (const char* why = jv::whyRomNameIsNotLaunchable(record->name)) {
        const std::string shown = record->name.substr(0, record->name.find('\0'));
        status_view->SetText(("Not launched: the ROM name " + shown + " " + why).c_str());
        return;
    }

    jv::LaunchRequest request;
    request.program = emulator_program;
    request.romName = record->name;
    std::copy(std::begin(check_options), std::end(check_options), request.options);
    request.xResolution = x_res_text;
    request.yResolution = y_res_text;
    jv::EmulatorKind kind = jv::EmulatorKind::Classic;
    if (emulator_program == jv::kMameProgram) {
        jv::EmulatorSetup setup = jv::emulatorSetup(folder);
        kind = setup.kind;
        request.romPath =
            jv::romPathThatFits(jv::besideAndConfigured("ROMS", setup.folders.romPaths));
        request.snapshotPath = jv::besideAndConfigured("SNAP", setup.folders.snapshotFolders);
    }
    jv::CommandLine line = kind == jv::EmulatorKind::Current ? jv::currentCommandLine(request)
                                                             : jv::classicCommandLine(request);
    jv::printTraceLine("Complete command line: " + line.printed);
    m_games.CountPlay(m_games.RecordOfRow(index));
    int status = RunGame(*record, line.shell);
    TellOutcome(jv::launchOutcome(request.program, request.romName, kind, status));
}

int VaulterWindow::RunGame(const ROMType& record, const std::string& command) {
    const std::string shown = status_view->Text();
    // Input made during the game waits in the queue, and what it posts in
    // turn (a row's invocation) lands behind it: two rounds reach past both.
    m_gameRounds = 2;
    status_view->SetText(("Running " + record.name + " until it ends").c_str());
    // Blocks this window's thread until the emulator exits; input waits meanwhile.
    // The game has the machine to itself: no set is verified meanwhile.
    m_upkeep.GameStarting();
    // No controller is read while the game has the screen.
    jv::display().GameStarting();
    int status = jv::runEmulatorCommand(command);
    jv::display().GameEnded();
    m_upkeep.GameEnded();
    status_view->SetText(shown.c_str());
    // Queued behind everything that arrived while the game ran.
    PostMessage(jv::code::kGameEnded);
    return status;
}

void VaulterWindow::EndGame() {
    if (--m_gameRounds > 0) PostMessage(jv::code::kGameEnded);
}

void VaulterWindow::TellOutcome(const std::string& outcome) {
    // A game that ran to its end leaves the status line as it was.
    if (outcome.empty()) return;
    status_view->SetText(outcome.c_str());
    std::fprintf(stderr, "%s\n", outcome.c_str());
}

void VaulterWindow::ChooseEmulator(const char* program) {
    emulator_program = program;
}

void VaulterWindow::FlipOption(int option) {
    check_options[option] = check_options[option] == 0 ? 1 : 0;
}

void VaulterWindow::ToggleResolution() {
    bool forced = check_options[jv::option::kResolution] == 0;
    x_res->SetEnabled(forced);
    y_res->SetEnabled(forced);
    check_options[jv::option::kResolution] = forced ? 1 : 0;
}

void VaulterWindow::TakeResolutionText(BTextControl* field, std::string* text) {
    *text = field->Text();
}

void VaulterWindow::FindToList() {
    list_view->MakeFocus();
    if (list_view->CountItems() > 0) list_view->Select(0);
    list_view->ScrollToSelection();
}

void VaulterWindow::ShowRowMenu(BMessage* message) {
    int32 row = -1;
    float x = 0, y = 0;
    message->FindInt32("index", &row);
    message->FindFloat("x", &x);
    message->FindFloat("y", &y);
    int32 record = m_games.RecordOfRow(row);
    if (record < 0) return;
    BPopUpMenu menu("jvRowMenu");
    for (BMenuItem* item : RowMenuItems(record)) menu.AddItem(item);
    BMenuItem* chosen = menu.Go(BPoint(x, y));
    if (chosen != nullptr && chosen->Message() != nullptr) PostMessage(chosen->Message());
}

std::vector<BMenuItem*> VaulterWindow::RowMenuItems(int32 record) {
    bool favourite = m_games.IsFavourite(record);
    auto* toggle = new BMessage(jv::code::kToggleFavourite);
    toggle->AddInt32("record", record);
    return {new BMenuItem(favourite ? "Remove from Favourites" : "Add to Favourites", toggle),
            new BMenuItem("Rebuild Game List", new BMessage(jv::code::kRebuildList))};
}

void VaulterWindow::ToggleFavourite(BMessage* message) {
    int32 record = -1;
    if (message->FindInt32("record", &record) != B_OK)
        record = m_games.RecordOfRow(list_view->CurrentSelection(0));
    m_games.ToggleFavourite(record);
}

void VaulterWindow::ClearOrLeaveFind() {
    if (!m_findBand.ClearFind()) list_view->MakeFocus();
}

void VaulterWindow::UseGamepad() {
    bool use = gamepad_check->Value() == B_CONTROL_ON;
    jv::display().UseGamepad(use);
    if (!jv::saveUseGamepad(use))
        std::fprintf(stderr, "joyvault: could not save the gamepad setting to %s\n",
                     jv::hostPath(jv::kGamepadSettingsPath).c_str());
}

void VaulterWindow::TakeGatheredFacts() {
    m_upkeep.TakeGatheredFacts();
    m_findBand.ShowGatheredFacts();
}

void VaulterWindow::TakeRebuilt() {
    jv::BuildOutcome outcome = m_upkeep.TakeRebuilt();
    if (!outcome.written) {
        if (!outcome.failure.empty())
            status_view->SetText(("Game list not rebuilt: " + outcome.failure).c_str());
        return;
    }
    m_findBand.ShowRebuilt();
    m_upkeep.StartVerifying();
}
