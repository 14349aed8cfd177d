/*
 * Checks the scroll bars that belong to a window, from both sides: the Windows calls that set
 * range, position and visibility, and the Qt bar that shows them and takes the mouse. Mouse events
 * sent to the QScrollBar become WM_VSCROLL messages in the recorder's log, and the window's
 * handler decides whether the position changes. Each test starts with a fresh window that has a
 * vertical bar and with an empty log.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/user/Messages.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/SystemMetrics.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
class ScrollBarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The base set-up has to come before this window. Draining the loop and clearing the log
        // afterwards keeps the start-up messages, such as the first WM_SIZE, out of the tests'
        // counts.
        window = CreateWindow("TarnelTestWindow", "scroll", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 10, 10, 300, 200, 0,
                              0, 0, nullptr);
        RunUntilIdle();
        windows.ClearLog();
    }

    void Press(QWidget* target, QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        // Qt reports the buttons held after the event, so a release has none, and a move names no
        // button as its cause although the left one is held.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers before it returns, so the scroll messages can be checked right after
        // the press without running the loop.
        QCoreApplication::sendEvent(target, &e);
    }

    // The scroll codes in the order of arrival. The code is the whole wParam; the thumb's position
    // travels in the low word of lParam.
    std::vector<WPARAM> Codes()
    {
        std::vector<WPARAM> codes;
        for (const ReceivedMessage& m : windows.Received(WM_VSCROLL))
            codes.push_back(m.WParam);
        return codes;
    }

    HWND window = 0;
};

TEST_F(ScrollBarTest, PositionsStayInTheRangeAndAnEmptyRangeHidesTheBar)
{
    // Starting at -1 makes the test fail if the call leaves the variables unwritten.
    int lo = -1, hi = -1;
    GetScrollRange(window, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100) << "the default range";
    SetScrollRange(window, SB_VERT, 0, 50, TRUE);
    // The return value is the previous position, 0, while the new one is cut from 70 to the upper
    // end of the range, 50.
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 70, TRUE), 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 50);
    EXPECT_EQ(BarOf(window, SB_VERT)->value(), 50);
    EXPECT_EQ(BarOf(window, SB_VERT)->maximum(), 50);

    RECT before = ClientRectOf(window);
    // Equal ends leave nothing to scroll. The bar goes and its style bit with it, the client area
    // gains the bar's width with one WM_SIZE, and the position drops from 50 to 7.
    SetScrollRange(window, SB_VERT, 7, 7, TRUE);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL, 0u);
    EXPECT_TRUE(BarOf(window, SB_VERT)->isHidden());
    ASSERT_EQ(windows.Received(WM_SIZE).size(), 1u);
    EXPECT_EQ(ClientRectOf(window).right, before.right + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 7) << "the position kept within the new range";
    SetScrollRange(window, SB_VERT, 0, 10, TRUE);
    EXPECT_EQ(ClientRectOf(window).right, before.right) << "a range shows the bar again";
    EXPECT_FALSE(BarOf(window, SB_VERT)->isHidden());

    ShowScrollBar(window, SB_HORZ, TRUE);
    EXPECT_EQ(ClientRectOf(window).bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
    ASSERT_NE(BarOf(window, SB_HORZ), nullptr);
    // QRect::bottom() is the last row inside the rectangle, so the row after it is where the bar
    // must begin.
    EXPECT_EQ(ScreenTestRect(BarOf(window, SB_HORZ)).top(), ScreenTestRect(ClientOf(window)).bottom() + 1)
        << "the horizontal bar lies under the client area";
    ShowScrollBar(window, SB_BOTH, FALSE);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0u);
}

// A click on the arrow asks the window, and the thumb moves only as far as the window
// moves it with SetScrollPos; the release ends the action with SB_ENDSCROLL.
TEST_F(ScrollBarTest, ClicksSendScrollCodesAndTheProgramMovesTheThumb)
{
    SetScrollRange(window, SB_VERT, 0, 10, TRUE);
    bool follow = false;
    // With follow unset the handler takes the message and moves nothing, which shows that the bar
    // does not move its own thumb.
    windows.On(window, WM_VSCROLL, [&](HWND h, WPARAM code, LPARAM) {
        if (follow && code == SB_LINEDOWN)
            SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 1, TRUE);
        return 0;
    });
    QScrollBar* bar = BarOf(window, SB_VERT);
    QPoint downArrow(bar->width() / 2, bar->height() - 3);
    Press(bar, downArrow);
    EXPECT_THAT(Codes(), ElementsAre(SB_LINEDOWN)) << "sent at once";
    EXPECT_EQ(bar->value(), 0) << "the window did not move it";
    Press(bar, downArrow, QEvent::MouseButtonRelease);
    EXPECT_THAT(Codes(), ElementsAre(SB_LINEDOWN, SB_ENDSCROLL));

    follow = true;
    Press(bar, downArrow);
    Press(bar, downArrow, QEvent::MouseButtonRelease);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 1);

    windows.ClearLog();
    // 30 pixels above the lower end lies between the arrow and the thumb, which is near the top at
    // position 1 of 10.
    Press(bar, QPoint(bar->width() / 2, bar->height() - 30));
    Press(bar, QPoint(bar->width() / 2, bar->height() - 30), QEvent::MouseButtonRelease);
    EXPECT_THAT(Codes(), ElementsAre(SB_PAGEDOWN, SB_ENDSCROLL)) << "a click below the thumb";
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    SetScrollRange(window, SB_VERT, 0, 1000, TRUE);
    QScrollBar* bar = BarOf(window, SB_VERT);
    // QScrollBar's own initStyleOption is protected, so the option is filled from the bar's public
    // state. The style needs the range, page step and slider position to work out where the thumb
    // lies.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_FALSE(thumb.isEmpty());
    Press(bar, thumb.center());
    Press(bar, thumb.center() + QPoint(0, 60), QEvent::MouseMove);
    Press(bar, thumb.center() + QPoint(0, 60), QEvent::MouseButtonRelease);
    std::vector<WPARAM> codes = Codes();
    // At least one tracking message and the two closing ones are expected. The check also has to
    // stop the test before the iterator and index arithmetic below, which needs two entries.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_THAT(std::vector<WPARAM>(codes.end() - 2, codes.end()), ElementsAre(SB_THUMBPOSITION, SB_ENDSCROLL));
    // The last message but one is SB_THUMBPOSITION, and its low word holds the place where the
    // thumb was dropped.
    int dropped = LOWORD(windows.Received(WM_VSCROLL)[codes.size() - 2].LParam);
    EXPECT_GT(dropped, 100) << "the thumb's position in the range";
    EXPECT_EQ(HIWORD(windows.Received(WM_VSCROLL)[0].LParam), 0) << "no control for a window scroll bar";
    // No handler called SetScrollPos, so the position is still 0 and the thumb returns there after
    // the drag.
    EXPECT_EQ(bar->value(), 0) << "back where the program keeps it";
}
}  // namespace
