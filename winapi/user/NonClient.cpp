/*
 * Derives the parts around a window's client area from its style bits, menu and the system
 * metrics, and uses them for sizes, screen positions, caption boxes and hit tests. The layout is
 * worked out afresh whenever it is needed. The client size is the exception: UpdateClientSize
 * stores it in the record and the hit test reads it back, so it has to run again after a change of
 * window rectangle, style or menu before points are tested.
 */
#include "winapi/user/NonClient.h"

#include "winapi/user/Messages.h"
#include "winapi/base/Rect.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowRecord.h"

#include <algorithm>

namespace {
int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison matches the dialog bit
    // alone; a full caption has both bits and falls through to the border width.
    if ((style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

// Which sizing edge or corner a point on a sizing frame is: corners reach a caption
// button's width along each side, as in Windows.
int SizingEdge(const RECT& r, POINT p)
{
    // With a button width of 18 and a frame of 4, a point 10 pixels along the top edge of a wide
    // window is HTTOPLEFT, and one 30 pixels along is HTTOP.
    int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = p.x < r.left + corner, right = p.x >= r.right - corner;
    bool top = p.y < r.top + corner, bottom = p.y >= r.bottom - corner;
    int frame = GetSystemMetrics(SM_CXFRAME);
    bool onLeft = p.x < r.left + frame, onRight = p.x >= r.right - frame;
    bool onTop = p.y < r.top + frame, onBottom = p.y >= r.bottom - frame;
    if ((onTop && left) || (onLeft && top))
        return HTTOPLEFT;
    if ((onTop && right) || (onRight && top))
        return HTTOPRIGHT;
    if ((onBottom && left) || (onLeft && bottom))
        return HTBOTTOMLEFT;
    if ((onBottom && right) || (onRight && bottom))
        return HTBOTTOMRIGHT;
    if (onLeft)
        return HTLEFT;
    if (onRight)
        return HTRIGHT;
    // The caller passes points that lie on the frame, so one that is on no other edge must be on
    // the bottom.
    return onTop ? HTTOP : HTBOTTOM;
}
}

NonClientLayout NonClientOf(DWORD style, DWORD exStyle, bool hasMenu)
{
    NonClientLayout n;
    if (style & WS_MINIMIZE)
        return n;
    n.Frame = FrameThickness(style, exStyle);
    if ((style & WS_CAPTION) == WS_CAPTION)
        n.Caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    if (hasMenu)
        n.Menu = GetSystemMetrics(SM_CYMENU);
    if (style & WS_VSCROLL)
        n.VScroll = GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        n.HScroll = GetSystemMetrics(SM_CYHSCROLL);
    return n;
}

NonClientLayout NonClientOf(const WindowRecord& w)
{
    return NonClientOf(w.Style, w.ExStyle, IsTopLevel(w) && w.Menu != 0);
}

RECT HostFrameInsets(const WindowRecord& w)
{
    if (!IsTopLevel(w))
        return RECT{};
    NonClientLayout n = NonClientOf(w);
    return RECT{n.Frame, n.Frame + n.Caption, n.Frame, n.Frame};
}

void UpdateClientSize(WindowRecord& w)
{
    RECT in = NonClientOf(w).Insets();
    // A window narrower than its insets gets 0: width 5 with two frames of 4 would give -3.
    w.ClientWidth = std::max(0, w.WindowRect.right - w.WindowRect.left - in.left - in.right);
    w.ClientHeight = std::max(0, w.WindowRect.bottom - w.WindowRect.top - in.top - in.bottom);
}

POINT ClientOrigin(const WindowRecord& w)
{
    RECT in = NonClientOf(w).Insets();
    return POINT{w.WindowRect.left + in.left, w.WindowRect.top + in.top};
}

POINT ClientOriginOnScreen(const WindowRecord& w)
{
    POINT p = ClientOrigin(w);
    if (const WindowRecord* parent = IsTopLevel(w) ? nullptr : FindWindowRecord(w.Parent)) {
        // The recursion climbs to a top-level window or to one whose parent has no record: a child
        // origin of (10, 20) in a parent at (100, 150) gives (110, 170).
        POINT base = ClientOriginOnScreen(*parent);
        p.x += base.x;
        p.y += base.y;
    }
    return p;
}

RECT WindowRectOnScreen(const WindowRecord& w)
{
    RECT r = w.WindowRect;
    if (const WindowRecord* parent = IsTopLevel(w) ? nullptr : FindWindowRecord(w.Parent)) {
        POINT base = ClientOriginOnScreen(*parent);
        OffsetRect(&r, base.x, base.y);
    }
    return r;
}

CaptionBoxes CaptionBoxesOf(const WindowRecord& w)
{
    CaptionBoxes boxes{};
    NonClientLayout n = NonClientOf(w);
    if (n.Caption <= 0)
        return boxes;
    int width = w.WindowRect.right - w.WindowRect.left;
    int size = GetSystemMetrics(SM_CXSIZE);
    // The boxes stop one row above the caption's end; a point on that last row falls through to
    // HTCAPTION.
    int top = n.Frame, bottom = n.Frame + n.Caption - 1;
    if (w.Style & WS_SYSMENU)
        boxes.SystemMenu = RECT{n.Frame, top, n.Frame + size, bottom};
    int right = width - n.Frame;
    if (w.Style & WS_MAXIMIZEBOX) {
        boxes.Maximize = RECT{right - size, top, right, bottom};
        // Minimize moves left only beside a maximize box: width 200, frame 4 and size 18 put
        // maximize at 178 to 196 and minimize at 160 to 178.
        right -= size;
    }
    if (w.Style & WS_MINIMIZEBOX)
        boxes.Minimize = RECT{right - size, top, right, bottom};
    return boxes;
}

int NonClientHitTest(const WindowRecord& w, POINT screen)
{
    if (w.HitTransparent)
        return HTTRANSPARENT;
    RECT window = WindowRectOnScreen(w);
    if (!PtInRect(&window, screen))
        return HTNOWHERE;
    // Must come before the client test: a minimized window's insets are all zero, so its points
    // could otherwise count as client.
    if (w.Style & WS_MINIMIZE)
        return HTCAPTION;
    NonClientLayout n = NonClientOf(w);
    POINT origin = ClientOriginOnScreen(w);
    RECT client{origin.x, origin.y, origin.x + w.ClientWidth, origin.y + w.ClientHeight};
    if (PtInRect(&client, screen))
        return HTCLIENT;
    RECT inner = window;
    InflateRect(&inner, -n.Frame, -n.Frame);
    if (!PtInRect(&inner, screen))
        return (w.Style & WS_THICKFRAME) ? SizingEdge(window, screen) : HTBORDER;
    int y = screen.y - inner.top;
    if (y < n.Caption) {
        CaptionBoxes boxes = CaptionBoxesOf(w);
        POINT p{screen.x - window.left, screen.y - window.top};
        if (PtInRect(&boxes.SystemMenu, p))
            return HTSYSMENU;
        if (PtInRect(&boxes.Minimize, p))
            return HTMINBUTTON;
        if (PtInRect(&boxes.Maximize, p))
            return HTMAXBUTTON;
        return HTCAPTION;
    }
    if (y < n.Caption + n.Menu)
        return HTMENU;
    bool right = screen.x >= client.right, below = screen.y >= client.bottom;
    if (right && below)
        return HTGROWBOX;
    if (right)
        return HTVSCROLL;
    return below ? HTHSCROLL : HTNOWHERE;
}
