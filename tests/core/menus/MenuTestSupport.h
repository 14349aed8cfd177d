// Test support for the user menus: items and entries built in code, and the frame's menu bar
// made from the menu resource and rebuilt from the model.
#pragma once

#include "core/menus/MenuModel.h"

#include <string>
#include <vector>

// Key codes as stored with items: a set-1 scan code with modifiers.
constexpr ShortcutKey Ctrl(int scan) { return static_cast<ShortcutKey>(scan | ShortcutCtrl); }
constexpr int ScanA = 0x1E, ScanC = 0x2E, ScanK = 0x25, ScanQ = 0x10, ScanS = 0x1F, ScanW = 0x11, ScanZ = 0x2C;

MenuItemDef CommandItem(const std::string& text, int command, ShortcutKey key = 0, int icon = -1);
MenuItemDef FixedItem(const std::string& text, int command, ShortcutKey key = 0);
MenuItemDef MarkItem(DWORD kind, const std::string& text = {});  // separator, submenu begin or end

MenuBarEntry Entry(const std::string& caption, WORD flags, MenuItemList items);
PopupMenuDef Popup(const std::string& name, WORD flags, WORD areas, ShortcutKey key, MenuItemList items);

// File (New, Save with Ctrl+S, a submenu, Exit), Edit, Window (Tile, Menu Setup), Help
// (Contents, About): the anchors in their usual entries.
void FillUsualMenus(MenuModel& model);

// Sets the menu resource as the frame's menu bar and rebuilds it from the model; the bar.
HMENU RebuildFromResource(HWND frame, MenuModel& model);

// The captions of a menu's items, in order ("-" for a separator).
std::vector<std::string> MenuTexts(HMENU menu);
