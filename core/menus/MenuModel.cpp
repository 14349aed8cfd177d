/*
 * Numbers the menu-bar items and builds the lookups that lead from a number, key or tool-bar icon
 * back to an item. The item table points into the entries' lists, so it must be cleared before a
 * list changes and numbered again afterwards. IsNumbered decides what counts, both for the menu
 * bar and for NumberedItem.
 */
#include "core/menus/MenuModel.h"

#include "core/settings/ToolBarSettings.h"

#include <algorithm>

MenuItemKind KindOf(DWORD flags)
{
    switch (flags & MenuItemKindBits) {
    case MenuItemDocument: return MenuItemKind::Document;
    case MenuItemUtility: return MenuItemKind::Utility;
    case MenuItemCommand: return MenuItemKind::Command;
    case MenuItemMacro: return MenuItemKind::Macro;
    case MenuItemSubmenuBegin: return MenuItemKind::SubmenuBegin;
    case MenuItemSubmenuEnd: return MenuItemKind::SubmenuEnd;
    case MenuItemSeparator: return MenuItemKind::Separator;
    default: return MenuItemKind::Unknown;
    }
}

bool MenuItemDef::IsNumbered() const
{
    MenuItemKind kind = Kind();
    return kind != MenuItemKind::SubmenuBegin && kind != MenuItemKind::SubmenuEnd && kind != MenuItemKind::Separator;
}

DWORD RequirementMask(const MenuItemDef& item)
{
    // 0x20000 is BackgroundJob for other kinds but RequiresModifiedFlag for a Command, so only a
    // Command may keep it. The shift then turns it into condition bit 0x200.
    DWORD bits = item.Kind() == MenuItemKind::Command
                     ? item.Flags
                     : item.Flags & (RequiresOpenedDoc | RequiresSelectedText | RequiresSavedFile);
    return bits >> 8;
}

std::unique_ptr<MenuModel> NewMenuModel()
{
    auto model = std::make_unique<MenuModel>();
    // Needed before any key lookup: NoMenuItem is -1, and zeroed arrays would read as a chain from
    // item 0 to itself that never ends.
    ClearMenuItemIndex(*model);
    return model;
}

void ClearMenuItemIndex(MenuModel& model)
{
    model.Items.fill(nullptr);
    model.FirstItemWithKey.fill(NoMenuItem);
    model.NextItemWithKey.fill(NoMenuItem);
    model.LastItemIndex = 0;
}

int NumberMenuBarItems(MenuModel& model, ToolBarSettings* toolBar)
{
    ClearMenuItemIndex(model);
    if (toolBar)
        for (ToolBarButtonState& button : toolBar->ButtonStates)
            button.ItemIndex = 0;
    // The last item of each key's chain, so that a chain stays in index order.
    std::array<std::int16_t, ShortcutKeyCodes> lastWithKey;
    lastWithKey.fill(NoMenuItem);
    int index = 0;
    for (const MenuBarEntry& entry : model.Entries) {
        if (!(entry.Flags & MenuEntryShown))
            continue;
        for (const MenuItemDef& item : entry.Items) {
            if (!item.IsNumbered())
                continue;
            // Counting goes on past the limit: with 1115 items the result is 1115, while
            // LastItemIndex stops at 1110.
            if (++index > LastMenuItemIndex)
                continue;  // shown greyed, never run
            auto slot = static_cast<std::int16_t>(index);
            model.Items[static_cast<std::size_t>(index)] = &item;
            // When several items share an icon, the last one numbered gets the button.
            if (toolBar && item.Icon >= 0 && item.Icon < ToolBarButtonCount)
                toolBar->ButtonStates[static_cast<std::size_t>(item.Icon)].ItemIndex = slot;
            if (!IsShortcutKey(item.Shortcut))
                continue;
            auto key = static_cast<std::size_t>(item.Shortcut);
            // Items 3, 8 and 12 on one key give FirstItemWithKey 3, then NextItemWithKey[3] = 8
            // and NextItemWithKey[8] = 12.
            if (lastWithKey[key] == NoMenuItem)
                model.FirstItemWithKey[key] = slot;
            else
                model.NextItemWithKey[static_cast<std::size_t>(lastWithKey[key])] = slot;
            lastWithKey[key] = slot;
        }
    }
    model.LastItemIndex = static_cast<std::int16_t>(std::min(index, LastMenuItemIndex));
    return index;
}

void UpdateLastIndexes(MenuModel& model)
{
    int entries = 0;
    // Stops at the first free slot: with 0, 1 and 3 in use the last index is 1, with none it is
    // -1.
    while (entries < MenuEntryLimit && (model.Entries[static_cast<std::size_t>(entries)].Flags & MenuEntryInUse))
        ++entries;
    int popups = 0;
    while (popups < PopupMenuLimit && (model.Popups[static_cast<std::size_t>(popups)].Flags & PopupInUse))
        ++popups;
    model.LastEntryIndex = static_cast<std::int16_t>(entries - 1);
    model.LastPopupIndex = static_cast<std::int16_t>(popups - 1);
}

const MenuItemDef* NumberedItem(const MenuItemList& items, int n)
{
    if (n < 1)
        return nullptr;
    for (const MenuItemDef& item : items)
        if (item.IsNumbered() && --n == 0)
            return &item;
    return nullptr;
}

void FreeMenuItemDefs(MenuItemList& items)
{
    // The swap releases the vector's storage as well, which clear() would keep.
    MenuItemList().swap(items);
}
