/*
 * Drives the message queue the way a program does and checks which message comes out, when, and
 * what it carries. Tests create recording windows, queue work by posting, injecting keys,
 * invalidating or setting timers, then either drain everything with RunUntilIdle and read the log,
 * or pull single messages with PeekMessage and GetMessage. New windows start with a paint pending,
 * so tests that depend on exact counts drain or clear the log after their set-up. Timer arithmetic
 * is checked on a FakeClock, while the tests of waiting run in real time and check lower bounds.
 */
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/kernel/Clock.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

using ::testing::ElementsAre;

namespace {
constexpr UINT UM_A = WM_USER + 1;
constexpr UINT UM_B = WM_USER + 2;
constexpr UINT UM_C = WM_USER + 3;
constexpr UINT UM_D = WM_USER + 4;

class QueueTest : public WindowsTest {
protected:
    // googletest builds a new fixture object for each test, so handlers and log entries belong to
    // one test's own recorder.
    RecordingWindows windows;
};

TEST_F(QueueTest, SentRunsAtOnceThenPostedThenInputThenPaintThenTimer)
{
    FakeClock clock;
    HWND w = windows.Create("w");
    windows.On(UM_A, [](HWND h, WPARAM, LPARAM) {
        // The post stands before the send, yet UM_B must be logged before UM_C: the send runs its
        // handler before it returns, while the post waits for the loop.
        PostMessage(h, UM_C, 0, 0);
        SendMessage(h, UM_B, 0, 0);
        return 0;
    });
    SetTimer(w, 7, 100, nullptr);
    clock.Advance(350);  // three periods: still one tick
    InvalidateRect(w, nullptr, TRUE);
    InjectKey('X', kNoModifier, w);
    // The work is set up in the reverse of the expected order, timer first and post last, so the
    // result can come from the priorities and not from the order of arrival.
    PostMessage(w, UM_A, 0, 0);
    windows.ClearLog();

    RunUntilIdle();

    // WM_CHAR was never injected. It is made from the key down while the loop runs and must still
    // get ahead of the key up that was already waiting.
    EXPECT_THAT(windows.Messages({UM_A, UM_B, UM_C, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_PAINT, WM_TIMER}),
                ElementsAre(UM_A, UM_B, UM_C, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_PAINT, WM_TIMER));
    KillTimer(w, 7);
}

TEST_F(QueueTest, QuitWaitsBehindPostedMessagesAndEndsGetMessage)
{
    HWND w = windows.Create("w");
    PostMessage(w, UM_A, 0, 0);
    // The quit is posted between two messages but is held back until the posted ones are gone, so
    // UM_B still comes out before it.
    PostQuitMessage(3);
    PostMessage(w, UM_B, 0, 0);
    InvalidateRect(w, nullptr, FALSE);

    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UM_A);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UM_B);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "the quit comes before the paint";
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    // Taking WM_QUIT uses it up, so a later loop would not end on the same quit.
    EXPECT_FALSE(QuitPending());
}

TEST_F(QueueTest, ModalLoopDispatchesUntilDoneAndPassesQuitOutward)
{
    HWND w = windows.Create("w");
    bool done = false;
    windows.On(UM_A, [&](HWND, WPARAM, LPARAM) {
        done = true;
        return 0;
    });
    PostMessage(w, UM_A, 0, 0);
    // RunModalLoop returns true when its condition ended it and false when a quit did. The flag is
    // set in the window's handler, so a true result also shows that the loop dispatched UM_A.
    EXPECT_TRUE(RunModalLoop([&] { return done; }));

    windows.On(UM_B, [](HWND, WPARAM, LPARAM) {
        PostQuitMessage(9);
        return 0;
    });
    PostMessage(w, UM_B, 0, 0);
    // This condition never holds, so the quit is the one way out. Its exit code 9 has to survive
    // being taken here and posted again.
    EXPECT_FALSE(RunModalLoop([] { return false; })) << "a nested loop ends on WM_QUIT";
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "and posts it again for the loop outside";
    EXPECT_EQ(msg.wParam, 9);
}

// One peek at a queue that holds three messages: UM_A for window a, the key down of K for a, and
// UM_B for window b. A peek that removes a message leaves 3 - 1 = 2; one that keeps it or finds
// nothing leaves 3.
struct FilterCase {
    const char* Name;
    bool OtherWindow;  // filter on the second window
    // Both ends belong to the range, so UM_B to UM_B passes exactly that message. Two zeros mean
    // no limit.
    UINT Min, Max;
    UINT Flags;
    UINT Expected;     // 0: nothing
    int LeftAfter;     // messages (posted and input) still queued after the call
};

class PeekFilterTest : public QueueTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PeekFilterTest, TakesTheFirstMessageThatPasses)
{
    const FilterCase& c = GetParam();
    HWND a = windows.Create("a");
    HWND b = windows.Create("b");
    // A paint left pending would break the count at the end: PM_REMOVE does not take a paint, so
    // the counting loop would keep getting it.
    RunUntilIdle();  // the new windows paint first
    PostMessage(a, UM_A, 0, 0);
    InjectKeyDown('K', a);
    PostMessage(b, UM_B, 0, 0);

    MSG msg;
    BOOL got = PeekMessage(&msg, c.OtherWindow ? b : 0, c.Min, c.Max, c.Flags);
    EXPECT_EQ(got != 0, c.Expected != 0);
    if (got) {
        EXPECT_EQ(msg.message, c.Expected);
    }
    int left = 0;
    // Nothing here calls TranslateMessage, so the key down adds no WM_CHAR and the total stays at
    // three at most.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD))
        ++left;
    EXPECT_EQ(left, c.LeftAfter);
}

// The two key range cases differ in the window alone. Without a window filter the peek skips UM_A
// and takes the key; with window b it finds nothing, because the key was injected for a and UM_B
// is out of range.
INSTANTIATE_TEST_SUITE_P(
    Filters, PeekFilterTest,
    ::testing::Values(FilterCase{"AnyRemove", false, 0, 0, PM_REMOVE, UM_A, 2},
                      FilterCase{"AnyKeep", false, 0, 0, PM_NOREMOVE, UM_A, 3},
                      FilterCase{"OneWindow", true, 0, 0, PM_REMOVE, UM_B, 2},
                      FilterCase{"KeyRangeSkipsPosted", false, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, WM_KEYDOWN, 2},
                      FilterCase{"RangeOfOne", false, UM_B, UM_B, PM_REMOVE, UM_B, 2},
                      FilterCase{"NothingInRange", false, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE, 0, 3},
                      FilterCase{"OtherWindowKeyRange", true, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, 0, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(QueueTest, PaintStaysUntilValidatedAndQuitIgnoresWindowFilters)
{
    HWND w = windows.Create("w");
    // Replacing the default handling leaves the update area in place, so the same paint can be
    // peeked again until ValidateRect clears it.
    windows.On(WM_PAINT, [](HWND, WPARAM, LPARAM) { return 0; });  // does not validate
    InvalidateRect(w, nullptr, TRUE);
    PostQuitMessage(0);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT) << "a window filter never takes the quit";
    EXPECT_TRUE(PeekMessage(&msg, w, 0, 0, PM_REMOVE)) << "PM_REMOVE does not take a paint";
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessage(&msg);
    EXPECT_TRUE(PeekMessage(&msg, w, WM_PAINT, WM_PAINT, PM_REMOVE)) << "still invalid";
    ValidateRect(w, nullptr);
    // The quit is still pending here. It takes the unfiltered peek on the next line to see it.
    EXPECT_FALSE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(QueueTest, DefaultPaintValidatesSoTheLoopGoesIdle)
{
    HWND w = windows.Create("w");
    HWND hidden = windows.Create("hidden", 0, 0, 0);
    RunUntilIdle();  // the shown window paints first
    // The two areas do not touch, and the update rectangle is the box around both: left min(10,
    // 50) = 10, top min(10, 5) = 5, right max(20, 60) = 60, bottom max(20, 8) = 20.
    RECT r{10, 10, 20, 20}, s{50, 5, 60, 8};
    InvalidateRect(w, &r, FALSE);
    InvalidateRect(w, &s, FALSE);
    InvalidateRect(hidden, nullptr, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 60);
    EXPECT_EQ(update.bottom, 20);
    EXPECT_FALSE(GetUpdateRect(hidden, &update, FALSE)) << "a hidden window collects no update area";
    windows.ClearLog();
    // Two invalidations give one paint. A count of 1 also shows that the default handling
    // validated the window, since an area left invalid would bring the paint back.
    EXPECT_EQ(RunUntilIdle(), 1);
    EXPECT_EQ(windows.Received(WM_PAINT).size(), 1u);
}

TEST_F(QueueTest, UpdateWindowPaintsAtOnceThenChildren)
{
    HWND parent = windows.Create("p");
    HWND child = windows.Create("c", parent, 5);
    InvalidateRect(parent, nullptr, FALSE);
    InvalidateRect(child, nullptr, FALSE);
    windows.ClearLog();
    // The paints must be in the log before any loop runs. RunUntilIdle then returns 0, because
    // nothing is left invalid for it to paint.
    UpdateWindow(parent);
    ASSERT_EQ(windows.Received(WM_PAINT).size(), 2u);
    EXPECT_EQ(windows.Received(WM_PAINT)[0].Window, parent);
    EXPECT_EQ(windows.Received(WM_PAINT)[1].Window, child);
    EXPECT_EQ(RunUntilIdle(), 0);
}

TEST_F(QueueTest, PostingFailsForAGoneWindowAndItsQueuedMessagesGoWithIt)
{
    HWND a = windows.Create("a");
    HWND b = windows.Create("b");
    PostMessage(a, UM_A, 0, 0);
    PostMessage(b, UM_B, 0, 0);
    // UM_A is already queued at this point and must vanish with its window, while UM_B for the
    // other window stays.
    DestroyWindow(a);
    EXPECT_FALSE(PostMessage(a, UM_C, 0, 0));
    EXPECT_FALSE(PostMessage(0xBEEF, UM_C, 0, 0));
    // The post succeeds, but with no window to dispatch to, UM_D does not show up in the
    // recorder's list below.
    EXPECT_TRUE(PostMessage(0, UM_D, 0, 0)) << "a message for no window is the program's";
    windows.ClearLog();
    RunUntilIdle();
    EXPECT_THAT(windows.Messages({UM_A, UM_B, UM_C, UM_D}), ElementsAre(UM_B));
    // A send to the destroyed window reaches no handler and gives 0.
    EXPECT_EQ(SendMessage(a, UM_A, 0, 0), 0);
}

TEST_F(QueueTest, BroadcastReachesEveryTopLevelWindow)
{
    HWND a = windows.Create("a");
    HWND b = windows.Create("b");
    HWND child = windows.Create("c", a, 1);
    SendMessage(HWND_BROADCAST, UM_A, 1, 2);
    PostMessage(HWND_BROADCAST, UM_B, 3, 4);
    RunUntilIdle();
    // The same recipients are expected for the sent and the posted broadcast. The order among
    // top-level windows is left open, so the comparison ignores it.
    for (UINT m : {UM_A, UM_B}) {
        std::vector<HWND> reached;
        for (const ReceivedMessage& r : windows.Received(m))
            reached.push_back(r.Window);
        EXPECT_THAT(reached, ::testing::UnorderedElementsAre(a, b)) << "not the child " << child;
    }
}

TEST_F(QueueTest, ReentrantSendsNestAndReturnTheirResults)
{
    HWND a = windows.Create("a");
    HWND b = windows.Create("b");
    std::vector<std::string> trace;
    windows.On(a, UM_A, [&](HWND, WPARAM depth, LPARAM) {
        trace.push_back("a" + std::to_string(depth) + "{");
        LRESULT r = depth < 3 ? SendMessage(b, UM_B, depth, 0) : 100;
        trace.push_back("}a" + std::to_string(depth));
        return r + 1;
    });
    windows.On(b, UM_B, [&](HWND, WPARAM depth, LPARAM) {
        trace.push_back("b" + std::to_string(depth));
        return SendMessage(a, UM_A, static_cast<WPARAM>(depth + 1), 0) * 10;
    });
    // Depth 3 ends the recursion with 100 + 1 = 101. Going outward, b2 returns 1010, a2 1011, b1
    // 10110 and a1 10111. A result lost or mixed up between nested sends would change the number,
    // and the trace shows that the inner calls finish first.
    EXPECT_EQ(SendMessage(a, UM_A, 1, 0), ((101 * 10 + 1) * 10) + 1);
    EXPECT_THAT(trace, ElementsAre("a1{", "b1", "a2{", "b2", "a3{", "}a3", "}a2", "}a1"));
}

TEST_F(QueueTest, ProgramTimerCallsItsProcedureButAForgedTickCallsNothing)
{
    FakeClock clock;
    // The timer procedure must convert to a plain function pointer, so the lambda cannot capture
    // and counts in a static. The reset on the next line matters when the test is repeated in one
    // process.
    static int calls = 0;
    calls = 0;
    // With no window and id 0 the call picks the id itself, and the returned value is what
    // KillTimer needs at the end.
    UINT id = SetTimer(0, 0, 100, [](HWND, UINT, UINT, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    AdvanceAndRun(clock, 100, 100);
    EXPECT_EQ(calls, 1);
    HWND w = windows.Create("w");
    MSG forged{};
    forged.hwnd = w;
    forged.message = WM_TIMER;
    forged.wParam = 1;
    // The unary plus turns the lambda into a function pointer, which the cast needs. Adding 100
    // would set a call made through this message apart from a regular tick.
    forged.lParam = reinterpret_cast<LPARAM>(+[](HWND, UINT, UINT, DWORD) { calls += 100; });
    DispatchMessage(&forged);
    EXPECT_EQ(calls, 1) << "only a registered timer procedure is called";
    EXPECT_TRUE(KillTimer(0, id));
}

TEST_F(QueueTest, TimersTickOnTheProgramClockCoalescedAndNotFasterThanTheGranularity)
{
    FakeClock clock;
    HWND w = windows.Create("w");
    SetTimer(w, 1, 1, nullptr);      // a "1 ms" timer
    SetTimer(w, 2, 1000, nullptr);
    // Adds up the logged ticks of one timer. The log is not cleared in this test, so the expected
    // numbers are running totals.
    auto ticks = [&](WPARAM id) {
        int n = 0;
        for (const ReceivedMessage& r : windows.Received(WM_TIMER))
            n += r.WParam == id;
        return n;
    };
    // A 1 ms timer is slowed to the 55 ms granularity: nothing has ticked at 54, and the next
    // millisecond brings the first tick.
    AdvanceAndRun(clock, 54);
    EXPECT_EQ(ticks(1), 0);
    AdvanceAndRun(clock, 1);
    EXPECT_EQ(ticks(1), 1);
    // Brings the clock to 1000 ms in all. Ticks at 55, 110 and so on up to 990 make 18 for the
    // first timer, and the second has just reached its first period.
    AdvanceAndRun(clock, 1000 - 55, 5);
    EXPECT_EQ(ticks(1), 18);
    EXPECT_EQ(ticks(2), 1);
    clock.Advance(5000);  // a long stall gives one tick per timer, not a burst
    RunUntilIdle();
    EXPECT_EQ(ticks(2), 2);
    SetTimer(w, 2, 200, nullptr);  // re-arming replaces the period
    // The tick after 200 ms shows that the new period counts from the re-arming; the old one of
    // 1000 ms would still be running.
    AdvanceAndRun(clock, 200, 200);
    EXPECT_EQ(ticks(2), 3);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 2)) << "a destroyed window's timers go with it";
    EXPECT_EQ(SetTimer(w, 3, 100, nullptr), 0u);
}

// Qt calls the program back (a close request, a message from another process) from inside
// a pump of PeekMessage; a cancel poll run there must go on letting Qt deliver input.
TEST_F(QueueTest, APollInsideCodeThatQtCalledStillSeesWhatQtDeliversLater)
{
    HWND w = windows.Create("w");
    RunUntilIdle();
    bool pollRan = false, seen = false;
    // The callback is not run here. It waits until something lets Qt process events, which is the
    // PeekMessage further down, so its body runs nested inside that call.
    ScheduleInMessageLoop(0, [&] {
        pollRan = true;
        // Scheduled from inside the first callback, so UM_A can arrive only if the polls in the
        // loop below let Qt run again, one level deeper.
        ScheduleInMessageLoop(0, [w] { PostMessage(w, UM_A, 0, 0); });
        DWORD start = GetTickCount();
        MSG msg;
        // The unsigned difference stays right when the tick count wraps, and the 2000 ms limit
        // turns a message that never comes into a failed check instead of a hang.
        while (!seen && GetTickCount() - start < 2000) {
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                seen = msg.message == UM_A;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the next poll lets Qt run
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    ASSERT_TRUE(pollRan) << "the callback ran inside the poll's pump";
    EXPECT_TRUE(seen);
}

TEST_F(QueueTest, GetMessageWaitsInQtUntilAQtCallbackPosts)
{
    HWND w = windows.Create("w");
    RunUntilIdle();
    // The queue is empty when GetMessage is called, so it has to wait in a way that still lets
    // this callback run.
    ScheduleInMessageLoop(30, [w] { PostMessage(w, UM_A, 0, 0); });
    DWORD start = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UM_A);
    // The bound lies 5 ms under the delay, which leaves room for clock rounding but still catches
    // a call that returns without waiting.
    EXPECT_GE(GetTickCount() - start, 25u);
}

TEST_F(QueueTest, GetMessageWakesForARealTimer)
{
    HWND w = windows.Create("w");
    RunUntilIdle();
    // There is no FakeClock here, so real time has to pass. The 60 ms period lies above the 55 ms
    // granularity and is not stretched by it.
    SetTimer(w, 4, 60, nullptr);
    DWORD start = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(GetTickCount() - start, 55u);
    KillTimer(w, 4);
}

// One key press with its modifiers and the single character message it should give, or none.
struct CharCase {
    const char* Name;
    WORD Key;
    unsigned Modifiers;
    UINT CharMessage;  // 0: no character
    int Character;
};

class TranslateTest : public QueueTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TranslateTest, MakesTheCp1252CharacterOfTheKey)
{
    const CharCase& c = GetParam();
    HWND w = windows.Create("w");
    InjectKey(c.Key, c.Modifiers, w);
    RunUntilIdle();
    std::vector<ReceivedMessage> chars = windows.Received(WM_CHAR);
    // Both kinds of character message are gathered in one list, so an extra character or one of
    // the wrong kind fails the checks below.
    for (const ReceivedMessage& m : windows.Received(WM_SYSCHAR))
        chars.push_back(m);
    if (!c.CharMessage) {
        EXPECT_TRUE(chars.empty());
        return;
    }
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].Msg, c.CharMessage);
    EXPECT_EQ(chars[0].WParam, c.Character);
}

// Ctrl with a letter gives its place in the alphabet, A 1 and Z 26, with or without Shift. Ctrl
// and the left bracket give 27, the same as Escape. Alt alone changes the message to WM_SYSCHAR,
// while Ctrl and Alt together give no character.
INSTANTIATE_TEST_SUITE_P(
    UsKeyboard, TranslateTest,
    ::testing::Values(CharCase{"Letter", 'A', kNoModifier, WM_CHAR, 'a'},
                      CharCase{"ShiftLetter", 'A', kShift, WM_CHAR, 'A'},
                      CharCase{"CtrlA", 'A', kCtrl, WM_CHAR, 1},
                      CharCase{"CtrlShiftZ", 'Z', kCtrl | kShift, WM_CHAR, 26},
                      CharCase{"ShiftDigit", '1', kShift, WM_CHAR, '!'},
                      CharCase{"CtrlBracket", VK_OEM_4, kCtrl, WM_CHAR, 27},
                      CharCase{"ShiftQuote", VK_OEM_7, kShift, WM_CHAR, '"'},
                      CharCase{"Escape", VK_ESCAPE, kNoModifier, WM_CHAR, 27},
                      CharCase{"Enter", VK_RETURN, kNoModifier, WM_CHAR, 13},
                      CharCase{"CtrlEnter", VK_RETURN, kCtrl, WM_CHAR, 10},
                      CharCase{"CtrlBackspace", VK_BACK, kCtrl, WM_CHAR, 127},
                      CharCase{"AltLetter", 'X', kAlt, WM_SYSCHAR, 'x'},
                      CharCase{"CtrlAltLetter", 'X', kCtrl | kAlt, 0, 0},
                      CharCase{"FunctionKey", VK_F5, kNoModifier, 0, 0},
                      CharCase{"ArrowKey", VK_LEFT, kShift, 0, 0},
                      CharCase{"KeypadWithoutNumLock", VK_NUMPAD7, kNoModifier, 0, 0},
                      CharCase{"KeypadPlus", VK_ADD, kNoModifier, WM_CHAR, '+'}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(QueueTest, CharacterFollowsItsKeyDownBeforeLaterKeysWithItsLParam)
{
    HWND w = windows.Create("w");
    std::vector<int> shiftDuringKey;
    windows.On(WM_KEYDOWN, [&](HWND, WPARAM vk, LPARAM) {
        // GetKeyState is negative while a key is down. Shift's own key down is left out, so the
        // list holds one entry for each other key.
        if (vk != VK_SHIFT)
            shiftDuringKey.push_back(GetKeyState(VK_SHIFT) < 0);
        return 0;
    });
    // The whole input is queued before the loop runs. The state of Shift must therefore be the one
    // at each message's place in the queue, not the one after the last injected key.
    InjectText("aB", w);
    InjectKey(VK_CAPITAL, kNoModifier, w);
    InjectText("c", w);
    windows.ClearLog();
    RunUntilIdle();
    std::vector<std::string> seen;
    for (const ReceivedMessage& m : windows.Log()) {
        if (m.Msg == WM_CHAR)
            seen.push_back(std::string("char ") + static_cast<char>(m.WParam));
        else if (m.Msg == WM_KEYDOWN && m.WParam != VK_SHIFT && m.WParam != VK_CAPITAL)
            seen.push_back(std::string("down ") + static_cast<char>(m.WParam));
    }
    EXPECT_THAT(seen, ElementsAre("down A", "char a", "down B", "char B", "down C", "char C"));
    // The four entries stand for A, B, Caps Lock and C, and B is the one typed with Shift.
    EXPECT_THAT(shiftDuringKey, ElementsAre(0, 1, 0, 0)) << "the key state follows the queue";
    std::vector<ReceivedMessage> downs = windows.Received(WM_KEYDOWN), chars = windows.Received(WM_CHAR);
    EXPECT_EQ(chars[0].LParam, downs[0].LParam);
    EXPECT_EQ((downs[0].LParam >> 16) & 0xFF, 0x1E) << "the set-1 scan code of A";
    EXPECT_EQ(downs[0].LParam & 0xFFFF, 1) << "repeat count";
}

TEST_F(QueueTest, KeyLParamsCarryScanCodeExtendedAndTransitionBits)
{
    // The low word is the repeat count 1. In the high word 0x0153 is the extended bit 0x0100 plus
    // scan code 0x53; 0xC045 below is the transition and previous-state bits plus 0x45; 0x2021 is
    // the Alt bit 0x2000 plus 0x21.
    EXPECT_EQ(KeyMessageLParam(VK_DELETE, false, false, false), MAKELPARAM(1, 0x0153));
    EXPECT_EQ(static_cast<DWORD>(KeyMessageLParam(VK_PAUSE, true, false, true)), 0xC0450001u);
    EXPECT_EQ(KeyMessageLParam('F', false, true, false), MAKELPARAM(1, 0x2021));
    // Mapping type 1 goes from scan code to virtual key, and type 2 from virtual key to unshifted
    // character.
    EXPECT_EQ(MapVirtualKey(0x1E, 1), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKey(VK_OEM_2, 2), static_cast<UINT>('/'));
}
}  // namespace
