// How the window, focus, cursor and queue modules reach the on-screen part. Internal to
// winapi/; no Qt here, so every module may call it. The functions do nothing for handles
// that are gone.
#pragma once

#include "winapi/base/Types.h"

struct WindowRecord;

// ---- Window life (Window.cpp) ----
// At creation, before WM_NCCREATE: the style Windows adds, the client size from the
// non-client layout, the device-context hooks.
void PrepareWindowScreen(WindowRecord& w);
// At the end of creation, for a window created with WS_VISIBLE: shows it as ShowWindow
// (SW_SHOW) would, without the WM_SIZE that creation has sent already.
void ShowCreatedWindow(HWND hwnd);
// A window whose record is being freed: its widgets go (later, when a Qt event of them is
// still running), DCs drawing into its backing image stop, its caret is destroyed.
void DisposeWindowScreen(WindowRecord& w);
// The window had the activation when it was destroyed: activate its owner or another window.
void ActivateAfterDestroy(HWND owner);
// A child window moved to another parent.
void WindowParentChanged(HWND hwnd);
// Places a window in its siblings' Z order: after `insertAfter`, or HWND_TOP, HWND_BOTTOM.
void PlaceInZOrder(HWND hwnd, HWND insertAfter);

// ---- Geometry (WindowScreen.cpp) ----
// The desktop moved or sized a top-level window: the record takes the new rectangle,
// WM_MOVE and WM_SIZE follow; the widgets are not moved again.
void SetWindowRectFromHost(HWND hwnd, const RECT& rect);

// The window under a screen point for mouse input and its hit-test code: the deepest
// visible, enabled window there that does not answer WM_NCHITTEST with HTTRANSPARENT
// (searching `firstTopLevel` first when the point lies in it, then the top-level windows in
// Z order). A disabled top-level window is hit with HTERROR; Window 0 when none is hit.
struct WindowHit {
    HWND Window = 0;
    int Hit = 0;
};
WindowHit HitTestWindows(POINT screen, HWND firstTopLevel);

// ---- Activation (Focus.cpp) ----
// SetActiveWindow with the WM_ACTIVATE code given: WA_ACTIVE, or WA_CLICKACTIVE for a click.
HWND ActivateWindowAs(HWND hwnd, WPARAM how);

// ---- Scroll bars (ScrollBars.cpp) ----
// A click or drag on a window scroll bar: WM_HSCROLL or WM_VSCROLL with the code, sent.
void ScrollBarAction(HWND hwnd, int bar, WPARAM code, int thumb);

// ---- Painting (Paint.cpp) ----
// Binds GetDC(hwnd) and ReleaseDC to the windows' backing images; PrepareWindowScreen calls it.
void InstallWindowPaintHooks();

// ---- Moving and sizing by mouse (WindowTracking.cpp) ----
// SC_MOVE and SC_SIZE from a press on the caption or a sizing edge (the low four bits of
// the command: HTCAPTION for a move, 1..8 for the edge of a size): follows the mouse under
// capture in a modal loop until the button is released; Esc puts the window back.
void TrackMoveSize(HWND hwnd, WPARAM command);
// A press on a caption button: true when the button is released over the same button (hit
// its WM_NCHITTEST code), as Windows acts on buttons only then.
bool TrackCaptionButton(HWND hwnd, int hit);

// ---- Non-client drawing (WindowSurface.cpp) ----
// Draws the window's frame, caption and menu band again (after WM_NCACTIVATE).
void RedrawWindowFrame(HWND hwnd);

// ---- Text (WindowDefault.cpp) ----
void WindowTextChanged(HWND hwnd);

// ---- Focus and activation (Focus.cpp) ----
void HostFocusChanged(HWND focus);
void HostActivationChanged(HWND active);
// Raises the window's top-level window on the desktop and asks for the keyboard, also when
// it is the active window already (another program may lie above it).
void BringHostWindowToFront(HWND hwnd);

// ---- Cursors (Cursor.cpp, Cursors.cpp) ----
// Shows a cursor on the desktop: hidden while the ShowCursor count is below 0.
void ApplyHostCursor(HCURSOR cursor, int showCount);
// The same for the current cursor and count (Cursor.cpp).
void RefreshHostCursor();
// Frees the images of the program cursors, at the end of the system layer.
void ReleaseCursorImages();
// Moves the desktop's pointer (SetCursorPos); not on the offscreen platform.
void MoveHostPointer(int x, int y);
// The pointer position as the last mouse event gave it, for GetCursorPos.
void NoteHostPointer(POINT screen);

// ---- Keys and buttons (Queue.cpp, Keyboard.cpp, KeyInput.cpp) ----
constexpr int kNoHostCharacter = -2;
// The character the desktop gave with a key-down that came from it (-1: none, as for a
// dead key), or kNoHostCharacter when the message did not come from the desktop's keyboard
// (then the US-layout rules make the character).
int TakeHostCharacter(const MSG& keyDown);
// What the desktop's keyboard and mouse hold down now, as their events arrived (for
// GetAsyncKeyState); the mouse buttons are noted by the mouse input.
bool HostKeyDown(int virtualKey);
void SetHostButtonDown(int virtualKey, bool down);
// Forgets the desktop's held keys and the characters of its key-downs (with the queue).
void ResetHostKeyboard();
