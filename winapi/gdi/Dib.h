// Device-independent bitmaps: the Windows file and memory layouts, and the calls that
// turn them into bitmaps or draw them. Uncompressed 1-, 4-, 8- and 24-bit DIBs with a
// 40-byte header; bottom-up (positive height) or top-down. The calls read exactly what
// DescribeDib reports (the header and its colour table, then Stride x |height| bytes of
// bits, whatever biSizeImage says), so a reader allocates that and no call goes past it.
#pragma once

#include "winapi/base/Types.h"

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType = 0;  // "BM"
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "the file layout");

struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the file layout");

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// The header followed by its colour table (which may have more entries than one).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Largest accepted DIB: each side at most 32767 pixels (Win16 coordinates) and at most
// 16 Mi pixels in all.
constexpr LONG kMaxDibSide = 32767;
constexpr DWORD kMaxDibPixels = 16u * 1024 * 1024;

struct DibLayout {
    int Width = 0;
    int Height = 0;       // always positive
    bool TopDown = false; // biHeight was negative
    int BitCount = 0;
    DWORD ColorCount = 0;        // entries in the colour table that follows the header
    DWORD Stride = 0;            // bytes per row, a multiple of 4
    DWORD ImageSize = 0;         // Stride x Height
    DWORD HeaderAndColors = 0;   // 40 + 4 x ColorCount
};
// False for anything the calls refuse: another header size, compression, planes other
// than 1, a depth other than 1, 4, 8 or 24, more colours than the depth allows, a side
// of 0 or beyond the limits. Sizes are computed without overflow.
bool DescribeDib(const BITMAPINFOHEADER& header, DibLayout* layout);

// A bitmap compatible with `dc` (monochrome for dc 0 or a monochrome memory DC) of the
// header's size; with CBM_INIT it is filled from `bits` as described by `info`.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Draws the source rectangle (its origin at the lower left for a bottom-up DIB, as in
// Windows) at the destination. `bits` hold `scanCount` rows starting with scan line
// `startScan` (scan 0 is the first row stored). Returns the number of scan lines drawn.
int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                      UINT startScan, UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage);
// Scales the source rectangle onto the destination with the ternary raster operation.
// Returns the number of scan lines of the source, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
