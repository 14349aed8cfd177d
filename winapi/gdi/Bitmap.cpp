// Device-dependent bitmaps and blits between DCs.
#include "winapi/gdi/Bitmap.h"

#include "winapi/gdi/Dib.h"
#include "winapi/gdi/GdiRaster.h"

#include <algorithm>
#include <cstring>

namespace {
// The area is computed in long long because the product of two int sides could overflow before it
// is compared.
bool SizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide &&
           static_cast<long long>(width) * height <= kMaxDibPixels;
}

// Monochrome bitmaps are stored as 32-bit pixels too; the flag alone tells them apart. Gives 0
// when the image cannot be allocated.
HBITMAP NewBitmap(int width, int height, bool monochrome)
{
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->Image = QImage(width, height, QImage::Format_RGB32);
    if (bitmap->Image.isNull())
        return 0;
    // QImage leaves new pixels uninitialised.
    bitmap->Image.fill(Qt::black);
    bitmap->Monochrome = monochrome;
    return AddGdiObject(std::move(bitmap));
}

// Win16 device rows: word aligned, top row first; 1 bit (set = white), or blue, green, red
// bytes per pixel (a fourth, unused byte at 32 bits).
void LoadDeviceRows(QImage& image, int bitsPerPixel, const BYTE* bits)
{
    int width = image.width();
    // Bits per row rounded up to whole 16-bit words, in bytes: 10 pixels at 1 bit give (10 + 15) /
    // 16 * 2 = 2, and 3 pixels at 24 bits give (72 + 15) / 16 * 2 = 10.
    int stride = (width * bitsPerPixel + 15) / 16 * 2;
    for (int y = 0; y < image.height(); ++y) {
        const BYTE* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit of its byte: x = 9 reads bit 6 of byte 1.
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                const BYTE* p = row + x * (bitsPerPixel / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
}

// source->X and Y come in as logical coordinates and leave as device pixels, so this must run just
// once per blit.
bool SourceOf(HDC h, BlitSource* source)
{
    DeviceContext* dc = FindDC(h);
    if (!dc || !dc->Target)
        return false;
    source->Image = dc->Target;
    source->Monochrome = dc->Monochrome;
    source->BkColor = dc->State.BkColor;
    source->X += dc->State.Origin.x;
    source->Y += dc->State.Origin.y;
    return true;
}

BOOL Blit(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, BlitSource source, DWORD rop)
{
    DeviceContext* dest = FindDC(destHandle);
    BYTE code = TernaryCode(rop);
    if (!dest)
        return FALSE;
    QImage copy;
    // Codes that need no source never look at sourceHandle, so it may be 0 for a pure pattern
    // fill.
    if (UsesSource(code)) {
        if (!SourceOf(sourceHandle, &source))
            return FALSE;
        if (source.Image == dest->Target) {  // overlapping copies read the pixels as they were
            copy = *source.Image;
            // QImage copies share their pixels until one is written to; detaching gives the copy
            // its own buffer before the blit starts.
            copy.detach();
            source.Image = &copy;
        }
    }
    COLORREF pattern = 0;
    // A brush that yields no colour draws nothing, which counts as success.
    if (UsesPattern(code) && !BrushColor(dest->State.Brush, &pattern))
        return TRUE;
    RasterBlit(*dest, x + dest->State.Origin.x, y + dest->State.Origin.y, width, height, source, pattern, code);
    return TRUE;
}
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Tested ahead of SizeAllowed, which would refuse a 0 side.
    if (width == 0 || height == 0)
        return DefaultBitmap();
    UINT depth = planes * bitsPerPixel;
    if (!SizeAllowed(width, height) || (depth != 1 && depth != 24 && depth != 32))
        return 0;
    HBITMAP h = NewBitmap(width, height, depth == 1);
    // Reads the full row stride times height from bits, so the caller's buffer must be that large:
    // 4 bytes for 10 x 2 at 1 bit.
    if (h && bits)
        LoadDeviceRows(FindGdiObject<GdiBitmap>(h)->Image, static_cast<int>(depth), static_cast<const BYTE*>(bits));
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return 0;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    if (width == 0 || height == 0)
        return DefaultBitmap();
    if (!SizeAllowed(width, height))
        return 0;
    // A new memory DC holds the default monochrome bitmap, so a bitmap made compatible with it is
    // monochrome as well; pass a screen or window DC to get colour.
    return NewBitmap(width, height, dc->Type == DcType::Memory && dc->Monochrome);
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }

// Source and destination extents are the same here, so nothing is scaled.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    BlitSource s;
    s.X = sourceX;
    s.Y = sourceY;
    s.Width = width;
    s.Height = height;
    return Blit(dest, x, y, width, height, source, s, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    BlitSource s;
    s.X = sourceX;
    s.Y = sourceY;
    s.Width = sourceWidth;
    s.Height = sourceHeight;
    return Blit(dest, x, y, width, height, source, s, rop);
}
