// Windows on screen: showing, hiding, minimizing and maximizing, moving and sizing, Z order,
// coordinates and hit testing.
//
// Design: the window records (Window.h) hold the geometry in Win16 terms and are the truth;
// each visible window has Qt widgets that follow them (WindowSurface.h). A window's rectangle
// includes its non-client area (frame, caption, menu bar, scroll bars) laid out with the
// Win16 metrics of SystemMetrics.h; its client area is what remains. As in Win16,
// ShowWindow, MoveWindow and SetWindowPos send WM_SHOWWINDOW, WM_MOVE (the client area's
// new origin) and WM_SIZE (the size type and the client size) synchronously, nested inside
// the call, computed from the requested geometry; when the desktop later moves or sizes a
// top-level window itself, one more WM_MOVE or WM_SIZE follows. ShowWindow sends WM_SIZE
// whenever it shows a hidden window or changes its state, so that a program that finishes
// its start-up on the first size message after showing gets one. Creating a window with
// WS_VISIBLE shows it as ShowWindow(SW_SHOW) would, which activates a top-level window.
//
// A top-level window that is neither a popup nor a child always has a caption (WS_CAPTION
// is added at creation, as Windows does). Activating a top-level window brings it to the top
// of the Z order; hiding or destroying the active window activates its owner or the next
// visible top-level window. Child windows are clipped to their parent's client area.
#pragma once

#include "winapi/base/Types.h"

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;  // the style changed: lay the non-client area out again
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

// The insertion point of SetWindowPos.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Top of its siblings' Z order; a top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Coordinates: a window's client coordinates and the screen's.
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// From one window's client coordinates to another's; 0 stands for the screen.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// The deepest visible window at a screen point that does not let the mouse through
// (disabled child windows are passed over, as Windows does); 0 outside every window.
HWND WindowFromPoint(POINT screen);
// The child of `parent` at a point of its client area (visible or not, as in Win16), the
// parent itself when the point lies on no child, 0 when it lies outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client);

// The window rectangle for a wanted client rectangle (the scroll bars are not counted).
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Mouse input over a window that lets it through goes to what lies beneath (siblings below,
// then the parent), in that window's coordinates; its WM_NCHITTEST answers HTTRANSPARENT.
// The capture may still be given to such a window.
void SetWindowTransparentToMouse(HWND hwnd, BOOL transparent);
