/*
 * Paints the button as a plain block of one configured colour, read anew from the settings at each
 * paint, so a changed colour shows once the button is repainted.
 */
#include "dialogs/controls/ColorSwatchButton.h"

#include "core/settings/SettingsRecords.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Window.h"

ColorSwatchButton::ColorSwatchButton(Window* parent, int baseId, int index)
    : ButtonControl(parent, baseId + index), Index(index)
{
    TransferEnabled = false;
}

// The swatch is filled and outlined from (-2, -2) with the window's size, so only the
// outline's right and bottom lines fall inside the button.
void ColorSwatchButton::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    RECT window;
    GetWindowRect(Handle, &window);
    int w = window.right - window.left, h = window.bottom - window.top;
    // Black stands in when there is no configuration or the index lies outside 0..15.
    std::int32_t color = 0;
    if (Settings.MainConfiguration && Index >= 0 && Index < 16)
        color = Settings.MainConfiguration->CustomColors[static_cast<std::size_t>(Index)];
    // The mask keeps the three colour bytes and clears the top byte, which GDI would read as a
    // colour type.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, -2, -2, w - 2, h - 2);
    // The brush must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    EndPaint(Handle, &ps);
}

const HandlerTable& ColorSwatchButton::ClassHandlers()
{
    static const HandlerTable table{Window::ClassHandlers(), {On(WM_PAINT, &ColorSwatchButton::WMPaint, "the swatch")}};
    return table;
}
