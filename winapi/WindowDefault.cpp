// The default window procedure: what a window does with a message its own procedure leaves.
#include "winapi/Cursor.h"
#include "winapi/Focus.h"
#include "winapi/MessageBox.h"
#include "winapi/Queue.h"
#include "winapi/ResourceId.h"
#include "winapi/Window.h"
#include "winapi/WindowPaint.h"
#include "winapi/WindowRecord.h"

namespace {
// The name in a CREATESTRUCT can be a number carried in the pointer itself. Only a real string
// becomes the window's text, since following a numeric pointer would read an address near zero.
// TRUE lets the creation go on.
LRESULT NcCreate(WindowRecord& w, LPARAM lParam)
{
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        w.Text = cs->lpszName;
    return TRUE;
}

// A child asks its parent first; a window of the client area shows its class cursor; a
// click outside any window beeps.
LRESULT SetCursorDefault(WindowRecord& w, WPARAM wParam, LPARAM lParam)
{
    if ((w.Style & WS_CHILD) && w.Parent && SendMessage(w.Parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The hit code is a signed word. HTERROR is -2 and arrives as 0xFFFE, so without the cast to
    // short it would read as 65534 and the beep test below would not match.
    int hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT && w.Class->Cursor) {
        SetCursor(w.Class->Cursor);
        return TRUE;
    }
    if (hit == HTERROR && (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN))
        MessageBeep(0);
    return FALSE;
}

// A nonzero answer from the parent wins. Zero means the parent did not decide, and the window is
// then activated.
LRESULT MouseActivateDefault(WindowRecord& w, WPARAM wParam, LPARAM lParam)
{
    if ((w.Style & WS_CHILD) && w.Parent) {
        if (LRESULT r = SendMessage(w.Parent, WM_MOUSEACTIVATE, wParam, lParam))
            return r;
    }
    return MA_ACTIVATE;
}

void ActivateDefault(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The high word of lParam is set for a minimized window, which gets no focus.
    if (wParam == WA_INACTIVE || HIWORD(lParam))
        return;
    // Focus that is already on the window or a descendant stays there, so a control chosen earlier
    // is not robbed of it.
    HWND focus = GetFocus();
    if (focus != hwnd && !IsChild(hwnd, focus))
        SetFocus(hwnd);
}
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: return NcCreate(*w, lParam);
    case WM_SETTEXT:
        w->Text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: return CopyWindowText(w->Text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    // Without validation the window would stay due for painting and WM_PAINT would keep coming.
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return w->Class->Background != 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system, so 0xF063 still counts as
        // SC_CLOSE (0xF060). Closing goes through WM_CLOSE, which lets the window's own procedure
        // refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETCURSOR: return SetCursorDefault(*w, wParam, lParam);
    case WM_NCHITTEST: return w->HitTransparent ? HTTRANSPARENT : HTCLIENT;
    case WM_MOUSEACTIVATE: return MouseActivateDefault(*w, wParam, lParam);
    case WM_ACTIVATE: ActivateDefault(hwnd, wParam, lParam); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
