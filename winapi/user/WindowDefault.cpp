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
#include "winapi/user/QueueInternal.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/menu/MenuRecord.h"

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

// The menu key: a child window hands it to its top-level window; a window with a bar opens
// it (0: the first popup; a character: the popup of that mnemonic).
void KeyMenuDefault(WindowRecord& w, LPARAM key)
{
    if ((w.Style & WS_CHILD) && w.Parent) {
        if (HWND top = TopLevelWindowOf(w.Handle))
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, key);
        return;
    }
    if (!OpenMenuBarByKey(w.Handle, static_cast<int>(key)) && key != 0 && key != ' ')
        MessageBeep(0);
}

// The commands of the caption's buttons, the system menu, the menu keys and the mouse.
void SysCommandDefault(WindowRecord& w, WPARAM command, LPARAM lParam)
{
    HWND hwnd = w.Handle;
    switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE: TrackMoveSize(hwnd, command); break;
    case SC_KEYMENU: KeyMenuDefault(w, lParam); break;
    case SC_MOUSEMENU: TrackSystemMenu(hwnd); break;
    default: break;
    }
}

// A press on the non-client parts: dragging the caption moves, a sizing edge sizes, the
// boxes give their commands.
void NcButtonDownDefault(HWND hwnd, int hit, LPARAM lParam)
{
    WPARAM command = 0;
    if (hit == HTCAPTION)
        command = SC_MOVE + HTCAPTION;
    else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        command = SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1);
    else if (hit == HTSYSMENU)
        command = SC_MOUSEMENU;
    else if (hit == HTMINBUTTON && TrackCaptionButton(hwnd, hit))
        command = SC_MINIMIZE;
    else if (hit == HTMAXBUTTON && TrackCaptionButton(hwnd, hit))
        command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    if (command)
        SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
}

void NcDoubleClickDefault(HWND hwnd, int hit)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    if (hit == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (hit == HTCAPTION && (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    else if (hit == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

// Alt released with nothing pressed since, and F10, open the menu bar.
void SysKeyUpDefault(HWND hwnd, WPARAM key)
{
    if ((key == VK_MENU && AltPressedAlone()) || key == VK_F10)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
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
    case WM_SYSCOMMAND: SysCommandDefault(*w, wParam, lParam); return 0;
    case WM_SYSKEYUP: SysKeyUpDefault(hwnd, wParam); return 0;
    case WM_SYSCHAR:
        if (wParam != VK_RETURN)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<BYTE>(wParam));
        return 0;
    case WM_NCLBUTTONDOWN: NcButtonDownDefault(hwnd, static_cast<short>(wParam), lParam); return 0;
    case WM_NCLBUTTONDBLCLK: NcDoubleClickDefault(hwnd, static_cast<short>(wParam)); return 0;
    case WM_NCACTIVATE:
        w->NcActive = wParam != 0;
        RedrawWindowFrame(hwnd);
        return TRUE;
    case WM_SETCURSOR: return SetCursorDefault(*w, wParam, lParam);
    case WM_NCHITTEST: return NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEACTIVATE: return MouseActivateDefault(*w, wParam, lParam);
    case WM_ACTIVATE: ActivateDefault(hwnd, wParam, lParam); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
