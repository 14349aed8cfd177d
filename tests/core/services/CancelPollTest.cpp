/*
 * Checks the poll with which a long operation dispatches waiting messages and learns whether the
 * user has cancelled. A test queues keys and messages, calls PollCancel, and compares its result,
 * the boxes shown and what the windows received. Handlers on the frame and the status bar run
 * inside the poll, which lets a test nest a second poll or act in the middle of a freeze. The
 * cancel flag is global and outlives the poll that set it, so tests that run several cancelling
 * cases clear it in between.
 */
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "tests/core/FrameFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTick = 0x7F00;     // a private message of the test
constexpr UINT kNested = 0x7F01;   // its handler polls again
constexpr char kPlainCancel[] = "The last editing action has been cancelled.";
constexpr char kUndoCancel[] = "The last editing action has been cancelled. Consider the UNDO command!";

using CancelPoll = FrameFixture;

TEST_F(CancelPoll, EscCancelsOnceAndAnnouncesOnceWithTheUndoHintInsideAPhase)
{
    struct Case {
        const char* Name;
        bool InPhase;
        const char* Message;
    };
    for (const Case& c : {Case{"inside a busy phase", true, kUndoCancel}, Case{"outside", false, kPlainCancel}}) {
        SCOPED_TRACE(c.Name);
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        if (c.InPhase)
            BeginBusy();
        InjectKey(VK_ESCAPE, kNoModifier, frame);
        InjectText("ab", frame);  // typed ahead of the cancel: dropped
        EXPECT_TRUE(PollCancel());
        EXPECT_TRUE(PollCancel()) << "the cancel stays until the next phase begins";
        if (c.InPhase)
            EndBusy();
        // Dispatches whatever is still queued. Only after this do the empty key and character logs
        // prove that the typed-ahead input was discarded and not just held back.
        RunUntilIdle();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, c.Message);
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
        EXPECT_EQ(boxes.Boxes()[0].Owner, frame);
        EXPECT_TRUE(windows.Received(WM_KEYDOWN).empty());
        EXPECT_TRUE(windows.Received(WM_CHAR).empty());
        BeginBusy();
        EXPECT_FALSE(CancelRequested) << "a new phase clears the cancel";
        EndBusy();
        CancelRequested = false;
        windows.ClearLog();
    }
}

TEST_F(CancelPoll, NestedPollsThatSeeOneCancelAnnounceItOnce)
{
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    bool innerSawCancel = false;
    // Runs inside the outer poll: that poll dispatches kNested, the handler queues Esc, and the
    // inner poll finds it. Both polls then return true for the same cancel, yet only one box may
    // appear.
    windows.On(frame, kNested, [&](HWND, WPARAM, LPARAM) {
        InjectKey(VK_ESCAPE, kNoModifier, frame);
        innerSawCancel = PollCancel();
        return LRESULT(0);
    });
    BeginBusy();
    PostMessage(frame, kNested, 0, 0);
    EXPECT_TRUE(PollCancel());
    EndBusy();
    EXPECT_TRUE(innerSawCancel);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Each poll takes its level off again on return. A depth left above 0 would count against the
    // extra yield level in later polls.
    EXPECT_EQ(PollDepth, 0);
}

TEST_F(CancelPoll, ACancelSetBeforeThePollIsNotAnnouncedAgain)
{
    BoxAnswers boxes;  // no box expected
    BeginBusy();
    CancelRequested = true;
    // The flag is already up when the poll starts, so the poll returns true without a box even
    // though Esc is waiting as well.
    InjectKey(VK_ESCAPE, kNoModifier, frame);
    EXPECT_TRUE(PollCancel());
    EndBusy();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// After a cancel the typed-ahead keyboard, mouse and command input goes; what others posted
// and wait for, and the program's end, stay.
TEST_F(CancelPoll, PostedPrivateAndDdeMessagesAndQuitSurviveACancel)
{
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    windows.On(frame, kTick, [&](HWND, WPARAM, LPARAM) {
        // As a DDE failure report does: it stops the operation from inside a handler.
        CancelRequested = true;
        // Posted after the cancel is set but before the poll returns, so these are in the queue
        // when it discards input: the private and DDE messages must stay, the command must go.
        PostMessage(frame, UM_SEARCH_NEXT_DOCUMENT, 0, 0);
        PostMessage(frame, WM_DDE_ACK, 0, 0);
        PostMessage(frame, WM_COMMAND, 0xA000 + 1, 0);
        PostQuitMessage(7);
        return LRESULT(0);
    });
    BeginBusy();
    PostMessage(frame, kTick, 0, 0);
    // Queued behind the tick, so the text and the click are still waiting when its handler
    // cancels. The click would be dispatched in an ordinary busy poll; here the cancel removes it.
    InjectText("xy", frame);
    PostInputMessage(frame, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(PollCancel());
    EndBusy();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(QuitPending());
    RunUntilIdle();
    EXPECT_EQ(windows.Received(UM_SEARCH_NEXT_DOCUMENT).size(), 1u);
    EXPECT_EQ(windows.Received(WM_DDE_ACK).size(), 1u);
    EXPECT_TRUE(windows.Received(WM_COMMAND).empty());
    EXPECT_TRUE(windows.Received(WM_KEYDOWN).empty());
    EXPECT_TRUE(windows.Received(WM_LBUTTONDOWN).empty());
    MSG msg;
    // GetMessage returns 0 for WM_QUIT and gives the exit code in wParam, so the 7 shows that the
    // original quit code came through.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(CancelPoll, PauseFreezesUntilPauseOrEscWithLockedAndWorking)
{
    struct Case {
        const char* Name;
        WORD ResumeKey;
        bool Cancelled;
    };
    for (const Case& c : {Case{"second Pause", VK_PAUSE, false}, Case{"Esc", VK_ESCAPE, true}}) {
        SCOPED_TRACE(c.Name);
        BoxAnswers boxes;
        if (c.Cancelled)
            boxes.Answer(IDOK);
        // The status bar showing "Locked" sets the test going: a posted message still runs
        // during the freeze, typed keys do not, and only the resume key ends it.
        windows.On(statusBar, UM_SB_LOCKED, [&](HWND, WPARAM, LPARAM) {
            PostMessage(frame, kTick, 0, 0);
            return LRESULT(0);
        });
        // The chain is Pause, freeze, UM_SB_LOCKED, kTick, then these keys. The "q" must not end
        // the freeze; the resume key behind it does, and UM_SB_WORKING follows.
        windows.On(frame, kTick, [&](HWND, WPARAM, LPARAM) {
            InjectText("q", frame);
            InjectKey(c.ResumeKey, kNoModifier, frame);
            return LRESULT(0);
        });
        BeginBusy();
        // Forgets the messages sent by the start of the phase, so the trace below holds only those
        // of the freeze.
        windows.ClearLog();
        InjectKey(VK_PAUSE, kNoModifier, frame);
        EXPECT_EQ(PollCancel(), c.Cancelled);
        EndBusy();
        EXPECT_EQ(Trace({UM_SB_LOCKED, UM_SB_WORKING, kTick}),
                  (std::vector<std::pair<HWND, UINT>>{{statusBar, UM_SB_LOCKED}, {frame, kTick}, {statusBar, UM_SB_WORKING}}));
        EXPECT_TRUE(windows.Received(WM_KEYUP).empty());
        EXPECT_TRUE(windows.Received(WM_CHAR).empty());
        EXPECT_EQ(boxes.Boxes().size(), c.Cancelled ? 1u : 0u);
        CancelRequested = false;
    }
}

TEST_F(CancelPoll, QuitEndsAFreezeAndIsPostedAgain)
{
    windows.On(statusBar, UM_SB_LOCKED, [&](HWND, WPARAM, LPARAM) {
        PostQuitMessage(3);
        return LRESULT(0);
    });
    BeginBusy();
    InjectKey(VK_PAUSE, kNoModifier, frame);
    // A quit is not a cancel, so the result is false; the status bar still returns to "Working"
    // before the poll ends.
    EXPECT_FALSE(PollCancel());
    EndBusy();
    EXPECT_EQ(windows.Received(UM_SB_WORKING).size(), 1u);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(CancelPoll, KeyboardAndCommandsAreRefusedWhileBusyAndEverythingElseRuns)
{
    struct Case {
        UINT Message;
        bool Dispatched;
    };
    // Keyboard messages and the two command messages are refused; timer, mouse, DDE and private
    // messages pass. Outside a phase every row is allowed.
    const Case cases[] = {
        {WM_KEYDOWN, false},    {WM_KEYUP, false},      {WM_CHAR, false},      {WM_SYSKEYDOWN, false},
        {WM_SYSKEYUP, false},   {WM_SYSCHAR, false},    {WM_COMMAND, false},   {WM_SYSCOMMAND, false},
        {WM_TIMER, true},       {WM_LBUTTONDOWN, true}, {WM_MOUSEMOVE, true},  {WM_DDE_EXECUTE, true},
        {UM_SB_READING, true},  {kTick, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsMessageAllowedWhileBusy(c.Message)) << std::hex << c.Message << " outside a phase";
        BeginBusy();
        EXPECT_EQ(IsMessageAllowedWhileBusy(c.Message), c.Dispatched) << std::hex << c.Message;
        EndBusy();
    }

    BeginBusy();
    for (const Case& c : cases)
        PostMessage(frame, c.Message, 'K', 0);
    // No row carries Esc, as each is posted with 'K' for wParam, so the poll finds no cancel.
    EXPECT_FALSE(PollCancel());
    EndBusy();
    for (const Case& c : cases)
        EXPECT_EQ(windows.Received(c.Message).size(), c.Dispatched ? 1u : 0u) << std::hex << c.Message;
}

TEST_F(CancelPoll, ExtraYieldLevelBoundsHowDeepPollsPump)
{
    struct Case {
        const char* Name;
        bool On;
        std::int16_t Level;
        bool OuterPumps;
        bool InnerPumps;
    };
    // Counting the outermost poll as depth 0, a poll dispatches messages only if its depth is
    // below the level. At level 1 the outer poll has 0 < 1 and pumps, the inner one has 1 < 1 and
    // doesn't; at level 2 both pump. With the switch off there is no bound.
    const Case cases[] = {
        {"off", false, 0, true, true},
        {"level 0", true, 0, false, false},
        {"level 1", true, 1, true, false},
        {"level 2", true, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.ConfigurationSettings->ExtraYieldOn = c.On;
        Settings.ConfigurationSettings->ExtraYieldLevel = c.Level;
        bool innerPumped = false;
        windows.On(frame, kNested, [&](HWND, WPARAM, LPARAM) {
            PostMessage(frame, kTick, 0, 0);
            PollCancel();
            // Read here, inside the handler, because the outer poll or the final drain would
            // deliver the tick later anyway. At level 0 the handler hasn't run when the flag is
            // checked, so it is still false.
            innerPumped = !windows.Received(kTick).empty();
            return LRESULT(0);
        });
        windows.ClearLog();
        PostMessage(frame, kNested, 0, 0);
        PollCancel();
        EXPECT_EQ(!windows.Received(kNested).empty(), c.OuterPumps);
        EXPECT_EQ(innerPumped, c.InnerPumps);
        // Delivers what a bounded poll left in the queue, so that the next case doesn't start with
        // it.
        RunUntilIdle();
    }
    // Typing forces the switch on with level 0 for its duration; the user's values come back.
    Settings.ConfigurationSettings->ExtraYieldOn = 0;
    // Off with level 5 differs from the forced on with level 0 in both values, so the checks after
    // the scope show that each one is restored.
    Settings.ConfigurationSettings->ExtraYieldLevel = 5;
    {
        ExtraYieldLevelZero typing(ExtraYieldLevelZero::Switch::ForceOn);
        windows.ClearLog();
        PostMessage(frame, kTick, 0, 0);
        PollCancel();
        EXPECT_TRUE(windows.Received(kTick).empty());
    }
    EXPECT_EQ(Settings.ConfigurationSettings->ExtraYieldOn, 0);
    EXPECT_EQ(Settings.ConfigurationSettings->ExtraYieldLevel, 5);
    RunUntilIdle();

    // At the level a poll reports no cancel either: typing runs at level 0 and must not see
    // one left over from an earlier operation.
    Settings.ConfigurationSettings->ExtraYieldOn = 1;
    Settings.ConfigurationSettings->ExtraYieldLevel = 0;
    CancelRequested = true;
    EXPECT_FALSE(PollCancel());
}

TEST_F(CancelPoll, WithoutTheFrameNothingIsPumped)
{
    FrameAlive = false;
    PostMessage(frame, kTick, 0, 0);
    InjectKey(VK_ESCAPE, kNoModifier, frame);
    EXPECT_FALSE(PollCancel());
    BeginBusy();
    EXPECT_FALSE(BusyActive);
    EXPECT_EQ(Settings.ToolBarSettings->Enabled, 1);
    int clockReads = 0;
    // Counts readings: a delay that began to wait would have to read the clock and leave the count
    // above 0.
    SetClockSource([&] { return std::uint64_t(1000 + 7 * ++clockReads); });
    DelayWithMessages(5000);
    EXPECT_EQ(clockReads, 0) << "the delay does not even start";
    EXPECT_EQ(SavedCursor, 0);
    EXPECT_TRUE(windows.Received(kTick).empty());
    RunUntilIdle();
}

}  // namespace
