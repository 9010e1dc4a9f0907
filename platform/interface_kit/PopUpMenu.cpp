// SPDX-License-Identifier: MIT
#include "PopUpMenu.h"

#include <Display.h>

#include "ListView.h"
#include "Window.h"

bool BPopUpMenu::AddItem(BMenuItem* item) {
    if (item == nullptr) return false;
    m_items.emplace_back(item);
    return true;
}

BMenuItem* BPopUpMenu::ItemAt(int32 index) const {
    if (index < 0 || index >= CountItems()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

BMenuItem* BPopUpMenu::Go(BPoint where) {
    return Go(where, nullptr, -1);
}

BMenuItem* BPopUpMenu::Go(BPoint where, const BListView* list, int32 row) {
    if (m_items.empty()) return nullptr;
    jv::MenuState menu;
    menu.where = where;
    if (list != nullptr && list->Window() != nullptr) {
        menu.window = list->Window();
        menu.list = list;
        menu.row = row;
    }
    for (const auto& item : m_items) menu.items.push_back({item->Label(), item->IsEnabled()});
    BMenuItem* chosen = ItemAt(jv::display().RunMenu(menu));
    return chosen != nullptr && chosen->IsEnabled() ? chosen : nullptr;
}
