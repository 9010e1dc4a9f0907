// SPDX-License-Identifier: MIT
// CategoryPicker: the "Filters" page after "Mame Config". Its category
// picker lists the category files of MAME's categorypath and, once one is
// picked, its values; a value picked narrows the game list to the games the
// file gives it. Its two boxes hide what the cabinet profile cannot play
// and the computers and consoles; the profile's editor is beside them. The
// files are listed when the page is first shown and read when picked; the
// file of the games' category texts (catver.ini, ...) is read the first time
// a find has words, so that the words match the categories too. Nothing of
// it is read at start but the profile's own small file.
//
// The window builds the page's views and hands them over; the picker reads
// them, tells the game list what to keep, and asks the catalogue upkeep for
// the facts its boxes need. Everything runs on the window's thread.
#pragma once

#include <CheckBox.h>
#include <ListView.h>
#include <RadioButton.h>
#include <TextControl.h>
#include <catalogue/Categories.h>
#include <settings/CabinetSettings.h>
#include <window/CatalogueUpkeep.h>
#include <window/GameList.h>

#include <map>
#include <string>
#include <vector>

class CategoryPicker {
public:
    struct Views {
        BListView* files = nullptr;
        BListView* values = nullptr;
        BCheckBox* fits = nullptr;
        BCheckBox* computers = nullptr;
        BTextControl* players = nullptr;
        BTextControl* buttons = nullptr;
        std::vector<BCheckBox*> controls;  // one a kCabinetControls entry, in its order
        BRadioButton* horizontal = nullptr;
        BRadioButton* vertical = nullptr;
        BRadioButton* either = nullptr;
    };

    CategoryPicker(GameList& games, CatalogueUpkeep& upkeep) : m_games(games), m_upkeep(upkeep) {}

    void LoadSettings() { m_settings = jv::loadCabinetSettings(&m_fileExisted); }
    // Folders to look in instead of MAME's categorypath, before the page is first shown.
    void UseFolders(std::vector<std::string> folders) {
        m_folders = std::move(folders);
        m_foldersGiven = true;
    }
    const jv::CabinetSettings& Restored() const { return m_settings; }
    void ShowIn(const Views& views);
    // The boxes as they were left, before the find band shows the list.
    void ShowRestored();

    // The page is shown: its files are listed the first time.
    void PageShown();
    void FilePicked();
    void ValuePicked();
    void BoxClicked();
    // A value of the profile's editor changed.
    void ProfileChanged();
    // The find is about to look for words: the category texts are read
    // first. Whether they were read now.
    bool FindWanted(const char* words);
    // The facts the boxes need have landed.
    void ShowGatheredFacts();
    // The catalogue was rebuilt: the pick and the texts are made again for its records.
    void CatalogueReplaced();
    void SaveSettings() const;

    // The category text of the game named `rom` (catver.ini's, ...), for the
    // details page; read on first use, empty when there is none.
    std::string CategoryOf(const std::string& rom);

private:
    // The category folders, listed once.
    const std::vector<jv::CategoryFileEntry>& Files();
    const jv::CategoryFile& FileNamed(const jv::CategoryFileEntry& entry);
    const jv::CategoryFile* TextFile();
    void ApplyCategoryTexts();
    // What the page's views ask the list to keep, as they are now.
    jv::FindNarrowing Narrowing();
    // That narrowing given to the list and shown.
    void ShowNarrowed();
    jv::CabinetSettings SettingsShown() const;
    void ShowFactBoxes();

    GameList& m_games;
    CatalogueUpkeep& m_upkeep;
    Views m_views;
    jv::CabinetSettings m_settings;
    bool m_fileExisted = false;
    bool m_listed = false;
    std::vector<std::string> m_folders;
    bool m_foldersGiven = false;
    std::vector<jv::CategoryFileEntry> m_files;
    std::map<std::string, jv::CategoryFile> m_read;  // by path
    int32 m_pickedFile = -1;                         // into m_files
    int32 m_pickedValue = -1;                        // into its values
    std::vector<uint32_t> m_valueOrder;              // the values' rows, by value
    bool m_textsApplied = false;
};
