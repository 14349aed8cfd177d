// The scroller: pages of whole cells, positions kept within the ranges, the window's scroll
// bars in step (scaled for ranges past 16 bits), and the scroll-bar messages.
#include "framework/Scroller.h"
#include "framework/Window.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window whose scroll bars drive its scroller, as the framework's windows with a scroller do.
class ScrolledWindow : public Window {
public:
    // A client area of ten whole columns of 8 pixels and a part of one, five whole lines of
    // 16 pixels and a part of one; the frame, caption and scroll bars around it.
    ScrolledWindow() : Window(nullptr, "scrolled"), Scroll(this, 8, 16, 50, 1000)
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
        Attr.X = Attr.Y = 0;
        // The client area wanted: 85 = 10 * 8 + 5 pixels wide and 87 = 5 * 16 + 7 high. The odd
        // remainders are what shows whether a partly visible cell is counted.
        RECT window{0, 0, 85, 87};
        AdjustWindowRect(&window, Attr.Style, FALSE);
        // AdjustWindowRect leaves room for frame and caption but not for scroll bars, so the width
        // of the vertical bar and the height of the horizontal one are added here.
        Attr.W = window.right - window.left + GetSystemMetrics(SM_CXVSCROLL);
        Attr.H = window.bottom - window.top + GetSystemMetrics(SM_CYHSCROLL);
    }
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(Window::ClassHandlers(), {
            On(WM_HSCROLL, &ScrolledWindow::HScroll, "horizontal bar"),
            On(WM_VSCROLL, &ScrolledWindow::VScroll, "vertical bar"),
            On(WM_PAINT, &ScrolledWindow::Paint, "note what is painted"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    ::Scroller Scroll;
    std::vector<RECT> Painted;

private:
    void Paint(Message&)
    {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without the pair of calls WM_PAINT would
        // come again and again and the loop would never be idle.
        BeginPaint(Handle, &ps);
        Painted.push_back(ps.rcPaint);
        EndPaint(Handle, &ps);
    }
    // The scroll code comes in wParam and the thumb's position in the low word of lParam.
    void HScroll(Message& m) { Scroll.HScroll(m.WParam, m.LParamLo()); }
    void VScroll(Message& m) { Scroll.VScroll(m.WParam, m.LParamLo()); }
};

class ScrollerTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        window = std::make_unique<ScrolledWindow>();
        ASSERT_TRUE(window->Create());
        // The page is computed from the client area, which exists only once the window has been
        // created.
        window->Scroll.SetPageSize();
    }
    void TearDown() override
    {
        // The window has to be destroyed before the base fixture takes down what it runs on.
        window.reset();
        WindowsTest::TearDown();
    }
    ::Scroller& Scroll() { return window->Scroll; }
    HWND Handle() { return window->Handle; }

    std::unique_ptr<ScrolledWindow> window;
};

TEST_F(ScrollerTest, PagesCountOnlyWholeCells)
{
    EXPECT_EQ(Scroll().XPage, 10);
    EXPECT_EQ(Scroll().YPage, 5);
    // Both pages are worked out anew from the same client area: 85 / 10 gives 8 columns and 87 /
    // 20 gives 4 lines.
    Scroll().SetUnits(10, 20);
    EXPECT_EQ(Scroll().XPage, 8);
    EXPECT_EQ(Scroll().YPage, 4);
    Scroll().SetUnits(0, -3);  // units below 1 count as 1
    EXPECT_EQ(Scroll().XUnit, 1);
    EXPECT_EQ(Scroll().YPage, 87);
}

TEST_F(ScrollerTest, PositionsStayInTheRangesAndTheBarsFollow)
{
    // Each axis is clamped by itself: -5 becomes 0, and 2000 becomes the range's end, 1000.
    Scroll().ScrollTo(-5, 2000);
    EXPECT_EQ(Scroll().XPos, 0);
    EXPECT_EQ(Scroll().YPos, 1000);
    int low = -1, high = -1;
    GetScrollRange(Handle(), SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1000);
    EXPECT_EQ(GetScrollPos(Handle(), SB_VERT), 1000);

    // Relative to the position just reached: 0 + 7 = 7 and 1000 - 990 = 10.
    Scroll().ScrollBy(7, -990);
    EXPECT_EQ(Scroll().XPos, 7);
    EXPECT_EQ(Scroll().YPos, 10);
    EXPECT_EQ(GetScrollPos(Handle(), SB_HORZ), 7);

    Scroll().SetRange(3, 4);  // a shorter text pulls the view back into its range
    EXPECT_EQ(Scroll().XPos, 3);
    EXPECT_EQ(Scroll().YPos, 4);
    GetScrollRange(Handle(), SB_HORZ, &low, &high);
    EXPECT_EQ(high, 3);
}

TEST_F(ScrollerTest, RangesPastSixteenBitsAreScaledOnTheBars)
{
    const LONG lines = 16000000;
    Scroll().SetRange(50, lines);
    // The bar's range ends at 32767, so the middle gives 8000000 * 32767 / 16000000 = 16383.5, cut
    // to 16383.
    Scroll().ScrollTo(0, lines / 2);
    int low = 0, high = 0;
    GetScrollRange(Handle(), SB_VERT, &low, &high);
    EXPECT_EQ(high, 32767);
    EXPECT_EQ(GetScrollPos(Handle(), SB_VERT), 16383);
    struct Case {
        int Thumb;
        LONG Position;
    };
    // One thumb step is worth 16000000 / 32767, about 488.3 lines, so thumb 1 gives 488. For thumb
    // 16384 the product is about 262 thousand million, far past 32 bits, and the result is
    // 8000244. A thumb beyond 32767 gives the last line.
    for (Case c : {Case{0, 0}, Case{1, 488}, Case{16384, 8000244}, Case{32767, lines}, Case{40000, lines}})
        EXPECT_EQ(::Scroller::PositionOfThumb(c.Thumb, lines), c.Position) << c.Thumb;
    // Going to a thumb and back loses less than one thumb step, as both divisions round down. For
    // 4321 the thumb is 8, which leads back to 3906: 415 lines off, within the 489 allowed.
    for (LONG position : {0, 1, 4321, 8000000, lines - 1, lines})
        EXPECT_LE(std::abs(::Scroller::PositionOfThumb(::Scroller::ThumbOf(position, lines), lines) - position),
                  lines / 32767 + 1)
            << position;
    EXPECT_EQ(::Scroller::ThumbOf(1234, 32767), 1234) << "small ranges are not scaled";
}

TEST_F(ScrollerTest, ScrollBarMessagesScrollByLinesPagesAndThumb)
{
    struct Step {
        WORD Code;
        int Thumb;
        bool Track;
        LONG Expected;
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, true, 1},      {SB_PAGEDOWN, 0, true, 6},   {SB_LINEUP, 0, true, 5},
        {SB_THUMBTRACK, 300, true, 300}, {SB_THUMBTRACK, 10, false, 300}, {SB_THUMBPOSITION, 10, false, 10},
        {SB_PAGEUP, 0, true, 5},        {SB_BOTTOM, 0, true, 1000}, {SB_TOP, 0, true, 0},
        {SB_LINEUP, 0, true, 0},
    };
    for (const Step& s : steps) {
        Scroll().TrackMode = s.Track;
        PostMessage(Handle(), WM_VSCROLL, s.Code, MAKELONG(s.Thumb, 0));
        RunUntilIdle();
        EXPECT_EQ(Scroll().YPos, s.Expected) << "code " << s.Code << " thumb " << s.Thumb;
    }
    PostMessage(Handle(), WM_HSCROLL, SB_RIGHT, 0);
    RunUntilIdle();
    EXPECT_EQ(Scroll().XPos, 50);
    EXPECT_EQ(Scroll().YPos, 0);
}

TEST_F(ScrollerTest, ScrollingMovesThePixelsAndRepaintsOnlyTheStripThatComesIntoView)
{
    // Each line of the view in a colour of its own.
    auto colour = [](int line) { return RGB(40 * line, 255 - 40 * line, 0); };
    HDC dc = GetDC(Handle());
    for (int line = 0; line < 6; ++line) {
        HBRUSH brush = CreateSolidBrush(colour(line));
        RECT row{0, line * 16, 85, line * 16 + 16};
        FillRect(dc, &row, brush);
        DeleteObject(brush);
    }
    // Nothing may be waiting to be painted, or the first scroll would record more than its own
    // strip.
    ValidateRect(Handle(), nullptr);
    window->Painted.clear();

    Scroll().ScrollBy(0, 2);
    EXPECT_EQ(GetPixel(dc, 40, 0), colour(2)) << "the view moved up by two lines";
    EXPECT_EQ(GetPixel(dc, 40, 16 * 3 + 5), colour(5));
    ASSERT_EQ(window->Painted.size(), 1u) << "painted at once";
    RECT strip = window->Painted[0];
    EXPECT_EQ(strip.top, 87 - 32);
    EXPECT_EQ(strip.bottom, 87);
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.right, 85);

    window->Painted.clear();
    // The position is clamped to 0 and so does not change. The single painted rectangle expected
    // below belongs to the second call alone: 3 columns of 8 pixels, 24 at the right edge.
    Scroll().ScrollBy(-1, 0);  // already at the first column: nothing moves
    Scroll().ScrollBy(3, 0);
    ASSERT_EQ(window->Painted.size(), 1u);
    EXPECT_EQ(window->Painted[0].left, 85 - 24);
    EXPECT_EQ(window->Painted[0].right, 85);
    EXPECT_EQ(GetPixel(dc, 0, 0), colour(2)) << "columns moved left, rows kept";

    window->Painted.clear();
    // 6 * 16 = 96 pixels, more than the 87 of the client area, so no old pixel can be kept.
    Scroll().ScrollBy(0, 6);  // further than the client area is high: everything is repainted
    ASSERT_EQ(window->Painted.size(), 1u);
    EXPECT_EQ(window->Painted[0].top, 0);
    EXPECT_EQ(window->Painted[0].bottom, 87);
    ReleaseDC(Handle(), dc);
}

} // namespace
