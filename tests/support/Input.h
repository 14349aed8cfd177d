// Keyboard input for tests, queued as input the way the keyboard would deliver it to the
// focus window (the active window when nothing has the focus): key-downs and key-ups with
// Win16 lParams, WM_SYSKEYDOWN/UP while Alt is held without Ctrl, modifiers pressed around
// the key. Characters come from TranslateMessage in the loop, as in the program.
#pragma once

#include "winapi/base/Types.h"

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

void InjectKeyDown(WORD virtualKey, HWND target = 0);
void InjectKeyUp(WORD virtualKey, HWND target = 0);
// Press and release, with the modifiers pressed before and released after.
void InjectKey(WORD virtualKey, unsigned modifiers = kNoModifier, HWND target = 0);
// Letters, digits, blanks and the US punctuation as keys (Shift where the US layout needs it).
void InjectText(const char* text, HWND target = 0);
// A character message straight into the input, without a key.
void InjectChar(BYTE character, HWND target = 0);

// Forgets the keys the injection holds down; the fixture calls it between tests.
void ResetInjectedKeys();
