// Key state and the fixed US keyboard of the stand-in: virtual keys, PC set-1 scan codes and
// the cp1252 characters TranslateMessage makes. The key state follows the key and mouse
// messages as they are taken from the queue, so GetKeyState answers for the message being
// handled, as in Win16. The on-screen part maps Qt key events onto these tables.
#pragma once

#include "winapi/base/Types.h"

// High bit (negative value): the key is down; low bit: toggled (Caps Lock, Num Lock).
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
void GetKeyboardState(BYTE* state);  // 256 bytes: 0x80 down, 0x01 toggled
void SetKeyboardState(const BYTE* state);

// mapType 0: virtual key to scan code; 1: scan code to virtual key; 2: virtual key to its
// unshifted character. 0 when there is none.
UINT MapVirtualKey(UINT code, UINT mapType);

// Whether the key's scan code carries the extended-key bit (the grey cursor block, the
// right-hand Ctrl and Alt, keypad Enter and /).
bool IsExtendedKey(WORD virtualKey);

// The Win16 lParam of a key message: repeat count, scan code, extended bit, context
// (Alt held), previous state and transition; from the virtual key's scan code, or given.
LPARAM KeyMessageLParam(WORD virtualKey, bool keyUp, bool altDown, bool wasDown, WORD repeat = 1);
LPARAM KeyLParam(BYTE scan, bool extended, bool keyUp, bool altDown, bool wasDown, WORD repeat);
