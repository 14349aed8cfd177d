/*
 * Checks that the window records behind the Windows calls and the Qt widgets on the screen stay in
 * step. Tests create windows, change them through calls such as ShowWindow, MoveWindow and
 * SetParent, or from the other side by acting on the widget, then compare rectangles, stacking,
 * activation and the recorded messages. Much of it concerns timing: size and move messages must be
 * in the log when the call returns, and running the loop afterwards must not add a second one.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/AnsiQt.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/base/Rect.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
constexpr DWORD kShown = WS_VISIBLE;

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Maps the client point 0, 0 to the screen, which gives the reference point for the hit tests and
// position checks below.
POINT ClientOriginOf(HWND hwnd)
{
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

QRect ScreenRect(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

struct FrameCase {
    const char* Name;
    DWORD Style;
    RECT Insets;  // left, top, right, bottom distances of the client area
};

class NonClientTest : public ScreenTest, public ::testing::WithParamInterface<FrameCase> {};

// Every frame style gives the client area its metrics, and the coordinate functions, the
// window rectangle, AdjustWindowRect and the hit test agree on it.
TEST_P(NonClientTest, ClientAreaLiesInsideTheMetricsOfTheStyle)
{
    const FrameCase& c = GetParam();
    HWND parent = CreateWindow("TarnelTestWindow", "parent", WS_OVERLAPPEDWINDOW | kShown, 40, 30, 400, 300, 0, 0, 0, nullptr);
    HWND child = CreateWindow("TarnelTestWindow", "child", WS_CHILD | kShown | c.Style, 10, 20, 200, 150, parent, 1, 0, nullptr);
    ASSERT_NE(child, 0);
    RECT client = ClientRectOf(child);
    // With a border and both scroll bars the insets are 1, 1, 18 and 18, so a child of 200 by 150
    // keeps a client area of 200 - 1 - 18 = 181 by 150 - 1 - 18 = 131.
    EXPECT_EQ(client.right, 200 - c.Insets.left - c.Insets.right);
    EXPECT_EQ(client.bottom, 150 - c.Insets.top - c.Insets.bottom);

    POINT parentOrigin = ClientOriginOf(parent);
    RECT window;
    GetWindowRect(child, &window);
    // The child was created at 10, 20 in its parent's client area, so its screen rectangle starts
    // there and ends 200 and 150 further on.
    EXPECT_TRUE(Same(window, RECT{parentOrigin.x + 10, parentOrigin.y + 20, parentOrigin.x + 210, parentOrigin.y + 170}));
    POINT origin = ClientOriginOf(child);
    EXPECT_EQ(origin.x, window.left + c.Insets.left);
    EXPECT_EQ(origin.y, window.top + c.Insets.top);
    POINT back = origin;
    ScreenToClient(child, &back);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);

    // Goes the opposite way, from the client size back to the window. In the case with scroll bars
    // 181 grows by the two borders to 183, and the 17 of the bar has to be added by hand to reach
    // 200.
    RECT adjusted{0, 0, client.right, client.bottom};
    AdjustWindowRect(&adjusted, c.Style, FALSE);
    int bars = (c.Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    EXPECT_EQ(adjusted.right - adjusted.left + bars, 200) << "AdjustWindowRect leaves the scroll bars out";

    // The hit test takes screen coordinates packed into lParam. The result is narrowed to short so
    // that it compares as a signed code.
    auto hit = [child](int x, int y) {
        return static_cast<short>(SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
    };
    EXPECT_EQ(hit(origin.x + 1, origin.y + 1), HTCLIENT);
    // A style without a frame has client area right up to the edge. The probe lies 60 rows down,
    // clear of the tallest caption case, which ends after 4 + 19 = 23 rows.
    if (c.Insets.left > 0) {
        EXPECT_NE(hit(window.left, window.top + 60), HTCLIENT);
    }
    EXPECT_EQ(hit(window.right + 5, window.top), HTNOWHERE);

    // The widgets lie where the records say.
    ASSERT_NE(ClientOf(child), nullptr);
    EXPECT_EQ(ScreenRect(ClientOf(child)), QRect(origin.x, origin.y, client.right, client.bottom));
}

// kCaption is the height the client area loses; SM_CYCAPTION is one more, as the metrics test
// below checks.
const int kBorder = 1, kFrame = 4, kCaption = 19, kBar = 17;
INSTANTIATE_TEST_SUITE_P(
    Styles, NonClientTest,
    ::testing::Values(FrameCase{"Plain", 0, {0, 0, 0, 0}}, FrameCase{"Border", WS_BORDER, {kBorder, kBorder, kBorder, kBorder}},
                      FrameCase{"BorderAndScrollBars", WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                                {kBorder, kBorder, kBorder + kBar, kBorder + kBar}},
                      FrameCase{"SizingFrameAndCaption", WS_CAPTION | WS_THICKFRAME,
                                {kFrame, kFrame + kCaption, kFrame, kFrame}},
                      FrameCase{"DialogFrame", WS_DLGFRAME, {kFrame, kFrame, kFrame, kFrame}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenTest, MetricsAreTheWin16Ones)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), kFrame);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), kCaption + 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), kBar);
    HDC screen = GetDC(0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(screen, HORZRES));
    ReleaseDC(0, screen);
    HWND plain = CreateWindow("TarnelTestWindow", "", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    // WS_CAPTION is made of two bits, so the masked style is compared with the whole value instead
    // of with zero.
    EXPECT_EQ(GetWindowLong(plain, GWL_STYLE) & WS_CAPTION, WS_CAPTION) << "an overlapped window always has a caption";
    HWND popup = CreateWindow("TarnelTestWindow", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    EXPECT_EQ(ClientRectOf(popup).right, 100) << "a popup has only what its style asks for";
}

// The start-up pattern of the frame: the first WM_SIZE shows the window, and the ShowWindow
// sends its own WM_SIZE nested inside, before it returns.
TEST_F(ScreenTest, ShowWindowSendsWmSizeNestedInsideTheCall)
{
    int depth = 0;
    bool shown = false;
    std::vector<std::pair<WPARAM, int>> sizes;  // size type, nesting depth
    windows.On(WM_SIZE, [&](HWND h, WPARAM type, LPARAM) {
        sizes.emplace_back(type, depth);
        if (!shown) {
            // Set before the call, because ShowWindow sends a WM_SIZE that enters this handler
            // again and would otherwise start another nested call.
            shown = true;
            ++depth;
            // ShowWindow returns whether the window was visible before, and here it is still
            // hidden. The later call with SW_SHOW returns TRUE for the same reason.
            EXPECT_FALSE(ShowWindow(h, SW_SHOWMAXIMIZED));
            --depth;
        }
        return 0;
    });
    HWND frame = CreateWindow("TarnelTestWindow", "frame", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, 0, nullptr);
    ASSERT_NE(frame, 0);
    // The outer message is recorded first at depth 0, and the maximized one at depth 1, so it
    // arrived while ShowWindow was still running.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], std::make_pair(SIZE_RESTORED, 0));
    EXPECT_EQ(sizes[1], std::make_pair(SIZE_MAXIMIZED, 1));
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_THAT(windows.Messages({WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}), ElementsAre(WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS));
    EXPECT_EQ(windows.Received(WM_ACTIVATE)[0].WParam, WA_ACTIVE);

    windows.ClearLog();
    EXPECT_TRUE(ShowWindow(frame, SW_SHOW));
    EXPECT_TRUE(windows.Log().empty()) << "showing a shown window sends nothing";
}

TEST_F(ScreenTest, MaximizeFillsTheScreenAndRestoreAndMinimizeReturn)
{
    // Needed as the window that takes over the activation when w is minimized.
    HWND other = windows.Create("other");
    HWND w = CreateWindow("TarnelTestWindow", "w", WS_OVERLAPPEDWINDOW | kShown, 20, 30, 300, 200, 0, 0, 0, nullptr);
    RECT normal;
    GetWindowRect(w, &normal);
    windows.ClearLog();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    ASSERT_EQ(windows.Received(WM_SIZE).size(), 1u);
    EXPECT_EQ(windows.Received(WM_SIZE)[0].WParam, SIZE_MAXIMIZED);
    RECT client = ClientRectOf(w);
    EXPECT_EQ(windows.Received(WM_SIZE)[0].LParam, MAKELPARAM(client.right, client.bottom));
    EXPECT_GT(client.right, GetSystemMetrics(SM_CXSCREEN) - 20);
    // Lets the desktop's own resize events through. Had the widget ended up at another size than
    // the one announced, a second WM_SIZE would follow.
    RunUntilIdle();
    EXPECT_EQ(windows.Received(WM_SIZE).size(), 1u) << "the desktop agrees with the size that was sent";
    EXPECT_EQ(ScreenRect(ClientOf(w)).size(), QSize(client.right, client.bottom));

    windows.ClearLog();
    ShowWindow(w, SW_RESTORE);
    RECT restored;
    GetWindowRect(w, &restored);
    EXPECT_TRUE(Same(restored, normal));
    EXPECT_FALSE(IsZoomed(w));
    ASSERT_EQ(windows.Received(WM_SIZE).size(), 1u);
    EXPECT_EQ(windows.Received(WM_SIZE)[0].WParam, SIZE_RESTORED);

    windows.ClearLog();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    ASSERT_EQ(windows.Received(WM_SIZE).size(), 1u);
    EXPECT_EQ(windows.Received(WM_SIZE)[0].WParam, SIZE_MINIMIZED);
    EXPECT_EQ(GetActiveWindow(), other) << "minimizing passes the activation on";
    EXPECT_TRUE(FrameOf(w)->isMinimized());
    // Restoring from the minimized state must also lead back to the rectangle from before the
    // maximizing.
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &restored);
    EXPECT_TRUE(Same(restored, normal));
    EXPECT_FALSE(FrameOf(w)->isMinimized());
}

TEST_F(ScreenTest, MovingSendsMoveAndSizeAtOnceAndRepaintsWhatItUncovers)
{
    HWND parent = windows.Create("parent");
    HWND child = CreateWindow("TarnelTestWindow", "c", WS_CHILD | WS_BORDER | kShown, 10, 10, 50, 40, parent, 1, 0, nullptr);
    // New windows are wholly invalid. Without painting them first, the update rectangles below
    // would cover everything and not just what the move changed.
    RunUntilIdle();
    windows.ClearLog();
    EXPECT_TRUE(MoveWindow(child, 30, 20, 80, 40, TRUE));
    EXPECT_THAT(windows.Messages({WM_MOVE, WM_SIZE}), ElementsAre(WM_MOVE, WM_SIZE));
    // The one-pixel border puts the client origin at 30 + 1, 20 + 1 and leaves a client size of 80
    // - 2 by 40 - 2, which is 78 by 38.
    EXPECT_EQ(windows.Received(WM_MOVE)[0].LParam, MAKELPARAM(31, 21)) << "the client origin, in the parent's client coordinates";
    EXPECT_EQ(windows.Received(WM_SIZE)[0].LParam, MAKELPARAM(78, 38));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{10, 10, 60, 50})) << "where the child was";
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    // The old client area was 50 - 2 = 48 wide and its content moves along, so the child has to
    // paint just the strip from 48 to 78.
    EXPECT_TRUE(Same(update, RECT{48, 0, 78, 38})) << "the part the child gained";
    EXPECT_EQ(FrameOf(child)->geometry(), QRect(30, 20, 80, 40));

    RunUntilIdle();
    windows.ClearLog();
    MoveWindow(child, 30, 20, 80, 40, TRUE);
    EXPECT_TRUE(windows.Log().empty()) << "no change, no messages";
    // The position given as 0, 0 is ignored because of SWP_NOMOVE, so the size message comes
    // alone.
    SetWindowPos(child, 0, 0, 0, 90, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_THAT(windows.Messages({WM_MOVE, WM_SIZE}), ElementsAre(WM_SIZE));
}

TEST_F(ScreenTest, HidingPassesActivationAndFocusOn)
{
    HWND first = windows.Create("first");
    HWND second = windows.Create("second");
    HWND edit = windows.Create("edit", second, 1);
    // Puts the focus in a child, so that hiding the child and then its parent shows two separate
    // hand-overs: first to the parent, then to the other top-level window.
    SetFocus(edit);
    ASSERT_EQ(GetActiveWindow(), second);
    windows.ClearLog();
    EXPECT_TRUE(ShowWindow(edit, SW_HIDE));
    EXPECT_EQ(GetFocus(), second) << "the focus goes back to the parent";
    EXPECT_TRUE(FrameOf(edit)->isHidden());
    EXPECT_TRUE(ShowWindow(second, SW_HIDE));
    EXPECT_EQ(windows.Received(WM_SHOWWINDOW)[0].WParam, FALSE);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // FALSE because the window was hidden already.
    EXPECT_FALSE(ShowWindow(second, SW_HIDE));
    // The other window is hidden at this point, so destroying this one leaves no candidate for the
    // activation.
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), 0) << "no visible window is left to activate";
    ShowWindow(second, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), 0) << "SW_SHOWNA does not activate";
    DestroyWindow(second);
}

TEST_F(ScreenTest, ZOrderOfSiblingsIsKeptInTheWidgets)
{
    HWND parent = windows.Create("parent");
    HWND a = windows.Create("a", parent, 1);
    HWND b = windows.Create("b", parent, 2);
    HWND c = windows.Create("c", parent, 3);
    // Walks the siblings from the top of the stack down, as the window records hold them.
    auto order = [parent] {
        std::vector<HWND> top;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            top.push_back(h);
        return top;
    };
    // Qt lists a parent's children from the bottom of the stack up.
    auto stacked = [&] {
        // Picks the three frames out of the client widget's children and passes over other
        // objects. The list is reversed at the end so that it compares directly with order().
        std::vector<HWND> bottomUp;
        for (QObject* o : ClientOf(parent)->children())
            for (HWND h : {a, b, c})
                if (FrameOf(h) == o)
                    bottomUp.push_back(h);
        return std::vector<HWND>(bottomUp.rbegin(), bottomUp.rend());
    };
    EXPECT_THAT(order(), ElementsAre(a, b, c)) << "the first created on top";
    EXPECT_EQ(stacked(), order());
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_THAT(order(), ElementsAre(b, c, a));
    // The second argument is the window to be placed behind, so a lands directly under b and above
    // c.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_THAT(order(), ElementsAre(b, a, c));
    BringWindowToTop(c);
    EXPECT_THAT(order(), ElementsAre(c, b, a));
    EXPECT_EQ(stacked(), order());

    HWND later = windows.Create("later");
    EXPECT_EQ(GetTopWindow(0), later);
    SetActiveWindow(parent);
    EXPECT_EQ(GetTopWindow(0), parent) << "activation brings a window to the top";
}

TEST_F(ScreenTest, AChildMovedToAnotherParentTakesItsWidgetThere)
{
    HWND first = windows.Create("first");
    HWND second = windows.Create("second");
    HWND bar = windows.Create("bar", first, 1);
    ASSERT_EQ(FrameOf(bar)->parentWidget(), ClientOf(first));
    EXPECT_EQ(SetParent(bar, second), first);
    ASSERT_NE(FrameOf(bar), nullptr);
    EXPECT_EQ(FrameOf(bar)->parentWidget(), ClientOf(second));
    EXPECT_FALSE(FrameOf(bar)->isHidden());
    POINT origin{0, 0}, parentOrigin{0, 0};
    ClientToScreen(bar, &origin);
    ClientToScreen(second, &parentOrigin);
    EXPECT_EQ(origin.x, parentOrigin.x) << "at its place in the new parent";
    // Shows that ownership moved along with the widget: the bar goes with its new parent, and the
    // old parent's widget is untouched.
    DestroyWindow(second);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_NE(FrameOf(first), nullptr);
}

TEST_F(ScreenTest, WindowsThatLetTheMouseThroughAreNotHit)
{
    HWND frame = CreateWindow("TarnelTestWindow", "frame", WS_POPUP | kShown, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // The first sibling created lies on top, so a point 10, 10 inside the frame belongs to this
    // window, and the next one is reached only when this one lets the mouse through.
    HWND bar = windows.Create("bar", frame, 1);        // 200 x 100 at 0, 0
    HWND below = windows.Create("below", frame, 2);    // under the bar
    HWND off = CreateWindow("TarnelTestWindow", "off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 220, 0, 50, 50, frame, 3, 0, nullptr);
    POINT overBar = ClientOriginOf(frame);
    overBar.x += 10;
    overBar.y += 10;
    EXPECT_EQ(WindowFromPoint(overBar), bar);
    SetWindowTransparentToMouse(bar, TRUE);
    // The window itself answers HTTRANSPARENT, and WindowFromPoint goes on to the next candidate:
    // first the sibling, then the parent.
    EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, MAKELPARAM(overBar.x, overBar.y)), HTTRANSPARENT);
    EXPECT_EQ(WindowFromPoint(overBar), below) << "the sibling beneath gets it";
    SetWindowTransparentToMouse(below, TRUE);
    EXPECT_EQ(WindowFromPoint(overBar), frame) << "then the parent";
    POINT client{10, 10};
    EXPECT_EQ(ChildWindowFromPoint(frame, client), bar) << "ChildWindowFromPoint does not hit-test";
    // 230, 10 lies inside the disabled child, which covers 220 to 270 across and 0 to 50 down.
    POINT overOff = ClientOriginOf(frame);
    overOff.x += 230;
    overOff.y += 10;
    EXPECT_EQ(WindowFromPoint(overOff), frame) << "a disabled child is passed over";
    (void)off;
}

TEST_F(ScreenTest, TheDesktopsCloseRequestIsSentAsSystemCommand)
{
    HWND w = windows.Create("w");
    bool refuse = true;
    // This handler replaces the default one, so returning 0 without destroying the window amounts
    // to a refusal.
    windows.On(WM_CLOSE, [&](HWND h, WPARAM, LPARAM) {
        if (!refuse)
            DestroyWindow(h);
        return 0;
    });
    windows.ClearLog();
    QCloseEvent close;
    // Goes straight to the frame widget, as a click on the desktop's close button would. The
    // request passes through WM_SYSCOMMAND before WM_CLOSE, so a program can catch it at either
    // step.
    QCoreApplication::sendEvent(FrameOf(w), &close);
    EXPECT_FALSE(close.isAccepted()) << "Qt never closes the window itself";
    EXPECT_THAT(windows.Messages({WM_SYSCOMMAND, WM_CLOSE}), ElementsAre(WM_SYSCOMMAND, WM_CLOSE));
    EXPECT_EQ(windows.Received(WM_SYSCOMMAND)[0].WParam, SC_CLOSE);
    EXPECT_TRUE(IsWindow(w)) << "the program refused";
    EXPECT_TRUE(FrameOf(w)->isVisible());
    refuse = false;
    QCloseEvent again;
    QCoreApplication::sendEvent(FrameOf(w), &again);
    EXPECT_FALSE(IsWindow(w));
    RunUntilIdle();  // the widget, whose event destroyed it, is deleted now
}

TEST_F(ScreenTest, TextReachesTheTitleInUnicode)
{
    HWND w = windows.Create("start");
    // In code page 1252 the byte 0xE9 is an accented e and 0x80 the euro sign. The second tells
    // this code page from Latin-1, where 0x80 is a control character.
    SetWindowText(w, "Caf\xe9 \x80");
    EXPECT_EQ(FrameOf(w)->windowTitle(), QString::fromUtf8("Caf\u00e9 \u20ac"));
}

TEST_F(ScreenTest, TheDesktopResizingAWindowSendsOneMoreSize)
{
    HWND w = CreateWindow("TarnelTestWindow", "w", WS_OVERLAPPEDWINDOW | kShown, 50, 50, 300, 200, 0, 0, 0, nullptr);
    RECT before = ClientRectOf(w);
    windows.ClearLog();
    // Resizes the widget behind the window calls' back. The frame keeps its thickness, so the
    // client area must grow by the same 40 and 10, and the window record must follow to a width of
    // 300 + 40 = 340.
    FrameOf(w)->resize(FrameOf(w)->width() + 40, FrameOf(w)->height() + 10);
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_SIZE).size(), 1u);
    EXPECT_EQ(windows.Received(WM_SIZE)[0].LParam, MAKELPARAM(before.right + 40, before.bottom + 10));
    RECT window;
    GetWindowRect(w, &window);
    EXPECT_EQ(window.right - window.left, 340);
}
}  // namespace
