// Moving and sizing a window with the mouse, as DefWindowProc does for SC_MOVE and SC_SIZE.
// The window follows the pointer as it moves (WM_MOVE and WM_SIZE as it goes) rather than
// an outline; messages other than the mouse and keys keep being dispatched meanwhile.
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"

#include <algorithm>

namespace {
// The sizing edges of SC_SIZE + n, as Windows numbers them.
enum Edge : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
// Turns the edge number into bits, so that a corner is two edges handled independently. 0 means no
// valid edge, and TrackMoveSize then refuses to size.
unsigned EdgesOf(int n)
{
    switch (n) {
    case 1: return kLeft;
    case 2: return kRight;
    case 3: return kTop;
    case 4: return kTop | kLeft;
    case 5: return kTop | kRight;
    case 6: return kBottom;
    case 7: return kBottom | kLeft;
    case 8: return kBottom | kRight;
    default: return 0;
    }
}

// Works from the starting rectangle and the whole pointer distance, not from the last step, so a
// window held at its minimum size follows the pointer again once it comes back.
RECT Tracked(const RECT& start, unsigned edges, POINT from, POINT to)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    RECT r = start;
    if (!edges) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        return r;
    }
    int minW = GetSystemMetrics(SM_CXMINTRACK), minH = GetSystemMetrics(SM_CYMINTRACK);
    // The opposite edge stays fixed. With left 100, right 300 and a minimum width of 120, dragging
    // 100 to the right gives min(200, 180) = 180.
    if (edges & kLeft)
        r.left = std::min(start.left + dx, start.right - minW);
    if (edges & kRight)
        r.right = std::max(start.right + dx, start.left + minW);
    if (edges & kTop)
        r.top = std::min(start.top + dy, start.bottom - minH);
    if (edges & kBottom)
        r.bottom = std::max(start.bottom + dy, start.top + minH);
    return r;
}

void Place(HWND hwnd, const RECT& r)
{
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
// Covers client and non-client mouse messages, which the loops below drop when they have no use
// for them.
bool IsMouseMessage(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK); }
}

void TrackMoveSize(HWND hwnd, WPARAM command)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || (w->Style & WS_MAXIMIZE))
        return;
    // The low four bits carry the detail: 0xF012 is SC_MOVE with HTCAPTION (2), a move by the
    // caption.
    bool moving = (command & 0xFFF0) == SC_MOVE;
    unsigned edges = moving ? 0 : EdgesOf(command & 0x0F);
    // A minimized window can be moved but not sized.
    if ((!moving && !edges) || (moving && !(command & 0x0F)) || (!moving && (w->Style & WS_MINIMIZE)))
        return;  // the keyboard forms are not offered
    POINT from;
    GetCursorPos(&from);
    RECT start = w->WindowRect;
    SetCapture(hwnd);
    bool cancelled = false;
    MSG msg;
    // Dispatched messages may destroy the window or give the capture away; either ends the loop.
    for (bool done = false; !done && IsWindow(hwnd) && GetCapture() == hwnd;) {
        // Peeking and then waiting, rather than blocking in GetMessage, lets the loop conditions
        // be checked again after each wake-up.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Posted again so that the program's own message loop sees the quit too; the cast
            // keeps the sign of a 16-bit exit code.
            PostQuitMessage(static_cast<int>(static_cast<short>(msg.wParam)));
            break;
        }
        // A release that came before the capture arrives as WM_NCLBUTTONUP.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_NCMOUSEMOVE ||
            msg.message == WM_NCLBUTTONUP) {
            // Uses the pointer position stored with the message, and the release itself still
            // moves the window to its final place.
            Place(hwnd, Tracked(start, edges, from, msg.pt));
            done = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
        } else if (IsKeyMessage(msg.message)) {
            // Enter ends the tracking where the window is, Esc puts it back. Other keys are
            // swallowed.
            if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
                cancelled = msg.wParam == VK_ESCAPE;
                done = true;
            }
        } else if (!IsMouseMessage(msg.message)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Another window may hold the capture by now, and it must keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (cancelled && IsWindow(hwnd))
        Place(hwnd, start);
}

bool TrackCaptionButton(HWND hwnd, int hit)
{
    if (!IsWindow(hwnd))
        return false;
    SetCapture(hwnd);
    bool chosen = false;
    MSG msg;
    for (bool done = false; !done && IsWindow(hwnd) && GetCapture() == hwnd;) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(static_cast<short>(msg.wParam)));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            LPARAM at = MAKELPARAM(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y));
            // The window is asked again at the release point, so sliding off the button before
            // letting go cancels the press.
            chosen = static_cast<short>(SendMessage(hwnd, WM_NCHITTEST, 0, at)) == hit;
            done = true;
        } else if (IsKeyMessage(msg.message)) {
            // Esc ends the loop with `chosen` still false.
            done = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
        } else if (!IsMouseMessage(msg.message)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The handlers run meanwhile may have destroyed the window, and then there is nothing to act
    // on.
    return chosen && IsWindow(hwnd);
}
