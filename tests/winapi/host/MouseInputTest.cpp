/*
 * Feeds host mouse and wheel events to windows and checks which messages come out, for which
 * window, in what order and with what parameters. Input enters as a Qt event sent straight to a
 * widget or through ClickHost; part of the work happens during that call, and queued messages
 * arrive when RunUntilIdle pumps the loop. What the windows receive is logged in windows, and
 * Sequence filters that log. Tests therefore settle the windows, clear the log, inject input and
 * pump again before reading it, except where they check what happens without the pump.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/CursorImage.h"
#include "winapi/user/Focus.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Default filter for Sequence. Activation and focus are in it so that their order relative to the
// clicks can be checked; unlisted messages, such as painting, cannot upset an exact comparison.
constexpr UINT kMouse[] = {WM_MOUSEMOVE,     WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                           WM_RBUTTONUP,     WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE, WM_SETFOCUS,      WM_KILLFOCUS,
                           WM_ACTIVATE,      WM_MOUSEACTIVATE, WM_SETCURSOR};

class MouseInputTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterRecordedClass("TarnelDoubleClicks", CS_DBLCLKS, 0, LoadCursor(0, IDC_IBEAM));
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        // Runs after the base teardown, in reverse of SetUp, because Win32 refuses to unregister a
        // class that still has windows.
        UnregisterClass("TarnelDoubleClicks", 0);
    }

    // Returns (window, message) pairs in order of arrival, so one comparison checks both order and
    // target. An empty list selects kMouse, not nothing.
    std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> only = {})
    {
        std::vector<std::pair<HWND, UINT>> seen;
        for (const ReceivedMessage& m : windows.Log()) {
            bool wanted = only.size() ? std::find(only.begin(), only.end(), m.Msg) != only.end()
                                      : std::find(std::begin(kMouse), std::end(kMouse), m.Msg) != std::end(kMouse);
            if (wanted)
                seen.emplace_back(m.Window, m.Msg);
        }
        return seen;
    }

    // A real Qt mouse event on the client widget of the window, at client coordinates.
    void Mouse(HWND hwnd, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* client = ClientOf(hwnd);
        QPoint local(x, y);
        // Qt reports a move with no button of its own, so button is ignored for moves and a drag
        // is expressed through held. For presses and releases held is the state after the event: a
        // left press includes LeftButton, a left release does not.
        QMouseEvent e(type, local, client->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
        QCoreApplication::sendEvent(client, &e);
    }
};

// The activating click: the window is activated and focused while the press is handled
// from the desktop, so WM_SETFOCUS comes before the click's WM_LBUTTONDOWN.
TEST_F(MouseInputTest, FocusArrivesBeforeTheClickThatActivatesAWindow)
{
    HWND a = windows.Create("a");
    HWND b = CreateWindow("TarnelTestWindow", "b", WS_POPUP | WS_VISIBLE, 300, 0, 200, 100, 0, 0, 0, nullptr);
    // a must be active first; otherwise the press on b would have no window to deactivate, and a
    // would get no WM_ACTIVATE or WM_KILLFOCUS.
    SetActiveWindow(a);
    RunUntilIdle();
    windows.ClearLog();
    Mouse(b, QEvent::MouseButtonPress, 20, 30, Qt::LeftButton, Qt::LeftButton);
    Mouse(b, QEvent::MouseButtonRelease, 20, 30);
    RunUntilIdle();
    // The two WM_SETCURSOR belong to the press and the release and are sent while the host events
    // are handled; the button messages wait in the queue until the loop runs, so both come last.
    EXPECT_THAT(Sequence(), ElementsAre(std::pair{b, WM_MOUSEACTIVATE}, std::pair{a, WM_ACTIVATE}, std::pair{b, WM_ACTIVATE},
                                        std::pair{a, WM_KILLFOCUS}, std::pair{b, WM_SETFOCUS}, std::pair{b, WM_SETCURSOR},
                                        std::pair{b, WM_SETCURSOR}, std::pair{b, WM_LBUTTONDOWN}, std::pair{b, WM_LBUTTONUP}));
    // These stop the test before the indexing below could run past a short list. Entry 0 of
    // WM_ACTIVATE is a losing activation, entry 1 is b gaining it.
    ASSERT_EQ(windows.Received(WM_ACTIVATE).size(), 2u);
    ASSERT_EQ(windows.Received(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(windows.Received(WM_ACTIVATE)[1].WParam, WA_CLICKACTIVE);
    EXPECT_EQ(windows.Received(WM_LBUTTONDOWN)[0].LParam, MAKELPARAM(20, 30));
    EXPECT_EQ(windows.Received(WM_LBUTTONDOWN)[0].WParam, MK_LBUTTON);
    EXPECT_EQ(windows.Received(WM_LBUTTONUP)[0].WParam, 0);
    // The low word is the hit code, the high word the mouse message that caused the query; entry 0
    // comes from the press.
    EXPECT_EQ(windows.Received(WM_SETCURSOR)[0].LParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));

    // A window may refuse the activation, or eat the click.
    windows.On(a, WM_MOUSEACTIVATE, [](HWND, WPARAM, LPARAM) { return MA_NOACTIVATE; });
    windows.ClearLog();
    ClickHost(a, 5, 5);
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), b);
    // MA_NOACTIVATE blocks only the activation: b stays active, yet a still gets the press.
    EXPECT_EQ(windows.Received(WM_LBUTTONDOWN).size(), 1u);
    windows.On(a, WM_MOUSEACTIVATE, [](HWND, WPARAM, LPARAM) { return MA_ACTIVATEANDEAT; });
    windows.ClearLog();
    ClickHost(a, 5, 5);
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(windows.Received(WM_LBUTTONDOWN).empty()) << "the activating click was eaten";
    // Only the press is swallowed, so a window can see a release without a matching press.
    EXPECT_EQ(windows.Received(WM_LBUTTONUP).size(), 1u);
}

TEST_F(MouseInputTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND plain = windows.Create("plain");
    HWND wants = CreateWindow("TarnelDoubleClicks", "d", WS_POPUP | WS_VISIBLE, 300, 0, 200, 100, 0, 0, 0, nullptr);
    RunUntilIdle();
    windows.ClearLog();
    // The last argument makes this a double click: press, release, press, release. Only the second
    // press depends on the class: WM_LBUTTONDBLCLK takes the place of WM_LBUTTONDOWN, it does not
    // follow it.
    ClickHost(wants, 10, 10, kHostLeftButton, 0, true);
    ClickHost(plain, 10, 10, kHostLeftButton, 0, true);
    RunUntilIdle();
    auto buttons = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    EXPECT_THAT(Sequence(buttons), ElementsAre(std::pair{wants, WM_LBUTTONDOWN}, std::pair{wants, WM_LBUTTONUP},
                                               std::pair{wants, WM_LBUTTONDBLCLK}, std::pair{wants, WM_LBUTTONUP},
                                               std::pair{plain, WM_LBUTTONDOWN}, std::pair{plain, WM_LBUTTONUP},
                                               std::pair{plain, WM_LBUTTONDOWN}, std::pair{plain, WM_LBUTTONUP}));
    // GetKeyState puts "held" in the sign bit and the toggle state in the lowest bit, so a
    // released button may read 0 or 1.
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "up after the last release";
}

// Under the capture every mouse message goes to the capture window in its client
// coordinates, negative left of and above it, and no WM_SETCURSOR is sent.
TEST_F(MouseInputTest, TheCaptureGetsEveryMessageInSignedClientCoordinates)
{
    HWND frame = windows.Create("frame");
    // The child's origin is at (50, 40) in the frame, so the move at (10, 15) becomes (10 - 50, 15
    // - 40) = (-40, -25).
    HWND child = CreateWindow("TarnelTestWindow", "c", WS_CHILD | WS_VISIBLE, 50, 40, 60, 30, frame, 1, 0, nullptr);
    RunUntilIdle();
    SetCapture(child);
    windows.ClearLog();
    Mouse(frame, QEvent::MouseMove, 10, 15, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(frame, QEvent::MouseButtonRelease, 12, 15, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    RunUntilIdle();
    ASSERT_THAT(Sequence(), ElementsAre(std::pair{child, WM_MOUSEMOVE}, std::pair{child, WM_LBUTTONUP}));
    const ReceivedMessage move = windows.Received(WM_MOUSEMOVE)[0];
    // GET_X_LPARAM sign-extends the low word; LOWORD would turn -40 into 65496.
    EXPECT_EQ(GET_X_LPARAM(move.LParam), 10 - 50);
    EXPECT_EQ(GET_Y_LPARAM(move.LParam), 15 - 40);
    EXPECT_EQ(move.WParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(windows.Received(WM_LBUTTONUP)[0].WParam, MK_CONTROL);
    POINT pointer;
    GetCursorPos(&pointer);
    POINT expected{12, 15};
    ClientToScreen(frame, &expected);
    EXPECT_EQ(pointer.x, expected.x) << "GetCursorPos follows the desktop's pointer";
    EXPECT_EQ(pointer.y, expected.y);
    ReleaseCapture();
}

// The bars' rule: a window that lets the mouse through passes it to its parent, in the
// parent's coordinates; the capture may still be given to it.
TEST_F(MouseInputTest, ClicksOverATransparentWindowReachItsParent)
{
    HWND frame = windows.Create("frame");
    HWND bar = CreateWindow("TarnelTestWindow", "bar", WS_CHILD | WS_VISIBLE, 0, 0, 150, 20, frame, 1, 0, nullptr);
    SetWindowTransparentToMouse(bar, TRUE);
    RunUntilIdle();
    windows.ClearLog();
    // The press goes to the bar's own widget, so the input code has to reroute it. The bar sits at
    // the frame's origin, so (30, 5) is the same point in both windows.
    QWidget* barWidget = ClientOf(bar);
    QPoint inBar(30, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inBar, barWidget->mapToGlobal(inBar), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(barWidget, &press);
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(windows.Received(WM_LBUTTONDOWN)[0].Window, frame);
    EXPECT_EQ(windows.Received(WM_LBUTTONDOWN)[0].LParam, MAKELPARAM(30, 5));
    SetCapture(bar);
    windows.ClearLog();
    // The release happens over the frame, yet the bar gets it: being transparent matters for
    // finding the window under the pointer, which a capture bypasses.
    Mouse(frame, QEvent::MouseButtonRelease, 31, 6);
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(windows.Received(WM_LBUTTONUP)[0].Window, bar);
    ReleaseCapture();
}

TEST_F(MouseInputTest, TheClassCursorShowsOnTheDesktopAndMovesAreCoalesced)
{
    HWND w = CreateWindow("TarnelDoubleClicks", "w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    RunUntilIdle();
    SetCursor(LoadCursor(0, IDC_ARROW));
    windows.ClearLog();
    Mouse(w, QEvent::MouseMove, 10, 10);
    Mouse(w, QEvent::MouseMove, 12, 11);
    Mouse(w, QEvent::MouseMove, 14, 12);
    // Checked before the loop runs: the cursor changes while the move event is handled, whereas
    // WM_MOUSEMOVE is still queued.
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_IBEAM));
    auto shown = [w] { return FrameOf(w)->cursor().shape(); };
    EXPECT_EQ(shown(), Qt::IBeamCursor);
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_MOUSEMOVE).size(), 1u) << "moves still queued are replaced";
    // The survivor carries the newest position: (14, 12) has replaced (10, 10) and (12, 11).
    EXPECT_EQ(windows.Received(WM_MOUSEMOVE)[0].LParam, MAKELPARAM(14, 12));
    SetCursor(LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(shown(), Qt::WaitCursor);
    // ShowCursor keeps a counter and hides the cursor only below 0. From 0 this call gives -1 and
    // a blank cursor; from a higher count the cursor stays, so the expectation follows the
    // returned value.
    int count = ShowCursor(FALSE);
    EXPECT_EQ(shown(), count < 0 ? Qt::BlankCursor : Qt::WaitCursor);
    ShowCursor(TRUE);
    EXPECT_EQ(shown(), Qt::WaitCursor);

    // A program cursor shows the image the resources give it: the shipped cursor 3 has one,
    // a cursor without a resource shows the arrow until it gets one.
    SetCursor(LoadCursor(1, MAKEINTRESOURCE(3)));
    EXPECT_EQ(shown(), Qt::BitmapCursor);
    EXPECT_EQ(FrameOf(w)->cursor().hotSpot(), QPoint(0, 0)) << "the tip of its arrow";
    HCURSOR drag = LoadCursor(1, MAKEINTRESOURCE(99));
    SetCursor(drag);
    EXPECT_EQ(shown(), Qt::ArrowCursor) << "until it has an image";
    // One bit per pixel: 32 pixels take 4 bytes a row, and 32 rows make 128 bytes for each mask.
    BYTE andMask[32 * 4], xorMask[32 * 4];
    std::fill(std::begin(andMask), std::end(andMask), BYTE{0x0F});
    std::fill(std::begin(xorMask), std::end(xorMask), BYTE{0x33});
    // drag is the current cursor, so giving it an image must change what is shown without another
    // SetCursor.
    EXPECT_TRUE(SetCursorImage(drag, 32, 32, 3, 4, andMask, xorMask));
    EXPECT_EQ(shown(), Qt::BitmapCursor);
    EXPECT_EQ(FrameOf(w)->cursor().hotSpot(), QPoint(3, 4));
    EXPECT_FALSE(SetCursorImage(LoadCursor(0, IDC_ARROW), 32, 32, 0, 0, andMask, xorMask)) << "system cursors keep theirs";
}

TEST_F(MouseInputTest, NonClientPartsGiveTheirHitCodes)
{
    HWND frame = windows.Create("frame");
    HWND doc = CreateWindow("TarnelTestWindow", "doc", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL, 10,
                            10, 150, 80, frame, 1, 0, nullptr);
    RunUntilIdle();
    RECT r;
    GetWindowRect(doc, &r);
    // WM_NCHITTEST takes screen coordinates, hence the offsets from GetWindowRect. The cast to
    // short keeps negative hit codes such as HTTRANSPARENT (-1) negative.
    auto hit = [doc](int x, int y) { return static_cast<short>(SendMessage(doc, WM_NCHITTEST, 0, MAKELPARAM(x, y))); };
    EXPECT_EQ(hit(r.left + 40, r.top + 10), HTCAPTION);
    EXPECT_EQ(hit(r.left + 1, r.top + 40), HTLEFT);
    EXPECT_EQ(hit(r.right - 1, r.bottom - 1), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(r.right - 10, r.top + 40), HTVSCROLL);
    EXPECT_EQ(hit(r.left + 40, r.top + 40), HTCLIENT);

    windows.ClearLog();
    QWidget* docFrame = FrameOf(doc);
    QPoint onCaption(40, 10);
    QMouseEvent press(QEvent::MouseButtonPress, onCaption, docFrame->mapToGlobal(onCaption), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(docFrame, &press);
    // The press starts moving the window; the release, while that runs, ends it.
    ScheduleInMessageLoop(30, [docFrame, onCaption] {
        QMouseEvent release(QEvent::MouseButtonRelease, onCaption, docFrame->mapToGlobal(onCaption), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(docFrame, &release);
    });
    // The window move runs inside this call, so the release had to be scheduled beforehand; one
    // sent afterwards would come too late to end it.
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_NCLBUTTONDOWN).size(), 1u);
    EXPECT_EQ(windows.Received(WM_NCLBUTTONDOWN)[0].WParam, HTCAPTION);
    EXPECT_EQ(windows.Received(WM_NCLBUTTONDOWN)[0].LParam, MAKELPARAM(r.left + 40, r.top + 10)) << "screen coordinates";
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW)) << "the arrow over a caption";
    SendMessage(doc, WM_SETCURSOR, doc, MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZEWE));
}

TEST_F(MouseInputTest, TheWheelScrollsThreeLinesANotch)
{
    HWND frame = windows.Create("frame");
    HWND doc = CreateWindow("TarnelTestWindow", "doc", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 150, 80, frame, 1, 0, nullptr);
    HWND inner = CreateWindow("TarnelTestWindow", "inner", WS_CHILD | WS_VISIBLE, 0, 0, 50, 30, doc, 2, 0, nullptr);
    RunUntilIdle();
    windows.ClearLog();
    QWidget* w = ClientOf(inner);
    QPoint at(5, 5);
    // Qt counts 120 units to a wheel notch, and negative means towards the user, so -120 is one
    // notch down. It is sent to inner, which has no scroll bar, so the search has to climb to doc.
    QWheelEvent down(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &down);
    std::vector<WPARAM> codes;
    // No RunUntilIdle is needed here: the WM_VSCROLL messages have arrived by the time sendEvent
    // returns.
    for (const ReceivedMessage& m : windows.Received(WM_VSCROLL)) {
        EXPECT_EQ(m.Window, doc) << "the nearest window with a vertical scroll bar";
        codes.push_back(m.WParam);
    }
    EXPECT_THAT(codes, ElementsAre(SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL));
}
}  // namespace
