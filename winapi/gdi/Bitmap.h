// Device-dependent bitmaps of the stand-in layer and the blits between DCs. A bitmap is
// colour (24 bits per pixel as seen by callers) or monochrome; it is drawn into by
// selecting it into a memory DC (CreateCompatibleDC). The creator owns it (DeleteObject).
#pragma once

#include "winapi/base/Types.h"

struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;  // Win16 rows: a whole number of 16-bit words
    BYTE bmPlanes = 1;
    BYTE bmBitsPixel = 1;
    void* bmBits = nullptr;
};

// Monochrome with 1 plane of 1 bit per pixel (a set bit is white), else colour; `bits`
// are Win16 rows (word aligned, top row first) of that depth: 1, 24 or 32 bits per pixel.
// Null bits give a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Colour, except for a memory DC that holds a monochrome bitmap; a 1 x 1 monochrome
// bitmap when either size is 0, as in Windows.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);

// Source pixels outside the source bitmap are left out. Monochrome to colour maps black to
// the destination's text colour and white to its background colour; colour to monochrome
// maps the source DC's background colour to white and everything else to black.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Nearest-pixel scaling; negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// A bitmap of the program's resources (resources/bitmaps/NAME.bmp, ResourceImages.h), as a
// colour bitmap the caller owns; 0 when there is none or its file is damaged.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
