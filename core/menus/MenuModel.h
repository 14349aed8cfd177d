// The user's menu definition: the entries of the menu bar and the popup menus, each with its
// list of items, and what the last build numbered (the item table, the key and icon indexes).
// One process-wide record, Settings.MenuModel; it owns every item, and each popup owns the
// menu built from its items. The numbering observes the items: it is cleared before any list
// it points into changes.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A key as stored with an item: bits 0-9 the set-1 scan code with the extended bit 0x100 (bits
// 16-25 of a key message's lParam), 0x400 Shift, 0x800 Ctrl, 0x1000 Alt. 0 or less: no key.
using ShortcutKey = std::int16_t;
constexpr ShortcutKey ShortcutShift = 0x400;
constexpr ShortcutKey ShortcutCtrl = 0x800;
constexpr ShortcutKey ShortcutAlt = 0x1000;
constexpr ShortcutKey ShortcutExtended = 0x100;
constexpr ShortcutKey ShortcutKeyBits = 0x3FF;
// Every code a key message can give is below this.
constexpr int ShortcutKeyCodes = 0x2000;

constexpr bool IsShortcutKey(int key) { return key > 0 && key < ShortcutKeyCodes; }

// Item flags: the kind (exactly one of the seven), the fixed mark, then requirement and launch
// bits. For a Command item every bit from 0x100 up is a requirement bit.
constexpr DWORD MenuItemDocument = 0x01;
constexpr DWORD MenuItemUtility = 0x02;
constexpr DWORD MenuItemCommand = 0x04;
constexpr DWORD MenuItemMacro = 0x08;
constexpr DWORD MenuItemSubmenuBegin = 0x10;
constexpr DWORD MenuItemSubmenuEnd = 0x20;
constexpr DWORD MenuItemSeparator = 0x40;
constexpr DWORD MenuItemKindBits = 0x7F;
constexpr DWORD MenuItemFixed = 0x80;  // its menu id is its command number
constexpr DWORD RequiresOpenedDoc = 0x100;
constexpr DWORD RequiresSelectedText = 0x200;
constexpr DWORD RequiresSavedFile = 0x400;
constexpr DWORD SaveInputFile = 0x800;
constexpr DWORD CopyInputToClipboard = 0x1000;
constexpr DWORD ChangeFolderToInput = 0x2000;
constexpr DWORD AppendOneInstance = 0x4000;
constexpr DWORD ForceFocus = 0x8000;
constexpr DWORD MaximizeWindow = 0x10000;
constexpr DWORD BackgroundJob = 0x20000;
constexpr DWORD ConfirmCommand = 0x40000;
constexpr DWORD Use32BitWinExec = 0x80000;
// On a Save command item: requires condition bit 0x200, the active document is modified.
constexpr DWORD RequiresModifiedFlag = 0x20000;

enum class MenuItemKind { Document, Utility, Command, Macro, SubmenuBegin, SubmenuEnd, Separator, Unknown };

// The kind of a flag word; a word with no kind bit or with several is Unknown.
MenuItemKind KindOf(DWORD flags);

struct MenuItemDef {
    DWORD Flags = 0;
    ShortcutKey Shortcut = -1;
    std::int16_t Icon = -1;      // tool-bar icon 0..63, -1 none
    std::int16_t Command = -1;   // built-in command (Command items), -1 otherwise
    std::string Definition;      // command line, document or macro text
    std::string WindowTitle;     // Utility items
    std::string MenuText;        // "&" marks the access letter
    std::string Tip;             // tool-bar tip; empty for none

    MenuItemKind Kind() const { return KindOf(Flags); }
    bool IsFixed() const { return (Flags & MenuItemFixed) != 0; }
    // Items that run something get a running index; separators and submenu marks do not.
    bool IsNumbered() const;
};
using MenuItemList = std::vector<MenuItemDef>;

// The bits of the condition mask an item requires: all flag bits from 0x100 up for a Command
// item, only the three "Requires" bits for the other kinds.
DWORD RequirementMask(const MenuItemDef& item);

constexpr WORD MenuEntryInUse = 0x01;
constexpr WORD MenuEntryShown = 0x02;
constexpr WORD MenuEntryHoldsExit = 0x04;      // the File menu: recent files follow its items
constexpr WORD MenuEntryWindowMenu = 0x08;     // the popup that lists the open documents
constexpr WORD MenuEntryHoldsContents = 0x10;  // Help: nothing is inserted after it
constexpr WORD MenuEntryAnchorBits = MenuEntryHoldsExit | MenuEntryWindowMenu | MenuEntryHoldsContents;

struct MenuBarEntry {
    std::string Caption;
    WORD Flags = 0;
    WORD Count = 0;  // menu positions inserted into its popup at the last build
    MenuItemList Items;
};

constexpr WORD PopupInUse = 0x01;
constexpr WORD PopupEnabled = 0x02;
constexpr WORD PopupRecord = 0x20;   // in section 20: the entry is a popup menu
constexpr WORD PopupVisible = 0x40;  // shown at the pointer when armed
constexpr WORD PopupTitle = 0x80;    // stays armed after its menu closes

// Mouse areas a right click arms a popup for.
constexpr WORD AreaClient = 0x01;
constexpr WORD AreaFrame = 0x02;
constexpr WORD AreaEdit = 0x04;
constexpr WORD AreaSelected = 0x08;
constexpr WORD AreaNotSelected = 0x10;

struct PopupMenuDef {
    std::string Name;
    WORD Flags = 0;
    WORD Count = 0;
    MenuItemList Items;
    HMENU MenuHandle = 0;  // owned; none while it has no items or before the first build
    WORD MouseAreas = 0;
    ShortcutKey Shortcut = 0;
};

constexpr int MenuEntryLimit = 112;
constexpr int PopupMenuLimit = 112;
constexpr int MenuItemTableSize = 1112;
constexpr int LastMenuItemIndex = 1110;  // menu-bar items numbered beyond are never run
constexpr int NoMenuItem = -1;

struct MenuModel {
    MenuModel() = default;
    MenuModel(const MenuModel&) = delete;  // the numbering points into this model's lists
    MenuModel& operator=(const MenuModel&) = delete;

    std::int16_t LastItemIndex = 0;
    std::int16_t LastEntryIndex = -1;
    std::int16_t LastPopupIndex = -1;
    std::int16_t CurrentPopup = -1;  // the armed popup
    // Menu-bar items by running index 1..1110; index 0 is never used.
    std::array<const MenuItemDef*, MenuItemTableSize> Items{};
    // For each key code, the first item of the table with that shortcut, and for each item
    // the next one with the same shortcut, in index order; NoMenuItem ends a chain.
    std::array<std::int16_t, ShortcutKeyCodes> FirstItemWithKey;
    std::array<std::int16_t, MenuItemTableSize> NextItemWithKey;
    std::array<MenuBarEntry, MenuEntryLimit> Entries;
    std::array<PopupMenuDef, PopupMenuLimit> Popups;
    // The menu-bar popups the last build inserted (the window menu is not among them); they
    // belong to the frame's menu bar, and the next build deletes them.
    std::vector<HMENU> BarPopups;
    // Set when section 20 was read, so a file without it can take the shipped definition.
    bool SectionRead = false;
};

std::unique_ptr<MenuModel> NewMenuModel();

// Forgets the numbering of the last build: the item table and the key index (the icons'
// items are the tool bar's, cleared by the numbering itself).
void ClearMenuItemIndex(MenuModel& model);

// Numbers the items of the menu-bar entries shown, in entry and list order from 1: each gets
// its slot in the item table up to 1110, its key joins the key index, and an icon records the
// item's index in the tool bar's button states. Returns the highest running index given.
struct ToolBarSettings;
int NumberMenuBarItems(MenuModel& model, ToolBarSettings* toolBar);

// The entries in use are the run from slot 0 whose flag 0x01 is set.
void UpdateLastIndexes(MenuModel& model);

// The n-th item (from 1) of a list counting only numbered items; null when there is none.
const MenuItemDef* NumberedItem(const MenuItemList& items, int n);

// Frees a list of items with their strings.
void FreeMenuItemDefs(MenuItemList& items);
