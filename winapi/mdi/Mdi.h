// The multiple-document interface of the stand-in layer: the MDICLIENT window class that
// holds a frame's document windows (MDI children), and the default procedures of the frame
// and the children.
//
// Design: over the window records, not a Qt MDI area: children draw their own frame and
// caption and keep their geometry in the records like every child window. The client keeps
// its children in creation order; child k has the id idFirstChild + k (ids stay contiguous
// when one goes) and the item "&k title" in the window menu, after a separator, with a check
// at the active one; the list follows a WM_MDISETMENU or a rebuilt menu bar. Activation sends
// WM_NCACTIVATE and WM_MDIACTIVATE to the child that loses it (wParam FALSE) and to the one
// that gains it (wParam TRUE), lParam MAKELONG(activated, deactivated) as in Win16, and gives
// the new one the focus. A maximized child stays maximized when another becomes active (the
// new one is maximized, the old restored), and while one is maximized its system menu is
// item 0 of the frame's menu bar and its minimize and restore buttons stand at the bar's
// right end. Minimized children are icons along the bottom of the client area.
#pragma once

#include "winapi/base/Types.h"

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = 0;
    UINT idFirstChild = 0;
};

// The lParam of WM_MDICREATE; the child's CREATESTRUCT.lpCreateParams points to it.
struct MDICREATESTRUCT {
    LPCSTR szClass = nullptr;
    LPCSTR szTitle = nullptr;
    HINSTANCE hOwner = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    LONG style = 0;
    LPARAM lParam = 0;
};

// WM_MDITILE wParam.
constexpr WPARAM MDITILE_VERTICAL = 0;    // side by side
constexpr WPARAM MDITILE_HORIZONTAL = 1;  // one above the other
constexpr WPARAM MDITILE_SKIPDISABLED = 2;

// The first child id the framework gives a client: above every command id of the program.
constexpr UINT kMdiFirstChildId = 0xFF00;

// Registers the class "MDICLIENT" once; CreateWindow("MDICLIENT", ...) needs it, with a
// CLIENTCREATESTRUCT as the creation parameter.
void RegisterMdiClientClass();

// Default processing of the frame: WM_SIZE fits the client to the frame's client area, the
// window-list commands activate their child, the system commands of a maximized child's
// merged menu go to it, WM_SETFOCUS goes to the client.
LRESULT DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing of a child: activation on focus and click, WM_CLOSE as WM_MDIDESTROY,
// Ctrl+F6's SC_NEXTWINDOW, the menu keys handed to the frame (Alt+"-" opens its own system
// menu), the window list following its caption.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 (Shift: backwards) activates the next, Alt+"-"
// opens the child's system menu; TRUE when the message was one of them.
BOOL TranslateMDISysAccel(HWND client, const MSG* msg);
