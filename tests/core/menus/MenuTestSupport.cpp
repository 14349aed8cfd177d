/*
 * Builds menu models in memory and turns them into real menus that tests can look at. Items are
 * made first, entries and popups take lists of them, and FillUsualMenus puts four such entries
 * into a model. RebuildFromResource then has the frame's bar built from a model, and MenuTexts
 * reads a menu back as plain strings. The model must be filled before the bar is built, as later
 * changes to it need another rebuild to be seen.
 */
#include "tests/core/menus/MenuTestSupport.h"

#include "core/menus/MenuBar.h"
#include "core/services/CommandIds.h"
#include "winapi/menu/Menu.h"

#include <array>
#include <utility>

MenuItemDef CommandItem(const std::string& text, int command, ShortcutKey key, int icon)
{
    MenuItemDef item;
    item.Flags = MenuItemCommand;
    // The id is narrowed to 16 bits, so a command above 32767 would arrive changed.
    item.Command = static_cast<std::int16_t>(command);
    item.Shortcut = key;
    item.Icon = static_cast<std::int16_t>(icon);
    item.MenuText = text;
    return item;
}

MenuItemDef FixedItem(const std::string& text, int command, ShortcutKey key)
{
    MenuItemDef item = CommandItem(text, command, key);
    // Added to the flags and not assigned, so the item stays a Command item.
    item.Flags |= MenuItemFixed;
    return item;
}

MenuItemDef MarkItem(DWORD kind, const std::string& text)
{
    MenuItemDef item;
    // The kind becomes the whole flags word; apart from the text, the other fields keep their
    // defaults.
    item.Flags = kind;
    item.MenuText = text;
    return item;
}

MenuBarEntry Entry(const std::string& caption, WORD flags, MenuItemList items)
{
    MenuBarEntry entry;
    entry.Caption = caption;
    entry.Flags = flags;
    entry.Items = std::move(items);
    return entry;
}

PopupMenuDef Popup(const std::string& name, WORD flags, WORD areas, ShortcutKey key, MenuItemList items)
{
    PopupMenuDef popup;
    popup.Name = name;
    popup.Flags = flags;
    popup.MouseAreas = areas;
    popup.Shortcut = key;
    popup.Items = std::move(items);
    return popup;
}

void FillUsualMenus(MenuModel& model)
{
    constexpr WORD shown = MenuEntryInUse | MenuEntryShown;
    // The anchor flags are given by hand here, since no file is read that would have them worked
    // out. They must agree with the fixed items in the list.
    model.Entries[0] = Entry("&File", shown | MenuEntryHoldsExit,
                             {CommandItem("&New", CM_NEW, 0, 0), CommandItem("&Save", CM_SAVE, Ctrl(ScanS), 2),
                              MarkItem(MenuItemSeparator), MarkItem(MenuItemSubmenuBegin, "F&olders"),
                              CommandItem("&Show Current Folder", CM_SHOW_DIRECTORY), MarkItem(MenuItemSubmenuEnd),
                              FixedItem("E&xit", CM_EXIT, Ctrl(ScanQ))});
    model.Entries[1] = Entry("&Edit", shown, {CommandItem("&Copy", CM_COPY, Ctrl(ScanC), 9)});
    model.Entries[2] = Entry("&Window", shown | MenuEntryWindowMenu,
                             {CommandItem("&Tile", CM_TILE), FixedItem("&Menu Setup...", CM_MENU_SETUP)});
    model.Entries[3] = Entry("&Help", shown | MenuEntryHoldsContents,
                             {FixedItem("&Contents", CM_HELP_CONTENTS), CommandItem("&About", CM_ABOUT)});
    // Storing into Entries does not move the last index, and loops over the menus stop there, so
    // this comes after all the entries.
    UpdateLastIndexes(model);
}

HMENU RebuildFromResource(HWND frame, MenuModel& model)
{
    SetMenu(frame, LoadMenu(0, "TARNEL_Menu_Bar"));
    RebuildMenuBar(frame, model);
    // Asked for again after the rebuild, so the handle is that of the menu the frame has now.
    return GetMenu(frame);
}

std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int p = 0; p < GetMenuItemCount(menu); ++p) {
        // A fresh zeroed buffer leaves an item without text as an empty string; a text of more
        // than 299 characters is cut.
        std::array<char, 300> text{};
        GetMenuString(menu, static_cast<UINT>(p), text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
        bool separator = GetMenuState(menu, static_cast<UINT>(p), MF_BYPOSITION) & MF_SEPARATOR;
        texts.push_back(separator ? "-" : text.data());
    }
    return texts;
}
