/*
 * Loads the program's bitmaps, icons and cursors through the resource table and checks sizes,
 * sample pixels and masks. It then feeds the readers damaged bitmap files and faulty cursor
 * templates, which they must refuse. The last test draws the icons and cursors on one enlarged
 * sheet and saves it as a PNG, applying the transparency and mask rules by hand.
 */
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/resources/ResourceImages.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/CursorImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr HINSTANCE kProgram = 1;

// Copies the bytes, so a test can cut or alter them without touching the resource. A missing
// resource gives an empty string, which the caller has to check for.
std::string Shipped(ResourceKind kind, LPCSTR name)
{
    std::optional<std::string_view> bytes = FindResourceBytes(kProgram, kind, name);
    return bytes ? std::string(*bytes) : std::string();
}

TEST(ResourceImagesTest, TheShippedBitmapsIconsAndCursorsRead)
{
    for (WORD number : {116, 117, 118}) {
        HBITMAP bitmap = LoadBitmap(kProgram, MAKEINTRESOURCE(number));
        ASSERT_NE(bitmap, 0) << number;
        BITMAP info;
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 21) << number;
        EXPECT_EQ(info.bmHeight, 16) << number;
        DeleteObject(bitmap);
    }
    HBITMAP button = LoadBitmap(kProgram, MAKEINTRESOURCE(118));
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, button);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192)) << "rows from the top, though stored bottom-up";
    EXPECT_EQ(GetPixel(dc, 10, 8), RGB(128, 128, 128));
    // The DC goes first, because the bitmap is still selected into it and could not be deleted
    // before.
    DeleteDC(dc);
    DeleteObject(button);

    for (LPCSTR name : {"TRN_Icon", "TRN_IconDoc", "TRN_IconTeX"}) {
        IconPicture icon;
        ASSERT_TRUE(LoadIconPicture(kProgram, name, &icon)) << name;
        EXPECT_EQ(icon.Width, 32);
        EXPECT_EQ(icon.Height, 32);
        EXPECT_EQ(icon.Pixels[0], kTransparentPixel) << name << ": the corner lets the background through";
        EXPECT_NE(IconPictureOf(LoadIcon(kProgram, name)), nullptr);
    }
    // A system icon is known by its handle alone and has no picture of pixels behind it.
    EXPECT_EQ(IconPictureOf(LoadIcon(0, IDI_APPLICATION)), nullptr);

    for (WORD number = 2; number <= 6; ++number) {
        CursorPicture cursor;
        ASSERT_TRUE(LoadCursorPicture(kProgram, MAKEINTRESOURCE(number), &cursor)) << number;
        EXPECT_EQ(cursor.Width, 32);
        EXPECT_EQ(cursor.Height, 32);
        EXPECT_EQ(GetCursorShape(LoadCursor(kProgram, MAKEINTRESOURCE(number))), CursorShape::Program);
    }
}

TEST(ResourceImagesTest, DamagedFilesAreRefused)
{
    std::string bmp = Shipped(ResourceKind::Bitmap, MAKEINTRESOURCE(118));
    ASSERT_FALSE(bmp.empty());
    // The rows are made from a good file, so each fails for its one defect. The 54 bytes are the
    // 14-byte file header and the 40-byte info header, with no pixels after them.
    struct Row {
        const char* Name;
        std::string Bytes;
    } rows[] = {
        {"empty", ""},
        {"cut short", bmp.substr(0, bmp.size() - 10)},
        {"no BM", "XY" + bmp.substr(2)},
        {"header only", bmp.substr(0, 54)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BitmapFromBmpFile(r.Bytes), 0) << r.Name;

    // Faults in a row must name the line, counted from 1 with the HOTSPOT line included. A hot
    // spot at 5 lies outside a picture two pixels wide.
    struct CursorRow {
        const char* Text;
        const char* Error;
    } cursors[] = {
        {"\"#.\"\n", "HOTSPOT"},
        {"HOTSPOT 0 0\n\"#.\"\n\"#\"\n", "line 3"},
        {"HOTSPOT 0 0\n\"#x\"\n", "line 2"},
        {"HOTSPOT 5 0\n\"#.\"\n", "hot spot"},
        {"HOTSPOT 0 0\n", "rows"},
    };
    for (const CursorRow& c : cursors) {
        CursorPicture picture;
        std::string error;
        EXPECT_FALSE(ReadCursorTemplate(c.Text, &picture, &error)) << c.Text;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Text << " gave " << error;
    }
    CursorPicture p;
    ASSERT_TRUE(ReadCursorTemplate("HOTSPOT 1 0\n\"#o.~\"\n", &p, nullptr));
    // The pixels # o . ~ give the AND bits 0011, and the unused columns are filled with 1 to stay
    // transparent: 0011 1111 = 0x3F. Their XOR bits are 0101, padded with 0: 0x50.
    EXPECT_EQ(p.AndMask[0], 0x3F) << "black and white are opaque";
    EXPECT_EQ(p.XorMask[0], 0x50) << "white and inverted set the XOR bit";
}

// A sheet of the program's icons, cursors and bitmaps, enlarged, to look at.
TEST(ResourceImagesTest, SheetOfThePictures)
{
    constexpr int kScale = 3;
    // Three icons and five cursors make eight cells of 36 units, 32 for the picture and 4 for the
    // gap. Times 3, the sheet is 864 x 120 pixels.
    QImage sheet(8 * 36 * kScale, 40 * kScale, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    int x = 2;
    for (LPCSTR name : {"TRN_Icon", "TRN_IconDoc", "TRN_IconTeX"}) {
        IconPicture icon;
        LoadIconPicture(kProgram, name, &icon);
        for (int row = 0; row < icon.Height; ++row)
            for (int col = 0; col < icon.Width; ++col)
                if (DWORD rgb = icon.Pixels[static_cast<std::size_t>(row * icon.Width + col)]; rgb != kTransparentPixel)
                    p.fillRect((x + col) * kScale, (2 + row) * kScale, kScale, kScale, QColor(QRgb(rgb)));
        x += 36;
    }
    for (WORD number = 2; number <= 6; ++number) {
        CursorPicture c;
        LoadCursorPicture(kProgram, MAKEINTRESOURCE(number), &c);
        // Mask rows are padded to whole 16-bit words: a width of 32 takes 4 bytes, and 33 would
        // take 6.
        int rowBytes = (c.Width + 15) / 16 * 2;
        for (int row = 0; row < c.Height; ++row)
            for (int col = 0; col < c.Width; ++col) {
                std::size_t at = static_cast<std::size_t>(row * rowBytes + col / 8);
                // The highest bit is the leftmost pixel: column 10 is in byte 1, shifted right by
                // 5.
                bool a = (c.AndMask[at] >> (7 - col % 8)) & 1, b = (c.XorMask[at] >> (7 - col % 8)) & 1;
                // AND 0 is opaque, with XOR choosing white or black. AND 1 with XOR 1 inverts the
                // screen, which a still picture can't show, so it is drawn yellow; AND 1 with XOR
                // 0 leaves the grey.
                if (!a)
                    p.fillRect((x + col) * kScale, (2 + row) * kScale, kScale, kScale, b ? Qt::white : Qt::black);
                else if (b)
                    p.fillRect((x + col) * kScale, (2 + row) * kScale, kScale, kScale, QColor(255, 255, 0));
            }
        x += 36;
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    EXPECT_TRUE(sheet.save(TARNEL_TEST_OUTPUT "/resource-pictures.png"));
}
}
