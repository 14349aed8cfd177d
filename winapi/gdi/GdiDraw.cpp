// Lines, rectangles, fills, PatBlt and single pixels.
#include "winapi/gdi/GdiRaster.h"

#include "winapi/base/Rect.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
DWORD PackPoint(POINT p)
{
    // Each coordinate is cut to 16 bits, with x in the low word: (-1, 2) packs as 0x0002FFFF, and
    // a caller must read the words back as signed.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

POINT ToDevice(const DeviceContext& dc, int x, int y)
{
    return POINT{x + dc.State.Origin.x, y + dc.State.Origin.y};
}

RECT ToDevice(const DeviceContext& dc, const RECT& r)
{
    RECT d = r;
    OffsetRect(&d, dc.State.Origin.x, dc.State.Origin.y);
    return d;
}

// On and off runs of the styled one-pixel pens.
std::vector<int> DashPattern(int style)
{
    // Even entries are drawn, odd ones are gaps. Each pattern has an even number of entries, so
    // wrapping round starts with a drawn run again. An empty result means a solid line.
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Bresenham from `from` up to, not including, `to` (device pixels), as GDI draws.
void DrawLine(DeviceContext& dc, POINT from, POINT to)
{
    GdiPen* pen = FindGdiObject<GdiPen>(dc.State.Pen);
    RECT area;
    if (!pen || pen->Style == PS_NULL || !DrawableArea(dc, &area))
        return;
    BYTE code = TernaryFromRop2(dc.State.Rop2);
    QRgb color = TargetRgb(dc, pen->Color), gap = TargetRgb(dc, dc.State.BkColor);
    int width = pen->Width;
    // Only pens one pixel wide are styled; a wider dashed pen draws solid.
    std::vector<int> dashes = width == 1 ? DashPattern(pen->Style) : std::vector<int>{};
    bool paintGaps = dc.State.BkMode == OPAQUE;
    // The pattern starts afresh on every call, so each segment of a Polyline begins with a full
    // dash. `left` counts the steps remaining in the current run.
    std::size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];

    // dy is kept negative so that one error term serves all directions, with sx and sy carrying
    // the signs.
    int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    // Testing before painting leaves out the end point, and a line from a point to itself paints
    // nothing.
    while (x != to.x || y != to.y) {
        bool on = dashes.empty() || dash % 2 == 0;
        if (on || paintGaps) {
            QRgb c = on ? color : gap;
            // Stamps a square around the point: width 3 covers offsets -1 to 1, width 2 covers -1
            // and 0.
            for (int oy = -(width / 2); oy < width - width / 2; ++oy)
                for (int ox = -(width / 2); ox < width - width / 2; ++ox)
                    RasterPixel(dc, area, x + ox, y + oy, c, code);
        }
        // Counted on every step, also when a gap is not painted, or the gaps would never end.
        if (!dashes.empty() && --left == 0) {
            dash = (dash + 1) % dashes.size();
            left = dashes[dash];
        }
        // Both tests use this saved value, so one step can move in x and y together. From (0,0) to
        // (3,1) the error starts at 2 and the pixels are (0,0), (1,0) and (2,1).
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

RECT Normalized(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

void FillBands(DeviceContext& dc, const RECT& r, int thickness, COLORREF color, BYTE code)
{
    // Limited to half the smaller side, rounded up, so thick bands close the figure. In a
    // rectangle 20 wide and 5 high, thickness 10 becomes 3: the top band takes rows 0 to 2, and
    // the bottom band starts at row 3. An empty rectangle gives 0 and paints nothing.
    int t = std::min({thickness, (r.right - r.left + 1) / 2, (r.bottom - r.top + 1) / 2});
    if (t <= 0)
        return;
    RasterFill(dc, RECT{r.left, r.top, r.right, r.top + t}, color, code);
    RasterFill(dc, RECT{r.left, std::max(r.top + t, r.bottom - t), r.right, r.bottom}, color, code);
    // The side bands run only between the top and bottom ones. No corner is painted twice, which
    // would undo itself under an inverting operation such as R2_XORPEN.
    RasterFill(dc, RECT{r.left, r.top + t, r.left + t, r.bottom - t}, color, code);
    RasterFill(dc, RECT{std::max(r.left + t, r.right - t), r.top + t, r.right, r.bottom - t}, color, code);
}
}

DWORD MoveTo(HDC h, int x, int y)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    // Position is kept in logical units. A return of 0 can mean an old position of (0, 0) as well
    // as a dead handle; MoveToEx tells the two apart.
    POINT old = dc->State.Position;
    dc->State.Position = POINT{x, y};
    return PackPoint(old);
}

BOOL MoveToEx(HDC h, int x, int y, POINT* old)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->State.Position;
    dc->State.Position = POINT{x, y};
    return TRUE;
}

DWORD GetCurrentPosition(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? PackPoint(dc->State.Position) : 0;
}

BOOL LineTo(HDC h, int x, int y)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return FALSE;
    POINT from = dc->State.Position;
    // Both ends are converted only now, so an origin changed since MoveTo shifts the start as
    // well.
    DrawLine(*dc, ToDevice(*dc, from.x, from.y), ToDevice(*dc, x, y));
    // The position moves even when nothing was painted, for instance with a null pen.
    dc->State.Position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count)
{
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || count < 2)
        return FALSE;
    // Each segment leaves out its end, which the next one paints as its start; the last point
    // stays unpainted. The current position is neither used nor changed.
    for (int i = 1; i < count; ++i)
        DrawLine(*dc, ToDevice(*dc, points[i - 1].x, points[i - 1].y), ToDevice(*dc, points[i].x, points[i].y));
    return TRUE;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return FALSE;
    RECT r = ToDevice(*dc, Normalized(left, top, right, bottom));
    BYTE code = TernaryFromRop2(dc->State.Rop2);
    GdiPen* pen = FindGdiObject<GdiPen>(dc->State.Pen);
    bool framed = pen && pen->Style != PS_NULL;
    // The frame lies wholly inside the rectangle: (0,0)-(10,10) with a pen of width 1 leaves
    // (1,1)-(9,9) for the brush. Interior and frame do not share pixels there, so an inverting
    // operation hits each once.
    int thickness = framed ? pen->Width : 0;
    // Without a pen the figure is a pixel smaller, as in GDI.
    RECT inside = framed ? RECT{r.left + thickness, r.top + thickness, r.right - thickness, r.bottom - thickness}
                         : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    COLORREF brushColor;
    if (BrushColor(dc->State.Brush, &brushColor))
        RasterFill(*dc, inside, brushColor, code);
    if (framed)
        FillBands(*dc, r, thickness, pen->Color, code);
    return TRUE;
}

int FillRect(HDC h, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDC(h);
    COLORREF color;
    if (!dc || !rect)
        return 0;
    // Copies the brush colour whatever SetROP2 has set. A brush without a colour paints nothing,
    // yet the call still returns 1.
    if (BrushColor(brush, &color))
        RasterFill(*dc, ToDevice(*dc, *rect), color, kTernaryCopyPattern);
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDC(h);
    COLORREF color;
    if (!dc || !rect)
        return 0;
    // The border is one pixel thick and takes its colour from the brush; the selected pen plays no
    // part.
    if (!IsRectEmpty(rect) && BrushColor(brush, &color))
        FillBands(*dc, ToDevice(*dc, *rect), 1, color, kTernaryCopyPattern);
    return 1;
}

void InvertRect(HDC h, const RECT* rect)
{
    DeviceContext* dc = FindDC(h);
    // DSTINVERT depends on the destination alone, so the colour 0 has no effect, and a second call
    // restores the pixels.
    if (dc && rect)
        RasterFill(*dc, ToDevice(*dc, *rect), 0, TernaryCode(DSTINVERT));
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = FindDC(h);
    BYTE code = TernaryCode(rop);
    // There is no source here, so codes that read one, such as SRCCOPY, are refused.
    if (!dc || UsesSource(code))
        return FALSE;
    COLORREF pattern = 0;
    // The brush is consulted only if the code reads the pattern, so DSTINVERT or BLACKNESS works
    // even with a null brush selected.
    if (UsesPattern(code) && !BrushColor(dc->State.Brush, &pattern))
        return TRUE;  // a null brush paints nothing
    // Negative sizes extend left or up: x 10 with width -4 covers 6 to 10.
    RECT r = ToDevice(*dc, Normalized(x, y, x + width, y + height));
    RasterFill(*dc, r, pattern, code);
    return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color)
{
    DeviceContext* dc = FindDC(h);
    RECT area;
    if (!dc || !DrawableArea(*dc, &area))
        return CLR_INVALID;
    POINT p = ToDevice(*dc, x, y);
    // The point must lie inside the drawable area before the pixel is read back below.
    if (!PtInRect(&area, p))
        return CLR_INVALID;
    RasterPixel(*dc, area, p.x, p.y, TargetRgb(*dc, color), kTernaryCopyPattern);
    // Returns what the target now holds, which can differ from the colour asked for if the bitmap
    // cannot represent it.
    return RgbToColor(dc->Target->pixel(p.x, p.y));
}

COLORREF GetPixel(HDC h, int x, int y)
{
    DeviceContext* dc = FindDC(h);
    RECT area;
    if (!dc || !DrawableArea(*dc, &area))
        return CLR_INVALID;
    // The coordinates are logical, while the area and the target image use device pixels, so
    // convert before testing.
    POINT p = ToDevice(*dc, x, y);
    if (!PtInRect(&area, p))
        return CLR_INVALID;
    return RgbToColor(dc->Target->pixel(p.x, p.y));
}
