/*
 * Tests which window has the focus and the capture, and which cursor is set. The windows record
 * what they receive, so the tests check the order and the parameters of the messages as well as
 * the return values. The log is cleared before a step whose messages are compared in full. The
 * cursor tests rely on handles being shared, which lets them compare handles directly.
 */
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
class FocusCursorTest : public WindowsTest {
protected:
    RecordingWindows windows;
};

TEST_F(FocusCursorTest, FocusMovesWithKillThenSetAndActivatesItsTopLevelWindow)
{
    HWND frame = windows.Create("frame");
    HWND a = windows.Create("a", frame, 1);
    HWND b = windows.Create("b", frame, 2);
    HWND other = windows.Create("other");
    EXPECT_EQ(GetFocus(), other) << "a top-level window created visible is activated and takes the focus";
    // SetFocus returns the window that had the focus before, not the one that gets it.
    EXPECT_EQ(SetFocus(a), other);
    EXPECT_EQ(GetActiveWindow(), frame);
    windows.ClearLog();
    EXPECT_EQ(SetFocus(b), a);
    // Both children belong to the same active frame, so no WM_ACTIVATE may appear between the two
    // focus messages.
    ASSERT_EQ(windows.Log().size(), 2u);
    EXPECT_EQ(windows.Log()[0].Window, a);
    EXPECT_EQ(windows.Log()[0].Msg, WM_KILLFOCUS);
    // Each focus message names the other party: the loser is told who gains the focus, the gainer
    // who lost it.
    EXPECT_EQ(windows.Log()[0].WParam, b);
    EXPECT_EQ(windows.Log()[1].Window, b);
    EXPECT_EQ(windows.Log()[1].Msg, WM_SETFOCUS);
    EXPECT_EQ(windows.Log()[1].WParam, a);

    windows.ClearLog();
    SetFocus(other);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const ReceivedMessage& m : windows.Log())
        seen.emplace_back(m.Window, m.Msg);
    // Activation is settled before the focus moves. The old frame is deactivated first, then the
    // new one activated, and only then do the kill and set messages follow.
    EXPECT_THAT(seen, ElementsAre(std::pair{frame, WM_ACTIVATE}, std::pair{other, WM_ACTIVATE},
                                  std::pair{b, WM_KILLFOCUS}, std::pair{other, WM_SETFOCUS}));
    EXPECT_EQ(windows.Log()[0].WParam, WA_INACTIVE);
    EXPECT_EQ(windows.Log()[1].WParam, WA_ACTIVE);
    EXPECT_EQ(LOWORD(windows.Log()[1].LParam), frame);
    EXPECT_EQ(SetFocus(0xBEEF), 0) << "no focus for a window that does not exist";
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(FocusCursorTest, CaptureIsStateThatCancelModeReleases)
{
    HWND a = windows.Create("a");
    HWND b = windows.Create("b");
    EXPECT_EQ(SetCapture(a), 0);
    EXPECT_EQ(SetCapture(b), a);
    // Window a has already lost the capture to b, so cancelling it must leave b's capture alone.
    SendMessage(a, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), b) << "only the capture's own window gives it up";
    SendMessage(b, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), 0);
    SetCapture(a);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(FocusCursorTest, CursorsAreSharedAndShowCursorCounts)
{
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    ASSERT_NE(wait, 0);
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait) << "every load gives the same handle";
    EXPECT_NE(LoadCursor(0, IDC_ARROW), wait);
    // Instance 0 looks among the system's cursors and another instance among the program's own, so
    // equal numbers can mean different cursors.
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0) << "no such system cursor";
    HCURSOR program = LoadCursor(1, MAKEINTRESOURCE(2));
    EXPECT_NE(program, 0);
    EXPECT_EQ(LoadCursor(1, MAKEINTRESOURCE(2)), program);
    EXPECT_NE(LoadCursor(1, MAKEINTRESOURCE(3)), program);
    EXPECT_EQ(GetCursorShape(wait), CursorShape::Wait);

    HCURSOR before = SetCursor(wait);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_TRUE(DestroyCursor(wait));
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait) << "a shared cursor survives DestroyCursor";

    // ShowCursor returns the count after its change, so subtracting 1 gives the count before the
    // call. From a start of 0 the calls return 1, 0, -1 and 0, which leaves the count as it was
    // found.
    int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(ShowCursor(FALSE), start);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
    EXPECT_NE(LoadIcon(0, IDI_APPLICATION), 0);
    EXPECT_EQ(LoadIcon(1, "TRN_Icon"), LoadIcon(1, "TRN_Icon"));
}

TEST_F(FocusCursorTest, DefaultSetCursorAsksTheParentThenSetsTheClassCursor)
{
    WNDCLASS wc;
    // With DefWindowProc as the class's own procedure, the child shows the default handling and
    // nothing else.
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TarnelCursorTest";
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    RegisterClass(&wc);
    HWND parent = windows.Create("p");
    HWND child = CreateWindow("TarnelCursorTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 1, 0, nullptr);
    SetCursor(LoadCursor(0, IDC_ARROW));
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word.
    LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    EXPECT_TRUE(SendMessage(child, WM_SETCURSOR, child, overClient));
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_IBEAM));
    EXPECT_EQ(windows.Received(WM_SETCURSOR).size(), 1u) << "the parent was asked first";
    // A nonzero answer from the parent ends the default handling, so the child's class cursor is
    // not set.
    windows.On(parent, WM_SETCURSOR, [](HWND, WPARAM, LPARAM) {
        SetCursor(LoadCursor(0, IDC_WAIT));
        return LRESULT{TRUE};
    });
    SendMessage(child, WM_SETCURSOR, child, overClient);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT)) << "a parent that answers keeps its cursor";
    // The parent takes its child along. A class cannot be unregistered while one of its windows
    // still exists.
    DestroyWindow(parent);
    UnregisterClass("TarnelCursorTest", 0);
}
}  // namespace
