// The scroller of a window: which cell of a grid of columns and lines is shown first, how
// many whole cells fit the client area, how large a cell is in pixels and how far scrolling
// may go. Scrolling moves the client area's pixels, repaints the strip that comes into view
// and keeps the window's scroll bars in step. A window owns its scroller; the scroller only
// observes the window.
//
// XPage and YPage count the cells that are fully visible, so that a row or column cut off at
// the right or bottom edge is never counted as shown. Positions go beyond the 16 bits of a
// scroll bar (documents of 16 million lines): the bars show them scaled to 0..32767.
#pragma once

#include "framework/Window.h"
#include "winapi/base/Types.h"

class Scroller {
public:
    Scroller(Window* owner, int xUnit, int yUnit, LONG xRange, LONG yRange);
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    Window* Owner;
    LONG XPos = 0, YPos = 0;      // the first visible column and line
    LONG XPage = 0, YPage = 0;    // fully visible columns and lines
    int XUnit = 1, YUnit = 1;     // pixels of a column and of a line
    LONG XRange = 1, YRange = 1;  // the largest first column and line
    LONG XLine = 1, YLine = 1;    // cells per step of a scroll-bar arrow
    bool AutoMode = true;         // the window scrolls while the mouse drags outside it
    bool TrackMode = true;        // dragging a thumb scrolls at once, not only when released
    bool AutoOrg = true;          // painting has its origin moved to the first visible cell
    bool HasHScrollBar = true;
    bool HasVScrollBar = true;

    // Units below 1 count as 1. Both recompute the page from the client area.
    void SetUnits(int xUnit, int yUnit);
    void SetPageSize();
    // Ranges below 0 count as 0; a position beyond its new range scrolls back into it.
    void SetRange(LONG xRange, LONG yRange);
    // Scroll so that (x, y), clamped to the ranges, is the first visible cell.
    void ScrollTo(LONG x, LONG y);
    void ScrollBy(LONG dx, LONG dy);
    // WM_HSCROLL and WM_VSCROLL of the window's own scroll bars.
    void HScroll(WORD code, int thumb);
    void VScroll(WORD code, int thumb);
    // The scroll-bar position of a cell position, and back.
    static int ThumbOf(LONG position, LONG range);
    static LONG PositionOfThumb(int thumb, LONG range);
    // Moves the origin of a painting DC to the first visible cell when AutoOrg is on.
    void BeginView(HDC dc) const;
    // Whether any part of the cell rectangle is in view.
    bool IsVisibleRect(LONG x, LONG y, LONG width, LONG height) const;
    // Sets the window's scroll bars' ranges and positions.
    void SetScrollBars() const;

private:
    HWND WindowHandle() const { return Owner ? Owner->Handle : 0; }
    void ScrollClientArea(LONG dx, LONG dy) const;
};
