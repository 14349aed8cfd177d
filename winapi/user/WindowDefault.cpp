// The default window procedure: what a window does with a message its own procedure leaves.
#include "winapi/user/Cursor.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/base/ResourceId.h"
#include "winapi/base/Text.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"

namespace {
LRESULT NcCreate(WindowRecord& w, LPARAM lParam)
{
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        w.Text = cs->lpszName;
    return TRUE;
}

// The cursor over a non-client part: the sizing arrows over a sizing frame, else the arrow.
LPCSTR NonClientCursor(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// A child asks its parent first; a window of the client area shows its class cursor, the
// non-client parts their own; a click outside any window or on a disabled one beeps.
LRESULT SetCursorDefault(WindowRecord& w, WPARAM wParam, LPARAM lParam)
{
    if ((w.Style & WS_CHILD) && w.Parent && SendMessage(w.Parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    int hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        if (!w.Class->Cursor)
            return FALSE;
        SetCursor(w.Class->Cursor);
        return TRUE;
    }
    if (hit == HTERROR || hit == HTNOWHERE) {
        if (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    SetCursor(LoadCursor(0, NonClientCursor(hit)));
    return TRUE;
}

// Fills the area to be painted with the class brush.
LRESULT EraseDefault(const WindowRecord& w, WPARAM dc)
{
    HBRUSH brush = w.Class->Background;
    RECT area;
    if (!brush || GetClipBox(dc, &area) == ERROR)
        return FALSE;
    FillRect(dc, &area, brush);
    return TRUE;
}

// The minimize, maximize and restore commands of the caption's buttons and the system menu.
void SysCommandDefault(HWND hwnd, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
    }
}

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
    if (wParam == WA_INACTIVE || HIWORD(lParam))
        return;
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
        WindowTextChanged(hwnd);
        return TRUE;
    case WM_GETTEXT: return CopyTextToBuffer(w->Text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return EraseDefault(*w, wParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND: SysCommandDefault(hwnd, wParam); return 0;
    case WM_SETCURSOR: return SetCursorDefault(*w, wParam, lParam);
    case WM_NCHITTEST: return NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEACTIVATE: return MouseActivateDefault(*w, wParam, lParam);
    case WM_ACTIVATE: ActivateDefault(hwnd, wParam, lParam); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
