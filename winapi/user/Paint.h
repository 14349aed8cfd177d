// Painting windows: the paint DC of WM_PAINT, the window DC of GetDC, and scrolling the
// client area.
//
// Design: a window that paints itself owns a backing image of its client size
// (WindowSurface.h). BeginPaint and GetDC(hwnd) give DCs that draw into it (client
// coordinates are the image's pixels); EndPaint and ReleaseDC show what was drawn. BeginPaint
// takes the update area (a bounding rectangle, WindowPaint.h), validates it, clips the DC to
// it, hides the caret of the window until EndPaint, and, when the area was invalidated with
// erasing, sends WM_ERASEBKGND, whose default processing fills the area with the class
// brush. ScrollWindow moves the pixels of the backing image, invalidates (with erasing) the
// strip it uncovers, moves a pending update area with the pixels, moves the caret when it
// lies in the scrolled part, and, when the whole client area scrolls, the child windows too.
#pragma once

#include "winapi/base/Types.h"

struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND left it)
    RECT rcPaint;         // the update area, client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[16] = {};
};

// 0 for a window that does not exist.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// The screen position of the DC's device origin (a window DC's client origin), packed as
// MAKELONG(x, y); 0 for DCs that are not on a window.
DWORD GetDCOrg(HDC dc);

// scroll: the part of the client area that moves (null: all); clip: the part that may
// change (null: all).
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
