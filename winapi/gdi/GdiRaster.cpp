// Pixel work on DC targets.
#include "winapi/gdi/GdiRaster.h"

#include "winapi/print/PrinterJob.h"

#include "winapi/base/Rect.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Writes fills, single pixels and blits into a DC's target image, and sends painted fills of a
// printer DC to the job's painter. RasterFill and RasterBlit clip through DrawableArea, while
// RasterPixel takes an area its caller got from there. New pixels are computed by Ternary and
// passed through Store, with quick loops in RasterFill for plain paint and inversion. Writing to
// the image widens the DC's Dirty rectangle, except in ThresholdMonochrome, which leaves that to
// its caller.
constexpr quint32 kOpaque = 0xFF000000u;
constexpr quint32 kWhite = 0xFFFFFFFFu;
constexpr quint32 kBlack = 0xFF000000u;

// The truth table `code` applied bitwise to pattern, source and destination.
inline quint32 Ternary(BYTE code, quint32 p, quint32 s, quint32 d)
{
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xF0: return p;
    case 0xCC: return s;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    default: break;
    }
    // Bit i of the code is the result where the pattern, source and destination bits spell i in
    // binary. Code 0x22 has bits 1 and 5 set, (0,0,1) and (1,0,1), which together give ~s & d. The
    // cases above are shortcuts with the same results.
    quint32 result = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1u << i))
            result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return result;
}

// The weights add up to 100, so grey 128 is just light and grey 127 dark.
inline bool IsLight(QRgb rgb) { return qRed(rgb) * 30 + qGreen(rgb) * 59 + qBlue(rgb) * 11 >= 128 * 100; }

inline quint32 Store(const DeviceContext& dc, quint32 value)
{
    // Operations such as ~d clear the alpha byte, so it is set again here.
    value |= kOpaque;
    if (dc.Monochrome)
        return IsLight(value) ? kWhite : kBlack;
    return value;
}

// Maps i in 0..count-1 of a destination run onto the source run of `extent` pixels
// (negative: mirrored) starting at `origin`.
inline int SourceIndex(int i, int count, int origin, int extent, bool mirror)
{
    int length = std::abs(extent);
    // Widened so that i * length cannot overflow an int. Two source pixels over four give 0, 0, 1,
    // 1; four over two give 0 and 2.
    int u = static_cast<int>(static_cast<long long>(i) * length / count);
    if (mirror)
        u = length - 1 - u;
    // A negative extent covers the pixels before origin: origin 10 and extent -4 mean 6 to 9.
    return (extent < 0 ? origin + extent : origin) + u;
}
}

BYTE TernaryFromRop2(int rop2)
{
    // rop2 - 1 is a four-bit table indexed by pen * 2 + destination; each entry is copied for both
    // source values, so the code never depends on a source. R2_XORPEN, 7, gives 0110 and so bits
    // 1, 3, 4 and 6, which is 0x5A.
    int binary = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;
    BYTE code = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (binary & (1 << (p * 2 + d)))
            code |= static_cast<BYTE>(1 << i);
    }
    return code;
}

bool DrawableArea(const DeviceContext& dc, RECT* area)
{
    *area = RECT{};
    RECT bounds{};
    if (dc.Type == DcType::Printer) {
        if (!dc.Job || !dc.Job->Active())
            return false;
        // Even asking for the area touches the page, whether or not the clip leaves anything to
        // draw.
        dc.Job->TouchPage();
        bounds = RECT{0, 0, dc.Metrics.Width, dc.Metrics.Height};
    } else {
        if (!dc.Target || dc.Target->isNull())
            return false;
        bounds = RECT{0, 0, dc.Target->width(), dc.Target->height()};
    }
    if (dc.State.Clip)
        return IntersectRect(area, &bounds, &*dc.State.Clip) != FALSE;
    *area = bounds;
    return true;
}

void MarkDirty(DeviceContext& dc, const RECT& rect)
{
    UnionRect(&dc.Dirty, &dc.Dirty, &rect);
}

QRgb TargetRgb(const DeviceContext& dc, COLORREF color) { return Store(dc, ColorToRgb(color)); }

void RasterFill(DeviceContext& dc, RECT rect, COLORREF pattern, BYTE code)
{
    RECT area, r;
    if (!DrawableArea(dc, &area) || !IntersectRect(&r, &rect, &area))
        return;
    quint32 p = TargetRgb(dc, pattern);
    if (dc.Type == DcType::Printer) {
        // Paper takes only painted fills.
        if (code == kTernaryCopyPattern)
            dc.Job->Painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), QColor::fromRgb(p));
        return;
    }
    // Erasing and inverting run over whole windows: plain loops for them.
    bool invert = code == 0x5A || code == 0x55;
    // XOR with p or with all ones does the inversion; the top byte is masked out so alpha stays
    // 0xFF, as in 0xFF102030 turning into 0xFFEFDFCF under 0x55.
    quint32 mask = (code == 0x5A ? p : ~0u) & 0x00FFFFFFu;
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<quint32*>(dc.Target->scanLine(y));
        if (code == kTernaryCopyPattern)
            std::fill(row + r.left, row + r.right, p);
        else if (invert && !dc.Monochrome)
            for (int x = r.left; x < r.right; ++x)
                row[x] ^= mask;
        else
            for (int x = r.left; x < r.right; ++x)
                row[x] = Store(dc, Ternary(code, p, 0, row[x]));
    }
    MarkDirty(dc, r);
}

void RasterPixel(DeviceContext& dc, const RECT& area, int x, int y, QRgb pen, BYTE code)
{
    if (!dc.Target || x < area.left || x >= area.right || y < area.top || y >= area.bottom)
        return;
    auto* row = reinterpret_cast<quint32*>(dc.Target->scanLine(y));
    row[x] = Store(dc, Ternary(code, pen, 0, row[x]));
    RECT dot{x, y, x + 1, y + 1};
    MarkDirty(dc, dot);
}

void RasterBlit(DeviceContext& dc, int x, int y, int width, int height, const BlitSource& source,
                COLORREF pattern, BYTE code)
{
    // A code without a source skips the source tests, so a default BlitSource will do. Zero
    // extents have to leave here because SourceIndex divides by the destination count.
    if (width == 0 || height == 0 || (UsesSource(code) && (!source.Image || source.Width == 0 || source.Height == 0)))
        return;
    RECT dest{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    RECT area, r;
    if (!dc.Target || !DrawableArea(dc, &area) || !IntersectRect(&r, &dest, &area))
        return;
    // Mirroring both sides cancels out.
    bool mirrorX = (width < 0) != (source.Width < 0);
    bool mirrorY = (height < 0) != (source.Height < 0);
    int countX = dest.right - dest.left, countY = dest.bottom - dest.top;
    quint32 p = TargetRgb(dc, pattern);
    quint32 text = TargetRgb(dc, dc.State.TextColor), back = TargetRgb(dc, dc.State.BkColor);
    quint32 sourceBack = ColorToRgb(source.BkColor) | kOpaque;
    for (int dy = r.top; dy < r.bottom; ++dy) {
        int sy = 0;
        const quint32* sourceRow = nullptr;
        if (UsesSource(code)) {
            // Counted from the unclipped edge, so clipping cuts the picture instead of shifting
            // it; rows and columns mapped outside the source leave the destination alone.
            sy = SourceIndex(dy - dest.top, countY, source.Y, source.Height, mirrorY);
            if (sy < 0 || sy >= source.Image->height())
                continue;
            sourceRow = reinterpret_cast<const quint32*>(source.Image->constScanLine(sy));
        }
        auto* row = reinterpret_cast<quint32*>(dc.Target->scanLine(dy));
        for (int dx = r.left; dx < r.right; ++dx) {
            quint32 s = 0;
            if (sourceRow) {
                int sx = SourceIndex(dx - dest.left, countX, source.X, source.Width, mirrorX);
                if (sx < 0 || sx >= source.Image->width())
                    continue;
                s = sourceRow[sx] | kOpaque;
                // From monochrome to colour, white becomes the DC's background colour and black
                // its text colour; the other way, only pixels exactly equal to the source's
                // background turn white.
                if (source.Monochrome && !dc.Monochrome)
                    s = s == kWhite ? back : text;
                else if (!source.Monochrome && dc.Monochrome)
                    s = s == sourceBack ? kWhite : kBlack;
            }
            row[dx] = Store(dc, Ternary(code, p, s, row[dx]));
        }
    }
    MarkDirty(dc, r);
}

void ThresholdMonochrome(DeviceContext& dc, const RECT& rect)
{
    RECT area, r;
    if (!dc.Monochrome || !DrawableArea(dc, &area) || !IntersectRect(&r, &rect, &area))
        return;
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<quint32*>(dc.Target->scanLine(y));
        for (int x = r.left; x < r.right; ++x)
            row[x] = Store(dc, row[x]);
    }
}
