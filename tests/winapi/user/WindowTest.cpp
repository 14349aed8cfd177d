/*
 * Creates windows through the Win16 calls and checks what those calls return and which messages
 * arrive, in what order, while windows are created, used and destroyed. The shared recorder logs
 * messages and lets a test hook its own handler for a message, with or without naming a window.
 * Messages() filters the log to the listed kinds, so a list may also name messages that must not
 * have come. Where setup itself produces messages that would disturb a check, the log is cleared
 * or the queue drained first.
 */
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <set>

using ::testing::ElementsAre;

namespace {
constexpr UINT UM_A = WM_USER + 1;

class WindowTest : public WindowsTest {
protected:
    // gtest builds a new fixture for each test, so every test starts with a newly constructed
    // recorder.
    RecordingWindows windows;
};

TEST_F(WindowTest, CreationSendsItsMessagesBeforeReturning)
{
    std::string nameAtCreate;
    // Runs inside CreateWindow, before w has a value, so the handler must use the handle it is
    // given.
    windows.On(WM_CREATE, [&](HWND h, WPARAM, LPARAM lp) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        char text[32];
        GetWindowText(h, text, sizeof text);
        nameAtCreate = text;
        EXPECT_EQ(cs->cx, 300);
        EXPECT_EQ(cs->lpCreateParams, reinterpret_cast<LPVOID>(0x1234));
        return 0;
    });
    HWND w = CreateWindow("TarnelTestWindow", "Tarnel", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0,
                          reinterpret_cast<LPVOID>(0x1234));
    ASSERT_NE(w, 0);
    // WM_SHOWWINDOW and WM_DESTROY are in the filter to prove their absence: the style lacks
    // WS_VISIBLE, and nothing has destroyed the window.
    EXPECT_THAT(windows.Messages({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY}),
                ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE));
    EXPECT_EQ(nameAtCreate, "Tarnel") << "the caption is set by WM_NCCREATE";
    EXPECT_EQ(windows.Received(WM_SIZE)[0].WParam, SIZE_RESTORED);
    // The client area lies inside the sizing frame and below the caption.
    int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION) - 1;
    // The frame is lost on both sides, the caption once. With a frame of 4 and a caption of 19,
    // the client area would be 292 by 173 with its origin at (14, 43).
    EXPECT_EQ(windows.Received(WM_SIZE)[0].LParam, MAKELPARAM(300 - 2 * frame, 200 - 2 * frame - caption));
    EXPECT_EQ(windows.Received(WM_MOVE)[0].LParam, MAKELPARAM(10 + frame, 20 + frame + caption)) << "the client origin";
}

TEST_F(WindowTest, ACreateHandlerCanRefuseTheWindow)
{
    windows.On(WM_CREATE, [](HWND, WPARAM, LPARAM) { return -1; });
    EXPECT_EQ(windows.Create("refused"), 0);
    // A refused window still gets both destruction messages, so its procedure can release what it
    // allocated. WM_SIZE is listed to show that creation stops before sizing.
    EXPECT_THAT(windows.Messages({WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_SIZE}),
                ElementsAre(WM_CREATE, WM_DESTROY, WM_NCDESTROY));
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("TarnelTestWindow", "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0)
        << "a child needs a parent";
}

TEST_F(WindowTest, HandlesAreNeverZeroUniqueAndNotReusedAtOnce)
{
    std::set<HWND> seen;
    std::vector<HWND> made;
    for (int i = 0; i < 300; ++i) {
        HWND h = windows.Create("w");
        ASSERT_NE(h, 0);
        ASSERT_LT(h, 0xC000);
        ASSERT_NE(h, HWND_BROADCAST);
        // The set drops duplicates, so its size proves uniqueness, while the vector keeps creation
        // order for the checks on made[0] and made[1].
        seen.insert(h);
        made.push_back(h);
    }
    EXPECT_EQ(seen.size(), 300u);
    DestroyWindow(made[0]);
    EXPECT_FALSE(IsWindow(made[0]));
    EXPECT_NE(windows.Create("next"), made[0]) << "a freed handle waits before it names a new window";
    // Zero is a legal timer id to pass in, yet the result must be nonzero, because zero reports
    // failure.
    EXPECT_NE(SetTimer(made[1], 0, 100, nullptr), 0u);
    EXPECT_FALSE(IsWindow(0));
}

TEST_F(WindowTest, AFullWindowTableRefusesCreationUntilAWindowGoes)
{
    WNDCLASS wc;
    // With DefWindowProc as the procedure, the tens of thousands of windows made below bypass the
    // recorder and do not fill its log.
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TarnelPlain";
    RegisterClass(&wc);
    HWND last = 0;
    int made = 0;
    // The first zero handle ends the loop. h is out of scope by then, so last keeps the newest
    // valid handle for the reuse check.
    while (HWND h = CreateWindow("TarnelPlain", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr)) {
        last = h;
        ++made;
    }
    // Handles from 1 to 0xBFFF allow at most 49151 windows, so 40000 leaves room for handles that
    // are not available.
    EXPECT_GT(made, 40000) << "the table holds 16-bit handles below the atom range";
    EXPECT_EQ(CreateWindow("TarnelPlain", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    DestroyWindow(last);
    // In a full table the freed handle is the sole candidate, so it must come back at once instead
    // of waiting as it does when others are free.
    EXPECT_EQ(CreateWindow("TarnelPlain", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), last);
    // The windows have to go first, because a class with living windows cannot be unregistered.
    DestroyAllWindows();
    EXPECT_TRUE(UnregisterClass("TarnelPlain", 0));
}

TEST_F(WindowTest, DestructionReachesChildrenInWin16OrderAndForgetsTheWindow)
{
    HWND parent = windows.Create("p");
    HWND child = windows.Create("c", parent, 1);
    HWND grandchild = windows.Create("g", child, 2);
    // WS_POPUP turns the parent argument into an owner, so this window is destroyed with parent
    // without being one of its children.
    HWND owned = CreateWindow("TarnelTestWindow", "owned", WS_POPUP, 0, 0, 10, 10, parent, 0, 0, nullptr);
    // Focus, capture and timer are given to descendants, so the later checks show that state is
    // cleaned up for windows destroyed indirectly too.
    SetFocus(grandchild);
    SetCapture(child);
    SetTimer(child, 1, 100, nullptr);
    windows.ClearLog();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const ReceivedMessage& m : windows.Log()) {
        if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY)
            order.emplace_back(m.Window, m.Msg);
    }
    // Owned windows go first and completely. Then WM_DESTROY runs down the tree, while the
    // children still exist, and WM_NCDESTROY climbs back up, so a parent gets it after its
    // children have gone.
    EXPECT_THAT(order, ElementsAre(std::pair{owned, WM_DESTROY}, std::pair{owned, WM_NCDESTROY},
                                   std::pair{parent, WM_DESTROY}, std::pair{child, WM_DESTROY},
                                   std::pair{grandchild, WM_DESTROY}, std::pair{grandchild, WM_NCDESTROY},
                                   std::pair{child, WM_NCDESTROY}, std::pair{parent, WM_NCDESTROY}));
    for (HWND h : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetCapture(), 0);
    // FALSE means there was no timer left to kill: it went with its window.
    EXPECT_FALSE(KillTimer(child, 1));
    EXPECT_EQ(windows.Received(WM_KILLFOCUS).size(), 1u) << "the focus window hears that it loses the focus";
}

TEST_F(WindowTest, AWindowDestroyedInsideItsOwnHandlerIsFreedAfterItReturns)
{
    HWND w = windows.Create("w");
    HWND other = windows.Create("other");
    RunUntilIdle();  // the new windows paint first
    std::vector<std::string> after;
    windows.On(w, UM_A, [&](HWND h, WPARAM, LPARAM) {
        // Posted while the window is still alive, so that destruction has a queued message to
        // discard.
        PostMessage(h, UM_A, 0, 0);
        DestroyWindow(h);
        DestroyWindow(h);  // a second time is harmless
        char text[8] = "x";
        after.push_back(IsWindow(h) ? "alive" : "gone");
        // The buffer starts as "x" to show that it is emptied: the expected "0" is the length
        // followed by an empty text, whereas an untouched buffer would give "0x".
        after.push_back(std::to_string(GetWindowText(h, text, sizeof text)) + text);
        after.push_back(std::to_string(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)));
        after.push_back(PostMessage(h, UM_A, 0, 0) ? "posted" : "refused");
        return 77;
    });
    // The handler's result must still reach the sender although the window was destroyed while the
    // handler was running.
    EXPECT_EQ(SendMessage(w, UM_A, 0, 0), 77);
    EXPECT_THAT(after, ElementsAre("gone", "0", "0", "refused"));
    MSG msg;
    // A window argument of 0 matches messages for any window of the thread, so a leftover paint
    // for other would fail this check too. That is why the queue was drained at the start.
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "its queued message went with it";
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(WindowTest, TextGoesThroughTheWindowsOwnProcedure)
{
    HWND w = windows.Create("first");
    char buf[8];
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "first");
    SetWindowText(w, "Tarnel \xE9t\xE9 long");
    // Each \xE9 is one byte: 7 for "Tarnel " with its space, 3 for the accented word and 5 for "
    // long" make 15. The 8-byte buffer below then holds 7 of them and the NUL.
    EXPECT_EQ(GetWindowTextLength(w), 15);
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 7) << "cut to the buffer and terminated";
    EXPECT_STREQ(buf, "Tarnel ");
    windows.On(w, WM_GETTEXT, [](HWND, WPARAM size, LPARAM lp) {
        std::snprintf(reinterpret_cast<LPSTR>(lp), size, "%s", "own");
        return LRESULT{3};
    });
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "own");
    // buf still holds "own" here, so the empty string afterwards shows that the call clears the
    // buffer even without a window.
    EXPECT_EQ(GetWindowText(0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(WindowTest, ClassesAreFoundWithoutRegardToCaseAndHoldTheirWindows)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TarnelWnd-42";
    wc.hbrBackground = 7;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a class cannot be registered twice";
    HWND a = CreateWindow("tarnelwnd-42", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND b = CreateWindow("TARNELWND-42", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    char name[256];
    // The name comes back as it was registered, not in the lower case used to create this window.
    EXPECT_EQ(GetClassName(a, name, sizeof name), 12);
    EXPECT_STREQ(name, "TarnelWnd-42");
    // Set through one window and read through the other, because class words are stored once per
    // class. The call returns the former value.
    EXPECT_EQ(SetClassWord(a, GCW_HBRBACKGROUND, 9), 7);
    EXPECT_EQ(GetClassWord(b, GCW_HBRBACKGROUND), 9) << "the class brush is every window's";
    EXPECT_FALSE(UnregisterClass("TarnelWnd-42", 0)) << "not while windows of the class exist";
    DestroyWindow(a);
    DestroyWindow(b);
    EXPECT_TRUE(UnregisterClass("TarnelWnd-42", 0));
}

TEST_F(WindowTest, WindowWordsAndExtraBytes)
{
    HWND w = windows.Create("w");
    EXPECT_EQ(SetWindowLong(w, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 0), 0x12345678);
    // The long is stored low byte first as 78 56 34 12, so the word at offset 2 is made of 34 12,
    // which reads 0x1234.
    EXPECT_EQ(GetWindowWord(w, 2), 0x1234);
    int marker = 0;
    SetWindowLongPtr(w, 0, reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(w, 0)), &marker) << "a 64-bit pointer fits the extra bytes";
    // Four bytes from offset 6 would end at byte 10. The access overlaps the pointer's last two
    // bytes, but it is refused whole, not cut.
    EXPECT_EQ(SetWindowLong(w, 6, 1), 0) << "past the extra bytes nothing is written";
    EXPECT_EQ(GetWindowLong(w, 6), 0);
    EXPECT_NE(GetWindowLong(w, GWL_STYLE) & WS_VISIBLE, 0);
    // Static because a lambda that becomes a plain function pointer, here through the unary plus,
    // cannot capture a local.
    static int calls = 0;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) {
            ++calls;
            return DefWindowProc(h, m, wp, lp);
        })));
    SendMessage(w, UM_A, 0, 0);
    EXPECT_EQ(calls, 1) << "subclassed";
    // Puts the former procedure back, so that later messages, destruction included, reach the
    // recorder again.
    SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

TEST_F(WindowTest, RelationsFollowWin16)
{
    HWND frame = windows.Create("frame");
    HWND first = windows.Create("1", frame, 11);
    HWND second = windows.Create("2", frame, 12);
    HWND popup = CreateWindow("TarnelTestWindow", "popup", WS_POPUP, 0, 0, 10, 10, frame, 0, 0, nullptr);
    EXPECT_EQ(GetParent(first), frame);
    EXPECT_EQ(GetParent(popup), frame) << "a popup's parent is its owner";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), first) << "children in creation order";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    // The popup is owned, not a child, so it does not follow second in the sibling chain.
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetTopWindow(0), popup) << "the newest top-level window is on top";
    EXPECT_EQ(GetNextWindow(popup, GW_HWNDNEXT), frame);
    EXPECT_EQ(GetDlgItem(frame, 12), second);
    EXPECT_EQ(GetDlgCtrlID(second), 12);
    HWND bar = windows.Create("status", frame, static_cast<WORD>(-1));
    EXPECT_EQ(GetDlgCtrlID(bar), -1) << "the id -1 compares as Win16's int";
    EXPECT_EQ(GetDlgItem(frame, -1), bar);
    EXPECT_TRUE(IsChild(frame, second));
    EXPECT_FALSE(IsChild(frame, popup));
    // SetParent returns the former parent, and 0 when it refuses. After this move second lies
    // below first, so the reverse move further down would close a loop.
    EXPECT_EQ(SetParent(second, first), frame);
    EXPECT_TRUE(IsChild(first, second));
    EXPECT_EQ(SetParent(first, second), 0) << "a window cannot become its own descendant's child";
    RECT r;
    GetWindowRect(second, &r);
    EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(WindowTest, DisablingSendsCancelModeAndTakesTheFocus)
{
    HWND w = windows.Create("w");
    HWND child = windows.Create("c", w, 1);
    // The focus sits on the child and the capture on the parent: disabling the parent has to take
    // the focus from a descendant as well.
    SetFocus(child);
    SetCapture(w);
    windows.ClearLog();
    // The result tells whether the window was disabled before the call, hence FALSE here and TRUE
    // when it is enabled again.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_THAT(windows.Messages({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}),
                ElementsAre(WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE));
    EXPECT_EQ(GetCapture(), 0) << "default processing of WM_CANCELMODE releases the capture";
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));
}
}  // namespace
