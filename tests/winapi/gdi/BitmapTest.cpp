/*
 * Checks device-independent bitmaps, memory DCs and BitBlt by drawing on a Canvas and reading its
 * pixels back. Dib builds a header, colour table and bits in buffers of exact size, which the
 * tests draw directly or turn into a bitmap with CreateDIBitmap; MemoryDc then selects that bitmap
 * as a blit source. A bitmap must leave its memory DC before it can be deleted, which is why many
 * tests put MemoryDc in an inner block that closes before DeleteObject. Rows are stored bottom-up,
 * so expected positions are often flipped.
 */
#include "tests/winapi/gdi/GdiTestCanvas.h"

#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A DIB in memory: the header with its colour table, and the bits, each exactly as large as
// DescribeDib says (so that any read past them shows under AddressSanitizer).
struct Dib {
    // DescribeDib sets the sizes first and the buffers follow from them. For 3 x 2 pixels at 4
    // bits with clrUsed 0, the table has 16 entries (64 bytes), a row of 12 bits is padded to 4
    // bytes, and the bits take 8 bytes.
    Dib(int width, int height, int bitCount, std::vector<RGBQUAD> colors, DWORD clrUsed = 0)
    {
        BITMAPINFOHEADER h;
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitCount);
        h.biClrUsed = clrUsed;
        EXPECT_TRUE(DescribeDib(h, &Layout));
        Header.resize(Layout.HeaderAndColors);
        std::memcpy(Header.data(), &h, 40);
        // A short list is filled up with zero entries, which are black, and a long one is cut, so
        // the copy fits the header buffer.
        colors.resize(Layout.ColorCount);
        if (!colors.empty())
            std::memcpy(Header.data() + 40, colors.data(), 4 * colors.size());
        // All pixels start as colour index 0; tests fill in the rows they need.
        Bits.assign(Layout.ImageSize, 0);
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(Header.data()); }
    const BITMAPINFOHEADER* InfoHeader() const { return &Info()->bmiHeader; }
    // Row `row` as stored (0 is the bottom row of a bottom-up DIB).
    BYTE* Row(int row) { return Bits.data() + static_cast<std::size_t>(row) * Layout.Stride; }

    DibLayout Layout;
    std::vector<BYTE> Header;
    std::vector<BYTE> Bits;
};

// A COLORREF has red in its low byte while an RGBQUAD stores blue first, so the parts are moved
// one by one.
RGBQUAD Quad(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

// A memory DC with `bitmap` selected for the life of the object.
struct MemoryDc {
    // Old is initialised from Dc, so Dc must stay declared before it: members are initialised in
    // order of declaration.
    MemoryDc(HBITMAP bitmap) : Dc(CreateCompatibleDC(0)), Old(SelectObject(Dc, bitmap)) {}
    ~MemoryDc()
    {
        // Putting the old object back frees the bitmap, so that its owner can delete it.
        SelectObject(Dc, Old);
        DeleteDC(Dc);
    }
    HDC Dc;
    HGDIOBJ Old;
};
}

TEST(Dib, FourBitDibLandsBottomUpWithItsColours)
{
    // 3 x 2 pixels, odd width: the last nibble of each row is padding.
    Dib dib(3, 2, 4, {Quad(kBlack), Quad(kRed), Quad(RGB(0, 255, 0)), Quad(kBlue), Quad(kWhite)});
    // The high nibble is the left pixel: 1 is red and 2 is green. In the next byte 3 is blue, and
    // F is the padding.
    dib.Row(0)[0] = 0x12;  // stored first: the bottom row
    dib.Row(0)[1] = 0x3F;
    dib.Row(1)[0] = 0x44;
    dib.Row(1)[1] = 0x00;
    // Grey occurs nowhere in the colour table, so untouched pixels can be told from drawn ones.
    Canvas canvas(10, 10, 0xFF808080);
    // Returns the number of rows drawn. Two rows placed at y 5 put stored row 0 at y 6.
    EXPECT_EQ(SetDIBitsToDevice(canvas.Dc, 4, 5, 3, 2, 0, 0, 0, 2, dib.Bits.data(), dib.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.At(4, 6), kRed) << "the first stored row is the bottom row";
    EXPECT_EQ(canvas.At(5, 6), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(6, 6), kBlue);
    EXPECT_EQ(canvas.At(4, 5), kWhite);
    EXPECT_EQ(canvas.At(6, 5), kBlack);
    // Had the padding nibble been drawn, it would have landed here, just right of the three
    // pixels.
    EXPECT_EQ(canvas.At(7, 6), RGB(128, 128, 128)) << "padding is not drawn";
    EXPECT_EQ(canvas.At(4, 7), RGB(128, 128, 128));
}

TEST(Dib, SourceRectanglesBandsAndStretching)
{
    // 2 x 4, 8 bits: colour index = stored row number.
    Dib dib(2, 4, 8, {Quad(RGB(10, 0, 0)), Quad(RGB(20, 0, 0)), Quad(RGB(30, 0, 0)), Quad(RGB(40, 0, 0))}, 4);
    for (int row = 0; row < 4; ++row)
        std::memset(dib.Row(row), row, 2);
    Canvas canvas(20, 20);
    // The source origin of a bottom-up DIB is its lower left: y 1, height 2 are stored rows 1 and 2.
    SetDIBitsToDevice(canvas.Dc, 0, 0, 2, 2, 0, 1, 0, 4, dib.Bits.data(), dib.Info(), DIB_RGB_COLORS);
    // Stored row 2 is the upper of the two chosen rows, so its colour comes out on top.
    EXPECT_EQ(canvas.At(0, 0), RGB(30, 0, 0));
    EXPECT_EQ(canvas.At(0, 1), RGB(20, 0, 0));
    // A band: only stored rows 2 and 3 are given.
    EXPECT_EQ(SetDIBitsToDevice(canvas.Dc, 5, 0, 2, 4, 0, 0, 2, 2, dib.Row(2), dib.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.At(5, 0), RGB(40, 0, 0));
    EXPECT_EQ(canvas.At(5, 1), RGB(30, 0, 0));
    EXPECT_EQ(canvas.At(5, 2), kWhite) << "rows not given are not drawn";
    // The result counts source rows, 4, not the 8 rows drawn.
    EXPECT_EQ(StretchDIBits(canvas.Dc, 10, 0, 4, 8, 0, 0, 2, 4, dib.Bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
              4);
    EXPECT_EQ(canvas.At(13, 0), RGB(40, 0, 0)) << "doubled";
    EXPECT_EQ(canvas.At(10, 1), RGB(40, 0, 0));
    // Each stored row covers two canvas rows, so y 6 and 7 show row 0.
    EXPECT_EQ(canvas.At(10, 7), RGB(10, 0, 0));
    EXPECT_EQ(canvas.At(14, 0), kWhite);
}

TEST(Dib, RefusedHeadersAndExactBufferUse)
{
    BITMAPINFOHEADER good;
    good.biSize = 40;
    good.biWidth = 21;
    good.biHeight = 16;
    good.biPlanes = 1;
    good.biBitCount = 4;
    DibLayout layout;
    ASSERT_TRUE(DescribeDib(good, &layout));
    // 21 pixels at 4 bits are 84 bits, rounded up to three 32-bit units, or 12 bytes; 16 rows make
    // 192, and 16 colours of 4 bytes make the 64.
    EXPECT_EQ(layout.Stride, 12u);
    EXPECT_EQ(layout.ImageSize, 192u);
    EXPECT_EQ(layout.HeaderAndColors, 40u + 64u);

    // Each entry spoils one aspect of a copy of the good header, so a refusal can be put down to
    // that change.
    struct Case {
        const char* Name;
        void (*Spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
        {"core header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"larger header", [](BITMAPINFOHEADER& h) { h.biSize = 124; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"more colours than 4 bits hold", [](BITMAPINFOHEADER& h) { h.biClrUsed = 17; }},
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -5; }},
        {"no height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"too wide", [](BITMAPINFOHEADER& h) { h.biWidth = 40000; }},
        {"too many pixels", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 30000; }},
        {"overflowing height", [](BITMAPINFOHEADER& h) { h.biHeight = static_cast<LONG>(0x80000000u); }},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = good;
        c.Spoil(h);
        EXPECT_FALSE(DescribeDib(h, &layout)) << c.Name;
        // Room for a full 16-colour table behind the header.
        std::vector<BYTE> info(40 + 64, 0);
        std::memcpy(info.data(), &h, 40);
        // Four bytes are far fewer than the 192 the good header calls for, so a refusal must come
        // before the pixels are read.
        BYTE bits[4] = {};
        HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        EXPECT_EQ(CreateDIBitmap(display, &h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(info.data()),
                                 DIB_RGB_COLORS),
                  0)
            << c.Name;
        DeleteDC(display);
    }

    // Colours in use only: a two-entry table for an 8-bit DIB, and an index past it.
    Dib small(33, 2, 8, {Quad(kRed), Quad(kBlue)}, 2);
    EXPECT_EQ(small.Layout.HeaderAndColors, 48u);
    EXPECT_EQ(small.Layout.Stride, 36u);
    // Row 1 is the top row on the canvas, so these two pixels appear at y 0.
    small.Row(1)[0] = 1;
    small.Row(1)[1] = 200;
    Canvas canvas(40, 4);
    SetDIBitsToDevice(canvas.Dc, 0, 0, 33, 2, 0, 0, 0, 2, small.Bits.data(), small.Info(), DIB_RGB_COLORS);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(1, 0), kBlack) << "an index past the table is black, never read from beyond it";
    // The last of the 33 pixels in the bottom row, left at index 0.
    EXPECT_EQ(canvas.At(32, 1), kRed);
    // Colour tables holding palette indexes are refused, with no rows drawn.
    EXPECT_EQ(SetDIBitsToDevice(canvas.Dc, 0, 0, 1, 1, 0, 0, 0, 1, small.Bits.data(), small.Info(), DIB_PAL_COLORS), 0);
}

TEST(Bitmap, CreateDIBitmapGivesAnIconToBlitAndItsSize)
{
    Dib dib(21, 16, 4, {Quad(kBlack), Quad(kRed)});
    // 0x11 sets both pixels of a byte to index 1; 21 pixels need 10.5 bytes, so 11 are filled.
    for (int row = 0; row < 16; ++row)
        std::memset(dib.Row(row), 0x11, 11);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Taken before the bitmap is made, so the counts below show one object gained and then given
    // back.
    GdiCounts before = GetGdiCounts();
    HBITMAP icon = CreateDIBitmap(display, dib.InfoHeader(), CBM_INIT, dib.Bits.data(), dib.Info(), DIB_RGB_COLORS);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects + 1);
    BITMAP bm;
    EXPECT_EQ(GetObject(icon, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 21);
    EXPECT_EQ(bm.bmHeight, 16);
    EXPECT_EQ(bm.bmBitsPixel, 24) << "compatible with the display";
    {
        MemoryDc memory(icon);
        Canvas canvas(40, 30);
        EXPECT_TRUE(BitBlt(canvas.Dc, 2, 3, 21, 16, memory.Dc, 0, 0, SRCCOPY));
        EXPECT_EQ(canvas.At(2, 3), kRed);
        // The last pixel of the icon: 2 + 20 across and 3 + 15 down.
        EXPECT_EQ(canvas.At(22, 18), kRed);
        EXPECT_EQ(canvas.At(23, 18), kWhite);
        // The refusal must leave the bitmap intact, as the delete after the block still has to
        // succeed.
        EXPECT_FALSE(DeleteObject(icon)) << "selected into a memory DC";
        HDC other = CreateCompatibleDC(display);
        EXPECT_EQ(SelectObject(other, icon), 0) << "one memory DC at a time";
        DeleteDC(other);
    }
    EXPECT_TRUE(DeleteObject(icon));
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects);
    DeleteDC(display);
}

TEST(Bitmap, SrcAndWithAMaskThenSrcPaintDrawsAnIconOverTheBackground)
{
    // Mask: black where the icon is (a 2 x 2 square at 1,1), white elsewhere.
    Dib mask(4, 4, 1, {Quad(kBlack), Quad(kWhite)});
    // Set bits pick the white entry. Rows 1 and 2 are 1001, black in the two middle pixels; the
    // pattern is the same upside down, so row order does not matter here.
    for (int row = 0; row < 4; ++row)
        mask.Row(row)[0] = (row == 1 || row == 2) ? 0x90 : 0xF0;  // 1001 / 1111
    // Icon: red in the square, black elsewhere.
    Dib picture(4, 4, 4, {Quad(kBlack), Quad(kRed)});
    // The nibbles are 0, 1, 1, 0: red in the two middle pixels and black at the sides.
    for (int row = 1; row <= 2; ++row)
        picture.Row(row)[0] = 0x01, picture.Row(row)[1] = 0x10;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP maskBitmap = CreateDIBitmap(display, mask.InfoHeader(), CBM_INIT, mask.Bits.data(), mask.Info(), DIB_RGB_COLORS);
    HBITMAP iconBitmap =
        CreateDIBitmap(display, picture.InfoHeader(), CBM_INIT, picture.Bits.data(), picture.Info(), DIB_RGB_COLORS);
    Canvas canvas(6, 6, 0xFF0000FF);
    {
        MemoryDc m(maskBitmap), i(iconBitmap);
        // ANDing with white keeps the background and with black clears it, leaving a black hole
        // for the icon.
        BitBlt(canvas.Dc, 1, 1, 4, 4, m.Dc, 0, 0, SRCAND);
        EXPECT_EQ(canvas.At(2, 2), kBlack) << "the mask cuts the icon's shape";
        EXPECT_EQ(canvas.At(1, 1), kBlue);
        // ORing adds red to the hole, while the icon's black surround leaves the blue alone.
        // Without the mask first, red over blue would give magenta.
        BitBlt(canvas.Dc, 1, 1, 4, 4, i.Dc, 0, 0, SRCPAINT);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), (x >= 2 && x <= 3 && y >= 2 && y <= 3) ? kRed : kBlue) << x << "," << y;
    DeleteObject(maskBitmap);
    DeleteObject(iconBitmap);
    DeleteDC(display);
}

TEST(Bitmap, RasterOperationsOfBitBlt)
{
    // The parts overlap in some bits and differ in others, so the operations give different
    // results: SRCAND yields 30, 0A, 03 and SRCINVERT yields CC, 55, 3C in hex.
    const COLORREF source = RGB(0xF0, 0x0F, 0x33), dest = RGB(0x3C, 0x5A, 0x0F);
    struct Case {
        const char* Name;
        DWORD Rop;
        COLORREF Expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, source},       {"SRCAND", SRCAND, source & dest},
        {"SRCPAINT", SRCPAINT, source | dest}, {"SRCINVERT", SRCINVERT, source ^ dest},
        {"NOTSRCCOPY", NOTSRCCOPY, ~source & 0xFFFFFF}, {"SRCERASE", SRCERASE, source & ~dest & 0xFFFFFF},
    };
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 4, 4);
    MemoryDc memory(bitmap);
    HBRUSH fill = CreateSolidBrush(source);
    RECT all{0, 0, 4, 4};
    FillRect(memory.Dc, &all, fill);
    for (const Case& c : cases) {
        // The canvas takes its fill as alpha, red, green, blue from the top byte down, the reverse
        // of a COLORREF, so the parts are put together by hand.
        Canvas canvas(4, 4, 0xFF000000 | (GetRValue(dest) << 16) | (GetGValue(dest) << 8) | GetBValue(dest));
        BitBlt(canvas.Dc, 0, 0, 4, 4, memory.Dc, 0, 0, c.Rop);
        EXPECT_EQ(canvas.At(1, 1), c.Expected) << c.Name;
    }
    DeleteObject(fill);
    // The MemoryDc lasts until the end of the test, so the bitmap is taken out by hand to let
    // DeleteObject succeed.
    SelectObject(memory.Dc, memory.Old);
    DeleteObject(bitmap);
    // SelectObject returns what it replaces, so the destructor has a current handle to put back.
    memory.Old = SelectObject(memory.Dc, DefaultBitmap());
    DeleteDC(display);
}

TEST(Bitmap, MonochromeBitmapsAndColourConversion)
{
    HDC memory = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 2);
    BITMAP bm;
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "compatible with the memory DC's 1 x 1 monochrome bitmap";
    // Eight pixels fill one byte, and rows of such a bitmap are padded to a 16-bit word.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DeleteObject(mono);

    // The first row is white in pixels 0 to 3 and black in 4 to 7; the second is the other way
    // round.
    const BYTE rows[] = {0xF0, 0x00, 0x0F, 0x00};  // word-aligned rows, set bits white
    HBITMAP pattern = CreateBitmap(8, 2, 1, 1, rows);
    HGDIOBJ old = SelectObject(memory, pattern);
    Canvas canvas(8, 2);
    // The colours of the destination DC decide how a monochrome source is shown, so they are set
    // on the canvas.
    SetTextColor(canvas.Dc, kRed);
    SetBkColor(canvas.Dc, kBlue);
    BitBlt(canvas.Dc, 0, 0, 8, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), kBlue) << "white becomes the background colour";
    EXPECT_EQ(canvas.At(7, 0), kRed) << "black becomes the text colour";
    EXPECT_EQ(canvas.At(7, 1), kBlue);

    RECT r{0, 0, 8, 2};
    FillRect(canvas.Dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    canvas.Image.setPixel(3, 1, qRgb(0, 0, 255));
    // Going to monochrome, pixels equal to the source DC's background colour turn white and the
    // others black, so the blue pixel alone becomes black.
    SetBkColor(canvas.Dc, kWhite);
    BitBlt(memory, 0, 0, 8, 2, canvas.Dc, 0, 0, SRCCOPY);  // the background colour becomes white
    BitBlt(canvas.Dc, 0, 0, 8, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(3, 1), kRed) << "the blue pixel became black, shown in the text colour";
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    BitBlt(canvas.Dc, 0, 0, 8, 2, memory, 0, 0, NOTSRCCOPY);
    // The black pixel first becomes the text colour red, 255, 0, 0, whose inverse is cyan.
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 255, 255)) << "converted first, then inverted";
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    SelectObject(memory, old);
    DeleteObject(pattern);
    DeleteDC(memory);
}

TEST(Bitmap, OverlappingBlitWithinOneImageReadsTheOldPixels)
{
    Canvas canvas(10, 1);
    for (int x = 0; x < 10; ++x)
        canvas.Image.setPixel(x, 0, qRgb(x * 10, 0, 0));
    // Each pixel holds ten times its x. Copied in place from left to right, pixel 4 would get the
    // new pixel 2, which is 0, instead of the old one, 20.
    BitBlt(canvas.Dc, 2, 0, 8, 1, canvas.Dc, 0, 0, SRCCOPY);  // the scroll of a window
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(canvas.At(x, 0), RGB(static_cast<BYTE>((x - 2) * 10), 0, 0)) << x;
}

TEST(Bitmap, TheShippedToolBarStripCutsIntoIcons)
{
    std::ifstream in(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.bmp", std::ios::binary);
    std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file header takes 14 bytes and the info header 40; both are copied out below and have to
    // be there.
    ASSERT_GT(file.size(), 14u + 40u);
    BITMAPFILEHEADER fileHeader;
    std::memcpy(&fileHeader, file.data(), sizeof fileHeader);
    // Packed fields are read by value: a reference to one would be misaligned.
    WORD type = fileHeader.bfType;
    DWORD offBits = fileHeader.bfOffBits;
    // The letters "BM" read as a little-endian word.
    EXPECT_EQ(type, 0x4D42);
    // Used in place: the calls must cope with a header at an odd offset of a file buffer.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
    BITMAPINFOHEADER header;
    std::memcpy(&header, file.data() + 14, sizeof header);
    DibLayout layout;
    ASSERT_TRUE(DescribeDib(header, &layout));
    // These two checks show that the colour table and all rows lie inside the file before any
    // pointer to them is used.
    ASSERT_LE(14 + layout.HeaderAndColors, offBits);
    ASSERT_LE(offBits + layout.ImageSize, file.size());
    const BYTE* bits = file.data() + offBits;
    const auto* colors = reinterpret_cast<const RGBQUAD*>(file.data() + 14 + 40);

    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP strip = CreateDIBitmap(display, reinterpret_cast<const BITMAPINFOHEADER*>(info), CBM_INIT, bits, info,
                                   DIB_RGB_COLORS);
    ASSERT_NE(strip, 0);
    Canvas canvas(30, 20);
    {
        MemoryDc memory(strip);
        BitBlt(canvas.Dc, 0, 0, 21, 16, memory.Dc, 22, 17, SRCCOPY);  // icon 9
    }
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 21; ++x) {
            // The canvas counts from the top and the file from the bottom: in a strip 33 rows
            // high, y 0 would be stored row 33 - 1 - 17 = 15.
            int sx = 22 + x, row = layout.Height - 1 - (17 + y);  // stored bottom-up
            BYTE pair = bits[static_cast<std::size_t>(row) * layout.Stride + sx / 2];
            // Two pixels share a byte, the even column in the high nibble: columns 22 and 23 are
            // the two halves of byte 11.
            const RGBQUAD& q = colors[sx % 2 ? pair & 0x0F : pair >> 4];
            differing += canvas.At(x, y) != RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    // Counting the differences gives one failure for the whole icon instead of up to 336.
    EXPECT_EQ(differing, 0);
    // Two blank areas would match as well, so some pixel has to differ from the corner's colour.
    EXPECT_FALSE(canvas.Ink(QRect(0, 0, 21, 16), canvas.At(0, 0), 0).isEmpty()) << "the icon is not blank";
    DeleteObject(strip);
    DeleteDC(display);
}
