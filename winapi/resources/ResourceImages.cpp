// Reading bitmap, icon and cursor resources, and LoadBitmap.
#include "winapi/resources/ResourceImages.h"

#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Dib.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/resources/ResourceText.h"

#include <cstring>

namespace {
constexpr WORD kBmpMagic = 0x4D42;  // "BM"
constexpr int kMaxCursorSide = 32;
}

HBITMAP BitmapFromBmpFile(std::string_view bytes)
{
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER header;
    // Both headers must be present in full before they are copied out.
    if (bytes.size() < sizeof file + sizeof header)
        return 0;
    std::memcpy(&file, bytes.data(), sizeof file);
    std::memcpy(&header, bytes.data() + sizeof file, sizeof header);
    DibLayout layout;
    if (file.bfType != kBmpMagic || !DescribeDib(header, &layout))
        return 0;
    std::size_t infoEnd = sizeof file + layout.HeaderAndColors;
    // An offset pointing into the headers or colours, such as 0, is replaced by their end: 14
    // bytes of file header and 40 of info without colours put the bits at 54.
    std::size_t bitsAt = file.bfOffBits >= infoEnd ? file.bfOffBits : infoEnd;
    // bitsAt is checked against the size first, so the subtraction cannot wrap below zero.
    if (infoEnd > bytes.size() || bitsAt > bytes.size() || bytes.size() - bitsAt < layout.ImageSize)
        return 0;
    // Copies, so that the header and bits are aligned as the calls expect.
    std::vector<BYTE> info(layout.HeaderAndColors), bits(layout.ImageSize);
    std::memcpy(info.data(), bytes.data() + sizeof file, info.size());
    std::memcpy(bits.data(), bytes.data() + bitsAt, bits.size());
    // The bitmap is created for the screen, in the screen's colour format, whatever the depth of
    // the file.
    HDC screen = GetDC(0);
    HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(info.data()), CBM_INIT,
                                    bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    return bitmap;
}

// Gives 0 both for an unknown name and for a file that cannot be read. The caller owns the bitmap.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Bitmap, name);
    return bytes ? BitmapFromBmpFile(*bytes) : 0;
}

// Goes through a GDI bitmap and GetPixel, so one loop serves every colour depth the DIB code
// accepts. On failure the picture is left as it was.
bool ReadIconPicture(std::string_view bmpFile, IconPicture* picture)
{
    HBITMAP bitmap = BitmapFromBmpFile(bmpFile);
    if (!bitmap)
        return false;
    BITMAP info;
    GetObject(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    picture->Width = info.bmWidth;
    picture->Height = info.bmHeight;
    picture->Pixels.assign(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight), 0);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // A COLORREF has red in its low byte, the picture has it in bits 16 to 23: pure red
            // 0x0000FF becomes 0xFF0000. The top byte stays 0, so no real colour can equal
            // kTransparentPixel.
            DWORD rgb = (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
            picture->Pixels[static_cast<std::size_t>(y * info.bmWidth + x)] = rgb == 0xFF00FF ? kTransparentPixel : rgb;
        }
    }
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a selected
    // bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return true;
}

// The picture is written only after every check has passed, so a failure leaves it unchanged. The
// error names the line at fault.
bool ReadCursorTemplate(std::string_view text, CursorPicture* picture, std::string* error)
{
    // Callers may pass no error string; the messages then go to this local one.
    std::string ignored;
    if (!error)
        error = &ignored;
    std::optional<ResourceTextError> textError;
    std::vector<ResourceLine> lines = ReadResourceLines(text, &textError);
    if (textError) {
        *error = "line " + std::to_string(textError->line) + ": " + textError->message;
        return false;
    }
    auto fail = [error](int line, const std::string& what) {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    if (lines.empty() || !lines[0].tokens[0].IsWord("HOTSPOT") || lines[0].tokens.size() != 3 ||
        !lines[0].tokens[1].Number() || !lines[0].tokens[2].Number())
        return fail(lines.empty() ? 1 : lines[0].number, "a cursor begins with HOTSPOT x y");
    std::vector<std::string> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const ResourceLine& l = lines[i];
        if (l.tokens.size() != 1 || l.tokens[0].kind != ResourceToken::Kind::String)
            return fail(l.number, "a row is one quoted string");
        if (!rows.empty() && l.tokens[0].text.size() != rows[0].size())
            return fail(l.number, "the rows differ in length");
        if (l.tokens[0].text.find_first_not_of(".#o~") != std::string::npos)
            return fail(l.number, "a row holds only . # o ~");
        rows.push_back(l.tokens[0].text);
    }
    int width = rows.empty() ? 0 : static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    long hotX = *lines[0].tokens[1].Number(), hotY = *lines[0].tokens[2].Number();
    // Also catches a template without rows, and one whose rows are empty strings.
    if (width == 0 || width > kMaxCursorSide || height > kMaxCursorSide)
        return fail(lines[0].number, "a cursor has 1 to 32 rows of 1 to 32 pixels");
    // The hot spot counts from 0, so a cursor 32 pixels wide allows 0 to 31.
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return fail(lines[0].number, "the hot spot lies outside the cursor");
    // Rounds up to whole 16-bit words: 16 pixels take 2 bytes, 17 take 4.
    int rowBytes = (width + 15) / 16 * 2;
    picture->Width = width;
    picture->Height = height;
    picture->HotX = static_cast<int>(hotX);
    picture->HotY = static_cast<int>(hotY);
    // AND bits of 1 with XOR bits of 0 leave the screen as it is, so "." needs no work below and
    // the padding stays invisible.
    picture->AndMask.assign(static_cast<std::size_t>(rowBytes * height), 0xFF);
    picture->XorMask.assign(static_cast<std::size_t>(rowBytes * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            std::size_t at = static_cast<std::size_t>(y * rowBytes + x / 8);
            // The leftmost pixel is the highest bit: x = 10 is byte 1 of its row, bit 0x20.
            BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            // "#" gets AND 0 and XOR 0, "o" AND 0 and XOR 1, "~" AND 1 and XOR 1. That is why "o"
            // appears in both tests.
            if (c == '#' || c == 'o')
                picture->AndMask[at] &= static_cast<BYTE>(~bit);
            if (c == 'o' || c == '~')
                picture->XorMask[at] |= bit;
        }
    }
    return true;
}

bool LoadIconPicture(HINSTANCE instance, LPCSTR name, IconPicture* picture)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Icon, name);
    return bytes && ReadIconPicture(*bytes, picture);
}

bool LoadCursorPicture(HINSTANCE instance, LPCSTR name, CursorPicture* picture)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Cursor, name);
    // The reason for a failure is dropped here; call ReadCursorTemplate directly to get it.
    return bytes && ReadCursorTemplate(*bytes, picture, nullptr);
}
