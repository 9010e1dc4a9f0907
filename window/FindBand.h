// SPDX-License-Identifier: MIT
// FindBand: the band right of "Launch Using", the find field and the filter
// boxes, and what they do to the game list. With nothing typed and no box
// on, the list holds every record in catalogue order, as it always has;
// otherwise its rows are the records that pass, and every number shown or
// saved is still the record's own place in the catalogue.
//
// The window builds the band's views and hands them over; the band reads
// them, tells the game list what to show, and asks the catalogue upkeep for
// the clone and machine facts the boxes need.
#pragma once

#include <CheckBox.h>
#include <settings/FindSettings.h>
#include <window/CatalogueUpkeep.h>
#include <window/GameList.h>
#include <window/VaulterViews.h>

class FindBand {
public:
    struct Views {
        VaulterFindField* field = nullptr;
        BCheckBox* available = nullptr;
        BCheckBox* favourites = nullptr;
        BCheckBox* clones = nullptr;
        BCheckBox* machines = nullptr;
    };

    FindBand(GameList& games, CatalogueUpkeep& upkeep) : m_games(games), m_upkeep(upkeep) {}

    // What was found and filtered when the launcher last closed, which the
    // band's views start with.
    void LoadSettings() { m_restored = jv::loadFindSettings(&m_fileExisted); }
    const jv::FindSettings& Restored() const { return m_restored; }
    void ShowIn(const Views& views);

    // The list as the band left it last time, once the catalogue is filled in.
    void ShowRestored() { ShowFound(m_restored); }
    // The list, rebuilt, as the band shows it now.
    void ShowRebuilt() { ShowFound(m_games.Shown()); }

    void FindTyped();
    // False when there was nothing to clear.
    bool ClearFind();
    void FocusFind();
    void FilterBoxClicked();
    // The facts gathered have landed: the boxes may be usable now.
    void ShowGatheredFacts();
    // Keeps what the list shows for the next start.
    void SaveSettings() const;

private:
    void ShowFound(const jv::FindSettings& found);
    // The settings the views hold now.
    jv::FindSettings SettingsShown() const;
    void ShowFilteredRows() { m_games.Show(SettingsShown()); }
    void EnsureFacts();
    void GatherMissingFacts();
    void ShowFactBoxes();

    GameList& m_games;
    CatalogueUpkeep& m_upkeep;
    Views m_views;
    jv::FindSettings m_restored;
    bool m_fileExisted = false;
};
