// Update areas and the WM_PAINT the queue makes from them.
#include "winapi/user/WindowPaint.h"

#include "winapi/kernel/Clock.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/base/Rect.h"
#include "winapi/user/WindowRecord.h"

#include <algorithm>

namespace {
// Invalidate and MarkValid change this list together with the record's Invalid flag, so a handle
// is in it at most once and FindPaintMessage can pick a window without looking at its record.
std::vector<HWND> invalidWindows;  // in the order they became invalid

bool Covers(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The update area is kept as its bounding rectangle; validating a band that spans it
// across one side shrinks it, any other partial validation leaves it as it is.
RECT Subtract(const RECT& area, const RECT& cut)
{
    // With area (0,0,100,80), a cut of (0,0,100,30) moves the top to 30, while (0,20,100,50)
    // touches neither edge and changes nothing, since the rest would be two pieces.
    RECT r = area;
    if (cut.left <= area.left && cut.right >= area.right) {
        if (cut.top <= area.top)
            r.top = std::max(r.top, cut.bottom);
        else if (cut.bottom >= area.bottom)
            r.bottom = std::min(r.bottom, cut.top);
    } else if (cut.top <= area.top && cut.bottom >= area.bottom) {
        if (cut.left <= area.left)
            r.left = std::max(r.left, cut.right);
        else if (cut.right >= area.right)
            r.right = std::min(r.right, cut.left);
    }
    return r;
}

void MarkValid(WindowRecord& w)
{
    w.Invalid = false;
    w.EraseBackground = false;
    w.UpdateRect = RECT{};
    std::erase(invalidWindows, w.Handle);
}

void Invalidate(WindowRecord& w, const RECT* rect, BOOL erase)
{
    if (!IsRecordVisible(w))
        return;
    RECT client{0, 0, w.ClientWidth, w.ClientHeight};
    RECT area = client;
    // Clipping to the client area comes first, so a rectangle wholly outside it, or an empty
    // client area, leaves nothing pending.
    if ((rect && !IntersectRect(&area, rect, &client)) || IsRectEmpty(&area))
        return;
    if (!w.Invalid) {
        w.Invalid = true;
        w.UpdateRect = area;
        invalidWindows.push_back(w.Handle);
    } else {
        // The union can take in pixels nobody invalidated: (0,0,10,10) and (50,50,60,60) become
        // (0,0,60,60).
        UnionRect(&w.UpdateRect, &w.UpdateRect, &area);
    }
    // An erase request lasts until the window is validated; a later call without erase does not
    // cancel it.
    w.EraseBackground = w.EraseBackground || erase;
    WakeMessageWait();
}
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (hwnd) {
        if (WindowRecord* w = FindWindowRecord(hwnd))
            Invalidate(*w, rect, erase);
        return;
    }
    std::vector<HWND> all;
    EnumWindows([](HWND h, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
        EnumChildWindows(h, [](HWND c, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(c);
            return TRUE;
        }, list);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        Invalidate(*FindWindowRecord(h), nullptr, erase);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->Invalid)
        return;
    if (!rect || Covers(*rect, w->UpdateRect)) {
        MarkValid(*w);
        return;
    }
    w->UpdateRect = Subtract(w->UpdateRect, *rect);
    if (IsRectEmpty(&w->UpdateRect))
        MarkValid(*w);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    bool invalid = w && w->Invalid;
    // Reading the area does not validate it; with nothing pending the caller gets an all-zero
    // rectangle.
    if (rect)
        *rect = invalid ? w->UpdateRect : RECT{};
    return invalid;
}

void UpdateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    if (w->Invalid)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    // The WM_PAINT handler may have destroyed the window, so the old pointer must not be used
    // before a new lookup.
    if ((w = FindWindowRecord(hwnd)) == nullptr)
        return;
    // Looping over a copy keeps the iteration valid when a handler adds or removes children; a
    // child destroyed meanwhile has no record and is passed over.
    for (HWND child : std::vector<HWND>(w->Children))
        UpdateWindow(child);
}

bool AnyWindowInvalid() { return !invalidWindows.empty(); }

bool FindPaintMessage(const MessageFilter& filter, MSG* msg)
{
    // The window invalid longest comes first. It stays listed, so the same window is found again
    // until it is validated.
    for (HWND h : invalidWindows) {
        if (!filter.Passes(h, WM_PAINT))
            continue;
        *msg = MSG{};
        msg->hwnd = h;
        msg->message = WM_PAINT;
        msg->time = GetTickCount();
        return true;
    }
    return false;
}

// Works on the handle alone, so no record need exist; a handle not listed is ignored.
void ForgetInvalidWindow(HWND hwnd) { std::erase(invalidWindows, hwnd); }
