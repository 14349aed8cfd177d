/*
 * Keeps a font and a notification target per control in one table keyed by window handle, and
 * builds drawing and parent messages on it. ControlDC looks the font up when it is constructed,
 * while NotifyParent and ControlBrush both ask NotifyTarget which window to send to. Entries
 * appear when a font or target is set and stay until ForgetControl, so a control has to call that
 * when its window goes away.
 */
#include "winapi/controls/ControlSupport.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <unordered_map>

namespace {
struct ControlShared {
    HFONT Font = 0;
    HWND Notify = 0;
};
// Plain data that lives for the whole run, never destroyed (no order at exit to depend on).
std::unordered_map<HWND, ControlShared>& Shared()
{
    static auto* table = new std::unordered_map<HWND, ControlShared>();
    return *table;
}
}

void SetControlFont(HWND hwnd, HFONT font) { Shared()[hwnd].Font = font; }

HFONT ControlFont(HWND hwnd)
{
    auto it = Shared().find(hwnd);
    return it == Shared().end() ? 0 : it->second.Font;
}

void ForgetControl(HWND hwnd) { Shared().erase(hwnd); }

void SetNotifyTarget(HWND hwnd, HWND target) { Shared()[hwnd].Notify = target; }

HWND NotifyTarget(HWND hwnd)
{
    auto it = Shared().find(hwnd);
    if (it != Shared().end() && it->second.Notify)
        return it->second.Notify;
    return GetParent(hwnd);
}

void NotifyParent(HWND hwnd, WORD code)
{
    HWND target = NotifyTarget(hwnd);
    if (target)
        SendMessage(target, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, code));
}

// A DC passed in belongs to the caller's BeginPaint, so own_ stays false and the destructor
// releases just a DC obtained here.
ControlDC::ControlDC(HWND hwnd, HDC paintDc) : dc(paintDc ? paintDc : GetDC(hwnd)), hwnd_(hwnd), own_(paintDc == 0)
{
    HFONT font = ControlFont(hwnd);
    oldFont_ = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
}

ControlDC::~ControlDC()
{
    // The old font goes back before the release, because the DC must not be handed back with the
    // control's font still selected.
    if (oldFont_)
        SelectObject(dc, oldFont_);
    if (own_)
        ReleaseDC(hwnd_, dc);
}

HBRUSH ControlBrush(HWND hwnd, HDC dc, WORD kind, bool* owned)
{
    *owned = false;
    HWND parent = NotifyTarget(hwnd);
    bool disabled = !IsWindowEnabled(hwnd);
    bool window = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    // The system colours are set before the parent is asked, so whatever the parent sets on the DC
    // while handling WM_CTLCOLOR wins.
    SetTextColor(dc, GetSysColor(disabled && !window ? COLOR_GRAYTEXT : window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    if (parent) {
        auto brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, kind)));
        if (brush)
            return brush;
    }
    *owned = true;
    return CreateSolidBrush(GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawEdge3D(HDC dc, const RECT& r, bool pressed)
{
    COLORREF light = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    // The light lines stop one pixel short and the dark ones run the full length, so the top right
    // and bottom left corners are dark.
    FillColor(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
    FillColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    FillColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    FillColor(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

void DrawFocusOutline(HDC dc, const RECT& r)
{
    auto dot = [dc](int x, int y) {
        RECT p{x, y, x + 1, y + 1};
        InvertRect(dc, &p);
    };
    for (int x = r.left; x < r.right; x += 2) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    // Starting at top + 2 and stopping before the last row keeps clear of the corner dots;
    // inverting one of those twice would erase it.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

int TextWidth(HDC dc, const char* text, int count)
{
    if (count <= 0)
        return 0;
    SIZE size;
    GetTextExtentPoint(dc, text, count, &size);
    return size.cx;
}

int LineHeight(HDC dc)
{
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
}

char MnemonicOf(const std::string& text)
{
    // "&&" is a literal ampersand and is skipped as a pair: "A && E&xit" gives 'X'. A lone "&" at
    // the end marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return UpperAnsi(text[i + 1]);
            ++i;
        }
    }
    return 0;
}

char UpperAnsi(char c)
{
    auto b = static_cast<unsigned char>(c);
    // 0xE0 to 0xFE map to 0xC0 to 0xDE, except 0xF7, the division sign, which is no letter.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    return c;
}

bool IsDialogWindow(HWND hwnd)
{
    char name[16] = {};
    return hwnd && GetClassName(hwnd, name, sizeof name) > 0 && std::string(name) == "#32770";
}
