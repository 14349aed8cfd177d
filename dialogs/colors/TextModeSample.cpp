/*
 * Works out the effective colours of a text mode and paints a sample line in them. SetupWindow
 * fixes the text's width, its vertical place and the choice of font once; WMPaint relies on these.
 * Painting goes in layers: mode 0's background over the whole control, the mode's own band, the
 * text, and last the inversion. Objects made for one paint are deleted at its end, while the
 * brushes in the table are only borrowed.
 */
#include "dialogs/colors/TextModeSample.h"

#include "core/settings/SettingsRecords.h"
#include "core/text/TextFitting.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <cstring>

namespace {
// A control without a border of its own has its client area at its window's origin.
bool HasOwnBorder(HWND hwnd)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return origin.x != window.left || origin.y != window.top;
}

void Outline(HDC dc, const RECT& r)
{
    // A rectangle's right and bottom edges lie outside it, hence the - 1: for 0, 0, 100, 20 the
    // far corner is 99, 19. The stock pen is not ours to delete.
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    LineTo(dc, r.left, r.top);
    SelectObject(dc, old);
}
// The character height of the control's own font (the text font's stand-in when there is none).
int ControlFontHeight(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = 0;
    // WM_GETFONT gives null for a control that uses the system font; the DC's present font is
    // measured then.
    if (HFONT font = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
        old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight;
}
}  // namespace

COLORREF TextModeTextColor(const TextModeColorTable& table, int mode)
{
    // A default colour falls back to mode 0's and then to the system's: with -1 in mode 3 and 255
    // in mode 0, mode 3 is drawn in 255, red.
    std::int32_t color = table.Modes[static_cast<std::size_t>(mode)].TextColor;
    if (color < 0)
        color = table.Modes[0].TextColor;
    return color < 0 ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(color) & 0xFFFFFF;
}

COLORREF TextModeSurroundColor(const TextModeColorTable& table)
{
    std::int32_t color = table.Modes[0].Background;
    return color < 0 ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(color) & 0xFFFFFF;
}

TextModeSample::TextModeSample(Window* parent, int id, int mode, const TextModeColorTable& table)
    : StaticControl(parent, id, 1), Mode(mode), Table(table)
{
    TransferEnabled = false;
}

void TextModeSample::SetupWindow()
{
    StaticControl::SetupWindow();
    RECT r;
    GetWindowRect(Handle, &r);
    // The text starts at x = 10, so taking off 20 leaves 10 pixels on either side.
    TextWidth = (r.right - r.left) - 20;
    const FontRecord* font = Settings.EditorFont.get();
    bool haveFont = font && font->Font;
    int charHeight = haveFont ? font->Metrics.tmHeight : ControlFontHeight(Handle);
    // Centres the line: height 30 and characters of 16 give (30 - 16) / 2 = 7. The division rounds
    // towards zero, so a font one pixel too tall still gives 0 and is used.
    TextOffset = ((r.bottom - r.top) - charHeight) / 2;
    // This has to read the offset before the next step replaces a negative one. Height 14 with
    // characters of 16 gives -1, so the control's own font is used at offset 2.
    UseFont = TextOffset >= 0 && haveFont;
    if (TextOffset < 0)
        TextOffset = 2;
}

void TextModeSample::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    if (!framed_) {
        GetClientRect(Handle, &frame_);
        framed_ = true;
    }
    const TextModeColor& mode0 = Table.Modes[0];
    // Mode 0's brush is borrowed if it has one; otherwise own is made for this paint and is the
    // only brush deleted below.
    HBRUSH surround = mode0.Brush && mode0.Background >= 0 ? mode0.Brush : 0;
    HBRUSH own = surround ? 0 : CreateSolidBrush(TextModeSurroundColor(Table));
    FillRect(dc, &frame_, surround ? surround : own);
    bool bordered = HasOwnBorder(Handle);
    if (!bordered)
        Outline(dc, frame_);

    HGDIOBJ oldFont = 0;
    if (UseFont)
        oldFont = SelectObject(dc, Settings.EditorFont->Font);
    else if (HFONT controlFont = static_cast<HFONT>(SendMessage(Handle, WM_GETFONT, 0, 0)))
        oldFont = SelectObject(dc, controlFont);
    // The font must be selected by now, since both the fitting and the measuring depend on it.
    int n = FitTextToWidth(dc, TextModeSampleText, TextWidth);
    SIZE extent{};
    GetTextExtentPoint(dc, TextModeSampleText, n, &extent);
    // The band reaches 2 pixels past the text on both sides: text 60 wide runs from 10 to 70, the
    // band from 8 to 72.
    RECT band{8, frame_.top + 2, 8 + extent.cx + 4, frame_.bottom - 1};
    const TextModeColor& entry = Table.Modes[static_cast<std::size_t>(Mode)];
    // Only a colour of its own gives the mode a brush; a default background stands on mode 0's.
    if (!entry.Invert && entry.Brush && entry.Background >= 0)
        FillRect(dc, &band, entry.Brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextModeTextColor(Table, Mode));
    // TextOffset was computed from the window's full height; a border moves the client area's
    // origin down, which the 2 makes up for.
    int y = frame_.top + TextOffset - (bordered ? 2 : 0);
    if (n > 0)
        TextOut(dc, 10, y, TextModeSampleText, n);
    // Comes after the text because PATINVERT with a white brush flips every pixel of the band,
    // letters included: black on white becomes white on black. An inverted mode got no band of its
    // own, so mode 0's background is what gets flipped.
    if (entry.Invert) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        PatBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, PATINVERT);
        SelectObject(dc, oldBrush);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    if (own)
        DeleteObject(own);
    EndPaint(Handle, &ps);
}

const HandlerTable& TextModeSample::ClassHandlers()
{
    static const HandlerTable table{Window::ClassHandlers(), {On(WM_PAINT, &TextModeSample::WMPaint, "the mode's sample")}};
    return table;
}
