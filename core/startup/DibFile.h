// Windows device-independent bitmap files (a 14-byte file header, a BITMAPINFOHEADER, the
// colour table and the bits) as the tool bar and Interface files use them. The reader takes
// nothing on trust: only uncompressed 1-, 4- and 8-bit images of at most MaxDibFileSide
// pixels a side are accepted, the colour table is as long as the header says, the bits are
// read from where the file header says, and a file that ends early is refused.
#pragma once

#include "winapi/gdi/Dib.h"
#include "winapi/base/Types.h"

#include <vector>

constexpr LONG MaxDibFileSide = 4096;

enum class DibFileError {
    None,
    CannotOpen,
    NotABitmap,    // no "BM", or a header other than the 40-byte one
    Unsupported,   // compressed, more than 8 bits per pixel, or more than one plane
    BadSize,       // a side of 0, negative width, or beyond MaxDibFileSide
    BadLayout,     // a colour table too long for the depth, or bits that overlap it
    Truncated,     // the file ends before its colour table or its bits do
};

// A DIB in memory: the header with its colour table (the BITMAPINFO layout) and the bits
// of every row, exactly as the GDI's DIB calls read them.
struct DibImage {
    std::vector<BYTE> Info;
    std::vector<BYTE> Bits;
    DibLayout Layout;

    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(Info.data()); }
    const BITMAPINFO* BitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(Info.data()); }
};

DibFileError ReadDibFile(LPCSTR path, DibImage& image);

// A bitmap compatible with the display made from the file; 0 when the file cannot be read.
HBITMAP LoadDibFileBitmap(LPCSTR path);
