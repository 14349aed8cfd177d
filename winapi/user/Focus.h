// Keyboard focus, mouse capture and the active window: one of each for the process.
// SetFocus sends WM_KILLFOCUS to the window losing the focus (wParam the new one) and then
// WM_SETFOCUS to the window gaining it (wParam the old one). The capture is only state
// here; while a window holds it, it receives every mouse message and no WM_SETCURSOR is
// generated. A destroyed window loses all three; when it was the active window, the
// activation passes to its owner or the next top-level window (WindowScreen.h).
#pragma once

#include "winapi/base/Types.h"

HWND SetFocus(HWND hwnd);  // returns the window that had the focus
HWND GetFocus();

HWND SetCapture(HWND hwnd);  // returns the previous capture window
void ReleaseCapture();
HWND GetCapture();

// Activation of top-level windows: WM_ACTIVATE with WA_INACTIVE to the old and WA_ACTIVE to
// the new window (LOWORD(lParam) the other one); default processing of WM_ACTIVATE gives
// the activated window the focus unless the focus is already inside it.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
