/*
 * Keeps a window's scroll position in cells and turns scroll-bar codes into pixel movement.
 * HScroll and VScroll end in ScrollTo, directly or through ScrollBy; it clamps and stores the
 * position, shifts the pixels, updates the bars and repaints. The page size is separate state that
 * only SetPageSize and SetUnits recompute. Without a window handle the position and ranges still
 * change, but nothing is drawn.
 */
#include "framework/Scroller.h"

#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int MaxThumb = 32767;  // scroll bars take 16-bit positions
}

Scroller::Scroller(Window* owner, int xUnit, int yUnit, LONG xRange, LONG yRange) : Owner(owner)
{
    XUnit = std::max(1, xUnit);
    YUnit = std::max(1, yUnit);
    XRange = std::max<LONG>(0, xRange);
    YRange = std::max<LONG>(0, yRange);
}

void Scroller::SetUnits(int xUnit, int yUnit)
{
    XUnit = std::max(1, xUnit);
    YUnit = std::max(1, yUnit);
    SetPageSize();
}

void Scroller::SetPageSize()
{
    HWND hwnd = WindowHandle();
    if (!hwnd)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    // Integer division drops a partly shown cell: 655 pixels at 8 per column give 81.
    XPage = std::max(0, client.right - client.left) / XUnit;
    YPage = std::max(0, client.bottom - client.top) / YUnit;
}

void Scroller::SetRange(LONG xRange, LONG yRange)
{
    XRange = std::max<LONG>(0, xRange);
    YRange = std::max<LONG>(0, yRange);
    SetScrollBars();
    // The clamp in ScrollTo makes the correction: position 50 with a new range of 20 moves to 20.
    if (XPos > XRange || YPos > YRange)
        ScrollTo(XPos, YPos);
}

void Scroller::ScrollTo(LONG x, LONG y)
{
    LONG newX = std::clamp<LONG>(x, 0, XRange);
    LONG newY = std::clamp<LONG>(y, 0, YRange);
    if (newX == XPos && newY == YPos)
        return;
    LONG dx = newX - XPos, dy = newY - YPos;
    // Stored before the repaint, because BeginView takes the origin from these fields.
    XPos = newX;
    YPos = newY;
    HWND hwnd = WindowHandle();
    if (!hwnd)
        return;
    ScrollClientArea(dx, dy);
    SetScrollBars();
    UpdateWindow(hwnd);
}

void Scroller::ScrollBy(LONG dx, LONG dy)
{
    // The sum is made in 64 bits, so a step near the limits of LONG saturates instead of wrapping.
    ScrollTo(static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t(XPos) + dx, INT32_MIN, INT32_MAX)),
             static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t(YPos) + dy, INT32_MIN, INT32_MAX)));
}

// Moves the pixels when the old and the new view overlap; ScrollWindow repaints the strip that
// comes into view. A jump as far as the client area is wide or high repaints everything.
void Scroller::ScrollClientArea(LONG dx, LONG dy) const
{
    HWND hwnd = WindowHandle();
    RECT client;
    GetClientRect(hwnd, &client);
    std::int64_t pixelsX = std::int64_t(dx) * XUnit, pixelsY = std::int64_t(dy) * YUnit;
    if (std::llabs(pixelsX) >= client.right || std::llabs(pixelsY) >= client.bottom) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    // Content moves against the position: 3 columns of 8 pixels forward shift it by -24. The check
    // above keeps the casts within int.
    ScrollWindow(hwnd, static_cast<int>(-pixelsX), static_cast<int>(-pixelsY), nullptr, nullptr);
}

void Scroller::HScroll(WORD code, int thumb)
{
    switch (code) {
    case SB_LINELEFT: ScrollBy(-XLine, 0); break;
    case SB_LINERIGHT: ScrollBy(XLine, 0); break;
    // The page is 0 until SetPageSize has run or when no whole column fits; the step is then one
    // column.
    case SB_PAGELEFT: ScrollBy(-std::max<LONG>(1, XPage), 0); break;
    case SB_PAGERIGHT: ScrollBy(std::max<LONG>(1, XPage), 0); break;
    case SB_LEFT: ScrollTo(0, YPos); break;
    case SB_RIGHT: ScrollTo(XRange, YPos); break;
    case SB_THUMBTRACK:
        if (!TrackMode)
            break;
        [[fallthrough]];
    case SB_THUMBPOSITION: ScrollTo(PositionOfThumb(thumb, XRange), YPos); break;
    default: break;
    }
}

void Scroller::VScroll(WORD code, int thumb)
{
    switch (code) {
    case SB_LINEUP: ScrollBy(0, -YLine); break;
    case SB_LINEDOWN: ScrollBy(0, YLine); break;
    case SB_PAGEUP: ScrollBy(0, -std::max<LONG>(1, YPage)); break;
    case SB_PAGEDOWN: ScrollBy(0, std::max<LONG>(1, YPage)); break;
    case SB_TOP: ScrollTo(XPos, 0); break;
    case SB_BOTTOM: ScrollTo(XPos, YRange); break;
    case SB_THUMBTRACK:
        if (!TrackMode)
            break;
        [[fallthrough]];
    case SB_THUMBPOSITION: ScrollTo(XPos, PositionOfThumb(thumb, YRange)); break;
    default: break;
    }
}

int Scroller::ThumbOf(LONG position, LONG range)
{
    if (range <= MaxThumb)
        return static_cast<int>(position);
    // Rounds down: position 500000 in a range of 1000000 gives thumb 16383. The product needs 64
    // bits.
    return static_cast<int>(std::int64_t(position) * MaxThumb / range);
}

LONG Scroller::PositionOfThumb(int thumb, LONG range)
{
    thumb = std::clamp(thumb, 0, MaxThumb);
    if (range <= MaxThumb)
        return thumb;
    // Adding half the divisor rounds to the nearest cell. With range 1000000, thumb 16383 gives
    // 499985, so a round trip is not exact, but thumb 32767 reaches the full range.
    return static_cast<LONG>((std::int64_t(thumb) * range + MaxThumb / 2) / MaxThumb);
}

void Scroller::SetScrollBars() const
{
    HWND hwnd = WindowHandle();
    if (!hwnd)
        return;
    if (HasHScrollBar) {
        // No redraw here; SetScrollPos then draws the bar once with both values.
        SetScrollRange(hwnd, SB_HORZ, 0, ThumbOf(XRange, XRange), FALSE);
        SetScrollPos(hwnd, SB_HORZ, ThumbOf(XPos, XRange), TRUE);
    }
    if (HasVScrollBar) {
        SetScrollRange(hwnd, SB_VERT, 0, ThumbOf(YRange, YRange), FALSE);
        SetScrollPos(hwnd, SB_VERT, ThumbOf(YPos, YRange), TRUE);
    }
}

void Scroller::BeginView(HDC dc) const
{
    // At position 10 with 8-pixel columns the origin is -80, so column 10, drawn at x = 80, lands
    // on pixel 0.
    if (AutoOrg)
        SetViewportOrg(dc, static_cast<int>(-std::int64_t(XPos) * XUnit), static_cast<int>(-std::int64_t(YPos) * YUnit));
}

bool Scroller::IsVisibleRect(LONG x, LONG y, LONG width, LONG height) const
{
    // The far edge is inclusive because the page omits a cut-off cell: with XPos 10 and XPage 20,
    // column 30 may show in part and counts, while 31 does not.
    return x + width > XPos && x <= XPos + XPage && y + height > YPos && y <= YPos + YPage;
}
