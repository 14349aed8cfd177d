// The key codes of user shortcuts: made from key and character messages with the state of the
// modifier keys, and named for menus, the shortcut edit and the key-bindings report.
#pragma once

#include "core/menus/MenuModel.h"

#include <string>

// The code of a key message: its scan code and extended bit, and Shift, Ctrl and Alt as
// GetKeyState has them for this message. Insert and Delete of the keypad (scan codes 0x52 and
// 0x53 with the virtual keys Insert and Delete) get the extended bit unless Num Lock is held
// down, so they have the code of the separate keys.
ShortcutKey ShortcutFromKeyMessage(WORD virtualKey, LPARAM lParam);

// The code of a character message (WM_CHAR, WM_SYSCHAR): the scan code of its lParam, Shift
// and Ctrl as they are down, Alt from its context bit; a control character without Alt counts
// as typed with Ctrl.
ShortcutKey ShortcutFromCharMessage(WORD character, LPARAM lParam);

// "Alt+", "Ctrl+", "Shift+" in this order for the modifier bits, then the key's name, with
// "Backspace" shown as "BkSp". A negative key counts as 0 (an empty name).
std::string FormatKeyName(int key);

// The text of a menu item: its menu text and, for a key above 0, two blanks, the character 8
// that right-aligns the rest, three blanks and the key's name.
std::string MenuItemText(const MenuItemDef& item);
