// The update area of a window and WM_PAINT. InvalidateRect adds to the area; the queue makes
// a WM_PAINT for a window with a pending area only when nothing else waits, and keeps making
// it until the area is validated (default processing of WM_PAINT validates). Only visible
// windows collect an update area: a window that is shown later is painted whole then.
// BeginPaint/EndPaint and ScrollWindow are in Paint.h.
#pragma once

#include "winapi/base/Types.h"

// hwnd 0 invalidates every window; rect null means the whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT at once to the window, and then to its children, that have an update area.
void UpdateWindow(HWND hwnd);
