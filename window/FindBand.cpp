// SPDX-License-Identifier: MIT
// The band right of "Launch Using": the find field and the filter boxes, and
// what they do to the list. With nothing typed and no box on, the list holds
// every record in catalogue order, as it always has; otherwise its rows are
// the records that pass, and every number shown or saved is still the
// record's own place in the catalogue.

#include <Application.h>
#include <HostPath.h>
#include <MamePath.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "FactsGathering.h"
#include "MessageCodes.h"
#include "VaulterWindow.h"

namespace {

constexpr uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

constexpr const char* kNoFactsYet = "This catalogue has no clone or machine facts yet";
constexpr const char* kReadingFacts = "Reading the clone and machine facts from MAME...";
constexpr const char* kNoFactsGiven =
    "This MAME does not say which games are clones, machines or not working";

}  // namespace

void VaulterFindField::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes != 1 || Window() == nullptr) return;
    if (bytes[0] == B_ESCAPE) Window()->PostMessage(jv::code::kClearFind);
    if (bytes[0] == B_DOWN_ARROW) Window()->PostMessage(jv::code::kFindToList);
}

void VaulterWindow::BuildFindBand() {
    // The free band right of "Launch Using", level with it.
    BRect band(button_box->Frame().right + 10, button_box->Frame().top, 692,
               button_box->Frame().bottom);
    find_band = new VaulterBand(band, "jvFindBand");
    float width = band.Width();
    // A commit that differs from what was typed key by key finds as well.
    find_field = new VaulterFindField(BRect(0, 0, width, 20), "jvFindField", "Find",
                                      new BMessage(jv::code::kFindTyped), kLeftTop, kControlFlags);
    find_field->SetText(m_findShown.words.c_str());
    find_field->SetModificationMessage(new BMessage(jv::code::kFindTyped));
    auto box = [](BRect frame, const char* name, const char* label, uint32 code, bool on) {
        auto* check =
            new BCheckBox(frame, name, label, new BMessage(code), kLeftTop, kControlFlags);
        if (on) check->SetValue(B_CONTROL_ON);
        return check;
    };
    available_check = box(BRect(0, 24, 150, 40), "jvAvailableOnly", "Available only",
                          jv::code::kAvailableOnly, m_findShown.availableOnly);
    favourites_check = box(BRect(160, 24, width, 40), "jvFavouritesOnly", "Favourites only",
                           jv::code::kFavouritesOnly, m_findShown.favouritesOnly);
    clones_check = box(BRect(0, 42, width, 58), "jvHideClones", "Hide clones",
                       jv::code::kHideClones, m_findShown.hideClones);
    machines_check = box(BRect(0, 59, width, band.Height()), "jvHideMachines",
                         "Hide mechanical, BIOS and not working", jv::code::kHideMachines,
                         m_findShown.hideMachines);
    for (BView* view : std::initializer_list<BView*>{find_field, available_check, favourites_check,
                                                     clones_check, machines_check})
        find_band->AddChild(view);
    game_view->AddChild(find_band);

    AddShortcut('f', B_COMMAND_KEY, new BMessage(jv::code::kFocusFind));
    AddShortcut('/', 0, new BMessage(jv::code::kFocusFind));
    AddShortcut('d', B_COMMAND_KEY, new BMessage(jv::code::kToggleFavourite));
    list_view->SetRowMenuMessage(new BMessage(jv::code::kRowMenu));

    // Only whether the facts are there counts now; they are read when a box needs them.
    bool factsFile = access(jv::hostPath(jv::kGameFactsPath).c_str(), F_OK) == 0;
    m_factsState = factsFile ? FactsState::Unknown : FactsState::Missing;
    ShowFactBoxes();
}

void VaulterWindow::ShowGameNotes(int32 record) {
    if (record < 0 || record >= m_looks.Count()) return;
    const jv::GamePlays* plays = m_history.Find(romTable[static_cast<size_t>(record)].name);
    m_looks.Set(record, jv::GameRowLooks::kMarked, plays != nullptr && plays->favourite);
    // The set's verdict, when it is not good, then the plays.
    std::string tip;
    auto verdict = m_verdictWords.find(record);
    if (verdict != m_verdictWords.end()) tip = verdict->second;
    std::string played = plays != nullptr ? jv::playedText(*plays) : std::string();
    if (!tip.empty() && !played.empty()) tip += "\n";
    m_looks.SetToolTip(record, tip + played);
}

int32 VaulterWindow::RecordOfRow(int32 row) const {
    if (!m_filtering) return row >= 0 && row < m_count ? row : -1;
    if (row < 0 || row >= static_cast<int32>(m_rowRecords->size())) return -1;
    return (*m_rowRecords)[static_cast<size_t>(row)];
}

int32 VaulterWindow::RowOfRecord(int32 record) const {
    if (!m_filtering) return record >= 0 && record < m_count ? record : -1;
    auto found = std::lower_bound(m_rowRecords->begin(), m_rowRecords->end(), record);
    if (found == m_rowRecords->end() || *found != record) return -1;
    return static_cast<int32>(found - m_rowRecords->begin());
}

jv::FindSettings VaulterWindow::FindSettingsShown() const {
    jv::FindSettings settings;
    settings.words = find_field->Text();
    settings.availableOnly = available_check->Value() == B_CONTROL_ON;
    settings.favouritesOnly = favourites_check->Value() == B_CONTROL_ON;
    // Boxes without the facts they need filter nothing.
    bool facts = m_factsState == FactsState::Loaded;
    settings.hideClones = facts && clones_check->Value() == B_CONTROL_ON;
    settings.hideMachines = facts && machines_check->Value() == B_CONTROL_ON;
    return settings;
}

void VaulterWindow::ShowFilteredRows() {
    jv::FindSettings wanted = FindSettingsShown();
    int32 keep = RecordOfRow(list_view->CurrentSelection(0));
    if (keep < 0) keep = m_selectedRecord;
    list_view->MakeEmpty();
    m_filtering = wanted.IsActive();
    if (m_filtering) {
        m_rowRecords = std::make_shared<std::vector<int32>>(m_finder.Matching(wanted));
    } else {
        m_rowRecords = std::make_shared<std::vector<int32>>();
    }
    ShowRowLooks();
    m_findShown = wanted;
    int32 row = RowOfRecord(keep);
    if (row >= 0) {
        ++m_quietSelections;
        list_view->Select(row);
        list_view->ScrollToSelection();
    }
    ShowMatchCount();
}

void VaulterWindow::ShowMatchCount() {
    if (!m_filtering) {
        status_view->SetText((std::to_string(m_count) + " Total ROMS Supported").c_str());
        return;
    }
    status_view->SetText(
        (std::to_string(m_rowRecords->size()) + " of " + std::to_string(m_count) + " games")
            .c_str());
}

void VaulterWindow::FindTyped() {
    if (m_factsState == FactsState::Missing) StartGatheringFacts();
    if (FindSettingsShown() == m_findShown) return;  // keys typed faster than shown
    ShowFilteredRows();
}

void VaulterWindow::ClearFind() {
    if (*find_field->Text() == '\0') return;
    find_field->SetText("");
    FindTyped();
}

void VaulterWindow::FindToList() {
    list_view->MakeFocus();
    if (list_view->CountItems() > 0) list_view->Select(0);
    list_view->ScrollToSelection();
}

void VaulterWindow::FocusFind() {
    if (m_factsState == FactsState::Missing) StartGatheringFacts();
    find_field->MakeFocus();
}

void VaulterWindow::FilterBoxClicked() {
    bool wantsFacts =
        clones_check->Value() == B_CONTROL_ON || machines_check->Value() == B_CONTROL_ON;
    if (wantsFacts) EnsureFacts();
    if (m_factsState == FactsState::Missing) StartGatheringFacts();
    if (FindSettingsShown() == m_findShown) return;
    ShowFilteredRows();
}

bool VaulterWindow::EnsureFacts() {
    if (m_factsState != FactsState::Unknown) return m_factsState == FactsState::Loaded;
    jv::GameFactsTable facts = jv::loadGameFacts();
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_count));
    for (int32 i = 0; i < m_count; ++i) names.push_back(romTable[static_cast<size_t>(i)].name);
    if (jv::factsFit(facts, names)) {
        m_facts = std::move(facts);
        m_factsState = FactsState::Loaded;
        ApplyFacts();
    } else {
        // Facts of another catalogue: these are gathered anew.
        m_factsState = FactsState::Missing;
    }
    ShowFactBoxes();
    return m_factsState == FactsState::Loaded;
}

void VaulterWindow::ApplyFacts() {
    for (int32 i = 0; i < m_count && i < static_cast<int32>(m_facts.size()); ++i) {
        const jv::GameFacts& facts = m_facts[static_cast<size_t>(i)];
        m_finder.SetFlag(i, jv::GameFinder::kClone, facts.IsClone());
        m_finder.SetFlag(i, jv::GameFinder::kMachine,
                         facts.mechanical || facts.bios || !facts.Works());
    }
}

void VaulterWindow::ShowFactBoxes() {
    const char* why = "";
    switch (m_factsState) {
        case FactsState::Missing:
            why = kNoFactsYet;
            break;
        case FactsState::Gathering:
            why = kReadingFacts;
            break;
        case FactsState::NotGiven:
            why = kNoFactsGiven;
            break;
        case FactsState::Unknown:
        case FactsState::Loaded:
            break;
    }
    bool usable = *why == '\0';
    for (BCheckBox* check : {clones_check, machines_check}) {
        check->SetEnabled(usable);
        check->SetToolTip(why);
    }
}

void VaulterWindow::StartGatheringFacts() {
    if (m_factsState != FactsState::Missing || m_gatherer.joinable()) return;
    m_factsState = FactsState::Gathering;
    ShowFactBoxes();
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_count));
    for (int32 i = 0; i < m_count; ++i) names.push_back(romTable[static_cast<size_t>(i)].name);
    BMessenger window = Messenger();
    std::string folder = jvGetMamePath();
    m_gatherer = std::thread([this, window, folder, names = std::move(names)] {
        jv::GameFactsTable facts = jv::gatherGameFacts(folder, names, m_stopGathering);
        if (!facts.empty() && !m_stopGathering) jv::saveGameFacts(facts);
        // Runs on the window's thread, or not at all once the window has gone.
        window.SendTask(
            [this, facts = std::move(facts)]() mutable { TakeGatheredFacts(std::move(facts)); });
    });
}

void VaulterWindow::TakeGatheredFacts(jv::GameFactsTable facts) {
    if (m_gatherer.joinable()) m_gatherer.join();
    if (facts.empty()) {
        m_factsState = FactsState::NotGiven;
    } else {
        m_facts = std::move(facts);
        m_factsState = FactsState::Loaded;
        ApplyFacts();
    }
    ShowFactBoxes();
    if (FindSettingsShown() != m_findShown) ShowFilteredRows();
    if (m_rebuildAfterFacts) {
        m_rebuildAfterFacts = false;
        RebuildOnDemand();
    }
}

void VaulterWindow::ShowRowMenu(BMessage* message) {
    int32 row = -1;
    float x = 0, y = 0;
    message->FindInt32("index", &row);
    message->FindFloat("x", &x);
    message->FindFloat("y", &y);
    int32 record = RecordOfRow(row);
    if (record < 0) return;
    BPopUpMenu menu("jvRowMenu");
    for (BMenuItem* item : RowMenuItems(record)) menu.AddItem(item);
    BMenuItem* chosen = menu.Go(BPoint(x, y));
    if (chosen != nullptr && chosen->Message() != nullptr) PostMessage(chosen->Message());
}

std::vector<BMenuItem*> VaulterWindow::RowMenuItems(int32 record) {
    bool favourite = m_history.IsFavourite(romTable[static_cast<size_t>(record)].name);
    auto* toggle = new BMessage(jv::code::kToggleFavourite);
    toggle->AddInt32("record", record);
    return {new BMenuItem(favourite ? "Remove from Favourites" : "Add to Favourites", toggle),
            new BMenuItem("Rebuild Game List", new BMessage(jv::code::kRebuildList))};
}

void VaulterWindow::ToggleFavourite(BMessage* message) {
    int32 record = -1;
    if (message->FindInt32("record", &record) != B_OK)
        record = RecordOfRow(list_view->CurrentSelection(0));
    if (record < 0 || record >= m_count) return;
    const std::string& name = romTable[static_cast<size_t>(record)].name;
    bool favourite = !m_history.IsFavourite(name);
    m_history.SetFavourite(name, favourite);
    if (!m_history.Save())
        std::fprintf(stderr, "joyvault: could not save the favourites to %s\n",
                     jv::hostPath(jv::kGameHistoryPath).c_str());
    m_finder.SetFlag(record, jv::GameFinder::kFavourite, favourite);
    ShowGameNotes(record);
    if (m_findShown.favouritesOnly)
        ShowFilteredRows();
    else
        ShowRowLooks();
}

void VaulterWindow::CountPlay(int32 record) {
    if (record < 0 || record >= m_count) return;
    m_history.CountPlay(romTable[static_cast<size_t>(record)].name, std::time(nullptr));
    if (!m_history.Save())
        std::fprintf(stderr, "joyvault: could not save the play history to %s\n",
                     jv::hostPath(jv::kGameHistoryPath).c_str());
    ShowGameNotes(record);
    ShowRowLooks();
}

void VaulterWindow::SaveFindSettings() {
    // A user who never found or filtered anything gets no file of it.
    if (!m_findShown.IsActive() && !m_findFileExisted) return;
    if (!jv::saveFindSettings(m_findShown))
        std::fprintf(stderr, "joyvault: could not save the find settings to %s\n",
                     jv::hostPath(jv::kFindSettingsPath).c_str());
}
