// SPDX-License-Identifier: MIT
#include "window/FindBand.h"

#include <HostPath.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

// Carries the find field and filter boxes over to the game list. Each event reads the views afresh
// through SettingsShown, and the list is rebuilt when the result differs from what it shows. The
// clone and machine boxes count only once the upkeep has its facts loaded, so the handlers ask for
// the facts before they read the settings. The upkeep's state also decides whether those two boxes
// can be clicked.
constexpr const char* kNoFactsYet = "This catalogue has no clone or machine facts yet";
constexpr const char* kReadingFacts = "Reading the clone and machine facts from MAME...";
constexpr const char* kNoFactsGiven =
    "This MAME does not say which games are clones, machines or not working";

// Whether the find's words narrow one to a number of players.
bool wantsPlayers(std::string_view words) {
    // The prefix is matched anywhere in the words and in either case, so "pac Players:2" counts;
    // what follows the colon is not looked at.
    constexpr std::string_view kPrefix = "players:";
    auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    };
    return std::search(words.begin(), words.end(), kPrefix.begin(), kPrefix.end(), sameLetter) !=
           words.end();
}

}  // namespace

void FindBand::ShowIn(const Views& views) {
    m_views = views;
    ShowFactBoxes();
}

void FindBand::ShowFound(const jv::FindSettings& found) {
    if (!found.IsActive() && !m_games.Narrows()) {
        m_games.ShowAll(found);
        return;
    }
    // The facts must be asked for before the rows are made, because SettingsShown reads both boxes
    // as off until the facts are loaded. `found` only decides what to load; the rows follow the
    // views.
    if (found.hideClones || found.hideMachines || wantsPlayers(found.words)) EnsureFacts();
    ShowFilteredRows();
}

jv::FindSettings FindBand::SettingsShown() const {
    jv::FindSettings settings;
    settings.words = m_views.field->Text();
    settings.availableOnly = m_views.available->Value() == B_CONTROL_ON;
    settings.favouritesOnly = m_views.favourites->Value() == B_CONTROL_ON;
    // Boxes without the facts they need filter nothing.
    bool facts = m_upkeep.Facts() == CatalogueUpkeep::FactsState::Loaded;
    settings.hideClones = facts && m_views.clones->Value() == B_CONTROL_ON;
    settings.hideMachines = facts && m_views.machines->Value() == B_CONTROL_ON;
    return settings;
}

void FindBand::FindTyped() {
    GatherMissingFacts();
    // A game's players are among its facts.
    if (wantsPlayers(m_views.field->Text())) EnsureFacts();
    if (SettingsShown() == m_games.Shown()) return;  // keys typed faster than shown
    ShowFilteredRows();
}

bool FindBand::ClearFind() {
    if (*m_views.field->Text() == '\0') return false;
    m_views.field->SetText("");
    FindTyped();
    return true;
}

void FindBand::FocusFind() {
    GatherMissingFacts();
    m_views.field->MakeFocus();
}

void FindBand::FilterBoxClicked() {
    bool wantsFacts =
        m_views.clones->Value() == B_CONTROL_ON || m_views.machines->Value() == B_CONTROL_ON;
    // Runs ahead of GatherMissingFacts, which then acts on the state this leaves. Clearing both
    // boxes loads nothing.
    if (wantsFacts) EnsureFacts();
    GatherMissingFacts();
    if (SettingsShown() == m_games.Shown()) return;
    ShowFilteredRows();
}

void FindBand::ShowGatheredFacts() {
    ShowFactBoxes();
    // A box ticked during the gathering was read as off until now. With the facts loaded it reads
    // as on, the settings differ from those shown, and the list is made again.
    if (SettingsShown() != m_games.Shown()) ShowFilteredRows();
}

void FindBand::EnsureFacts() {
    m_upkeep.EnsureFacts();
    ShowFactBoxes();
}

void FindBand::GatherMissingFacts() {
    // Only Missing starts a run, so keys typed while one is under way do not start another.
    if (m_upkeep.Facts() != CatalogueUpkeep::FactsState::Missing) return;
    m_upkeep.StartGatheringFacts();
    ShowFactBoxes();
}

void FindBand::ShowFactBoxes() {
    const char* why = "";
    switch (m_upkeep.Facts()) {
        case CatalogueUpkeep::FactsState::Missing:
            why = kNoFactsYet;
            break;
        case CatalogueUpkeep::FactsState::Gathering:
            why = kReadingFacts;
            break;
        case CatalogueUpkeep::FactsState::NotGiven:
            why = kNoFactsGiven;
            break;
        // Unknown leaves the boxes usable, since a click on one is what has the facts loaded.
        case CatalogueUpkeep::FactsState::Unknown:
        case CatalogueUpkeep::FactsState::Loaded:
            break;
    }
    bool usable = *why == '\0';
    for (BCheckBox* check : {m_views.clones, m_views.machines}) {
        check->SetEnabled(usable);
        check->SetToolTip(why);
    }
}

void FindBand::SaveSettings() const {
    // A user who never found or filtered anything gets no file of it.
    if (!m_games.Shown().IsActive() && !m_fileExisted) return;
    if (!jv::saveFindSettings(m_games.Shown()))
        std::fprintf(stderr, "joyvault: could not save the find settings to %s\n",
                     jv::hostPath(jv::kFindSettingsPath).c_str());
}
