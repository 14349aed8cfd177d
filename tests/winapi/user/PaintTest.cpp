/*
 * Tests painting from invalidation to the pixels that result. Drawing goes into a window's backing
 * image, which At and Ink read, while ShownPixel reads the screen copy, where the caret appears as
 * well. Windows from Make record each PAINTSTRUCT, so a test can invalidate an area, run the loop
 * until it is idle and then examine both the paint and the image. Reading before the loop has run
 * would show the state before the paint. The last test saves pictures of a framed window.
 */
#include "tests/winapi/gdi/GdiTestCanvas.h"
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/user/Caret.h"
#include "winapi/host/EventLoop.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Paint.h"
#include "winapi/base/Rect.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <QElapsedTimer>
#include <QFile>

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// A window of its own class with a blue class brush, painted by the test's function.
class PaintTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The brush comes first because the class registered next uses it as its background.
        brush_ = CreateSolidBrush(kBlue);
        RegisterRecordedClass("TarnelPaintTest", 0, brush_);
        RegisterRecordedClass("TarnelPaintTestNoBrush", 0, 0);
    }
    void TearDown() override
    {
        // The order matters: windows go before their classes, since a class in use cannot be
        // unregistered, and the brush goes after the class that paints with it.
        ScreenTest::TearDown();
        UnregisterClass("TarnelPaintTest", 0);
        UnregisterClass("TarnelPaintTestNoBrush", 0);
        DeleteObject(brush_);
    }

    // A shown popup (no frame: client = window) of 200 x 100 whose WM_PAINT runs `paint`
    // between BeginPaint and EndPaint.
    HWND Make(std::function<void(HDC, const PAINTSTRUCT&)> paint, LPCSTR cls = "TarnelPaintTest", int w = 200, int h = 100)
    {
        HWND hwnd = CreateWindow(cls, "paint", WS_POPUP | WS_VISIBLE, 30, 40, w, h, 0, 0, 0, nullptr);
        // WM_PAINT comes from the message loop, so a handler set after CreateWindow still sees the
        // first paint. The closure holds its own copy of paint, but locals that a test captures by
        // reference must live as long as the window can be painted.
        windows.On(hwnd, WM_PAINT, [this, paint](HWND h, WPARAM, LPARAM) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // All windows of a test share this list, so Paints.back() is the latest paint of
            // whichever window was painted last.
            Paints.push_back(ps);
            if (paint)
                paint(dc, ps);
            EndPaint(h, &ps);
            return 0;
        });
        return hwnd;
    }

    // Valid only for an existing window that has a surface; neither pointer is checked. The
    // reference must not be used after the window is destroyed.
    static const QImage& Backing(HWND hwnd) { return FindWindowRecord(hwnd)->Surface->Backing; }
    static COLORREF At(HWND hwnd, int x, int y) { return RgbToColor(Backing(hwnd).pixel(x, y)); }

    // The part of the client area's backing that holds ink (not the background) in a band.
    static QRect Ink(HWND hwnd, QRect area, COLORREF background = kWhite)
    {
        return InkIn(Backing(hwnd), area, background);
    }

    std::vector<PAINTSTRUCT> Paints;

private:
    HBRUSH brush_ = 0;
};

LOGFONT Face(const char* face, int height, int weight = FW_NORMAL, bool italic = false)
{
    LOGFONT log;
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell.
    log.lfHeight = static_cast<std::int16_t>(height);
    log.lfWeight = static_cast<std::int16_t>(weight);
    log.lfItalic = italic;
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

TEST_F(PaintTest, PaintingIsClippedToTheUpdateAreaWhichTheClassBrushErases)
{
    COLORREF fill = kRed;
    // The colour is captured by reference, so changing fill before the second paint shows which
    // pixels that paint reached.
    HWND w = Make([&fill](HDC dc, const PAINTSTRUCT&) {
        HBRUSH b = CreateSolidBrush(fill);
        // Deliberately the whole client area even when less is invalid, so that only the clipping
        // can protect the rest.
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, b);
        DeleteObject(b);
    });
    RunUntilIdle();
    ASSERT_EQ(Paints.size(), 1u) << "a window shown is painted whole";
    EXPECT_TRUE(Same(Paints[0].rcPaint, RECT{0, 0, 200, 100}));
    EXPECT_FALSE(Paints[0].fErase) << "the class brush erased it";
    EXPECT_EQ(At(w, 150, 90), kRed);

    fill = RGB(0, 160, 0);
    // The right and bottom edges are outside the rectangle: pixel (59, 29) is the last one
    // repainted and (60, 29) keeps the old red.
    RECT part{20, 10, 60, 30};
    InvalidateRect(w, &part, TRUE);
    RunUntilIdle();
    ASSERT_EQ(Paints.size(), 2u);
    EXPECT_TRUE(Same(Paints[1].rcPaint, part));
    EXPECT_EQ(At(w, 20, 10), RGB(0, 160, 0));
    EXPECT_EQ(At(w, 59, 29), RGB(0, 160, 0));
    EXPECT_EQ(At(w, 60, 29), kRed) << "the paint DC draws only in the update area";
    EXPECT_EQ(At(w, 19, 10), kRed);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << "BeginPaint validated it";

    // Erasing alone: a paint that draws nothing leaves the class brush.
    HWND blank = Make(nullptr);
    RunUntilIdle();
    EXPECT_EQ(At(blank, 100, 50), kBlue);
    HWND bare = Make(nullptr, "TarnelPaintTestNoBrush");
    RunUntilIdle();
    EXPECT_TRUE(Paints.back().fErase) << "without a class brush the program must erase";
    EXPECT_EQ(At(bare, 100, 50), kWhite);
    InvalidateRect(blank, &part, FALSE);
    RunUntilIdle();
    EXPECT_FALSE(Paints.back().fErase);
    EXPECT_EQ(ShownPixel(blank, 30, 20), kBlue) << "the screen shows the backing image";
}

// Fixed-pitch text drawn in WM_PAINT keeps every glyph in its cell of tmAveCharWidth, and
// the metrics describe the ink. Three bands: the text in one call, the same characters one
// by one at their cells, and each character alone with an empty cell between.
TEST_F(PaintTest, FixedPitchTextStaysInItsCellsAndMatchesItsMetrics)
{
    // Mixes narrow and wide glyphs with some that reach below the baseline, the shapes most likely
    // to leave a cell.
    const char text[] = "iiWW.g_j";
    const int n = 8, x0 = 6, bands[3] = {4, 34, 64};
    TEXTMETRIC tm;
    DWORD extent = 0;
    // tm and extent are filled in while painting, so they mean nothing until the loop has run.
    HWND w = Make([&](HDC dc, const PAINTSTRUCT&) {
        LOGFONT log = Face("Courier New", -16);
        HFONT font = CreateFontIndirect(&log);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetrics(dc, &tm);
        extent = GetTextExtent(dc, text, n);
        // An opaque background would fill the cell behind each character and could cover ink that
        // spilled over from its neighbour.
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, x0, bands[0], text, n);
        for (int k = 0; k < n; ++k) {
            TextOut(dc, x0 + k * tm.tmAveCharWidth, bands[1], text + k, 1);
            // Character k goes into cell 2k, which leaves each odd cell empty to catch ink that
            // leaves its own.
            TextOut(dc, x0 + 2 * k * tm.tmAveCharWidth, bands[2], text + k, 1);
        }
        // A font must not be deleted while a DC still has it selected, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(font);
    }, "TarnelPaintTestNoBrush", 200, 100);
    RunUntilIdle();
    ASSERT_GT(tm.tmAveCharWidth, 0);
    // The bit works against its name: it is set for variable pitch and clear for fixed pitch.
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a fixed-pitch font";
    int cell = tm.tmAveCharWidth, height = tm.tmHeight;
    // The extent packs the width into the low word and the height into the high word.
    EXPECT_EQ(LOWORD(extent), n * cell);
    EXPECT_EQ(HIWORD(extent), height);

    const QImage& backing = FindWindowRecord(w)->Surface->Backing;
    EXPECT_EQ(backing.copy(0, bands[0], 200, height), backing.copy(0, bands[1], 200, height))
        << "glyph k of the run is drawn in cell k";
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(std::string(1, text[k]));
        int left = x0 + 2 * k * cell;
        // Searches from half a cell before the glyph to half a cell after it. That is wide enough
        // to find ink outside the cell but stops short of the next character, two cells along.
        QRect ink = Ink(w, QRect(left - cell / 2, bands[2], 2 * cell, height));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(left, bands[2], cell, height).contains(ink)) << "the glyph stays in its cell";
    }
    QRect run = Ink(w, QRect(0, bands[0], 200, height));
    EXPECT_GE(run.top(), bands[0]);
    // QRect::bottom() is the last row inside the rectangle, not the one after it, hence the strict
    // comparison.
    EXPECT_LT(run.bottom(), bands[0] + height) << "within tmHeight";
    EXPECT_GT(run.bottom(), bands[0] + tm.tmAscent) << "g, _ and j reach below the baseline";
    EXPECT_LE(run.bottom(), bands[0] + tm.tmAscent + tm.tmDescent);
    EXPECT_LE(run.right(), x0 + n * cell);
}

TEST_F(PaintTest, WindowDcDrawsIntoTheBackingAndPatInvertTogglesBack)
{
    HWND w = Make(nullptr);
    RunUntilIdle();
    HDC dc = GetDC(w);
    ASSERT_NE(dc, 0);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The DC's origin is the client area's corner on the screen, packed with x in the low word and
    // y in the high word.
    EXPECT_EQ(GetDCOrg(dc), static_cast<DWORD>(MAKELONG(origin.x, origin.y)));
    TextOut(dc, 10, 10, "Inverted?", 9);
    // A separate copy of the pixels, so later drawing cannot change what the comparison uses.
    QImage before = FindWindowRecord(w)->Surface->Backing.copy();
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, yellow);
    PatBlt(dc, 5, 5, 120, 30, PATINVERT);
    // Yellow XOR blue sets all three channels and gives white. Pixel (6, 6) lies in the inverted
    // area but left of and above the text.
    EXPECT_EQ(At(w, 6, 6), RGB(255, 255, 0) ^ kBlue) << "the destination XOR the brush";
    EXPECT_NE(FindWindowRecord(w)->Surface->Backing, before);
    PatBlt(dc, 5, 5, 120, 30, PATINVERT);
    EXPECT_EQ(FindWindowRecord(w)->Surface->Backing, before) << "a second inversion restores every pixel";
    SelectObject(dc, old);
    DeleteObject(yellow);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    // A memory DC belongs to no place on the screen, so its origin is 0.
    EXPECT_EQ(GetDCOrg(CreateCompatibleDC(0)), 0u);
}

TEST_F(PaintTest, ScrollWindowMovesThePixelsAndInvalidatesTheUncoveredStrip)
{
    HWND w = Make(nullptr);
    HWND child = CreateWindow("TarnelTestWindow", "c", WS_CHILD | WS_VISIBLE, 150, 60, 20, 20, w, 1, 0, nullptr);
    RunUntilIdle();
    HDC dc = GetDC(w);
    // Ten bands of ten rows, each with its own red value, let a single pixel tell which band it
    // came from.
    for (int band = 0; band < 10; ++band) {
        HBRUSH b = CreateSolidBrush(RGB(band * 25, 0, 0));
        RECT r{0, band * 10, 200, band * 10 + 10};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ReleaseDC(w, dc);
    CreateCaret(w, 0, 2, 10);
    SetCaretPos(40, 50);
    // Left invalid on purpose when scrolling starts, to show that an update area still pending
    // moves along with the pixels.
    RECT pending{0, 30, 10, 40};
    InvalidateRect(w, &pending, FALSE);

    ScrollWindow(w, 0, -10, nullptr, nullptr);
    EXPECT_EQ(At(w, 100, 0), RGB(25, 0, 0)) << "band 1 moved up to row 0";
    // Row 85 now holds what was row 95, from band 9: 9 * 25 = 225.
    EXPECT_EQ(At(w, 100, 85), RGB(225, 0, 0));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    // The pending rows 30 to 40 move to 20 to 30 and the uncovered strip is rows 90 to 100.
    // GetUpdateRect gives the rectangle around both, so it runs from 20 to 100 over the full
    // width.
    EXPECT_TRUE(Same(update, RECT{0, 20, 200, 100})) << "the strip at the bottom and the pending area, moved up";
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_EQ(caret.y, 40) << "the caret moves with the pixels";
    RECT childRect;
    GetWindowRect(child, &childRect);
    // The popup's top is at 40 on the screen, and the child moved from 60 to 50 inside it.
    EXPECT_EQ(childRect.top, 40 + 50) << "and so do the children";

    // Paints what the first scroll left invalid. Otherwise the next update rectangle would include
    // it.
    RunUntilIdle();
    RECT part{0, 0, 100, 100}, clip{0, 0, 60, 100};
    ScrollWindow(w, 20, 0, &part, &clip);
    EXPECT_EQ(At(w, 30, 5), At(w, 10, 5));
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{0, 0, 20, 100})) << "only the uncovered strip of the scrolled part";
    EXPECT_EQ(At(w, 70, 5), RGB(25, 0, 0)) << "outside the clip nothing changed";
    DestroyCaret();
}

TEST_F(PaintTest, TheCaretIsInvertedOverTheScreenCopyAndHiddenWhilePainting)
{
    COLORREF inPaint = 0;
    HWND w = 0;
    // The lambda reads w by reference while it paints. That works because the paint runs from the
    // loop, after the assignment here.
    w = Make([&](HDC, const PAINTSTRUCT&) { inPaint = ShownPixel(w, 11, 6); }, "TarnelPaintTestNoBrush");
    RunUntilIdle();
    ASSERT_TRUE(CreateCaret(w, 0, 2, 12));
    // The caret is two pixels wide from x = 10, so it covers columns 10 and 11. Column 12 is the
    // first one outside.
    SetCaretPos(10, 5);
    EXPECT_EQ(ShownPixel(w, 11, 6), kWhite) << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_EQ(ShownPixel(w, 11, 6), RGB(0, 0, 0)) << "inverted white";
    EXPECT_EQ(ShownPixel(w, 12, 6), kWhite) << "two pixels wide";
    EXPECT_EQ(At(w, 11, 6), kWhite) << "never drawn into the backing image";
    // Two hides need two shows, so the single ShowCaret that follows must not bring the caret
    // back.
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w);
    EXPECT_EQ(ShownPixel(w, 11, 6), kWhite) << "hide and show are counted";
    ShowCaret(w);
    EXPECT_EQ(ShownPixel(w, 11, 6), RGB(0, 0, 0));
    EXPECT_FALSE(HideCaret(windows.Create("other"))) << "only the owner hides it";

    InvalidateRect(w, nullptr, FALSE);
    // UpdateWindow paints before it returns, so inPaint already holds the new value on the next
    // line.
    UpdateWindow(w);
    EXPECT_EQ(inPaint, kWhite) << "hidden between BeginPaint and EndPaint";
    EXPECT_EQ(ShownPixel(w, 11, 6), RGB(0, 0, 0)) << "and back after EndPaint";

    SetCaretBlinkTime(20);
    QElapsedTimer waited;
    waited.start();
    // Polls for the hidden phase instead of sleeping for a fixed time. The limit of two seconds
    // makes a caret that never blinks fail the test instead of hanging it.
    while (ShownPixel(w, 11, 6) != kWhite && waited.elapsed() < 2000)
        WaitForQtEvents(10);
    EXPECT_EQ(ShownPixel(w, 11, 6), kWhite) << "it blinks";
    SetCaretPos(20, 5);
    // Checked at once after the move, with no event loop in between, so the caret must be drawn by
    // SetCaretPos itself.
    EXPECT_EQ(ShownPixel(w, 21, 6), RGB(0, 0, 0)) << "a move starts in the shown phase";
    SetCaretBlinkTime(0);

    DestroyWindow(w);
    EXPECT_FALSE(ShowCaret(0)) << "the window took its caret with it";
}

TEST_F(PaintTest, Screenshot)
{
    struct Line {
        const char* Face;
        int Height;
        int Weight;
        bool Italic;
        COLORREF Color;
        const char* Text;
    };
    // The strings are cp1252 bytes: \xE9 is é and \x80 is the euro sign, so the picture also shows
    // whether such characters are drawn properly.
    const Line lines[] = {
        {"Courier New", -15, FW_NORMAL, false, RGB(0, 0, 0), "\\documentclass{article} % Courier New"},
        {"Courier New", -15, FW_BOLD, false, RGB(0, 0, 170), "\\begin{document} bold blue"},
        {"Courier New", -15, FW_NORMAL, true, RGB(170, 0, 0), "\\emph{Caf\xE9} italic red \x80 12,50"},
        {"Arial", -17, FW_NORMAL, false, RGB(0, 120, 0), "Arial -17 green: The quick brown fox"},
        {"Times New Roman", -19, FW_BOLD, true, RGB(128, 0, 128), "Times bold italic: Theorem 1."},
        {"Courier New", -11, FW_NORMAL, false, RGB(90, 90, 90), "Courier New -11 grey 0123456789"},
    };
    HWND w = CreateWindow("TarnelPaintTest", "Tarnel screenshot", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 20, 20,
                          440, 210, 0, 0, 0, nullptr);
    // Set up by hand instead of through Make, because this window needs a frame and a vertical
    // scroll bar.
    windows.On(w, WM_PAINT, [&](HWND h, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH paper = CreateSolidBrush(RGB(255, 255, 240));
        FillRect(dc, &ps.rcPaint, paper);
        DeleteObject(paper);
        SetBkMode(dc, TRANSPARENT);
        int y = 6;
        for (const Line& line : lines) {
            LOGFONT log = Face(line.Face, line.Height, line.Weight, line.Italic);
            HFONT font = CreateFontIndirect(&log);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            SetTextColor(dc, line.Color);
            TextOut(dc, 8, y, line.Text, static_cast<int>(std::strlen(line.Text)));
            // Steps by the height of the font actually selected, so lines of different sizes do
            // not overlap.
            y += tm.tmHeight + 3;
            SelectObject(dc, old);
            DeleteObject(font);
        }
        HBRUSH selection = CreateSolidBrush(RGB(0, 0, 128));
        HGDIOBJ oldBrush = SelectObject(dc, selection);
        // Imitates a selection on the first line: nine cells of 9 pixels, starting at x = 8 + 8 *
        // 9 = 80 and ending before 161.
        PatBlt(dc, 8 + 8 * 9, 6, 9 * 9, 17, PATINVERT);
        SelectObject(dc, oldBrush);
        DeleteObject(selection);
        EndPaint(h, &ps);
        return 0;
    });
    SetScrollRange(w, SB_VERT, 0, 10, FALSE);
    SetScrollPos(w, SB_VERT, 3, TRUE);
    RunUntilIdle();
    CreateCaret(w, 0, 2, 17);
    SetCaretPos(8 + 9 * 9, 6 + 19);
    ShowCaret(w);
    // Stops here if there is no scroll bar, since the next two lines use the pointer.
    ASSERT_NE(BarOf(w, SB_VERT), nullptr);
    EXPECT_TRUE(BarOf(w, SB_VERT)->isVisible());
    EXPECT_EQ(BarOf(w, SB_VERT)->value(), 3);
    std::string backing = SaveScreenshot(w, "window-text");
    std::string shown = SaveScreenshot(w, "window-text-shown", true);
    ASSERT_FALSE(backing.empty());
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(shown)));
    DestroyCaret();
}
}  // namespace
