// SPDX-License-Identifier: MIT
// What the window does with each message: show the selected game, launch it,
// keep the working options in step with the controls, and take what the
// band and the upkeep hand back.

#include <Alert.h>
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
    ShowOptionsOf(record);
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
    ShowArtwork(record);
    info_name->SetText(("ROM Name: " + record.name).c_str());
    info_desc->SetText(("Game Name: " + record.desc).c_str());
    info_year->SetText(("Game Year: " + record.year).c_str());
    info_manu->SetText(("Manufacturer: " + record.manu).c_str());
    m_details.Show(record, m_upkeep.Setup().ui.historyPaths, m_upkeep.Setup().ui.categoryPaths);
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
    FillLaunchOptions(request);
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
    int status = RunGame(*record, line.shell);
    jv::LaunchEnd end = jv::launchEnd(request.program, request.romName, kind, status);
    // A game MAME refused, or that never started, was not played.
    if (end.played) m_games.CountPlay(m_games.RecordOfRow(index));
    TellOutcome(end.said);
    if (end.refused)
        TellRefusal(*record, m_games.RecordOfRow(index), end,
                    kind == jv::EmulatorKind::Current ? request.romPath : std::string(), folder);
}

void VaulterWindow::TellRefusal(const ROMType& record, int32 recordIndex, const jv::LaunchEnd& end,
                                const std::string& romPath, const std::string& folder) {
    std::vector<std::string> missing;
    if (end.filesMissing) {
        // The verifier's verdict, when it has one; otherwise MAME is asked once.
        missing = jv::missingFiles(m_games.VerdictWords(recordIndex));
        if (missing.empty())
            missing = jv::missingFiles(jv::verifyOneSet(folder, romPath, record.name));
    }
    const std::string text = jv::refusalText(record.desc, record.name, end.reason, missing);
    // The status line shows what fits; its tool tip keeps the whole account
    // while the line still shows this refusal.
    status_view->SetToolTip(text.c_str());
    m_refusalShown = status_view->Text();
    auto* alert = new BAlert("refusalalert", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
                             B_EVEN_SPACING, B_STOP_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    alert->Go();
}

void VaulterWindow::ForgetRefusalTip() {
    if (m_refusalShown.empty() || m_refusalShown == status_view->Text()) return;
    m_refusalShown.clear();
    status_view->SetToolTip("");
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
    EnableRunInWindow();
}

void VaulterWindow::FlipOption(int option) {
    int32* flags = ShownFlags();
    flags[option] = flags[option] == 0 ? 1 : 0;
    OwnOptionsChanged();
}

void VaulterWindow::ToggleResolution() {
    int32* flags = ShownFlags();
    bool forced = flags[jv::option::kResolution] == 0;
    x_res->SetEnabled(forced);
    y_res->SetEnabled(forced);
    flags[jv::option::kResolution] = forced ? 1 : 0;
    OwnOptionsChanged();
}

void VaulterWindow::TakeResolutionText(BTextControl* field, std::string* text) {
    *ShownText(text) = field->Text();
    OwnOptionsChanged();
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
    OpenRowMenu(row, BPoint(x, y), false);
}

void VaulterWindow::OpenRowMenu(int32 row, BPoint where, bool besideRow) {
    int32 record = m_games.RecordOfRow(row);
    if (record < 0) return;
    BPopUpMenu menu("jvRowMenu");
    for (BMenuItem* item : RowMenuItems(record)) menu.AddItem(item);
    BMenuItem* chosen = besideRow ? menu.Go(where, list_view, row) : menu.Go(where);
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
    m_picker.ShowGatheredFacts();
    m_findBand.ShowGatheredFacts();
}

void VaulterWindow::TakeRebuilt() {
    jv::BuildOutcome outcome = m_upkeep.TakeRebuilt();
    if (!outcome.written) {
        if (!outcome.failure.empty())
            status_view->SetText(("Game list not rebuilt: " + outcome.failure).c_str());
        return;
    }
    m_picker.CatalogueReplaced();
    m_findBand.ShowRebuilt();
    EnableRunInWindow();
    m_upkeep.StartVerifying();
}
