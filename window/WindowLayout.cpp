// SPDX-License-Identifier: MIT
// The window's views: what each one is, where it stands, what it sends.
// Frames are worked out from the window's bounds and from the views already
// built, so that they stay in step with one another.

#include <window/MessageCodes.h>
#include <window/VaulterWindow.h>

namespace {

// Views with this mode keep their place and size when their parent is resized, so only those built
// with B_FOLLOW_ALL_SIDES stretch.
constexpr uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
// B_NAVIGABLE is what lets the Tab key stop at a control; one built without it is reached by the
// mouse alone.
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// Shared by the information lines, the option rows and the gamepad box, whose place is counted in
// rows of this height, so a change here moves them together.
constexpr float kLineHeight = 16;

}  // namespace

// The order matters: the launch box is placed from the list's frame, the tab view from the launch
// box, and the pages from the tab view. BuildFindBand and BuildGamepadBox use views made in here,
// so they can run only after it.
void VaulterWindow::BuildViews(const VaulterConfigClass& settings) {
    BRect bounds = Bounds();
    game_view = new VaulterGameView(bounds, "jvGameView");
    game_view->SetViewColor(155, 155, 255, 0);
    AddChild(game_view);

    // The 40 left free at the bottom holds the horizontal scroll bar and the status line.
    BRect listFrame(10, 10, 200, bounds.bottom - 40);
    list_view = new BListView(listFrame, "jvListView", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES,
                              B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    // The scroll view becomes the list's parent and puts its bars outside the list's frame, so the
    // list must not be added to another view as well.
    scroll_view =
        new BScrollView("jvScrollView", list_view, kLeftTop, 0, true, true, B_PLAIN_BORDER);
    list_view->SetSelectionMessage(new BMessage(jv::code::kRowSelected));
    list_view->SetInvocationMessage(new BMessage(jv::code::kRowInvoked));

    // Starts 19 below the list to clear the scroll bar, and reaches 14 further right to end under
    // the vertical one. With bounds.bottom at 600 the list ends at 560 and this line runs from 579
    // to 595.
    BRect statusFrame(listFrame.left, listFrame.bottom + 19, listFrame.right + 14,
                      bounds.bottom - 5);
    status_view =
        new BStringView(statusFrame, "jvStatusView", "Hi There", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);

    // Sets button_box, whose frame gives the tab view its left and top edges below.
    BuildLaunchBox(listFrame, settings.emulator_choice);

    // Left and top are replaced after the inset, so the 5 counts only at the right and bottom,
    // where the further 3 makes a margin of 8. The launch box spans 220 to 370 across and 10 to 85
    // down, so the tab view starts at 220, 100.
    BRect tabFrame = game_view->Bounds();
    tabFrame.InsetBy(5, 5);
    tabFrame.left = button_box->Frame().left;
    tabFrame.top = button_box->Frame().bottom + 15;
    tabFrame.right -= 3;
    tabFrame.bottom -= 3;
    tab_view = new BTabView(
        tabFrame, "tab_view", B_WIDTH_AS_USUAL, B_FOLLOW_ALL_SIDES,
        B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE);
    // The information and option pages take their size from tab_view's bounds, so it has to exist
    // by now, and AddTabs needs the finished pages.
    BuildInfoPage();
    BuildMamePage();
    BuildPickerPage();
    AddTabs();
    game_view->AddChild(tab_view);
}

// An emulatorChoice other than 0 or 1 ticks neither button and leaves emulator_program as it was.
// The left edge comes from the list's width, not its right edge: 190 + 30 = 220, which is 20 past
// the list.
void VaulterWindow::BuildLaunchBox(BRect listFrame, int32 emulatorChoice) {
    float left = listFrame.Width() + 30;
    button_box = new BBox(BRect(left, 10, left + 150, 10 + 75), "buttonbox", kLeftTop,
                          B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    button_box->SetLabel("Launch Using");
    game_view->AddChild(button_box);

    BRect radioFrame(5, 20, 140, 30);
    launch_radio = new BRadioButton(radioFrame, "mame", "MAME", new BMessage(jv::code::kChooseMame),
                                    kLeftTop, kControlFlags);
    if (emulatorChoice == 0) {
        launch_radio->SetValue(B_CONTROL_ON);
        emulator_program = "mame";
    }
    button_box->AddChild(launch_radio);

    // The frame is 10 high, so this moves it down by 25, from 20 to 45 within the box.
    radioFrame.OffsetBy(0, radioFrame.Height() + 15);
    // The member is used again and ends up pointing at this second button; the first is then
    // reached only as a child of button_box, as AddKeys does it.
    launch_radio = new BRadioButton(radioFrame, "xmame", "xMAME",
                                    new BMessage(jv::code::kChooseXmame), kLeftTop, kControlFlags);
    if (emulatorChoice == 1) {
        launch_radio->SetValue(B_CONTROL_ON);
        emulator_program = "xmame.SDL";
    }
    button_box->AddChild(launch_radio);
}

void VaulterWindow::BuildInfoPage() {
    info_tab = new VaulterTab(tab_view->Bounds(), "Info_tab");

    BRect screenFrame(3, 3, 3 + 224, 3 + 256);
    screen_box =
        new BBox(screenFrame, "screenbox", kLeftTop, B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
    screen_box->SetLabel("Screen Shot");
    AddShortcut(B_RIGHT_ARROW, B_COMMAND_KEY, new BMessage(jv::code::kNextArtwork));
    AddShortcut(B_LEFT_ARROW, B_COMMAND_KEY, new BMessage(jv::code::kPreviousArtwork));
    info_tab->AddChild(screen_box);

    // Both boxes are children of info_tab, so the two frames share its coordinates: the picture
    // ends at 259 and this box starts at 264.
    BRect infoFrame(3, screenFrame.bottom + 5, screenFrame.right + 50,
                    info_tab->Bounds().bottom - 35);
    info_box =
        new BBox(infoFrame, "infobox", kLeftTop, B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
    info_box->SetLabel("Game Information");
    info_tab->AddChild(info_box);

    // From here on the coordinates are info_box's own, so the right edge comes from the frame's
    // width: 274 - 5 = 269.
    float right = infoFrame.Width() - 5;
    BRect line(5, 10, right, 30);
    info_name = new BStringView(line, "jvInfoName", "ROM Name: ", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    // Each line is worked out from the bottom of the one before: the first ends at 30, so the next
    // three start at 35, 56 and 77.
    line = BRect(5, line.bottom + 5, right, line.bottom + 5 + kLineHeight);
    info_desc = new BStringView(line, "jvInfoDesc", "Game Name: ", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    line = BRect(5, line.bottom + 5, right, line.bottom + 5 + kLineHeight);
    info_year = new BStringView(line, "jvInfoYear", "Game Year: ", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    line = BRect(5, line.bottom + 5, right, line.bottom + 5 + kLineHeight);
    info_manu =
        new BStringView(line, "jvInfoManu", "Manufacturer: ", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    for (BStringView* view : {info_name, info_desc, info_year, info_manu}) info_box->AddChild(view);
    m_details.BuildViews(info_tab, screenFrame, infoFrame);
}

// Needs mame_tab to be there already. The option is used unchecked as an index into check_options,
// and only a stored 1 ticks the box. SetValue sends no message, so restoring a setting does not
// look like a click.
BCheckBox* VaulterWindow::AddOptionCheck(BRect frame, const char* name, const char* label,
                                         uint32 code, int option) {
    auto* check = new BCheckBox(frame, name, label, new BMessage(code), kLeftTop, kControlFlags);
    if (check_options[option] == 1) check->SetValue(B_CONTROL_ON);
    mame_tab->AddChild(check);
    return check;
}

void VaulterWindow::BuildMamePage() {
    mame_tab = new VaulterTab(tab_view->Bounds(), "mame_tab");
    float width = mame_tab->Bounds().right;
    // Each control starts 10 below the one before and is 16 high.
    BRect row(0, 0, width, kLineHeight);
    // Each call moves the captured row down by 26, so the order of the calls is the order on the
    // page: 0, 26, 52 and so on.
    auto nextRow = [&row](float left, float right) {
        row = BRect(left, row.bottom + 10, right, row.bottom + 10 + kLineHeight);
        return row;
    };
    tweak_check =
        AddOptionCheck(row, "tweak_check", "Tweaked Video ", jv::code::kTweak, jv::option::kTweak);
    resolution_check = AddOptionCheck(nextRow(0, width), "resolution_check", "Force Resolution",
                                      jv::code::kResolution, jv::option::kResolution);
    // The two size fields can be edited at the start only if a resolution is forced.
    bool forced = check_options[jv::option::kResolution] != 0;
    x_res = new BTextControl(nextRow(10, 75), "x_res", "X: ", "800",
                             new BMessage(jv::code::kXResolution), kLeftTop, kControlFlags);
    // Replaces the constructor's "800" at once, so the stored text is what shows, even when it is
    // empty.
    x_res->SetText(x_res_text.c_str());
    if (!forced) x_res->SetEnabled(false);
    mame_tab->AddChild(x_res);
    y_res = new BTextControl(nextRow(10, 75), "y_res", "Y: ", "600",
                             new BMessage(jv::code::kYResolution), kLeftTop, kControlFlags);
    y_res->SetText(y_res_text.c_str());
    if (!forced) y_res->SetEnabled(false);
    mame_tab->AddChild(y_res);
    scanlines_check = AddOptionCheck(nextRow(0, width), "scanlines_check", "Use Scanlines",
                                     jv::code::kScanlines, jv::option::kScanlines);
    stretch_check = AddOptionCheck(nextRow(0, width), "stretch_check", "Stretch Screen",
                                   jv::code::kStretch, jv::option::kStretch);
    sound_check = AddOptionCheck(nextRow(0, width), "sound_check", "Sound", jv::code::kSound,
                                 jv::option::kSound);
    // Hands on the top of the next free row. The seventh row runs from 156 to 172, so this is 182;
    // a row added above pushes it down by 26.
    BuildOwnOptionBoxes(row.bottom + 10);
}

// Tabs are numbered in the order they are added: 0, 1 and 2. A BTab keeps its label as the name of
// its view, so each page is handed over before SetLabel.
void VaulterWindow::AddTabs() {
    info_tab_item = new BTab();
    tab_view->AddTab(info_tab, info_tab_item);
    info_tab_item->SetLabel("Game Info");
    info_tab->SetViewColor(155, 255, 155, 0);

    mame_tab_item = new BTab();
    tab_view->AddTab(mame_tab, mame_tab_item);
    mame_tab_item->SetLabel("Mame Config");
    mame_tab->SetViewColor(155, 245, 155, 0);

    picker_tab_item = new BTab();
    tab_view->AddTab(picker_tab, picker_tab_item);
    picker_tab_item->SetLabel("Filters");
    picker_tab->SetViewColor(155, 235, 155, 0);
}

// The right edge is a fixed 692, so the band is 312 wide while the launch box ends at 370, and a
// wider launch box would narrow it.
void VaulterWindow::BuildFindBand(const jv::FindSettings& shown) {
    // The free band right of "Launch Using", level with it.
    BRect band(button_box->Frame().right + 10, button_box->Frame().top, 692,
               button_box->Frame().bottom);
    find_band = new VaulterBand(band, "jvFindBand");
    float width = band.Width();
    // A commit that differs from what was typed key by key finds as well.
    find_field = new VaulterFindField(BRect(0, 0, width, 20), "jvFindField", "Find",
                                      new BMessage(jv::code::kFindTyped), kLeftTop, kControlFlags);
    // Set before the modification message exists, so restoring the saved words cannot send it.
    find_field->SetText(shown.words.c_str());
    find_field->SetModificationMessage(new BMessage(jv::code::kFindTyped));
    // Unlike AddOptionCheck, this does not attach the box; the loop below does that for all five
    // controls.
    auto box = [](BRect frame, const char* name, const char* label, uint32 code, bool on) {
        auto* check =
            new BCheckBox(frame, name, label, new BMessage(code), kLeftTop, kControlFlags);
        if (on) check->SetValue(B_CONTROL_ON);
        return check;
    };
    available_check = box(BRect(0, 24, 150, 40), "jvAvailableOnly", "Available only",
                          jv::code::kAvailableOnly, shown.availableOnly);
    favourites_check = box(BRect(160, 24, width, 40), "jvFavouritesOnly", "Favourites only",
                           jv::code::kFavouritesOnly, shown.favouritesOnly);
    clones_check = box(BRect(0, 42, width, 58), "jvHideClones", "Hide clones",
                       jv::code::kHideClones, shown.hideClones);
    machines_check =
        box(BRect(0, 59, width, band.Height()), "jvHideMachines",
            "Hide mechanical, BIOS and not working", jv::code::kHideMachines, shown.hideMachines);
    // Tab visits the controls in the order they are added. The list's type is spelled out because
    // the pointers differ in type and none could be deduced.
    for (BView* view : std::initializer_list<BView*>{find_field, available_check, favourites_check,
                                                     clones_check, machines_check})
        find_band->AddChild(view);
    game_view->AddChild(find_band);

    AddShortcut('f', B_COMMAND_KEY, new BMessage(jv::code::kFocusFind));
    AddShortcut('/', 0, new BMessage(jv::code::kFocusFind));
    AddShortcut('d', B_COMMAND_KEY, new BMessage(jv::code::kToggleFavourite));
    // Escape in the list clears the find as it does in the field.
    AddShortcut(B_ESCAPE, 0, new BMessage(jv::code::kClearFind));
    list_view->SetRowMenuMessage(new BMessage(jv::code::kRowMenu));
}

// The top is counted, not measured: 9 * 26 + 20 = 254. BuildMamePage's rows hand over at 182,
// which leaves two row heights and the gap of 20, so a row added there needs a higher count here.
void VaulterWindow::BuildGamepadBox(bool use) {
    // Below the page's option rows and the game's own box, set apart from
    // that box as it is from the rows: it is no option of a game's.
    constexpr float kTop = 9 * (kLineHeight + 10) + 20;
    BRect frame(0, kTop, mame_tab->Bounds().right, kTop + kLineHeight);
    gamepad_check = new BCheckBox(frame, "jvUseGamepad", "Use a gamepad",
                                  new BMessage(jv::code::kUseGamepad), kLeftTop, kControlFlags);
    if (use) gamepad_check->SetValue(B_CONTROL_ON);
    mame_tab->AddChild(gamepad_check);
}
