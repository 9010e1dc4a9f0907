// SPDX-License-Identifier: MIT
// The "Filters" page's views: the category picker's two lists, the two
// boxes beside them, and the cabinet profile's editor below.

#include <window/MessageCodes.h>
#include <window/VaulterWindow.h>

namespace {

constexpr uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
constexpr float kRow = 18;

// The box comes back without a parent: the caller has to add it to a view, which then owns it.
BCheckBox* newCheck(BRect frame, const char* name, const char* label, uint32 code) {
    return new BCheckBox(frame, name, label, new BMessage(code), kLeftTop, kControlFlags);
}

}  // namespace

// Fills picker_views with pointers to the controls it makes, while the views they are added to own
// them. tab_view must exist by now, as the page takes its size from it. Places are fixed numbers
// in the coordinates of the direct parent, so those inside the cabinet's box count from the box's
// corner, not the page's.
void VaulterWindow::BuildPickerPage() {
    picker_tab = new VaulterTab(tab_view->Bounds(), "jvPickerTab");
    float width = picker_tab->Bounds().right - 5;
    CategoryPicker::Views& views = picker_views;

    // The lists leave room for their scroll bars at their right.
    auto list = [this](BRect frame, const char* name, const char* scrollName, uint32 code) {
        auto* view = new BListView(frame, name, B_SINGLE_SELECTION_LIST, kLeftTop,
                                   B_WILL_DRAW | B_NAVIGABLE);
        // No target is set, so the list reports to the window it gets attached to.
        view->SetSelectionMessage(new BMessage(code));
        // The scroll view takes the list as its child and lays its bar outside the list's frame,
        // so only the scroll view is added to the page.
        picker_tab->AddChild(
            new BScrollView(scrollName, view, kLeftTop, 0, false, true, B_PLAIN_BORDER));
        return view;
    };
    picker_tab->AddChild(new BStringView(BRect(5, 3, 130, 3 + kRow), "jvCategoryFilesLabel",
                                         "Category file", kLeftTop, B_WILL_DRAW));
    views.files = list(BRect(5, 24, 120, 160), "jvCategoryFiles", "jvCategoryFilesScroll",
                       jv::code::kCategoryFilePicked);
    picker_tab->AddChild(new BStringView(BRect(145, 3, width, 3 + kRow), "jvCategoryValuesLabel",
                                         "Category", kLeftTop, B_WILL_DRAW));
    views.values = list(BRect(145, 24, width - 16, 160), "jvCategoryValues",
                        "jvCategoryValuesScroll", jv::code::kCategoryValuePicked);

    views.computers = newCheck(BRect(5, 170, width, 170 + kRow - 2), "jvHideComputers",
                               "Hide computers and consoles", jv::code::kHideComputers);
    views.fits = newCheck(BRect(5, 190, width, 190 + kRow - 2), "jvFitsCabinet", "Fits my cabinet",
                          jv::code::kFitsCabinet);
    picker_tab->AddChild(views.computers);
    picker_tab->AddChild(views.fits);

    BRect cabinetFrame(5, 212, width, 212 + 150);
    auto* cabinet = new BBox(cabinetFrame, "jvCabinetBox", kLeftTop, B_WILL_DRAW | B_FRAME_EVENTS,
                             B_FANCY_BORDER);
    cabinet->SetLabel("My cabinet");
    picker_tab->AddChild(cabinet);
    // Unlike the two other helpers here, this one leaves adding the control to the caller. A text
    // control sends its message on Enter, or when it loses the focus with its text changed, not at
    // each key.
    auto field = [](BRect frame, const char* name, const char* label) {
        auto* text =
            new BTextControl(frame, name, label, "", new BMessage(jv::code::kCabinetChanged),
                             kLeftTop, kControlFlags);
        return text;
    };
    views.players = field(BRect(8, 18, 108, 18 + kRow), "jvCabinetPlayers", "Players: ");
    views.buttons = field(BRect(118, 18, 218, 18 + kRow), "jvCabinetButtons", "Buttons: ");
    cabinet->AddChild(views.players);
    cabinet->AddChild(views.buttons);

    // The screen's three choices, in a view of their own so that they exclude each other.
    auto* screen = new BView(BRect(228, 16, cabinetFrame.Width() - 5, 16 + kRow + 2),
                             "jvCabinetScreen", kLeftTop, B_WILL_DRAW);
    auto radio = [screen](float left, float right, const char* name, const char* label) {
        auto* button =
            new BRadioButton(BRect(left, 2, right, 2 + kRow - 2), name, label,
                             new BMessage(jv::code::kCabinetChanged), kLeftTop, kControlFlags);
        screen->AddChild(button);
        return button;
    };
    views.horizontal = radio(0, 82, "jvScreenHorizontal", "Horizontal");
    views.vertical = radio(84, 150, "jvScreenVertical", "Vertical");
    views.either = radio(152, screen->Bounds().right, "jvScreenEither", "Either");
    cabinet->AddChild(screen);

    // Three equal columns between margins of 8: a box 310 wide gives (310 - 16) / 3 = 98, so they
    // start at 8, 106 and 204.
    float column = (cabinetFrame.Width() - 16) / 3;
    int index = 0;
    // Fills each row from left to right before the next: index 4 lands in place 1 of row 1, at top
    // 44 + 18 = 62. The sixth row ends at 44 + 90 + 16 = 150, the box's bottom edge, so more than
    // 18 controls need a taller box.
    for (const jv::CabinetControlName& named : jv::kCabinetControls) {
        const int place = index % 3, row = index / 3;
        float left = 8 + column * static_cast<float>(place);
        float top = 44 + kRow * static_cast<float>(row);
        BCheckBox* check = newCheck(BRect(left, top, left + column - 4, top + kRow - 2),
                                    (std::string("jvCabinet_") + named.key).c_str(), named.label,
                                    jv::code::kCabinetChanged);
        cabinet->AddChild(check);
        // Kept in the order of kCabinetControls, so a box's position in the vector tells which
        // entry it stands for.
        views.controls.push_back(check);
        ++index;
    }
}
