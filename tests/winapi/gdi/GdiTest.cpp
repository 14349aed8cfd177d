/*
 * Draws through device contexts bound to in-memory images and reads the pixels back. A test that
 * selects its own pen or brush puts the former one back, or selects another, before deleting it,
 * because a selected object refuses deletion. Leaks and double deletes show in the GetGdiCounts
 * counters, compared with a snapshot taken early in the test. Window contexts come from two hooks
 * that stand in for the window layer and lend out a backing image.
 */
#include "tests/winapi/gdi/GdiTestCanvas.h"

#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Font.h"
#include "winapi/base/Rect.h"

#include <gtest/gtest.h>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// QRect's right() and bottom() name the last pixel inside, not the one after it, so both loops
// include them: a 20 by 20 image runs over 0..19. An empty area counts 0. At reads through
// QImage::pixel, so the area has to lie within the image.
int CountColor(const Canvas& canvas, COLORREF color, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += canvas.At(x, y) == color;
    return n;
}
}

TEST(GdiObjects, StockObjectsSurviveDeleteAndTheCounterCatchesLeaksAndDoubleDeletes)
{
    Canvas canvas(20, 20);
    // Taken once the canvas exists. The counter checks below are differences from this snapshot,
    // so objects that earlier tests left alive do not disturb them.
    GdiCounts before = GetGdiCounts();

    HGDIOBJ stock[] = {GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_PEN), GetStockObject(NULL_BRUSH),
                       GetStockObject(SYSTEM_FONT), GetStockObject(ANSI_FIXED_FONT)};
    for (HGDIOBJ h : stock) {
        ASSERT_NE(h, 0);
        // Deleting a stock object reports success but does nothing, so the same handle comes back
        // from GetStockObject below and the black brush can still paint.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_NE(GetObjectType(h), 0u) << "a stock object stays alive";
    }
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), stock[0]);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT r{0, 0, 5, 5};
    FillRect(canvas.Dc, &r, black);
    EXPECT_EQ(canvas.At(2, 2), kBlack);

    HBRUSH leaked = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects + 2) << "two live objects";
    EXPECT_TRUE(DeleteObject(pen));
    // The refused delete raises Faults and leaves Objects alone, so one object, the brush, remains
    // above the snapshot. Faults is only one higher although five stock objects were deleted
    // before, so those deletions do not count as faults.
    EXPECT_FALSE(DeleteObject(pen)) << "a double delete is refused";
    EXPECT_EQ(GetGdiCounts().Faults, before.Faults + 1) << "and counted";
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects + 1) << "the brush is still alive: a leak shows";
    EXPECT_TRUE(DeleteObject(leaked));
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects);
    EXPECT_FALSE(DeleteObject(canvas.Dc)) << "a DC is not an object";
}

TEST(GdiObjects, SelectReturnsThePreviousObjectAndASelectedObjectCannotBeDeleted)
{
    Canvas canvas(20, 20);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // SelectObject returns the handle it replaces. It has to be kept, because selecting it again
    // is what frees the red pen for deletion.
    HGDIOBJ old = SelectObject(canvas.Dc, red);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN)) << "a new DC starts with the black pen";
    // Selecting the pen that is already in place is no error and returns that same pen.
    EXPECT_EQ(SelectObject(canvas.Dc, red), red);
    EXPECT_FALSE(DeleteObject(red)) << "still selected";
    EXPECT_EQ(SelectObject(canvas.Dc, old), red);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(SelectObject(canvas.Dc, red), 0) << "a dead handle is refused";

    LOGPEN log;
    HPEN dash = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    // On success GetObject returns the number of bytes it filled in. LOGPEN keeps the pen width in
    // the x of a POINT, hence lopnWidth.x below.
    EXPECT_EQ(GetObject(dash, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(log.lopnWidth.x, 3);
    EXPECT_EQ(log.lopnColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(dash));
}

TEST(GdiObjects, ProgramHandlesLeaveRoomForSystemColourBrushes)
{
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    EXPECT_GT(brush, 32) << "handles 1..32 are system colours";
    DeleteObject(brush);

    Canvas canvas(10, 10, 0xFF000000);
    RECT r{0, 0, 10, 10};
    // A system colour index plus one is accepted in place of a brush handle. The added one keeps
    // colour index 0 apart from a null handle. No object is created, so there is nothing to
    // delete.
    FillRect(canvas.Dc, &r, static_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
}

TEST(GdiLines, LineToLeavesItsEndPointAndMovesThePosition)
{
    // The rows go right, left, down, along a diagonal and along a slope, so both directions and
    // both kinds of longer axis are covered.
    struct Case {
        POINT From, To;
    } cases[] = {{{2, 5}, {12, 5}}, {{12, 7}, {2, 7}}, {{4, 1}, {4, 15}}, {{1, 1}, {9, 9}}, {{15, 2}, {3, 8}}};
    for (const Case& c : cases) {
        // Each row gets a fresh canvas, since the pixel count below must see one line only.
        Canvas canvas(20, 20);
        MoveTo(canvas.Dc, c.From.x, c.From.y);
        LineTo(canvas.Dc, c.To.x, c.To.y);
        SCOPED_TRACE(testing::Message() << c.From.x << "," << c.From.y << " -> " << c.To.x << "," << c.To.y);
        EXPECT_EQ(canvas.At(c.From.x, c.From.y), kBlack) << "the start point is drawn";
        EXPECT_EQ(canvas.At(c.To.x, c.To.y), kWhite) << "the end point is not";
        // A line has one pixel for each step along its longer axis, with the end point left out.
        // From 15,2 to 3,8 it is 12 across and 6 down, so 12 pixels are black.
        int length = std::max(std::abs(c.To.x - c.From.x), std::abs(c.To.y - c.From.y));
        EXPECT_EQ(CountColor(canvas, kBlack, canvas.Image.rect()), length);
        // The position is packed with x in the low word and y in the high word: 12,5 becomes
        // 0x0005000C.
        EXPECT_EQ(GetCurrentPosition(canvas.Dc), static_cast<DWORD>(MAKELONG(c.To.x, c.To.y)));
    }
}

TEST(GdiLines, MoveToReturnsTheOldPositionPackedAndPensAndRop2Apply)
{
    Canvas canvas(30, 10);
    MoveTo(canvas.Dc, 3, 4);
    DWORD old = MoveTo(canvas.Dc, 0, 2);
    EXPECT_EQ(LOWORD(old), 3);
    EXPECT_EQ(HIWORD(old), 4);

    HPEN gray = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
    HGDIOBJ previous = SelectObject(canvas.Dc, gray);
    // The row is 30 pixels wide, so an end at x = 30 lies just outside it, and the excluded end
    // point costs no visible pixel: columns 0 to 29 are drawn.
    LineTo(canvas.Dc, 30, 2);
    EXPECT_EQ(canvas.At(10, 2), RGB(96, 96, 96));

    SelectObject(canvas.Dc, GetStockObject(NULL_PEN));
    MoveTo(canvas.Dc, 0, 4);
    LineTo(canvas.Dc, 30, 4);
    EXPECT_EQ(canvas.At(10, 4), kWhite) << "the null pen draws nothing";

    // A visible pen has to be selected again before the next line, as the null pen would leave no
    // trace of R2_NOT. The pen's black plays no part in the result: each channel becomes 255 - 96
    // = 159.
    SelectObject(canvas.Dc, GetStockObject(BLACK_PEN));
    SetROP2(canvas.Dc, R2_NOT);
    MoveTo(canvas.Dc, 0, 2);
    LineTo(canvas.Dc, 30, 2);
    EXPECT_EQ(canvas.At(10, 2), RGB(159, 159, 159)) << "R2_NOT inverts what is there";
    SelectObject(canvas.Dc, previous);
    DeleteObject(gray);
}

TEST(GdiRaster, PatBltOperationsOnTheRaster)
{
    // PATINVERT combines the two channel by channel: 0x30 ^ 0x0F = 0x3F, 0x60 ^ 0xF0 = 0x90 and
    // 0x90 ^ 0x55 = 0xC5. For DSTINVERT the complement also sets the unused top byte of the
    // COLORREF, so the table masks it off with 0xFFFFFF.
    const COLORREF dest = RGB(0x30, 0x60, 0x90), brush = RGB(0x0F, 0xF0, 0x55);
    struct Case {
        const char* Name;
        DWORD Rop;
        COLORREF Expected;
    } cases[] = {
        {"PATCOPY", PATCOPY, brush},
        {"PATINVERT", PATINVERT, dest ^ brush},
        {"DSTINVERT", DSTINVERT, (~dest) & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        {"PATPAINT without a source", PATPAINT, dest},  // refused: it needs a source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same colour as dest in Qt's order. QRgb is written as alpha, red, green, blue, while
        // a COLORREF holds red in its lowest byte, so dest is 0x906030 as a number.
        Canvas canvas(10, 10, 0xFF306090);
        HBRUSH b = CreateSolidBrush(brush);
        HGDIOBJ old = SelectObject(canvas.Dc, b);
        // Position 2,2 with size 4 by 4 covers pixels 2 to 5 each way. So 3,3 is inside, while 1,1
        // and 6,6 are the nearest diagonal pixels outside.
        PatBlt(canvas.Dc, 2, 2, 4, 4, c.Rop);
        EXPECT_EQ(canvas.At(3, 3), c.Expected);
        EXPECT_EQ(canvas.At(6, 6), dest) << "right and bottom edges are exclusive";
        EXPECT_EQ(canvas.At(1, 1), dest);
        SelectObject(canvas.Dc, old);
        DeleteObject(b);
    }
}

TEST(GdiRaster, PatInvertTwiceRestoresThePixels)
{
    Canvas canvas(40, 20);
    TextOut(canvas.Dc, 2, 2, "Wy", 2);
    RECT band{0, 0, 40, 20};
    FillRect(canvas.Dc, &band, static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    TextOut(canvas.Dc, 2, 2, "Wy", 2);
    // A deep copy, so that drawing into the canvas afterwards cannot alter the reference.
    QImage before = canvas.Image.copy();
    HBRUSH selection = CreateSolidBrush(RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(canvas.Dc, selection);
    // PATINVERT is an exclusive or, and p ^ b ^ b is p again, so a second call with the same brush
    // and rectangle undoes the first. This is how a selection can be shown and removed without
    // saving the pixels under it. A different brush or rectangle for the second call would leave
    // marks.
    PatBlt(canvas.Dc, 1, 1, 30, 15, PATINVERT);
    EXPECT_NE(canvas.Image, before);
    PatBlt(canvas.Dc, 1, 1, 30, 15, PATINVERT);
    EXPECT_EQ(canvas.Image, before);
    SelectObject(canvas.Dc, GetStockObject(NULL_BRUSH));
    PatBlt(canvas.Dc, 1, 1, 30, 15, PATCOPY);
    EXPECT_EQ(canvas.Image, before) << "a null brush paints nothing";
    SelectObject(canvas.Dc, old);
    DeleteObject(selection);
}

TEST(GdiRaster, RectangleFrameRectAndInvertRect)
{
    Canvas canvas(30, 30);
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ oldBrush = SelectObject(canvas.Dc, gray);
    // The outline lies inside the given box: 2,2,10,10 covers pixels 2 to 9, black on 2 and 9 and
    // filled with the selected brush in between.
    Rectangle(canvas.Dc, 2, 2, 10, 10);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    EXPECT_EQ(canvas.At(9, 9), kBlack) << "the frame's right and bottom are inside";
    EXPECT_EQ(canvas.At(10, 10), kWhite);
    EXPECT_EQ(canvas.At(5, 5), RGB(128, 128, 128));

    SelectObject(canvas.Dc, GetStockObject(NULL_PEN));
    // Without a pen the box 12,2,20,10 is filled from 12 to 18 and from 2 to 8 only; column 19 and
    // row 9 stay as they were.
    Rectangle(canvas.Dc, 12, 2, 20, 10);
    EXPECT_EQ(canvas.At(12, 2), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(18, 8), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(19, 9), kWhite) << "without a pen the figure is one pixel smaller";

    RECT frame{2, 14, 10, 22};
    // FrameRect draws a border one pixel wide with the brush it is given, so the null pen still
    // selected does not matter, and the inside is left alone.
    FrameRect(canvas.Dc, &frame, gray);
    EXPECT_EQ(canvas.At(2, 14), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(9, 21), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(5, 17), kWhite);
    // Inverting turns the white inside black and the border from 128 to 255 - 128 = 127.
    InvertRect(canvas.Dc, &frame);
    EXPECT_EQ(canvas.At(5, 17), kBlack);
    EXPECT_EQ(canvas.At(2, 14), RGB(127, 127, 127));
    SelectObject(canvas.Dc, oldBrush);
    DeleteObject(gray);
}

TEST(GdiContext, ViewportOriginClipAndSavedStates)
{
    Canvas canvas(40, 40);
    // The return value is the previous origin, packed like a position, so 0 stands for 0,0.
    DWORD old = SetViewportOrg(canvas.Dc, 10, 20);
    EXPECT_EQ(old, 0u);
    RECT r{0, 0, 2, 2};
    FillRect(canvas.Dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.At(10, 20), kBlack) << "logical 0,0 is device 10,20";
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(GetViewportOrg(canvas.Dc), static_cast<DWORD>(MAKELONG(10, 20)));

    // SaveDC returns the depth of the saved state, counting from 1. What is saved here includes
    // the origin 10,20, the black text colour and the opaque background mode, and the checks after
    // RestoreDC look for them.
    int level = SaveDC(canvas.Dc);
    EXPECT_EQ(level, 1);
    SetTextColor(canvas.Dc, RGB(1, 2, 3));
    SetBkMode(canvas.Dc, TRANSPARENT);
    // With the origin back at 0,0 logical and device coordinates agree, so the clip rectangle and
    // the pixel checks below use the same numbers.
    SetViewportOrg(canvas.Dc, 0, 0);
    EXPECT_EQ(IntersectClipRect(canvas.Dc, 5, 5, 15, 15), SIMPLEREGION);
    RECT box;
    GetClipBox(canvas.Dc, &box);
    EXPECT_TRUE(Same(box, RECT{5, 5, 15, 15}));
    RECT all{0, 0, 40, 40};
    FillRect(canvas.Dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(canvas.At(5, 5), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(15, 15), kWhite) << "clipped";
    // Each call intersects with the clip already in force, so the clip can only shrink. The box
    // 5..15 and the box 30..35 share nothing, which leaves an empty region; the restore below
    // brings the whole area back.
    EXPECT_EQ(IntersectClipRect(canvas.Dc, 30, 30, 35, 35), NULLREGION);

    // A negative level counts back from the latest saved state, so -1 undoes the last SaveDC. That
    // state is used up, which is why asking for level 1 afterwards fails.
    EXPECT_TRUE(RestoreDC(canvas.Dc, -1));
    EXPECT_EQ(GetTextColor(canvas.Dc), kBlack);
    EXPECT_EQ(GetBkMode(canvas.Dc), OPAQUE);
    EXPECT_EQ(GetViewportOrg(canvas.Dc), static_cast<DWORD>(MAKELONG(10, 20)));
    GetClipBox(canvas.Dc, &box);
    // The clip box is given in logical coordinates: the device area 0,0,40,40 less the origin
    // 10,20 is -10,-20,30,20.
    EXPECT_TRUE(Same(box, RECT{-10, -20, 30, 20})) << "the whole image again";
    EXPECT_FALSE(RestoreDC(canvas.Dc, 1)) << "nothing left to restore";

    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HGDIOBJ original = SelectObject(canvas.Dc, brush);
    // A saved state remembers the brush but does not keep it from being deleted; only the current
    // selection does. RestoreDC then finds a dead handle and falls back to the white brush.
    SaveDC(canvas.Dc);
    SelectObject(canvas.Dc, original);
    EXPECT_TRUE(DeleteObject(brush)) << "selected only in a saved state";
    EXPECT_TRUE(RestoreDC(canvas.Dc, -1));
    EXPECT_EQ(SelectObject(canvas.Dc, original), GetStockObject(WHITE_BRUSH)) << "a deleted object gives way to the default";
}

TEST(GdiContext, ScreenDcMeasuresBeforeAnyWindowExists)
{
    GdiCounts before = GetGdiCounts();
    HDC screen = GetDC(0);
    ASSERT_NE(screen, 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(screen, VERTRES), 0);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT);
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(screen, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_TRUE(TextOut(screen, 0, 0, "x", 1)) << "drawing on the screen DC does nothing, harmlessly";
    // The refused delete leaves the context alive, so the ReleaseDC after it still succeeds. A
    // second release finds nothing and returns 0.
    EXPECT_FALSE(DeleteDC(screen)) << "a DC from GetDC is released, not deleted";
    EXPECT_EQ(ReleaseDC(0, screen), 1);
    EXPECT_EQ(ReleaseDC(0, screen), 0);

    HDC display = CreateDC("display", nullptr, nullptr, nullptr);
    ASSERT_NE(display, 0);
    EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(DeleteDC(display));
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0);
    // Equal to the start only if both the released screen context and the deleted display context
    // are gone and the refused PRINTER request created none.
    EXPECT_EQ(GetGdiCounts().DeviceContexts, before.DeviceContexts);
}

namespace {
QImage* windowImage = nullptr;
int releasedCount = 0;
HDC HookGetDC(HWND window) { return CreateImageDC(windowImage, window, nullptr); }
void HookReleased(HWND, HDC) { ++releasedCount; }
}

TEST(GdiContext, WindowDcsComeFromTheWindowLayersHooks)
{
    // Needed here because no Canvas is built, whose constructor would otherwise do it.
    EnsureQtApplication();
    QImage backing(50, 30, QImage::Format_RGB32);
    backing.fill(Qt::white);
    windowImage = &backing;
    SetWindowDCHooks(HookGetDC, HookReleased);
    const HWND window = 77;
    HDC dc = GetDC(window);
    ASSERT_NE(dc, 0);
    // A new context has nothing to show yet. After the fill, the dirty rectangle is exactly the
    // filled one.
    RECT clean = TakeDirtyRect(dc);
    EXPECT_TRUE(IsRectEmpty(&clean));
    RECT r{3, 4, 8, 9};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT dirty = TakeDirtyRect(dc);
    EXPECT_TRUE(EqualRect(&dirty, &r)) << "the window layer learns what to show";
    EXPECT_EQ(backing.pixel(3, 4) & 0xFFFFFF, 0u);
    // A context is released only under the window it was made for. The refused call does not reach
    // the hook either: releasedCount is 1 after both calls.
    EXPECT_EQ(ReleaseDC(99, dc), 0) << "another window's release is refused";
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(releasedCount, 1);

    RECT paint{10, 10, 20, 20};
    // The third argument limits drawing to the update rectangle, so a fill of the whole 50 by 30
    // image changes only pixels 10 to 19 each way.
    HDC paintDc = CreateImageDC(&backing, window, &paint);
    RECT all{0, 0, 50, 30};
    FillRect(paintDc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(backing.pixel(10, 10) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(backing.pixel(9, 9) & 0xFFFFFF, 0xFFFFFFu) << "a paint DC is clipped to its update rectangle";
    // Cuts the contexts loose from the image while their handles stay valid. Drawing still reports
    // success but no longer touches the pixels, and the context still has to be destroyed.
    DetachImageDCs(&backing);
    EXPECT_TRUE(FillRect(paintDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(backing.pixel(10, 10) & 0xFFFFFF, 0x808080u) << "a detached DC draws nothing";
    DestroyImageDC(paintDc);
    // The hooks have to go before backing does, or a later GetDC would hand out a context on an
    // image that no longer exists.
    SetWindowDCHooks(nullptr, nullptr);
    EXPECT_EQ(GetDC(window), 0) << "no window layer, no window DC";
}
