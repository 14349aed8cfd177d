/*
 * Reads an uncompressed palette bitmap from disk into a DibImage, and can turn that into a display
 * bitmap. ReadDibFile works in file order: the 54 header bytes are read and decoded, CheckHeader
 * bounds the fields, DescribeDib supplies the sizes, then the colour table, any gap and the bits
 * follow. The file is only ever read forward, so these reads cannot be reordered. A failure may
 * leave the image partly filled; its content counts only after None.
 */
#include "core/startup/DibFile.h"

#include "platform/ApiWrappers.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr LONG ReadPiece = 16384;  // bytes per read

std::uint16_t Word16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Word32(const BYTE* p)
{
    // The top byte is made unsigned before its shift, since as an int a value of 128 or more would
    // run into the sign bit. Bytes 36 04 00 00 (hex) give 0x36 + 0x400 = 1078.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// An open file, closed when the reader is done with it.
class OpenFile {
public:
    // A null path becomes HFILE_ERROR without an open being tried, so IsOpen covers both cases.
    explicit OpenFile(LPCSTR path) : handle_(path ? ApiLOpen(path, OF_READ) : HFILE_ERROR) {}
    ~OpenFile()
    {
        if (IsOpen())
            ApiLClose(handle_);
    }
    // A copy would close the same handle a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return handle_ > 0; }
    // Fills `count` bytes in pieces; false when the file ends first or a read fails.
    bool ReadExactly(BYTE* buffer, std::size_t count)
    {
        while (count > 0) {
            LONG piece = static_cast<LONG>(std::min<std::size_t>(count, ReadPiece));
            LONG got = ApiLRead(handle_, buffer, piece);
            // A short read is no failure: the loop continues behind the bytes it got. Only zero or
            // a negative result stops it, so count shrinks on every further round.
            if (got <= 0)
                return false;
            buffer += got;
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }
    bool Skip(std::size_t count)
    {
        // The bytes are read and thrown away rather than sought over, so a gap reaching past the
        // end of the file is noticed here.
        BYTE scratch[1024];
        while (count > 0) {
            std::size_t piece = std::min(count, sizeof scratch);
            if (!ReadExactly(scratch, piece))
                return false;
            count -= piece;
        }
        return true;
    }

private:
    LONG handle_;
};

// The header fields the checks need, taken from the file's bytes.
struct HeaderFields {
    std::uint32_t BitsOffset = 0;
    BITMAPINFOHEADER Info;
};

HeaderFields ParseHeaders(const BYTE* bytes)
{
    HeaderFields h;
    h.BitsOffset = Word32(bytes + 10);
    const BYTE* info = bytes + FileHeaderSize;
    h.Info.biSize = Word32(info);
    h.Info.biWidth = static_cast<LONG>(Word32(info + 4));
    h.Info.biHeight = static_cast<LONG>(Word32(info + 8));
    h.Info.biPlanes = Word16(info + 12);
    h.Info.biBitCount = Word16(info + 14);
    h.Info.biCompression = Word32(info + 16);
    h.Info.biSizeImage = Word32(info + 20);
    h.Info.biXPelsPerMeter = static_cast<LONG>(Word32(info + 24));
    h.Info.biYPelsPerMeter = static_cast<LONG>(Word32(info + 28));
    h.Info.biClrUsed = Word32(info + 32);
    h.Info.biClrImportant = Word32(info + 36);
    return h;
}

DibFileError CheckHeader(const HeaderFields& h)
{
    const BITMAPINFOHEADER& info = h.Info;
    if (info.biSize != InfoHeaderSize)
        return DibFileError::NotABitmap;
    int bits = info.biBitCount;
    if (info.biCompression != BI_RGB || info.biPlanes != 1 || (bits != 1 && bits != 4 && bits != 8))
        return DibFileError::Unsupported;
    std::int64_t width = info.biWidth;
    // A negative height marks rows stored top-down. It is widened before the negation because
    // -2147483648 has no positive LONG counterpart.
    std::int64_t height = info.biHeight < 0 ? -static_cast<std::int64_t>(info.biHeight) : info.biHeight;
    if (width <= 0 || height <= 0 || width > MaxDibFileSide || height > MaxDibFileSide)
        return DibFileError::BadSize;
    std::uint64_t maxColors = 1u << bits;
    // Zero colours used means a full table. At 8 bits that is 256 entries of 4 bytes, so the bits
    // may start no earlier than 14 + 40 + 1024 = 1078.
    std::uint64_t colors = info.biClrUsed ? info.biClrUsed : maxColors;
    if (colors > maxColors || h.BitsOffset < FileHeaderSize + InfoHeaderSize + 4 * colors)
        return DibFileError::BadLayout;
    return DibFileError::None;
}
}

DibFileError ReadDibFile(LPCSTR path, DibImage& image)
{
    OpenFile file(path);
    if (!file.IsOpen())
        return DibFileError::CannotOpen;
    BYTE headers[FileHeaderSize + InfoHeaderSize] = {};
    // The buffer starts zeroed, so an empty file fails the 'B' test and counts as no bitmap rather
    // than a truncated one.
    if (!file.ReadExactly(headers, sizeof headers))
        return headers[0] == 'B' ? DibFileError::Truncated : DibFileError::NotABitmap;
    if (headers[0] != 'B' || headers[1] != 'M')
        return DibFileError::NotABitmap;
    HeaderFields h = ParseHeaders(headers);
    if (DibFileError error = CheckHeader(h); error != DibFileError::None)
        return error;
    if (!DescribeDib(h.Info, &image.Layout))
        return DibFileError::Unsupported;
    const DibLayout& layout = image.Layout;
    image.Info.assign(layout.HeaderAndColors, 0);
    std::memcpy(image.Info.data(), &h.Info, InfoHeaderSize);
    std::size_t tableBytes = layout.HeaderAndColors - InfoHeaderSize;
    // This unsigned subtraction relies on CheckHeader having refused offsets inside the colour
    // table, and on the layout counting the same colours.
    std::size_t gap = h.BitsOffset - (FileHeaderSize + layout.HeaderAndColors);
    image.Bits.assign(layout.ImageSize, 0);
    if (!file.ReadExactly(image.Info.data() + InfoHeaderSize, tableBytes) || !file.Skip(gap)
        || !file.ReadExactly(image.Bits.data(), image.Bits.size()))
        return DibFileError::Truncated;
    return DibFileError::None;
}

HBITMAP LoadDibFileBitmap(LPCSTR path)
{
    DibImage image;
    if (ReadDibFile(path, image) != DibFileError::None)
        return 0;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = CreateDIBitmap(display, image.Header(), CBM_INIT, image.Bits.data(), image.BitmapInfo(),
                                    DIB_RGB_COLORS);
    DeleteDC(display);
    return bitmap;
}
