// Bitmaps, icons and cursors from the program's resources (ResourceTable.h).
//
// resources/bitmaps/NAME.bmp and resources/icons/NAME.bmp are Windows BMP files: the file
// header and an uncompressed 1-, 4-, 8- or 24-bit DIB (Dib.h). In an icon the colour
// magenta (255, 0, 255) lets the background show through.
//
// resources/cursors/NAME.cur is text (ResourceText.h): a line HOTSPOT x y, then one quoted
// string a row, all of the same length (at most 32), a character a pixel: "." the screen
// shows through, "#" black, "o" white, "~" the screen inverted.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

// An icon's pixels, rows from the top: 0x00RRGGBB, or kTransparentPixel.
constexpr DWORD kTransparentPixel = 0xFF000000;
struct IconPicture {
    int Width = 0;
    int Height = 0;
    std::vector<DWORD> Pixels;
};

// Win16 cursor masks (CursorImage.h), rows padded to 16 bits.
struct CursorPicture {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<BYTE> AndMask;
    std::vector<BYTE> XorMask;
};

// A colour bitmap from a BMP file's bytes; 0 for a damaged or refused file.
HBITMAP BitmapFromBmpFile(std::string_view bytes);
bool ReadIconPicture(std::string_view bmpFile, IconPicture* picture);
bool ReadCursorTemplate(std::string_view text, CursorPicture* picture, std::string* error);

// The resource of that name, read; false when there is none or it does not read.
bool LoadIconPicture(HINSTANCE instance, LPCSTR name, IconPicture* picture);
bool LoadCursorPicture(HINSTANCE instance, LPCSTR name, CursorPicture* picture);
