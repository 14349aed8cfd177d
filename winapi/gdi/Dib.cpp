// DIBs: layout checks, decoding, CreateDIBitmap, SetDIBitsToDevice and StretchDIBits.
#include "winapi/gdi/Dib.h"

#include "winapi/gdi/GdiRaster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Opaque black in the layout qRgb produces, so it can be stored directly as an RGB32 pixel.
constexpr quint32 kBlack = 0xFF000000u;

// Image always has the DIB's full height, even when only a band of rows was supplied, so row
// numbers mean the same in every caller. It stays null until Decode allocates it, which
// CreateDIBitmap uses to tell that there is nothing to copy.
struct Decoded {
    QImage Image;       // the whole DIB, top row first
    int FirstRow = 0;   // rows FirstRow..LastRow-1 were given
    int LastRow = 0;
};

// The caller's header may sit anywhere in a file buffer (the info header of a file starts
// at offset 14), so it is copied out rather than read in place.
BITMAPINFOHEADER CopyHeader(const void* header)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    return h;
}

// Call this only after DescribeDib has accepted the header: that bounds ColorCount to 256 and so
// bounds how far past the header this reads.
std::vector<quint32> ColorTable(const void* info, const DibLayout& layout)
{
    // The table follows the 40-byte header; BITMAPINFO declares one entry of it.
    const auto* entries = reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(info) + 40);
    std::vector<quint32> colors(layout.ColorCount);
    for (DWORD i = 0; i < layout.ColorCount; ++i)
        colors[i] = qRgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue);
    return colors;
}

// Pixels are packed from the high bits down: at 1 bit, x = 10 is bit 5 of byte 1; at 4 bits, an
// even x is the high nibble. 24-bit pixels are stored blue, green, red and bypass the colour
// table.
quint32 PixelAt(const BYTE* row, int x, const DibLayout& layout, const std::vector<quint32>& colors)
{
    DWORD index = 0;
    switch (layout.BitCount) {
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F; break;
    case 8: index = row[x]; break;
    default: {
        const BYTE* p = row + static_cast<std::ptrdiff_t>(x) * 3;
        return qRgb(p[2], p[1], p[0]);
    }
    }
    return index < colors.size() ? colors[index] : kBlack;  // an index past the table is black
}

// Decodes scan lines startScan..startScan+scanCount-1 (scan 0 is the first row stored)
// of `bits`, which holds exactly those rows.
bool Decode(const BITMAPINFO* info, UINT usage, const void* bits, UINT startScan, UINT scanCount, Decoded* out,
            DibLayout* layoutOut = nullptr)
{
    // The null tests must come first, since CopyHeader reads through info, and DescribeDib must
    // succeed before the table or the bits are touched.
    DibLayout layout;
    if (!info || !bits || usage != DIB_RGB_COLORS || !DescribeDib(CopyHeader(info), &layout))
        return false;
    out->Image = QImage(layout.Width, layout.Height, QImage::Format_RGB32);
    if (out->Image.isNull())
        return false;
    // Rows outside the supplied band are never written below, so they need a defined colour.
    out->Image.fill(Qt::black);
    std::vector<quint32> colors = ColorTable(info, layout);
    // The sums are 64-bit, so a scanCount of 0xFFFFFFFF means "all remaining rows" instead of
    // wrapping. A startScan past the end gives an empty band, which still counts as success.
    std::uint64_t first = std::min<std::uint64_t>(startScan, static_cast<std::uint64_t>(layout.Height));
    std::uint64_t last = std::min<std::uint64_t>(first + scanCount, static_cast<std::uint64_t>(layout.Height));
    const auto* data = static_cast<const BYTE*>(bits);
    for (std::uint64_t scan = first; scan < last; ++scan) {
        // The bits begin at the band's first row, not at scan 0, hence the subtraction of first.
        const BYTE* row = data + (scan - first) * layout.Stride;
        int y = layout.TopDown ? static_cast<int>(scan) : layout.Height - 1 - static_cast<int>(scan);
        auto* line = reinterpret_cast<quint32*>(out->Image.scanLine(y));
        for (int x = 0; x < layout.Width; ++x)
            line[x] = PixelAt(row, x, layout, colors);
    }
    // For a bottom-up DIB the band flips: with height 10, scans 4 to 6 land on rows 5 down to 3,
    // so FirstRow is 10 - 7 = 3 and LastRow is 10 - 4 = 6.
    int a = static_cast<int>(first), b = static_cast<int>(last);
    out->FirstRow = layout.TopDown ? a : layout.Height - b;
    out->LastRow = layout.TopDown ? b : layout.Height - a;
    if (layoutOut)
        *layoutOut = layout;
    return true;
}

// The top row of a source rectangle whose y is given as Windows does: from the lower
// left for a bottom-up DIB.
int TopRow(const DibLayout& layout, int sourceY, int sourceHeight)
{
    return layout.TopDown ? sourceY : layout.Height - sourceY - sourceHeight;
}
}

bool DescribeDib(const BITMAPINFOHEADER& header, DibLayout* layout)
{
    if (header.biSize != 40 || header.biPlanes != 1 || header.biCompression != BI_RGB)
        return false;
    int bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    std::int64_t width = header.biWidth;
    // Widened before negating, because the most negative 32-bit height has no positive counterpart
    // in 32 bits.
    std::int64_t height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide ||
        width * height > static_cast<std::int64_t>(kMaxDibPixels))
        return false;
    // A biClrUsed of 0 means a full table up to 8 bits and no table at 24 bits. A 24-bit DIB may
    // still carry up to 256 entries, which count towards HeaderAndColors.
    DWORD maxColors = bits <= 8 ? (1u << bits) : 256u;
    DWORD colors = header.biClrUsed ? header.biClrUsed : (bits <= 8 ? maxColors : 0u);
    if (colors > maxColors)
        return false;
    // Rounds the row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 *
    // 4 = 16 bytes, one of them padding.
    std::int64_t stride = (width * bits + 31) / 32 * 4;
    layout->Width = static_cast<int>(width);
    layout->Height = static_cast<int>(height);
    layout->TopDown = header.biHeight < 0;
    layout->BitCount = bits;
    layout->ColorCount = colors;
    layout->Stride = static_cast<DWORD>(stride);
    layout->ImageSize = static_cast<DWORD>(stride * height);  // about 3 x 16 Mi at most: fits 32 bits
    layout->HeaderAndColors = 40 + 4 * colors;
    return true;
}

HBITMAP CreateDIBitmap(HDC h, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage)
{
    // A handle of 0 is allowed and yields a monochrome bitmap; a nonzero handle that is not a DC
    // is an error.
    DeviceContext* dc = h ? FindDC(h) : nullptr;
    DibLayout size;
    if ((h && !dc) || !header || !DescribeDib(CopyHeader(header), &size))
        return 0;
    bool monochrome = !dc || (dc->Type == DcType::Memory && dc->Monochrome);
    // Without CBM_INIT, bits, info and usage are ignored and the bitmap stays black.
    Decoded decoded;
    if ((init & CBM_INIT) && !Decode(info, usage, bits, 0, 0xFFFFFFFFu, &decoded))
        return 0;
    QImage image(size.Width, size.Height, QImage::Format_RGB32);
    if (image.isNull())
        return 0;
    image.fill(Qt::black);
    if (!decoded.Image.isNull()) {
        // The size comes from header and the pixels from info, and the two may differ. The overlap
        // is copied from the top left without scaling; the rest stays black.
        int rows = std::min(size.Height, decoded.Image.height());
        int columns = std::min(size.Width, decoded.Image.width());
        for (int y = 0; y < rows; ++y)
            std::copy_n(reinterpret_cast<const quint32*>(decoded.Image.constScanLine(y)), columns,
                        reinterpret_cast<quint32*>(image.scanLine(y)));
    }
    // Reduces each pixel to pure white or pure black by its grey level, with 128 already counting
    // as white.
    if (monochrome) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFFu : kBlack;
        }
    }
    return CreateBitmapFromImage(image, monochrome);
}

int SetDIBitsToDevice(HDC h, int x, int y, int width, int height, int sourceX, int sourceY, UINT startScan,
                      UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = FindDC(h);
    Decoded decoded;
    DibLayout layout;
    if (!dc || width <= 0 || height <= 0 || !Decode(info, usage, bits, startScan, scanCount, &decoded, &layout))
        return 0;
    // The result counts the rows supplied after clamping to the DIB's height, so a band that
    // misses the source rectangle still returns its row count.
    int given = decoded.LastRow - decoded.FirstRow;
    int top = TopRow(layout, sourceY, height);
    // Only rows both requested and supplied are drawn, and the destination moves down by the rows
    // skipped. With top 0 and rows 3 to 5 supplied, drawing starts at y + 3, so successive bands
    // sent with the same x and y line up.
    int from = std::max(top, decoded.FirstRow), to = std::min(top + height, decoded.LastRow);
    if (from < to) {
        BlitSource source;
        source.Image = &decoded.Image;
        source.X = sourceX;
        source.Y = from;
        source.Width = width;
        source.Height = to - from;
        RasterBlit(*dc, x + dc->State.Origin.x, y + (from - top) + dc->State.Origin.y, width, to - from, source, 0,
                   kTernaryCopySource);
    }
    return given;
}

int StretchDIBits(HDC h, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = FindDC(h);
    Decoded decoded;
    DibLayout layout;
    if (!dc || !Decode(info, usage, bits, 0, 0xFFFFFFFFu, &decoded, &layout))
        return 0;
    BYTE code = TernaryCode(rop);
    COLORREF pattern = 0;
    // The brush is looked up only when the operation uses a pattern. If it yields no colour,
    // nothing is drawn but the call still reports success.
    if (UsesPattern(code) && !BrushColor(dc->State.Brush, &pattern))
        return layout.Height;
    BlitSource source;
    source.Image = &decoded.Image;
    source.X = sourceX;
    // A negative height keeps its sign, and Y moves to the far edge. With height 10, bottom-up,
    // sourceY 2 and sourceHeight -3, Y is 5 + 3 = 8, and going up 3 rows covers the same rows 5 to
    // 7.
    int magnitude = sourceHeight < 0 ? -sourceHeight : sourceHeight;
    source.Y = TopRow(layout, sourceY, magnitude) + (sourceHeight < 0 ? magnitude : 0);
    source.Width = sourceWidth;
    source.Height = sourceHeight;
    RasterBlit(*dc, x + dc->State.Origin.x, y + dc->State.Origin.y, width, height, source, pattern, code);
    return layout.Height;
}
