// The names of keys, as the keyboard driver of an English Windows gives them: a fixed table
// by PC set-1 scan code, so that shortcut texts and the key-bindings report do not depend on
// the desktop's keyboard layout.
#pragma once

#include "winapi/base/Types.h"

// keyCode is a key message's lParam: bits 16..23 the scan code, bit 24 the extended bit
// (an extended code without a name of its own takes the plain code's); bit 25 and the rest
// are ignored. Copies at most size - 1 characters and a NUL; returns the number copied,
// 0 for a key without a name.
int GetKeyNameText(LONG keyCode, LPSTR buffer, int size);
