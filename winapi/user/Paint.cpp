// Paint and window DCs on the backing images, and ScrollWindow.
#include "winapi/user/Paint.h"

#include "winapi/user/Caret.h"
#include "winapi/gdi/DeviceContext.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Queue.h"
#include "winapi/base/Rect.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/WindowSurface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Ties a paint DC to what EndPaint has to undo. CaretHidden records whether BeginPaint's HideCaret
// succeeded, so that ShowCaret is not called without a matching hide.
struct PaintSession {
    HDC Dc = 0;
    HWND Window = 0;
    bool CaretHidden = false;
};

std::vector<PaintSession> sessions;  // BeginPaint without EndPaint yet

HDC WindowDC(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? CreateImageDC(&BackingOf(*w), hwnd, nullptr) : 0;
}

void ShowDrawn(HWND hwnd, HDC dc)
{
    RECT drawn = TakeDirtyRect(dc);
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w && !IsRectEmpty(&drawn))
        UpdateClientWidget(*w, drawn);
}

// Moves the pixels that land in `dest` by (dx, dy), row by row in the order that keeps
// overlapping sources intact.
void MovePixels(QImage& image, const RECT& dest, int dx, int dy)
{
    if (IsRectEmpty(&dest))
        return;
    int width = dest.right - dest.left;
    auto copyRow = [&](int y) {
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y)) + dest.left;
        // The source of a pixel is (x - dx, y - dy). Both places must lie inside the image;
        // ScrollWindow sees to this by cutting the scrolled area to the client area.
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y - dy)) + (dest.left - dx);
        std::memmove(to, from, static_cast<std::size_t>(width) * sizeof(QRgb));
    };
    // Moving down by 2, row 5 is read from row 3, so rows go from the bottom up; top down, row 3
    // would be overwritten before it was read. With dy 0 the overlap is within a row, which
    // memmove handles.
    if (dy > 0) {
        for (int y = dest.bottom - 1; y >= dest.top; --y)
            copyRow(y);
    } else {
        for (int y = dest.top; y < dest.bottom; ++y)
            copyRow(y);
    }
}

// The parts of `area` that the moved pixels do not cover.
std::vector<RECT> UncoveredStrips(const RECT& area, int dx, int dy)
{
    std::vector<RECT> strips;
    // The clamp makes the strip the whole area when the shift exceeds it; an area from 0 to 100
    // moved by -30 leaves 70 to 100. A diagonal move gives two strips that overlap in a corner.
    if (dx > 0)
        strips.push_back({area.left, area.top, std::min(area.left + dx, area.right), area.bottom});
    else if (dx < 0)
        strips.push_back({std::max(area.right + dx, area.left), area.top, area.right, area.bottom});
    if (dy > 0)
        strips.push_back({area.left, area.top, area.right, std::min(area.top + dy, area.bottom)});
    else if (dy < 0)
        strips.push_back({area.left, std::max(area.bottom + dy, area.top), area.right, area.bottom});
    return strips;
}

void MoveChildren(const WindowRecord& w, int dx, int dy)
{
    // Walks a copy and looks each child up again, so the loop still works if a SetWindowPos call
    // changes the list.
    for (HWND child : std::vector<HWND>(w.Children)) {
        if (const WindowRecord* c = FindWindowRecord(child))
            SetWindowPos(child, 0, c->WindowRect.left + dx, c->WindowRect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}
}

void InstallWindowPaintHooks()
{
    static bool installed = false;
    if (!installed) {
        SetWindowDCHooks(WindowDC, ShowDrawn);
        installed = true;
    }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !paint)
        return 0;
    bool caretHidden = HideCaret(hwnd) != FALSE;
    // The update state has to be read before ValidateRect clears it. Without a pending update the
    // rectangle is empty.
    RECT update = w->Invalid ? w->UpdateRect : RECT{};
    bool erase = w->Invalid && w->EraseBackground;
    ValidateRect(hwnd, nullptr);
    HDC dc = CreateImageDC(&BackingOf(*w), hwnd, &update);
    sessions.push_back({dc, hwnd, caretHidden});
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = update;
    // A non-zero answer means the handler erased the background. The handler may destroy the
    // window, so w is not used after this call.
    if (erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return;
    auto it = std::find_if(sessions.begin(), sessions.end(), [paint](const PaintSession& s) { return s.Dc == paint->hdc; });
    if (it == sessions.end())
        return;
    PaintSession session = *it;
    sessions.erase(it);
    // Must come before DestroyImageDC, because the drawn rectangle is taken from the DC.
    ShowDrawn(hwnd, session.Dc);
    DestroyImageDC(session.Dc);
    if (session.CaretHidden)
        ShowCaret(hwnd);
}

DWORD GetDCOrg(HDC h)
{
    DeviceContext* dc = FindDC(h);
    const WindowRecord* w = dc && dc->Type == DcType::Image ? FindWindowRecord(dc->Window) : nullptr;
    if (!w)
        return 0;
    POINT origin = ClientOriginOnScreen(*w);
    // Each coordinate is cut to 16 bits: (-4, 30) becomes 0x001EFFFC, so a reader has to
    // sign-extend the words.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || (dx == 0 && dy == 0))
        return;
    RECT client{0, 0, w->ClientWidth, w->ClientHeight};
    RECT area = client, limit = client;
    if (scroll)
        IntersectRect(&area, scroll, &client);
    if (clip)
        IntersectRect(&limit, clip, &client);
    RECT changing;
    IntersectRect(&changing, &area, &limit);

    // Where moved pixels land: a client 100 high scrolled by dy -10 fills rows 0 to 89, and the
    // uncovered strip is rows 90 to 99.
    RECT dest = area;
    OffsetRect(&dest, dx, dy);
    IntersectRect(&dest, &dest, &changing);
    MovePixels(BackingOf(*w), dest, dx, dy);

    // Has to run before the strips are invalidated, or they would be shifted too.
    if (w->Invalid) {
        RECT moved = w->UpdateRect;
        OffsetRect(&moved, dx, dy);
        IntersectRect(&moved, &moved, &changing);
        InvalidateRect(hwnd, &moved, FALSE);
    }
    for (RECT strip : UncoveredStrips(area, dx, dy)) {
        if (IntersectRect(&strip, &strip, &changing))
            InvalidateRect(hwnd, &strip, TRUE);
    }
    MoveCaretWithScroll(hwnd, dx, dy, scroll ? &area : nullptr);
    if (!scroll)
        MoveChildren(*w, dx, dy);
    // Looked up again, since the record may have gone while the children were moved.
    if ((w = FindWindowRecord(hwnd)) != nullptr)
        UpdateClientWidget(*w, changing);
}
