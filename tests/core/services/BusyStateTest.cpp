/*
 * Checks the busy phases, their nesting and suspension, and the delay that goes on dispatching
 * messages while it waits. The busy state is global: a test begins a phase, reads the flags, tool
 * bar, capture or cursor, ends it and looks again. The messages recorded by the fixture's windows
 * show what the status bar was told. The delay tests supply their own clock and learn the cursor
 * in force during the wait from a message that the frame handles meanwhile.
 */
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "tests/core/FrameFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTick = 0x7F00;

using BusyState = FrameFixture;

TEST_F(BusyState, APhaseGreysTheToolBarCapturesTheMouseAndShowsWorking)
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(arrow);
    BeginBusy();
    EXPECT_TRUE(BusyActive);
    EXPECT_TRUE(BusyUndoHint);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 0);
    EXPECT_EQ(GetCapture(), frame);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
    // SavedCursor holds the cursor that the hourglass replaced; 0 afterwards means that none is
    // waiting to be put back.
    EXPECT_EQ(SavedCursor, arrow);
    EndBusy();
    EXPECT_FALSE(BusyActive);
    EXPECT_FALSE(BusyUndoHint);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 1);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SavedCursor, 0);
    EXPECT_EQ(Trace({UM_SB_BUSY, UM_SB_CLEAR}),
              (std::vector<std::pair<HWND, UINT>>{{statusBar, UM_SB_BUSY}, {statusBar, UM_SB_CLEAR}}));
}

TEST_F(BusyState, OnlyTheOutermostEndEndsANestedPhase)
{
    BeginBusy();
    BeginBusy();  // an operation inside another, such as a dictionary loaded during a check
    EndBusy();
    EXPECT_TRUE(BusyActive);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 0);
    EXPECT_EQ(GetCapture(), frame);
    EndBusy();
    EXPECT_FALSE(BusyActive);
    EXPECT_EQ(BusyNesting(), 0);
    EndBusy();  // an extra end, as after a phase that never began, changes nothing
    EXPECT_EQ(BusyNesting(), 0);
    // The nesting count went 1, 2, 1, 0 and stayed at 0 for the extra end; only the step from 0 to
    // 1 told the status bar.
    EXPECT_EQ(windows.Received(UM_SB_BUSY).size(), 1u);
}

TEST_F(BusyState, APhaseShowsThePointerThatTypingHid)
{
    // ShowCursor returns the new display count. If this hide takes it from 0 to -1, the phase must
    // raise it to 0 again for the second hide to return -1 too; otherwise that one would return
    // -2.
    int hidden = ShowCursor(FALSE);
    MousePointerShown = false;
    BeginBusy();
    EndBusy();
    EXPECT_TRUE(MousePointerShown);
    EXPECT_EQ(ShowCursor(FALSE), hidden);
    ShowCursor(TRUE);
}

TEST_F(BusyState, ASuspensionLiftsAPhaseForItsScopeAndPutsBothFlagsBack)
{
    BeginBusy();
    BusyUndoHint = false;  // a search that marked its find clears the hint
    {
        BusySuspension suspension;
        EXPECT_FALSE(BusyActive);
        // Leaving the scope must overwrite this with the false found on entry, while BusyActive
        // returns to true.
        BusyUndoHint = true;
    }
    EXPECT_TRUE(BusyActive);
    EXPECT_FALSE(BusyUndoHint);
    EXPECT_EQ(BusyNesting(), 1);
    EndBusy();
    {
        BusySuspension outsideAPhase;
    }
    EXPECT_FALSE(BusyActive);
}

class Delay : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Every reading of the clock moves it on, so a delay of seconds ends after a few
        // short waits.
        SetClockSource([this] { return now += 200; });
        windows.On(frame, kTick, [this](HWND, WPARAM, LPARAM) {
            cursorDuringDelay = GetCursor();
            return LRESULT(0);
        });
    }
    // Reading this member directly doesn't advance it, only the clock source does. At 200 ms a
    // reading, 2500 ms take at least 13 readings.
    std::uint64_t now = 1000;
    HCURSOR cursorDuringDelay = 0;
};

TEST_F(Delay, ZeroReturnsAtOnceAndShortDelaysKeepTheCursor)
{
    PostMessage(frame, kTick, 0, 0);
    std::uint64_t start = now;
    // A zero delay neither reads the clock nor dispatches the queued tick, which is left for the
    // next delay to deliver.
    DelayWithMessages(0);
    EXPECT_EQ(now, start);
    EXPECT_TRUE(windows.Received(kTick).empty());

    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(arrow);
    DelayWithMessages(2500);
    EXPECT_GE(now - start, 2500u);
    EXPECT_EQ(cursorDuringDelay, arrow);
    EXPECT_TRUE(windows.Received(UM_SB_CLEAR).empty());
}

TEST_F(Delay, OverTwoAndAHalfSecondsShowsTheHourglassAndEndsTheBusyState)
{
    SetCursor(LoadCursor(0, IDC_ARROW));
    PostMessage(frame, kTick, 0, 0);
    std::uint64_t start = now;
    // One millisecond decides: 2500 still leaves the cursor alone, 2501 brings the hourglass.
    DelayWithMessages(2501);
    EXPECT_GE(now - start, 2501u);
    EXPECT_EQ(cursorDuringDelay, LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(SavedCursor, 0);
    EXPECT_EQ(windows.Received(UM_SB_CLEAR).size(), 1u);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 1);
}

TEST_F(Delay, InsideAPhaseOnlyTheCursorGoesBack)
{
    StatusBarHandle = 0;  // so the phase sets no hourglass of its own
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(arrow);
    BeginBusy();
    PostMessage(frame, kTick, 0, 0);
    DelayWithMessages(3000);
    EXPECT_EQ(cursorDuringDelay, LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_TRUE(BusyActive);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 0);
    EndBusy();
}

TEST_F(Delay, EndsOnACancelOnTheFramesEndAndOnQuit)
{
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    windows.On(frame, kTick, [](HWND, WPARAM, LPARAM) {
        CancelRequested = true;
        return LRESULT(0);
    });
    PostMessage(frame, kTick, 0, 0);
    std::uint64_t start = now;
    DelayWithMessages(60000);
    EXPECT_LT(now - start, 5000u) << "far short of the 60 s asked for";

    // Left set, the cancel could end the next delay by itself and hide whether the frame's end
    // does.
    CancelRequested = false;
    windows.On(frame, kTick, [](HWND, WPARAM, LPARAM) {
        FrameAlive = false;  // the frame is being destroyed
        return LRESULT(0);
    });
    PostMessage(frame, kTick, 0, 0);
    start = now;
    DelayWithMessages(60000);
    EXPECT_LT(now - start, 5000u) << "far short of the 60 s asked for";

    FrameAlive = true;
    PostQuitMessage(0);
    start = now;
    DelayWithMessages(60000);
    EXPECT_LT(now - start, 5000u) << "far short of the 60 s asked for";
    // The delay stops at the quit but leaves it pending, so that an outer message loop still sees
    // it.
    EXPECT_TRUE(QuitPending());
}

}  // namespace
