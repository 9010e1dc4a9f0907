// SPDX-License-Identifier: MIT
#include "window/CategoryPicker.h"

#include <HostPath.h>
#include <SideFile.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>

namespace {

// The list lets go of its items without deleting them: the page made them.
void emptyList(BListView* list) {
    // The pointers are copied out first, since the list cannot give them once emptied, and deleted
    // last, so that it never holds a deleted item.
    std::vector<BListItem*> items;
    for (int32 i = 0; i < list->CountItems(); ++i) items.push_back(list->ItemAt(i));
    list->MakeEmpty();
    for (BListItem* item : items) delete item;
}

constexpr const char* kAllValues = "All";
constexpr const char* kNoFiles = "No category files";
constexpr const char* kNoFactsYet =
    "This catalogue has no facts of players, controls and media yet";

bool isOn(const BControl* control) {
    return control->Value() == B_CONTROL_ON;
}

// The whole number in `text` within [least, most], else `fallback`.
int countIn(const char* text, int least, int most, int fallback) {
    // Text that does not parse and numbers out of range both give the fallback: with bounds 1 to 4
    // and fallback 2, "7" gives 2, not 4.
    int count = 0;
    if (!jv::parseSideNumber(std::string_view(text), count) || count < least || count > most)
        return fallback;
    return count;
}

}  // namespace

void CategoryPicker::ShowIn(const Views& views) {
    m_views = views;
    const jv::CabinetProfile& profile = m_settings.profile;
    m_views.fits->SetValue(m_settings.fitsCabinet ? B_CONTROL_ON : B_CONTROL_OFF);
    m_views.computers->SetValue(m_settings.hideComputers ? B_CONTROL_ON : B_CONTROL_OFF);
    m_views.players->SetText(std::to_string(profile.players).c_str());
    m_views.buttons->SetText(std::to_string(profile.buttons).c_str());
    // Boxes and kCabinetControls are paired by position, and the shorter of the two ends the loop.
    // SettingsShown pairs them the same way, so their order must agree.
    for (size_t i = 0; i < m_views.controls.size() && i < std::size(jv::kCabinetControls); ++i) {
        bool has = (profile.controls & jv::kCabinetControls[i].control) != 0;
        m_views.controls[i]->SetValue(has ? B_CONTROL_ON : B_CONTROL_OFF);
    }
    BRadioButton* screen = profile.screen == jv::CabinetScreen::Horizontal ? m_views.horizontal
                           : profile.screen == jv::CabinetScreen::Vertical ? m_views.vertical
                                                                           : m_views.either;
    screen->SetValue(B_CONTROL_ON);
    ShowFactBoxes();
}

void CategoryPicker::ShowRestored() {
    // With both boxes off the facts are not read here. With one on they are read if there, but
    // gathering is left to BoxClicked.
    if (!m_settings.fitsCabinet && !m_settings.hideComputers) return;
    m_upkeep.EnsureFacts();
    ShowFactBoxes();
    m_games.SetNarrowing(Narrowing());
}

const std::vector<jv::CategoryFileEntry>& CategoryPicker::Files() {
    if (!m_listed) {
        // A flag and not a test for emptiness, so that folders without category files are searched
        // only once.
        m_listed = true;
        m_files =
            jv::listCategoryFiles(m_foldersGiven ? m_folders : m_upkeep.Setup().ui.categoryPaths);
    }
    return m_files;
}

const jv::CategoryFile& CategoryPicker::FileNamed(const jv::CategoryFileEntry& entry) {
    auto found = m_read.find(entry.path);
    if (found == m_read.end())
        found = m_read.emplace(entry.path, jv::readCategoryFile(entry)).first;
    return found->second;
}

const jv::CategoryFile* CategoryPicker::TextFile() {
    const jv::CategoryFileEntry* entry = jv::categoryTextFile(Files());
    return entry != nullptr ? &FileNamed(*entry) : nullptr;
}

void CategoryPicker::PageShown() {
    // The files may have been listed already through TextFile without the page being filled, so
    // both are checked. The row saying there are none counts as filled.
    if (m_listed && m_views.files->CountItems() > 0) return;
    emptyList(m_views.files);
    std::vector<BListItem*> rows;
    for (const jv::CategoryFileEntry& entry : Files())
        rows.push_back(new BStringItem(entry.name.c_str()));
    if (rows.empty()) {
        rows.push_back(new BStringItem(kNoFiles));
        rows.back()->SetEnabled(false);
    }
    m_views.files->AddList(rows);
}

void CategoryPicker::FilePicked() {
    int32 row = m_views.files->CurrentSelection(0);
    // The bound is the number of files, not of rows, which turns away the row shown when there are
    // none. Picking the same file again keeps the value picked in it.
    if (row < 0 || row >= static_cast<int32>(m_files.size()) || row == m_pickedFile) return;
    m_pickedFile = row;
    m_pickedValue = -1;
    const jv::CategoryFile& file = FileNamed(m_files[static_cast<size_t>(row)]);
    emptyList(m_views.values);
    // Shown in alphabetical order, whatever order the file has them in.
    m_valueOrder.resize(file.Values().size());
    // Maps rows to the file's own value numbers. Values Shooter, Maze, Puzzle give the order 1, 2,
    // 0, so row 1 under "All" is Maze, value 1, and row 3 is Shooter, value 0.
    std::iota(m_valueOrder.begin(), m_valueOrder.end(), 0u);
    std::sort(m_valueOrder.begin(), m_valueOrder.end(),
              [&](uint32_t a, uint32_t b) { return file.Values()[a] < file.Values()[b]; });
    std::vector<BListItem*> rows{new BStringItem(kAllValues)};
    for (uint32_t value : m_valueOrder)
        rows.push_back(new BStringItem(file.Values()[value].c_str()));
    m_views.values->AddList(rows);
    m_views.values->Select(0);
    // No value is picked yet, so this lifts whatever narrowing the previous file had left on the
    // list.
    ShowNarrowed();
}

void CategoryPicker::ValuePicked() {
    int32 row = m_views.values->CurrentSelection(0);
    if (row < 0 || m_pickedFile < 0) return;
    // The first row is every value.
    int32 value = row == 0 || row > static_cast<int32>(m_valueOrder.size())
                      ? -1
                      : static_cast<int32>(m_valueOrder[static_cast<size_t>(row - 1)]);
    // Also ends the case of "All" being selected by FilePicked, where the value is -1 already.
    if (value == m_pickedValue) return;
    m_pickedValue = value;
    ShowNarrowed();
}

void CategoryPicker::BoxClicked() {
    if (isOn(m_views.fits) || isOn(m_views.computers)) {
        m_upkeep.EnsureFacts();
        // Checked after EnsureFacts, which turns to Missing when the stored facts do not fit this
        // catalogue. Gathering runs in the background, so the list shown below is not yet filtered
        // by facts; ShowGatheredFacts does that later.
        if (m_upkeep.Facts() == CatalogueUpkeep::FactsState::Missing)
            m_upkeep.StartGatheringFacts();
        ShowFactBoxes();
    }
    ShowNarrowed();
}

void CategoryPicker::ProfileChanged() {
    // Read before m_settings is replaced, because a count that does not parse falls back to the
    // one held there. The views then get the accepted numbers written back.
    jv::CabinetSettings shown = SettingsShown();
    // A count that is no count shows the one it had.
    m_views.players->SetText(std::to_string(shown.profile.players).c_str());
    m_views.buttons->SetText(std::to_string(shown.profile.buttons).c_str());
    m_settings = shown;
    if (isOn(m_views.fits)) ShowNarrowed();
}

jv::CabinetSettings CategoryPicker::SettingsShown() const {
    jv::CabinetSettings settings;
    settings.fitsCabinet = isOn(m_views.fits);
    settings.hideComputers = isOn(m_views.computers);
    jv::CabinetProfile& profile = settings.profile;
    profile.players =
        countIn(m_views.players->Text(), 1, jv::kMostCabinetPlayers, m_settings.profile.players);
    profile.buttons =
        countIn(m_views.buttons->Text(), 0, jv::kMostCabinetButtons, m_settings.profile.buttons);
    // Built up from nothing, one bit for each box that is on, so that a box switched off loses its
    // bit.
    profile.controls = 0;
    for (size_t i = 0; i < m_views.controls.size() && i < std::size(jv::kCabinetControls); ++i)
        if (isOn(m_views.controls[i])) profile.controls |= jv::kCabinetControls[i].control;
    profile.screen = isOn(m_views.horizontal) ? jv::CabinetScreen::Horizontal
                     : isOn(m_views.vertical) ? jv::CabinetScreen::Vertical
                                              : jv::CabinetScreen::Either;
    return settings;
}

jv::FindNarrowing CategoryPicker::Narrowing() {
    // Takes the views' present state into m_settings first, so callers need not have done so after
    // a click.
    m_settings = SettingsShown();
    jv::FindNarrowing narrowing;
    // Boxes without the facts they need filter nothing.
    if (m_upkeep.Facts() == CatalogueUpkeep::FactsState::Loaded) {
        if (m_settings.fitsCabinet) narrowing.cabinet = m_settings.profile;
        narrowing.hideComputers = m_settings.hideComputers;
    }
    if (m_pickedFile >= 0 && m_pickedValue >= 0) {
        const jv::CategoryFile& file = FileNamed(m_files[static_cast<size_t>(m_pickedFile)]);
        // One byte for each record of the whole catalogue, by record number and not by the row
        // shown. It fits only the catalogue it was made from, which is why CatalogueReplaced makes
        // it again.
        auto picked =
            std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(m_games.Count()), 0);
        auto value = static_cast<uint32_t>(m_pickedValue);
        for (int32 i = 0; i < m_games.Count(); ++i)
            (*picked)[static_cast<size_t>(i)] =
                file.HasValue(m_games.Record(i).name, value) ? 1 : 0;
        narrowing.picked = std::move(picked);
    }
    return narrowing;
}

void CategoryPicker::ShowNarrowed() {
    // The narrowing must be in place before Show, which is given the current selection of games
    // again to apply it.
    m_games.SetNarrowing(Narrowing());
    m_games.Show(m_games.Shown());
}

bool CategoryPicker::FindWanted(const char* words) {
    // The category texts are put in at the first search with real words, and just once: blank
    // words do not count. True tells the caller that this call was the one that did it.
    if (m_textsApplied || std::string_view(words).find_first_not_of(" \t") == std::string::npos)
        return false;
    ApplyCategoryTexts();
    return true;
}

void CategoryPicker::ApplyCategoryTexts() {
    // Set even when no usable file is found, so that later searches do not try again. It also
    // tells CatalogueReplaced that the texts are wanted.
    m_textsApplied = true;
    const jv::CategoryFile* file = TextFile();
    if (file == nullptr || file->Empty()) return;
    std::vector<std::string> texts(static_cast<size_t>(m_games.Count()));
    for (int32 i = 0; i < m_games.Count(); ++i)
        texts[static_cast<size_t>(i)] = file->TextOf(m_games.Record(i).name);
    m_games.SetCategoryTexts(std::move(texts));
}

void CategoryPicker::ShowGatheredFacts() {
    ShowFactBoxes();
    // With both boxes off, new facts change nothing in the narrowing, so the list is left as it
    // is.
    if (isOn(m_views.fits) || isOn(m_views.computers)) ShowNarrowed();
}

void CategoryPicker::CatalogueReplaced() {
    // Texts are held by record number, so those of the old catalogue would land on the wrong
    // games. If no search has asked for them yet, they stay unread.
    if (m_textsApplied) ApplyCategoryTexts();
    m_games.SetNarrowing(Narrowing());
}

void CategoryPicker::ShowFactBoxes() {
    // Unknown means the facts have not been looked at, so it brings no tooltip. Missing, Gathering
    // and NotGiven all do.
    bool missing = m_upkeep.Facts() != CatalogueUpkeep::FactsState::Loaded &&
                   m_upkeep.Facts() != CatalogueUpkeep::FactsState::Unknown;
    for (BCheckBox* check : {m_views.fits, m_views.computers})
        check->SetToolTip(missing ? kNoFactsYet : "");
}

std::string CategoryPicker::CategoryOf(const std::string& rom) {
    const jv::CategoryFile* file = TextFile();
    return file != nullptr ? file->TextOf(rom) : std::string();
}

// Default settings are still written when a file existed before; otherwise a user who went back to
// the defaults would find the old cabinet in the file.
void CategoryPicker::SaveSettings() const {
    // As the views show it: a click may still wait in the queue behind the close.
    jv::CabinetSettings shown = SettingsShown();
    // A user who never touched the cabinet gets no file of it.
    if (shown == jv::CabinetSettings() && !m_fileExisted) return;
    if (!jv::saveCabinetSettings(shown))
        std::fprintf(stderr, "joyvault: could not save the cabinet to %s\n",
                     jv::hostPath(jv::kCabinetSettingsPath).c_str());
}
