// The "Static" class: texts (left, centred, right, with or without word wrap), and the
// black, grey and white rectangles and frames.
#include "winapi/controls/ControlProcedures.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <string>

namespace {
void PaintText(HWND hwnd, HDC dc, const RECT& client, DWORD style)
{
    bool owned = false;
    // ControlBrush works on the DC before any text is drawn; the flag tells whether the brush must
    // be deleted here.
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_STATIC, &owned);
    FillRect(dc, &client, brush);
    if (owned)
        DeleteObject(brush);
    // One extra character leaves room for the terminating zero, and the resize then cuts the
    // string to the number of characters actually copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    // The type is a number within the masked bits, not a set of flags, so it is compared for
    // equality. Left, centred and right texts wrap at words; every other type that gets here is
    // drawn as a single line.
    DWORD type = style & SS_TYPEMASK;
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    // Without this flag DrawText takes "&" as the mark for an underlined letter.
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    SetBkMode(dc, TRANSPARENT);
    // Set after ControlBrush, so that grey replaces whatever text colour the DC had for a disabled
    // control.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // DrawText takes a rectangle it may modify, and client is const.
    RECT r = client;
    DrawText(dc, text.c_str(), -1, &r, format);
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(hwnd, &ps);
    {
        // The ControlDC must be gone before EndPaint gives back the paint DC, hence the inner
        // block.
        ControlDC cdc(hwnd, paintDc);
        RECT client;
        GetClientRect(hwnd, &client);
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // The rectangles and frames use system colours and ignore the window text; types not
        // listed are handled as text.
        switch (style & SS_TYPEMASK) {
        case SS_BLACKRECT: FillColor(cdc.dc, client, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: FillColor(cdc.dc, client, GetSysColor(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: FillColor(cdc.dc, client, GetSysColor(COLOR_WINDOW)); break;
        case SS_BLACKFRAME: FrameColor(cdc.dc, client, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: FrameColor(cdc.dc, client, GetSysColor(COLOR_BTNSHADOW)); break;
        case SS_WHITEFRAME: FrameColor(cdc.dc, client, GetSysColor(COLOR_WINDOW)); break;
        case SS_ICON: break;
        default: PaintText(hwnd, cdc.dc, client, style); break;
        }
    }
    EndPaint(hwnd, &ps);
}
}

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: Paint(hwnd); return 0;
    // Nothing is erased beforehand, because PaintText and the filled rectangles cover the whole
    // client area.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
        SetControlFont(hwnd, static_cast<HFONT>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return ControlFont(hwnd);
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the repaint requested afterwards reads
        // it back with GetWindowText.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // The control's own record is dropped here, on the last message the window receives.
    case WM_NCDESTROY: ForgetControl(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
