// Whether the program's state allows a menu item or command with the given requirement bits.
#pragma once

#include "winapi/base/Types.h"

// The requirement bit "the active document is modified"; it binds only under the advanced
// option "Disable "Save" Command", so Save stays usable on an unmodified document otherwise.
constexpr DWORD RequiresModifiedDocument = 0x200;

bool StateAllows(DWORD required, DWORD state);

// The frame's record of document and editor state (bits 1 a document, 2 selection, 4 saved,
// 8 clipboard text, 16 undo, 32 redo, 64 undo or redo, 128 TeX file, 256 main document,
// 512 modified); the frame keeps it, the menus grade their items against it. 0 at start.
extern DWORD ConditionMask;
