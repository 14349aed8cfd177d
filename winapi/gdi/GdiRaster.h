// Internal to winapi/ (includes Qt): pixel work on a DC's target image. Every raster
// operation is a ternary truth table over pattern, source and destination bits (bits
// 16..23 of a ROP code); binary pen operations are mapped onto the same tables.
// Rectangles here are in device pixels and are clipped to the drawable area.
#pragma once

#include "winapi/gdi/DeviceContext.h"
#include "winapi/host/QtValues.h"

#include <QImage>

constexpr BYTE kTernaryCopyPattern = 0xF0;
constexpr BYTE kTernaryCopySource = 0xCC;

inline BYTE TernaryCode(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
BYTE TernaryFromRop2(int rop2);
inline bool UsesPattern(BYTE code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
inline bool UsesSource(BYTE code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// The target's bounds within the DC's clip; false when nothing can be drawn.
bool DrawableArea(const DeviceContext& dc, RECT* area);
void MarkDirty(DeviceContext& dc, const RECT& rect);

// A colour as the target stores it: black or white on a monochrome target.
QRgb TargetRgb(const DeviceContext& dc, COLORREF color);

void RasterFill(DeviceContext& dc, RECT rect, COLORREF pattern, BYTE code);
// One pixel at device x, y when inside `area` (a DrawableArea result).
void RasterPixel(DeviceContext& dc, const RECT& area, int x, int y, QRgb pen, BYTE code);

struct BlitSource {
    const QImage* Image = nullptr;
    bool Monochrome = false;
    COLORREF BkColor = 0xFFFFFF;  // the source DC's, for colour to monochrome
    int X = 0, Y = 0, Width = 0, Height = 0;  // negative extents mirror
};
// Copies, scaling to the nearest pixel, the source onto the destination rectangle (x, y,
// width, height; negative extents mirror) through the ternary code with `pattern`.
void RasterBlit(DeviceContext& dc, int x, int y, int width, int height, const BlitSource& source,
                COLORREF pattern, BYTE code);

// After Qt has drawn (anti-aliased) into a monochrome target, back to black and white.
void ThresholdMonochrome(DeviceContext& dc, const RECT& rect);
