// The text form of menu resources (resources/menus/NAME.menu), read with the shared
// tokenizer of ResourceText.h. A menu is a list of statements; a popup holds its own list
// up to END:
//
//     POPUP "&File"
//         MENUITEM "&Open...\bCtrl+O" 1101
//         MENUITEM SEPARATOR
//         POPUP "&Recent" GRAYED
//         END
//         MENUITEM "E&xit" 42311
//     END
//     MENUITEM "&Help" 100 HELP
//
// A MENUITEM has a quoted text and an id (decimal or 0x); after them, and after a POPUP's
// text, come the options GRAYED, INACTIVE (disabled), CHECKED, MENUBREAK, MENUBARBREAK and
// HELP (right-aligned in a bar).
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

// The menu bar (CreateMenu) the text describes, or 0 with the reason and line in `error`.
HMENU ReadMenuTemplate(std::string_view text, std::string* error);
