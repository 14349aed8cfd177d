/*
 * Keeps the range and position of a window's own two scroll bars in its surface's Scroll array,
 * and turns calls for SB_CTL into SBM_ messages to the control. The setters look up the window
 * record, clamp to 16 bits, keep the position inside the range and then call SyncScrollBar.
 * SetScrollRange also switches the style bit of the bar, which can lay the window out again in the
 * middle of the call. ScrollBarAction runs the other way: it reports a user action to the window
 * and leaves the stored position alone.
 */
#include "winapi/user/ScrollBars.h"

#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/WindowSurface.h"

#include <algorithm>

namespace {
// Guards the Scroll array, which is indexed by bar: SB_HORZ is 0 and SB_VERT is 1, while SB_BOTH
// names no single entry.
bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBits(int bar)
{
    switch (bar) {
    case SB_HORZ: return WS_HSCROLL;
    case SB_VERT: return WS_VSCROLL;
    case SB_BOTH: return WS_HSCROLL | WS_VSCROLL;
    default: return 0;
    }
}

// Win16 ranges and positions are 16-bit.
int Clamp16(int value) { return std::clamp(value, -32768, 32767); }

// Shows or hides bars by their style bits; the window is laid out again (WM_SIZE) when
// that changed its client area.
void SetBarsShown(WindowRecord& w, DWORD bits, bool show)
{
    DWORD style = show ? (w.Style | bits) : (w.Style & ~bits);
    if (style == w.Style)
        return;
    w.Style = style;
    SetWindowPos(w.Handle, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<short>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !IsWindowBar(bar))
        return 0;
    ScrollBarState& s = SurfaceOf(*w).Scroll[bar];
    int old = s.Pos;
    // A range may be given backwards, and std::clamp needs its low bound first: with Min 100 and
    // Max 0, position 150 becomes 100.
    s.Pos = std::clamp(Clamp16(position), std::min(s.Min, s.Max), std::max(s.Min, s.Max));
    SyncScrollBar(*w, bar);
    (void)redraw;
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        return static_cast<short>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && IsWindowBar(bar) ? SurfaceOf(*w).Scroll[bar].Pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw)
{
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
        return;
    }
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !IsWindowBar(bar))
        return;
    ScrollBarState& s = SurfaceOf(*w).Scroll[bar];
    s.Min = Clamp16(minimum);
    s.Max = Clamp16(maximum);
    // A narrower range pulls the position in: 80 becomes 50 when the range shrinks to 0..50.
    s.Pos = std::clamp(s.Pos, std::min(s.Min, s.Max), std::max(s.Min, s.Max));
    // This can send WM_SIZE, whose handler may destroy the window, so neither s nor the old w may
    // be used after it.
    SetBarsShown(*w, StyleBits(bar), s.Min != s.Max);
    // The thumb is always kept in step; redraw only says when Win16 would have painted it.
    if ((w = FindWindowRecord(hwnd)) != nullptr)
        SyncScrollBar(*w, bar);
    (void)redraw;
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum)
{
    int range[2] = {0, 0};
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_GETRANGE, 0, reinterpret_cast<LPARAM>(range));
    } else if (WindowRecord* w = FindWindowRecord(hwnd); w && IsWindowBar(bar)) {
        range[0] = SurfaceOf(*w).Scroll[bar].Min;
        range[1] = SurfaceOf(*w).Scroll[bar].Max;
    }
    if (minimum)
        *minimum = range[0];
    if (maximum)
        *maximum = range[1];
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        SetBarsShown(*w, StyleBits(bar), show != 0);
}

void ScrollBarAction(HWND hwnd, int bar, WPARAM code, int thumb)
{
    // The thumb travels as a WORD, so -1 arrives as 0xFFFF and a handler must read it back as a
    // short.
    UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(hwnd, message, code, MAKELPARAM(static_cast<WORD>(thumb), 0));
}
