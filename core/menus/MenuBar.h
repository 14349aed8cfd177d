// The frame's menu bar and the user's popup menus, built from Settings.MenuModel: the menus
// of the previous build (or of the menu resource) make way for the user's, the window menu
// that lists the documents is kept by its handle, and the items are numbered for dispatch.
#pragma once

#include "core/menus/MenuModel.h"

// The menu id of a menu-bar item numbered past the item table: it is shown greyed and no
// command, recent file or window-list entry has this id, so nothing can run it.
constexpr WORD UnnumberedMenuItemId = 0xFEFF;

// The menu id of an item: its command's for a fixed item, else 0xA000 + its number.
WORD MenuItemId(const MenuItemDef& item, int number);

// The position (0..111) of the first popup of the menu bar that holds the item with the id
// 0xA000 + command, searching its submenus; -1 when none holds it.
int FindMenuBarPosition(HMENU menu, int command);

// Rebuilds the frame's menu bar and every popup menu from the model and numbers the items;
// the tool bar's buttons and the frame's commands are brought up to date.
void RebuildMenuBar(HWND frame, MenuModel& model);

// Enables or greys each item of the popup that is not fixed, by its requirements and the
// condition mask.
void GradePopupMenu(const PopupMenuDef& popup);
// Shows the popup at the pointer, owned by the frame, until it closes.
void TrackPopupAtPointer(const PopupMenuDef& popup, HWND frame);

// Destroys the menus of the popups and frees every entry and popup with its items; the
// numbering is cleared.
void FreeMenuDefinition(MenuModel& model);
// The model with its menus; the pointer becomes null.
void FreeMenuModel(std::unique_ptr<MenuModel>& model);
