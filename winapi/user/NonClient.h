// The non-client area of a window in Win16 metrics (SystemMetrics.h): the frame, the
// caption, the menu bar and the window scroll bars around the client area, and the hit-test
// code of a point on them. Internal to winapi/: the geometry, painting and input of the
// on-screen part all lay a window out from this one description.
//
// A top-level window's frame and caption are drawn by the desktop around its widget; a
// child window's are drawn by the stand-in inside its widget (HostFrame below).
#pragma once

#include "winapi/base/Types.h"

struct WindowRecord;

struct NonClientLayout {
    int Frame = 0;    // on each side
    int Caption = 0;  // below the top frame
    int Menu = 0;     // below the caption
    int VScroll = 0;  // right of the client area
    int HScroll = 0;  // below the client area

    // The distances from the window rectangle's sides to the client area's.
    RECT Insets() const { return RECT{Frame, Frame + Caption + Menu, Frame + VScroll, Frame + HScroll}; }
};

// From the style alone: WS_THICKFRAME gives the sizing frame, a dialog frame (WS_DLGFRAME
// without WS_BORDER, or WS_EX_DLGMODALFRAME) the dialog frame, WS_BORDER (also within
// WS_CAPTION) one pixel; WS_CAPTION adds the caption, a menu bar the menu height, WS_VSCROLL
// and WS_HSCROLL the scroll bars. A minimized window is all client (its icon).
NonClientLayout NonClientOf(DWORD style, DWORD exStyle, bool hasMenu);
NonClientLayout NonClientOf(const WindowRecord& w);

// The part of the insets that the desktop draws: frame and caption of a top-level window,
// nothing for a child window.
RECT HostFrameInsets(const WindowRecord& w);

// Recomputes the client size from the window rectangle and the non-client layout.
void UpdateClientSize(WindowRecord& w);

// The client area's top left corner: in the parent's client coordinates for a child window,
// in screen coordinates for a top-level one; and always on the screen.
POINT ClientOrigin(const WindowRecord& w);
POINT ClientOriginOnScreen(const WindowRecord& w);
// The window rectangle on the screen.
RECT WindowRectOnScreen(const WindowRecord& w);

// The boxes in a caption, relative to the window rectangle's top left corner: the system-menu
// box at the left (WS_SYSMENU), the minimize and maximize buttons at the right
// (WS_MINIMIZEBOX, WS_MAXIMIZEBOX), each a caption high and SM_CXSIZE wide; empty rectangles
// for the boxes the style lacks or a window without a caption.
struct CaptionBoxes {
    RECT SystemMenu;
    RECT Minimize;
    RECT Maximize;
};
CaptionBoxes CaptionBoxesOf(const WindowRecord& w);

// The WM_NCHITTEST code of a screen point: HTTRANSPARENT for a window that lets the mouse
// through, HTCLIENT, HTMENU, HTCAPTION (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON on its boxes), HTVSCROLL, HTHSCROLL, HTGROWBOX, the sizing edges of
// a sizing frame (HTLEFT ... HTBOTTOMRIGHT), HTBORDER for other frames, HTNOWHERE outside.
int NonClientHitTest(const WindowRecord& w, POINT screen);
