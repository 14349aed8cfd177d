// Whether the program's state allows a menu item or command with the given requirement bits.
#pragma once

#include "winapi/base/Types.h"

// The requirement bit "the active document is modified"; it binds only under the advanced
// option "Disable "Save" Command", so Save stays usable on an unmodified document otherwise.
constexpr DWORD RequiresModifiedDocument = 0x200;

bool StateAllows(DWORD required, DWORD state);
