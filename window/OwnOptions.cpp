// SPDX-License-Identifier: MIT
// The options of one game and "Run in a window" on the "Mame Config" page.
//
// check_options, x_res_text and y_res_text stay the common options, the ones
// JV.cfg keeps and the trace lines report. While the selected game has
// options of its own, the page shows those instead and the option controls
// change them (m_own); they live in the side file GameOptions, as does the
// common "Run in a window". With no game of options of its own the page is
// never touched on a change of selection.

#include <HostPath.h>
#include <catalogue/EmulatorKind.h>
#include <emulator/Emulator.h>
#include <window/MessageCodes.h>
#include <window/VaulterWindow.h>

#include <cstdio>

namespace {

constexpr uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
constexpr float kLineHeight = 16;

int32 boxValue(bool on) {
    return on ? B_CONTROL_ON : B_CONTROL_OFF;
}

}  // namespace

void VaulterWindow::BuildOwnOptionBoxes(float top) {
    float width = mame_tab->Bounds().right;
    // One more option, in the column of the five.
    window_check =
        new BCheckBox(BRect(0, top, width, top + kLineHeight), "jvRunInWindow", "Run in a window",
                      new BMessage(jv::code::kRunInWindow), kLeftTop, kControlFlags);
    window_check->SetValue(boxValue(m_gameOptions.RunInWindow()));
    mame_tab->AddChild(window_check);
    // Set apart below, as it says whose every option above is.
    float ownTop = top + kLineHeight + 20;
    own_options_check = new BCheckBox(BRect(0, ownTop, width, ownTop + kLineHeight), "jvOwnOptions",
                                      "Use these options for this game only",
                                      new BMessage(jv::code::kOwnOptions), kLeftTop, kControlFlags);
    // Until a game is selected there is no game to give options of its own.
    own_options_check->SetEnabled(false);
    mame_tab->AddChild(own_options_check);
    EnableRunInWindow();
}

void VaulterWindow::EnableRunInWindow() {
    bool current =
        emulator_program == jv::kMameProgram && m_upkeep.Setup().kind == jv::EmulatorKind::Current;
    if (window_check->IsEnabled() != current) window_check->SetEnabled(current);
}

void VaulterWindow::ShowOptionsOf(const ROMType* record) {
    if (own_options_check->IsEnabled() != (record != nullptr))
        own_options_check->SetEnabled(record != nullptr);
    const jv::LaunchOptions* own = record != nullptr ? m_gameOptions.Find(record->name) : nullptr;
    if (own_options_check->Value() != boxValue(own != nullptr))
        own_options_check->SetValue(boxValue(own != nullptr));
    std::string shown = own != nullptr ? record->name : std::string();
    if (shown == m_ownShown) return;
    m_ownShown = shown;
    if (own != nullptr) m_own = *own;
    ShowOptionControls();
}

void VaulterWindow::ShowOptionControls() {
    const int32* flags = ShownFlags();
    std::pair<BCheckBox*, int> boxes[] = {{tweak_check, jv::option::kTweak},
                                          {resolution_check, jv::option::kResolution},
                                          {scanlines_check, jv::option::kScanlines},
                                          {stretch_check, jv::option::kStretch},
                                          {sound_check, jv::option::kSound}};
    // As at start-up: a box is on for a flag of exactly 1.
    for (auto [box, option] : boxes)
        if (box->Value() != boxValue(flags[option] == 1))
            box->SetValue(boxValue(flags[option] == 1));
    bool forced = flags[jv::option::kResolution] != 0;
    for (auto [field, text] :
         {std::pair{x_res, ShownText(&x_res_text)}, std::pair{y_res, ShownText(&y_res_text)}}) {
        if (*text != field->Text()) field->SetText(text->c_str());
        if (field->IsEnabled() != forced) field->SetEnabled(forced);
    }
    bool window = m_ownShown.empty() ? m_gameOptions.RunInWindow() : m_own.window;
    if (window_check->Value() != boxValue(window)) window_check->SetValue(boxValue(window));
}

int32* VaulterWindow::ShownFlags() {
    return m_ownShown.empty() ? check_options : m_own.flags;
}

std::string* VaulterWindow::ShownText(std::string* common) {
    if (m_ownShown.empty()) return common;
    return common == &x_res_text ? &m_own.xResolution : &m_own.yResolution;
}

void VaulterWindow::ToggleOwnOptions() {
    int32 index = -1;
    const ROMType* record = m_games.SelectedRecord(&index);
    if (record == nullptr) {
        // A filter has hidden the game: the box goes back to what the page shows.
        own_options_check->SetValue(boxValue(!m_ownShown.empty()));
        return;
    }
    if (own_options_check->Value() == B_CONTROL_ON) {
        // The game starts from the options shown, the common ones.
        jv::LaunchOptions options;
        std::copy(std::begin(check_options), std::end(check_options), options.flags);
        options.xResolution = x_res_text;
        options.yResolution = y_res_text;
        options.window = m_gameOptions.RunInWindow();
        m_gameOptions.Set(record->name, options);
        m_ownShown = record->name;
        m_own = options;
    } else {
        m_gameOptions.Drop(record->name);
        m_ownShown.clear();
        ShowOptionControls();
    }
    SaveGameOptions();
    m_games.ShowOwnOptions(m_games.RecordOfRow(index));
}

void VaulterWindow::ToggleRunInWindow() {
    bool window = window_check->Value() == B_CONTROL_ON;
    if (m_ownShown.empty()) {
        m_gameOptions.SetRunInWindow(window);
        SaveGameOptions();
        return;
    }
    m_own.window = window;
    OwnOptionsChanged();
}

void VaulterWindow::OwnOptionsChanged() {
    if (m_ownShown.empty()) return;
    m_gameOptions.Set(m_ownShown, m_own);
    SaveGameOptions();
}

void VaulterWindow::SaveGameOptions() {
    if (!m_gameOptions.Save())
        std::fprintf(stderr, "joyvault: could not save the games' options to %s\n",
                     jv::hostPath(jv::kGameOptionsPath).c_str());
}

void VaulterWindow::FillLaunchOptions(jv::LaunchRequest& request) const {
    if (const jv::LaunchOptions* own = m_gameOptions.Find(request.romName)) {
        std::copy(std::begin(own->flags), std::end(own->flags), request.options);
        request.xResolution = own->xResolution;
        request.yResolution = own->yResolution;
        request.window = own->window;
        return;
    }
    std::copy(std::begin(check_options), std::end(check_options), request.options);
    request.xResolution = x_res_text;
    request.yResolution = y_res_text;
    request.window = m_gameOptions.RunInWindow();
}
