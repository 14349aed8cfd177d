// The bitmap file reader on good and hostile files, and the tool-bar strip: where it is
// loaded from, the warning when it cannot be, and how icons are cut out of it.

#include "core/startup/DibFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/ToolBarIcons.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Screenshot.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What a test bitmap file declares; the file is built to match unless a field says otherwise.
struct BmpSpec {
    // The defaults give a 5 x 3 image at 4 bits per pixel. A row holds 20 bits of pixels and is
    // padded to 4 bytes, so a reader that forgets the padding shifts every row but the first.
    std::int32_t Width = 5;
    std::int32_t Height = 3;  // negative: rows stored top-down
    int Bits = 4;
    std::uint32_t Compression = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t Gap = 0;          // bytes between the colour table and the bits
    // Writing fewer entries than the header declares moves the bits up with the table, because
    // MakeBmp computes the offset from the entries written.
    int TableEntries = -1;          // entries actually written; -1: as the header says
    std::int64_t BitsOffset = -1;   // -1: right after the table and the gap (where the bits are)
    std::uint32_t InfoSize = 40;
    int Planes = 1;
    const char* Signature = "BM";
};

// The first 16 indices give 16 different colours, so a pixel read with the wrong index shows up as
// a wrong colour. Index 2, for example, is RGB(32, 223, 14).
COLORREF PaletteColour(int i) { return RGB(i * 16, 255 - i * 16, 7 * i); }

// The palette index of pixel (x, y), y counted from the top.
int IndexAt(int x, int y, int colours) { return (x + 2 * y) % colours; }

// Appends the low byte first, as the fields of a bitmap file are little-endian whatever the
// machine.
void Put16(std::string& s, std::uint32_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Builds the pixel rows first, because the header needs their size, and then appends header,
// colour table, gap and pixels in file order. The header gets the spec's own width and height,
// however absurd, while the pixels are made for a small size, so a case with a huge dimension
// still costs only a few bytes.
std::string MakeBmp(const BmpSpec& spec)
{
    int bits = spec.Bits;
    std::uint32_t fullTable = bits <= 8 ? 1u << bits : 0;
    // A ClrUsed of 0 means a full table, 16 entries at 4 bits. Above 8 bits there is no table, and
    // both counts become 0 unless the spec sets them.
    std::uint32_t declared = spec.ClrUsed ? spec.ClrUsed : fullTable;
    int entries = spec.TableEntries >= 0 ? spec.TableEntries : static_cast<int>(declared);
    // At least 1, since IndexAt takes the remainder by this number.
    int colours = static_cast<int>(declared ? std::min<std::uint32_t>(declared, 256) : 1);
    // A width outside 1..64 yields rows one pixel wide.
    std::int64_t width = spec.Width > 0 && spec.Width <= 64 ? spec.Width : 1;
    // The height is widened to 64 bits before its sign is dropped, because INT_MIN has no positive
    // counterpart in 32 bits. A height of 0 gives no rows at all.
    std::int64_t rows = spec.Height == 0 ? 0 : std::min<std::int64_t>(std::llabs(std::int64_t(spec.Height)), 64);
    // Rows are rounded up to whole 32-bit units: 43 pixels of 4 bits are 172 bits, (172 + 31) / 32
    // = 6 units, hence 24 bytes.
    std::int64_t stride = (width * bits + 31) / 32 * 4;
    std::string pixels;
    for (std::int64_t r = 0; r < rows; ++r) {
        // With a positive height the bottom row is stored first: of three rows, r = 0 holds y = 2.
        std::int64_t y = spec.Height < 0 ? r : rows - 1 - r;
        std::string row(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < width && bits <= 8; ++x) {
            int index = IndexAt(x, static_cast<int>(y), colours);
            int bit = x * bits;
            // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 is shifted
            // by 4 and x = 1 by 0; at 1 bit, x = 10 lands in byte 1 shifted by 5. The OR relies on
            // the row having been filled with zeros.
            row[bit / 8] = char(row[bit / 8] | index << (8 - bits - bit % 8));
        }
        pixels += row;
    }
    // 54 is the 14-byte file header plus the 40-byte info header. The default spec gives 54 + 4 *
    // 16 = 118, and with three rows of 4 bytes a file of 130 bytes.
    std::uint32_t offset = spec.BitsOffset >= 0 ? std::uint32_t(spec.BitsOffset) : 54 + 4 * entries + spec.Gap;
    std::string file = spec.Signature;
    Put32(file, offset + std::uint32_t(pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    Put32(file, spec.InfoSize);
    Put32(file, std::uint32_t(spec.Width));
    Put32(file, std::uint32_t(spec.Height));
    Put16(file, spec.Planes);
    Put16(file, bits);
    Put32(file, spec.Compression);
    Put32(file, std::uint32_t(pixels.size()));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, spec.ClrUsed);
    Put32(file, 0);
    for (int i = 0; i < entries; ++i) {
        COLORREF c = PaletteColour(i % 16);
        // Colour table entries are stored blue, green, red and then a zero byte, the reverse of
        // the order RGB() takes.
        file += char(GetBValue(c));
        file += char(GetGValue(c));
        file += char(GetRValue(c));
        file += '\0';
    }
    // The filler is not zero, so a reader that takes the bits straight after the table instead of
    // at the offset gets wrong pixels.
    file += std::string(spec.Gap, '\x5A');
    return file + pixels;  // an explicit offset may point anywhere, even outside the file
}

std::string Cut(std::string bytes, std::size_t length) { return bytes.substr(0, length); }

// A memory DC with a bitmap selected for the life of the object.
struct MemoryDc {
    explicit MemoryDc(HBITMAP bitmap) : Dc(CreateCompatibleDC(0)), Old(SelectObject(Dc, bitmap)) {}
    ~MemoryDc()
    {
        // The old bitmap goes back first, which releases the caller's bitmap: GDI does not delete
        // a bitmap that is still selected into a DC, nor select it into a second one.
        SelectObject(Dc, Old);
        DeleteDC(Dc);
    }
    // Must stay declared before Old: members are initialised in this order, and Old comes from a
    // SelectObject on Dc.
    HDC Dc;
    HGDIOBJ Old;
};

// Gives each test its own settings records and folder, and collects message box texts in Boxes
// instead of letting them appear. The GDI object count at the end turns a leaked bitmap or DC into
// a failure of the test that left it.
class ToolBarIconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllocateFirstSettingsRecords();
        SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { Boxes.push_back(text); });
    }
    void TearDown() override
    {
        FreeToolBarIcons();
        // The sink captured this fixture, so it must not outlive it.
        SetStandardBoxSink(nullptr);
        FreeSettingsRecords();
        // Counted after the strip has been freed. Bitmaps a test creates itself have to be deleted
        // by that test.
        EXPECT_EQ(GetGdiCounts().Objects, 0u) << "a bitmap or DC was left behind";
    }

    ScratchFolder Folder;
    std::vector<std::string> Boxes;
};

struct GoodCase {
    const char* Name;
    BmpSpec Spec;
};

// Reads each file twice, directly with ReadDibFile for its error code and then through the loader,
// whose bitmap is compared pixel by pixel. Every round loads over the strip of the round before,
// so the count in TearDown also covers the replaced strips.
TEST_F(ToolBarIconsTest, GoodBitmapsAreReadWithEveryPixelInPlace)
{
    const GoodCase cases[] = {
        {"4-bit, odd width", {}},
        {"1-bit", {.Width = 11, .Height = 2, .Bits = 1}},
        {"8-bit with a short table the header declares", {.Width = 4, .Height = 4, .Bits = 8, .ClrUsed = 5}},
        {"bits after a gap, found by the file header", {.Gap = 37}},
        {"rows stored top-down", {.Height = -3}},
        {"4-bit cells of the strip's size", {.Width = 43, .Height = 33}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = Folder.Write("good.bmp", MakeBmp(c.Spec));
        DibImage image;
        ASSERT_EQ(ReadDibFile(path.c_str(), image), DibFileError::None);
        HBITMAP bitmap = LoadToolBarBitmapFile(path);
        ASSERT_NE(bitmap, 0);
        EXPECT_EQ(ToolBarIconStrip, bitmap);
        int height = std::abs(c.Spec.Height);
        EXPECT_EQ(ToolBarIconStripWidth, c.Spec.Width);
        EXPECT_EQ(ToolBarIconStripHeight, height);
        // Has to agree with the number MakeBmp wraps its indices at. With ClrUsed = 5, pixel (3,
        // 2) has index (3 + 4) % 5 = 2.
        int colours = c.Spec.ClrUsed ? int(c.Spec.ClrUsed) : 1 << c.Spec.Bits;
        // Lives for one round only, so the strip is deselected again before the next load replaces
        // it.
        MemoryDc dc(bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.Spec.Width; ++x)
                ASSERT_EQ(GetPixel(dc.Dc, x, y), PaletteColour(IndexAt(x, y, colours))) << x << ", " << y;
    }
}

struct HostileCase {
    const char* Name;
    std::string Bytes;
    // What ReadDibFile must answer. The loader shows the same warning whatever the reason.
    DibFileError Error;
};

// Each case differs from a good file in one respect, so the expected error names the check that
// has to catch it. Afterwards the loader must hold no strip, have warned once and hand out the
// default bitmap.
TEST_F(ToolBarIconsTest, HostileBitmapsAreRefusedWithTheWarning)
{
    std::string good = MakeBmp({});
    HDC screen = GetDC(0);
    // Made compatible with the screen because a fresh memory DC would give a monochrome bitmap.
    HBITMAP fallback = CreateCompatibleBitmap(screen, 21, 16);
    ReleaseDC(0, screen);
    Settings.MainConfiguration->DefaultButtonBitmap = fallback;
    // The good file has its header in bytes 0..53, its table in 54..117 and its bits in 118..129,
    // so cuts at 30, 70 and 129 end inside each of the three. Two table entries put the bits at 54
    // + 8 = 62, inside the 16 entries the header implies.
    const HostileCase cases[] = {
        {"24 bits per pixel", MakeBmp({.Bits = 24}), DibFileError::Unsupported},
        {"2 bits per pixel", MakeBmp({.Bits = 2}), DibFileError::Unsupported},
        {"RLE8", MakeBmp({.Bits = 8, .Compression = BI_RLE8}), DibFileError::Unsupported},
        {"RLE4", MakeBmp({.Compression = BI_RLE4}), DibFileError::Unsupported},
        {"two planes", MakeBmp({.Planes = 2}), DibFileError::Unsupported},
        {"most negative height", MakeBmp({.Height = INT_MIN}), DibFileError::BadSize},
        {"huge height", MakeBmp({.Height = 0x7FFFFFFF}), DibFileError::BadSize},
        {"height beyond the limit", MakeBmp({.Height = 4097}), DibFileError::BadSize},
        {"negative height beyond the limit", MakeBmp({.Height = -4097}), DibFileError::BadSize},
        {"zero height", MakeBmp({.Height = 0}), DibFileError::BadSize},
        {"negative width", MakeBmp({.Width = -5}), DibFileError::BadSize},
        {"huge width", MakeBmp({.Width = 0x40000000}), DibFileError::BadSize},
        {"more colours than 4 bits have", MakeBmp({.ClrUsed = 17}), DibFileError::BadLayout},
        {"colour table cut short by the bits", MakeBmp({.TableEntries = 2}), DibFileError::BadLayout},
        {"bits offset inside the header", MakeBmp({.BitsOffset = 20}), DibFileError::BadLayout},
        {"bits offset beyond the file", MakeBmp({.BitsOffset = 0xFFFFFF00}), DibFileError::Truncated},
        {"OS/2 header", MakeBmp({.InfoSize = 12}), DibFileError::NotABitmap},
        {"no BM", MakeBmp({.Signature = "PK"}), DibFileError::NotABitmap},
        {"truncated in the header", Cut(good, 30), DibFileError::Truncated},
        {"truncated in the colour table", Cut(good, 70), DibFileError::Truncated},
        {"truncated in the bits", Cut(good, good.size() - 1), DibFileError::Truncated},
        {"empty file", "", DibFileError::NotABitmap},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Folder.Write("tarnel.bmp", c.Bytes);
        DibImage image;
        EXPECT_EQ(ReadDibFile((Folder / "tarnel.bmp").c_str(), image), c.Error);
        Boxes.clear();
        // The second path lies in a folder that does not exist, so no other strip can stand in for
        // the refused one.
        LoadToolBarIcons(Folder / "tarnel.ini", Folder / "missing/tarnel");
        EXPECT_EQ(ToolBarIconStrip, 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Error reading ToolBar Icons in \"Tarnel.bmp\".");
        EXPECT_EQ(GetToolBarBitmap(0), fallback) << "without a strip the buttons get the default bitmap";
        EXPECT_EQ(GetToolBarBitmap(63), fallback);
    }
    // The settings let go of the handle before the bitmap is deleted.
    Settings.MainConfiguration->DefaultButtonBitmap = 0;
    DeleteObject(fallback);
}

// Adds strips from the last place searched to the first. Each has its own width, so the width
// alone tells which file was loaded.
TEST_F(ToolBarIconsTest, StripComesFromBesideTheInitFileElseFromTheProgram)
{
    std::filesystem::create_directories(Folder / "config");
    std::filesystem::create_directories(Folder / "bin");
    std::filesystem::create_directories(Folder / "share/tarnel");
    Folder.Write("share/tarnel/tarnel.bmp", MakeBmp({.Width = 7}));
    Settings.ProgramFiles->ProgramPath = Folder / "bin/tarnel";
    // Two dots in the name show that only the last extension is replaced: the strip is
    // my.settings.bmp, not my.bmp.
    Settings.ConfigurationSettings->InitFilePath = Folder / "config/my.settings.ini";

    LoadToolBarIcons();
    EXPECT_EQ(ToolBarIconStripWidth, 7) << "the shipped strip under ../share/tarnel";

    Folder.Write("bin/tarnel.bmp", MakeBmp({.Width = 8}));
    LoadToolBarIcons();
    EXPECT_EQ(ToolBarIconStripWidth, 8) << "the program's own strip beside it";

    Folder.Write("config/my.settings.bmp", MakeBmp({.Width = 9}));
    LoadToolBarIcons();
    EXPECT_EQ(ToolBarIconStripWidth, 9) << "the extension of the last component is replaced";
    EXPECT_TRUE(Boxes.empty());

    // A strip that cannot be read leaves the one loaded before.
    Folder.Write("config/my.settings.bmp", "BM");
    // Now all three places fail, each in its own way: two bytes of a file, an unsupported depth
    // and no file. Together they must give a single warning.
    Folder.Write("bin/tarnel.bmp", MakeBmp({.Bits = 24}));
    std::filesystem::remove(Folder / "share/tarnel/tarnel.bmp");
    HBITMAP before = ToolBarIconStrip;
    LoadToolBarIcons();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(ToolBarIconStrip, before);
    EXPECT_EQ(ToolBarIconStripWidth, 9);
}

TEST_F(ToolBarIconsTest, IconsAreCutFromTheirCellsOfTheShippedStrip)
{
    LoadToolBarIcons(Folder / "tarnel.ini", std::string(TARNEL_SOURCE_DIR) + "/data/tarnel");
    ASSERT_NE(ToolBarIconStrip, 0) << "data/tarnel.bmp did not load";
    EXPECT_TRUE(Boxes.empty());
    // Eight cells of 21 + 1 columns make 176, and eight of 16 + 1 rows make 136.
    EXPECT_EQ(ToolBarIconStripWidth, 176);
    EXPECT_EQ(ToolBarIconStripHeight, 136);

    HDC screen = GetDC(0);
    HBITMAP fallback = CreateCompatibleBitmap(screen, 21, 16);
    HBITMAP target = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(0, screen);
    Settings.MainConfiguration->DefaultButtonBitmap = fallback;
    EXPECT_EQ(GetToolBarBitmap(0), ToolBarIconStrip);
    EXPECT_EQ(GetToolBarBitmap(63), ToolBarIconStrip);
    // The indices just outside 0..63 get the default bitmap even though a strip is loaded.
    EXPECT_EQ(GetToolBarBitmap(64), fallback);
    EXPECT_EQ(GetToolBarBitmap(-1), fallback);

    {
        // Icon 9 lies at (22, 17); the copy is cut to 21 x 16 however large the request. Then
        // an offset within the cell, and nothing at all for bitmap 0.
        MemoryDc out(target);
        // White marks the pixels no icon has touched.
        PatBlt(out.Dc, 0, 0, 40, 30, WHITENESS);
        // Icon 9 is in column 9 % 8 = 1 and row 9 / 8 = 1, hence 22 and 17 in the strip. Drawn at
        // (2, 3), it fills columns 2..22 and rows 3..18, so (23, 3) and (2, 19) below are the
        // first pixels outside.
        DrawToolBarIcon(out.Dc, ToolBarIconStrip, 2, 3, 40, 30, 0, 0, 9);
        DrawToolBarIcon(out.Dc, ToolBarIconStrip, 30, 0, 5, 5, 3, 4, 9);
        DrawToolBarIcon(out.Dc, 0, 0, 0, 21, 16, 0, 0, 9);
        // Selected only after the drawing is done, since a bitmap can be in one DC at a time.
        MemoryDc strip(ToolBarIconStrip);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(GetPixel(out.Dc, 2 + x, 3 + y), GetPixel(strip.Dc, 22 + x, 17 + y)) << x << ", " << y;
        EXPECT_EQ(GetPixel(out.Dc, 23, 3), RGB(255, 255, 255)) << "nothing beyond 21 columns";
        EXPECT_EQ(GetPixel(out.Dc, 2, 19), RGB(255, 255, 255)) << "nothing beyond 16 rows";
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(GetPixel(out.Dc, 30 + x, y), GetPixel(strip.Dc, 25 + x, 21 + y)) << x << ", " << y;
        EXPECT_EQ(GetPixel(out.Dc, 0, 0), RGB(255, 255, 255));
    }
    Settings.MainConfiguration->DefaultButtonBitmap = 0;
    DeleteObject(fallback);
    // Possible only now that the block has ended and its DC has released the bitmap.
    DeleteObject(target);
}

TEST_F(ToolBarIconsTest, ScreenshotOfEveryIconOfTheShippedStrip)
{
    LoadToolBarIcons(Folder / "tarnel.ini", std::string(TARNEL_SOURCE_DIR) + "/data/tarnel");
    ASSERT_NE(ToolBarIconStrip, 0);
    // The 64 buttons in eight rows with a gap of 4 pixels on a button face, as a tool bar
    // would show them, painted three times enlarged into a window.
    constexpr int Cell = 25, Scale = 3, Width = 8 * Cell + 4, Height = 8 * 20 + 4;
    HDC screen = GetDC(0);
    // The bitmap is 8 * 25 + 4 = 204 by 8 * 20 + 4 = 164 pixels, and the window three times that,
    // 612 by 492.
    HBITMAP buttons = CreateCompatibleBitmap(screen, Width, Height);
    ReleaseDC(0, screen);
    int inked = 0;
    {
        MemoryDc out(buttons);
        // The stock light grey brush paints RGB(192, 192, 192), the colour the ink check below
        // compares with.
        HGDIOBJ brush = SelectObject(out.Dc, GetStockObject(LTGRAY_BRUSH));
        PatBlt(out.Dc, 0, 0, Width, Height, PATCOPY);
        SelectObject(out.Dc, brush);
        for (int n = 0; n < ToolBarIconCount; ++n) {
            // Icon 9 goes to (4 + 25, 4 + 20) = (29, 24).
            int x = 4 + n % 8 * Cell, y = 4 + n / 8 * 20;
            DrawToolBarIcon(out.Dc, GetToolBarBitmap(n), x, y, 21, 16, 0, 0, n);
            // One pixel that is not grey is enough, and both loops stop at it.
            bool ink = false;
            for (int dy = 0; dy < 16 && !ink; ++dy)
                for (int dx = 0; dx < 21 && !ink; ++dx)
                    ink = GetPixel(out.Dc, x + dx, y + dy) != RGB(192, 192, 192);
            inked += ink;
        }
    }
    EXPECT_EQ(inked, ToolBarIconCount) << "every icon shows something on the button face";

    RecordingWindows windows;
    // Registered before the window is created, so that its first paint already finds the handler.
    // The handler uses buttons by reference, so the bitmap must outlive the window.
    windows.On(WM_PAINT, [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Works only because the block above has ended and deselected the bitmap from its own DC.
        MemoryDc source(buttons);
        StretchBlt(dc, 0, 0, Width * Scale, Height * Scale, source.Dc, 0, 0, Width, Height, SRCCOPY);
        EndPaint(hwnd, &ps);
        return 0;
    });
    HWND bar = windows.Create("tool-bar icons", 0, 0, WS_POPUP | WS_VISIBLE);
    MoveWindow(bar, 0, 0, Width * Scale, Height * Scale, TRUE);
    // Sends the pending WM_PAINT at once, so the window is painted before the screenshot is taken.
    UpdateWindow(bar);
    EXPECT_FALSE(SaveScreenshot(bar, "toolbar-icons").empty());
    DestroyWindow(bar);
    DeleteObject(buttons);
}

} // namespace
