// Running the user's items from keys: a key bound to menu-bar items runs them; a key bound
// to a popup menu arms it, and the next key picks one of its items (a double stroke). The
// lookup of a key among the menu-bar items is a read of the model's key index. The state
// of the dispatcher (pending keys, the last key while armed) is module-wide.
#pragma once

#include "core/menus/MenuModel.h"
#include "framework/Message.h"

#include <cstddef>
#include <string>

// Whether the key message was consumed (the message is then cleared). The document windows
// call it from their key handlers (system keys too), the MDI client when no document has the
// focus. Commands go to the frame, collected first: a command may rebuild or free the menus.
bool DispatchMenuKey(Message& message, bool fromDocument, bool keyDown);

// Arms the first enabled popup with a menu whose shortcut is the value (by key) or whose
// mouse areas hold all the value's bits (by mouse); test only finds without arming. A key of
// 0 or less never matches, so the value -1 disarms. A popup made current is graded, and a
// Visible one is shown at the pointer; one without Title is disarmed when it closes. True
// when a popup was found.
bool ActivatePopupMenu(int value, bool byMouse, bool testOnly);

// Whether the character message belongs to a key the dispatcher consumed.
bool MatchesPendingKey(const Message& message);

// The n-th item (from 1, not counting separators and submenu marks) of the armed popup;
// null when none is armed or it has no such item.
const MenuItemDef* GetPopupItem(int n);

// The text of the menu-bar item a tool-bar icon runs: its tip, else its menu text without
// "&", cut to maxLength; false when the icon runs no item or the item has no text.
bool GetToolButtonText(int icon, std::string& text, std::size_t maxLength);

// Forgets the consumed key with Alt, whose system command must not be swallowed later.
void ForgetPendingAltKey();

// Clears the pending keys and the last key, for the global reset.
void ResetMenuKeyState();
