// Menus of the stand-in layer: menu bars, popups and system menus with the Win16 calls.
//
// Design: a menu is a record in its own handle table (items with flags, a 16-bit id, cp1252
// text and, for a popup item, the popup's handle); the records are the truth. A window's
// menu bar is drawn by the stand-in in the SM_CYMENU band of the window from the records,
// and popups are Qt menus built from the records each time they open, so nothing of Qt
// must be kept in step while no menu is open. Enabling or checking an item by command finds
// it through an index of ids and changes nothing, and touches nothing on screen, when the
// state does not change.
//
// Texts: "&" marks the mnemonic ("&&" is a plain "&"); the character 8 (or a tab) separates
// the label from the key name shown at the right.
//
// Opening a menu (a click on the bar, F10 or Alt, Alt+letter, TrackPopupMenu) runs the
// stand-in's modal loop until it closes, so timers, posted messages and the transport keep
// flowing. The owner window gets WM_INITMENU and WM_INITMENUPOPUP before a popup shows,
// WM_MENUSELECT while the user moves (Win16 packing: wParam the item id, or the popup's
// handle for a popup item; lParam MAKELONG(flags, menu)) and WM_MENUSELECT with lParam
// MAKELONG(0xFFFF, 0) when the menu closes. A chosen item of the bar posts WM_COMMAND (id,
// lParam 0); an item of a system menu posts WM_SYSCOMMAND to the system menu's window;
// TrackPopupMenu sends its choice as WM_COMMAND before it returns. A right click on the bar
// reaches the window as WM_NCRBUTTONDOWN/UP with HTMENU.
#pragma once

#include "winapi/base/Types.h"

// Flags of the menu calls, with their Win16 values.
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// The result of GetMenuState, GetMenuItemID, EnableMenuItem and CheckMenuItem for an item
// that is not there.
constexpr UINT kNoMenuItem = static_cast<UINT>(-1);

// WM_MENUCHAR results (HIWORD): close the menu, or choose the item at LOWORD.
constexpr LRESULT MNC_IGNORE = 0;
constexpr LRESULT MNC_CLOSE = 1;
constexpr LRESULT MNC_EXECUTE = 2;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and, recursively, its popups; FALSE for a handle that is no menu.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// With MF_POPUP, `idOrPopup` is the popup's handle; the popup then belongs to this menu.
// With MF_BYPOSITION, `position` 0xFFFF (or -1) or past the end appends; by command, the new
// item goes before the item with that id (searching popups).
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
// DeleteMenu destroys a popup item's popup; RemoveMenu keeps it for the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);  // 0 when that item is no popup
int GetMenuItemCount(HMENU menu);             // -1 for a handle that is no menu
// The id of the item at the position; -1 (kNoMenuItem) for a popup item or no item.
UINT GetMenuItemID(HMENU menu, int position);
// The item's MF_ flags (a popup item: its count of items in the high byte, MF_POPUP in the
// low); kNoMenuItem for an id that is absent. By command the search goes into popups.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// Return the previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, MF_CHECKED/MF_UNCHECKED) or
// kNoMenuItem.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);

// The menu bar of a top-level window: SetMenu lays the window out again (WM_SIZE follows
// when the client area changes); DrawMenuBar redraws the bar after changes of its items.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
void DrawMenuBar(HWND hwnd);

// Opens the popup at the screen point and returns when it has closed; the chosen item's
// WM_COMMAND has been sent to `owner` by then. FALSE when the menu could not open.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* notUsed);

// The window's system menu (Restore, Move, Size, Minimize, Maximize, Close, and Next for an
// MDI child); revert TRUE restores the standard one and returns 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// A menu from the program's resources (resources/menus/NAME.menu; MenuTemplate.h gives the
// text form); 0 when there is none or it does not read.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
