// SPDX-License-Identifier: MIT
// BPopUpMenu: a menu that opens where the user asked for it, waits for a
// choice and gives the item chosen. It owns its items.
#pragma once

#include <Rect.h>

#include <memory>
#include <vector>

#include "MenuItem.h"

class BListView;

class BPopUpMenu {
public:
    explicit BPopUpMenu(const char* name) : m_name(name != nullptr ? name : "") {}

    // Takes ownership of `item`.
    bool AddItem(BMenuItem* item);
    int32 CountItems() const { return static_cast<int32>(m_items.size()); }
    BMenuItem* ItemAt(int32 index) const;
    const char* Name() const { return m_name.c_str(); }

    // Opens the menu at `where` (screen coordinates) and waits: the chosen
    // item, which stays the menu's, or null when none was chosen. A menu
    // without items opens nothing.
    BMenuItem* Go(BPoint where);
    // The same, opened beside row `row` of `list` as the display shows it (a
    // menu asked for with a key has no pointer to open at); at `where` when
    // the display cannot tell where that row is.
    BMenuItem* Go(BPoint where, const BListView* list, int32 row);

private:
    std::string m_name;
    std::vector<std::unique_ptr<BMenuItem>> m_items;
};
