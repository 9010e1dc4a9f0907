// SPDX-License-Identifier: MIT
// The keys that no control holds (F1, Ctrl+Q, the row menu's keys) and the
// tool tips through which each control tells its own key, so that the keys
// can be found without the manual.

#include <Alert.h>
#include <window/MessageCodes.h>
#include <window/VaulterWindow.h>

namespace {

// The gamepad's buttons arrive as the keys they stand for, so they are listed
// with the keys.
constexpr const char* kKeysText =
    "Keys\n"
    "Arrows, Page Up/Down, Home, End: select a game\n"
    "A letter: jump to the next title that starts with it; Ctrl+Page Up/Down: the previous or "
    "next letter\n"
    "Enter: launch the selected game\n"
    "Ctrl+F or /: find a game; Escape clears the find field, Down goes back to the list\n"
    "Ctrl+D: mark or unmark the selected game as a favourite\n"
    "Shift+F10 or Menu: the selected game's menu\n"
    "Ctrl+Right, Ctrl+Left or a click on the picture: the game's next or previous artwork\n"
    "Ctrl+Tab: the next page\n"
    "Ctrl+R: rebuild the game list\n"
    "Tab: the next control; Space ticks a box\n"
    "F1: these keys\n"
    "Ctrl+Q: quit\n"
    "\n"
    "Gamepad\n"
    "Up/Down: select a game; Left/Right: a page up or down\n"
    "A: launch the selected game\n"
    "B: clear the find field\n"
    "X: mark or unmark a favourite\n"
    "Y: the next artwork\n"
    "Back: the next tab\n"
    "Shoulder buttons: jump to the previous or next letter\n"
    "Start: the selected game's menu";

constexpr const char* kBoxKeys = " (Tab moves here, Space ticks it; F1 lists every key)";

}  // namespace

void VaulterWindow::AddKeys() {
    AddShortcut(B_F1_KEY, 0, new BMessage(jv::code::kShowKeys));
    // The same message as the close button's: the settings are saved as then.
    AddShortcut('q', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED));
    AddShortcut(B_F10_KEY, B_SHIFT_KEY, new BMessage(jv::code::kSelectedRowMenu));
    AddShortcut(B_MENU_KEY, 0, new BMessage(jv::code::kSelectedRowMenu));

    list_view->SetToolTip(
        "Enter launches the selected game, Ctrl+D marks it a favourite, Shift+F10 or Menu opens "
        "its menu, Ctrl+R rebuilds the list, Ctrl+Q quits; F1 lists every key");
    find_field->SetToolTip(
        "Finds games by title or ROM name (Ctrl+F or /); Escape clears it, Down goes back to the "
        "list");
    const std::string available = std::string("Only the games whose sets are here") + kBoxKeys;
    available_check->SetToolTip(available.c_str());
    const std::string favourites = std::string("Only your favourites; Ctrl+D marks one") + kBoxKeys;
    favourites_check->SetToolTip(favourites.c_str());
    const std::string clones = std::string("Hides the clones of other games") + kBoxKeys;
    clones_check->SetToolTip(clones.c_str());
    const std::string machines =
        std::string("Hides mechanical machines, BIOS sets and games that do not work") + kBoxKeys;
    machines_check->SetToolTip(machines.c_str());
    for (int32 i = 0; i < button_box->CountChildren(); ++i) {
        auto* radio = dynamic_cast<BControl*>(button_box->ChildAt(i));
        if (radio == nullptr) continue;
        const std::string tip = std::string("Launches the games with ") + radio->Label() +
                                " (Tab moves here, the arrows choose; F1 lists every key)";
        radio->SetToolTip(tip.c_str());
    }
}

void VaulterWindow::ShowKeys() {
    auto* alert = new BAlert("keysalert", kKeysText, "OK");
    alert->SetShortcut(0, B_ESCAPE);
    alert->Go();
}

void VaulterWindow::ShowSelectedRowMenu() {
    int32 row = list_view->CurrentSelection(0);
    if (row < 0) return;
    list_view->ScrollToSelection();
    // Where the display cannot tell the row's place: the list's top left corner.
    BRect frame = Frame();
    BPoint where(frame.left + scroll_view->Frame().left + 10,
                 frame.top + scroll_view->Frame().top + 10);
    OpenRowMenu(row, where, true);
}
