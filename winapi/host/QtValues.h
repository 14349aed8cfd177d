// Internal to winapi/ (includes Qt): Win16 rectangles and colours as Qt takes them.
#pragma once

#include "winapi/gdi/Gdi.h"
#include "winapi/base/Types.h"

#include <QColor>
#include <QRect>
#include <QRgb>

inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// COLORREF to pixel: the top byte is ignored, so 0xFFFFFFFF is white.
inline QRgb ColorToRgb(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }
inline COLORREF RgbToColor(QRgb rgb)
{
    return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

// A system colour (GetSysColor) for what Qt paints.
inline QColor SysColor(int index) { return QColor(ColorToRgb(GetSysColor(index))); }
