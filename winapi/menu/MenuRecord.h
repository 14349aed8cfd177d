// The stand-in's record of a menu, shared by the menu calls, the menu views, the MDI client
// and default window processing. Internal to winapi/; the table owns the records and is
// never destroyed (records may outlive statics).
#pragma once

#include "winapi/menu/Menu.h"

#include <QPointer>

#include <string>
#include <vector>

class QAction;

struct MenuItem {
    UINT Flags = 0;   // MF_ type and state bits
    WORD Id = 0;      // 0 for separators and popup items
    HMENU Popup = 0;  // MF_POPUP items
    std::string Text; // cp1252, with "&" and the character 8
    QPointer<QAction> Action;  // the item's action while an open popup shows it
};

struct MenuRecord {
    HMENU Handle = 0;
    bool IsPopup = false;
    std::vector<MenuItem> Items;
    HMENU Parent = 0;     // the menu holding this popup
    HWND BarOf = 0;       // the window whose menu bar this is
    HWND SystemMenuOf = 0;  // the window whose system menu this is
};

MenuRecord* FindMenuRecord(HMENU menu);
// The menu at the top of a popup's chain of parents.
MenuRecord* RootMenuRecord(HMENU menu);

// Drawing the bar again (MenuBar.cpp): after a change of an item the bar of `menu`'s root
// shows, or of a window's bar.
void MenuBarChanged(HMENU menu);
void RedrawMenuBar(HWND hwnd);

// The window a menu of the bar sends its messages to, and whether its choices are system
// commands (an MDI child's system menu merged into the frame's bar).
HWND SystemMenuWindow(HMENU menu);

// Opens the bar by keyboard (Menu bar keys of DefWindowProc): key 0 opens the first popup;
// a character opens the item with that mnemonic, else asks the window with WM_MENUCHAR.
// False when the window has no bar.
bool OpenMenuBarByKey(HWND hwnd, int key);
// Opens the bar's item at the position (a maximized MDI child's system menu at 0).
bool OpenMenuBarAt(HWND hwnd, int position);

// An MDI child whose buttons (minimize, restore) the frame's bar shows at its right end, or 0.
void SetMenuBarButtons(HWND frame, HWND child);
HWND MenuBarButtonsOf(HWND frame);

// Opens a window's system menu under its system-menu box (a child window's caption) and
// posts the chosen WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd);
// Greys the system menu's items that the window's state and style do not allow.
void GradeSystemMenuOf(HWND hwnd);

// The label of an item's text (without the key name) and the key name, split at the
// character 8 or a tab.
void SplitMenuText(const std::string& text, std::string* label, std::string* keyName);
// The mnemonic character of a label (the character after a single "&"), in upper case; 0 if
// it has none.
int MenuMnemonic(const std::string& label);
