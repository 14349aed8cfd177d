/*
 * Drives a real frame window with an MDI client and three children, and checks activation, the
 * maximized state, layout, the window list in the menu, mouse dragging and caption buttons.
 * Requests go to the client as WM_MDI messages or come in as host mouse input; the window
 * procedures log what arrives and hand it to the MDI defaults, which do the work under test. The
 * tests then read the result back from handles, rectangles and menus. The children a, b and c are
 * created in this order, so c starts out active and on top.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/HostInput.h"
#include "winapi/base/Rect.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/menu/MenuTemplate.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowScreen.h"

#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

// Rectangles compared and printed by the tests (RECT is a plain Win16 record).
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }
// Lets a failed comparison print a rectangle as {left,top,right,bottom}, for example
// {0,0,210,400}.
inline std::ostream& operator<<(std::ostream& o, const RECT& r)
{
    return o << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {
// The Window popup stands at position 1. SetUp hands it to the client as the place for the list of
// children, and the tests look it up by that position.
constexpr char kBar[] = R"(
POPUP "&File"
    MENUITEM "E&xit" 42311
END
POPUP "&Window"
    MENUITEM "&Menu Setup" 42761
END
POPUP "&Help"
    MENUITEM "&Contents" 42861
END
)";

// The frame and its children log what they receive and pass the rest to the MDI defaults.
std::vector<ReceivedMessage> received;
// FrameProc receives only the frame's handle but must pass the client to DefFrameProc. It is 0
// while the frame is being created, since the client comes later.
HWND theClient = 0;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the default handling, which may send further messages, so the log keeps the
    // order of arrival.
    received.push_back({hwnd, message, wParam, lParam});
    return DefFrameProc(hwnd, theClient, message, wParam, lParam);
}

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back({hwnd, message, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// SetUp runs for each test, but a class needs registering only once in the process, so a class
// that already exists is left alone.
void Register(LPCSTR name, WNDPROC proc)
{
    WNDCLASS wc;
    if (GetClassInfo(0, name, &wc))
        return;
    wc = WNDCLASS{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = 5 + 1;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

class MdiTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        received.clear();
        Register("MdiTestFrame", FrameProc);
        Register("MdiTestChild", ChildProc);
        RegisterMdiClientClass();
        // The order matters: the frame needs the bar, the client needs the frame and the popup for
        // its list, and the children need the client.
        bar = ReadMenuTemplate(kBar, nullptr);
        frame = CreateWindow("MdiTestFrame", "Tarnel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 640, 480, 0,
                             bar, 0, nullptr);
        CLIENTCREATESTRUCT ccs{GetSubMenu(bar, 1), kMdiFirstChildId};
        RECT r = ClientRectOf(frame);
        theClient = client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                                          r.bottom, frame, 1, 0, &ccs);
        ShowWindow(frame, SW_SHOWNORMAL);
        for (const char* title : {"a.tex", "b.tex", "c.tex"})
            children.push_back(Create(title));
        RunUntilIdle();
    }
    // theClient is cleared after the base class has finished. The next test's frame gets messages
    // before its own client exists and must not pass on the old handle.
    void TearDown() override
    {
        WindowsTest::TearDown();
        theClient = 0;
    }

    // Asks the client to make the child, as a program would. The local structure is enough because
    // SendMessage returns only after the message has been handled, and its result is the new
    // child's handle.
    HWND Create(const char* title, LONG style = 0)
    {
        MDICREATESTRUCT mcs;
        mcs.szClass = "MdiTestChild";
        mcs.szTitle = title;
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        mcs.style = style;
        return static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    // The low word is the active child; the high word tells whether it is maximized.
    HWND Active() const { return LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
    std::vector<std::string> WindowMenu() const
    {
        std::vector<std::string> items;
        // A maximized child puts its system menu in front of the bar's three popups, which makes
        // four entries and moves the Window popup from position 1 to 2.
        HMENU menu = GetSubMenu(GetMenu(frame), GetMenuItemCount(GetMenu(frame)) == 4 ? 2 : 1);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = "";
            GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            std::string item = text;
            // The list comes back as plain strings: a checked item, which is the active child,
            // gets " *" added, and a separator becomes "-".
            if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
                item += " *";
            if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                item = "-";
            items.push_back(item);
        }
        return items;
    }
    // GetWindowRect answers in screen coordinates. Taking off the client's origin gives the
    // position inside the MDI client, the same terms in which MoveWindow places a child.
    RECT RectOf(HWND child) const
    {
        RECT r;
        GetWindowRect(child, &r);
        POINT origin{0, 0};
        ClientToScreen(client, &origin);
        OffsetRect(&r, -origin.x, -origin.y);
        return r;
    }

    HMENU bar = 0;
    HWND frame = 0, client = 0;
    std::vector<HWND> children;
};


TEST_F(MdiTest, ActivationSendsWin16PackingAndTheFocusFollows)
{
    HWND a = children[0], b = children[1], c = children[2];
    EXPECT_EQ(Active(), c) << "a new child is the active one";
    EXPECT_EQ(GetFocus(), c);
    EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(a)), 0xFF00);  // a 16-bit int: compared as WORD
    EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(c)), 0xFF02);
    // Drops what the creation of the windows logged, so that only this one activation is examined.
    received.clear();
    SendMessage(client, WM_MDIACTIVATE, b, 0);
    std::vector<std::pair<HWND, UINT>> order;
    for (const ReceivedMessage& m : received)
        if (m.Msg == WM_NCACTIVATE || m.Msg == WM_MDIACTIVATE) {
            order.emplace_back(m.Window, m.Msg);
            if (m.Msg == WM_MDIACTIVATE) {
                // Both children get WM_MDIACTIVATE with the same lParam; wParam tells each whether
                // it is the one being activated.
                EXPECT_EQ(m.WParam, m.Window == b ? TRUE : FALSE);
                EXPECT_EQ(m.LParam, MAKELPARAM(b, c)) << "LOWORD the activated, HIWORD the deactivated";
            }
        }
    // The old child hears of its loss completely before the new one is told anything.
    EXPECT_THAT(order, ElementsAre(std::pair{c, WM_NCACTIVATE}, std::pair{c, WM_MDIACTIVATE},
                                   std::pair{b, WM_NCACTIVATE}, std::pair{b, WM_MDIACTIVATE}));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(FindWindowRecord(b)->NcActive);
    EXPECT_FALSE(FindWindowRecord(c)->NcActive) << "the caption follows WM_NCACTIVATE";
    EXPECT_EQ(GetWindow(client, GW_CHILD), b) << "the active child is on top";
}

TEST_F(MdiTest, MdiNextGoesBothWaysRoundTheChildren)
{
    HWND a = children[0], b = children[1], c = children[2];
    struct Step {
        LPARAM Previous;
        HWND Then;
    } steps[] = {{0, b}, {0, a}, {0, c}, {1, a}, {1, b}, {1, c}, {0, b}, {1, c}};
    for (const Step& s : steps) {
        SendMessage(client, WM_MDINEXT, 0, s.Previous);
        EXPECT_EQ(Active(), s.Then) << (s.Previous ? "previous" : "next");
    }
}

TEST_F(MdiTest, AMaximizedChildStaysMaximizedAndPutsItsSystemMenuFirstInTheBar)
{
    HWND b = children[1], c = children[2];
    SendMessage(client, WM_MDIACTIVATE, b, 0);
    SendMessage(client, WM_MDIMAXIMIZE, b, 0);
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE)) << "the system menu at position 0";
    EXPECT_EQ(GetSubMenu(bar, 2), GetSubMenu(bar, 2));
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), 1);
    // A maximized child's client area must cover the whole MDI client, with no border of its own
    // left inside.
    RECT area = ClientRectOf(b), whole = ClientRectOf(client);
    EXPECT_EQ(area.right, whole.right);
    EXPECT_EQ(area.bottom, whole.bottom);

    SendMessage(client, WM_MDIACTIVATE, c, 0);
    EXPECT_TRUE(IsZoomed(c)) << "the maximized state passes to the newly active child";
    EXPECT_FALSE(IsZoomed(b));
    // The system menu at the front is exchanged, not added to: still four entries after the change
    // of child.
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(c, FALSE));
    EXPECT_EQ(GetMenuItemCount(bar), 4);

    HWND d = Create("d.tex");
    EXPECT_TRUE(IsZoomed(d)) << "a child created while one is maximized starts maximized";
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(d, FALSE));

    // A new bar (as a rebuild may set): the maximized child's system menu moves to it.
    HMENU old = bar;
    bar = ReadMenuTemplate("POPUP \"&TeX\"\n MENUITEM \"&Compile\" 40960\nEND\n", nullptr);
    SetMenu(frame, bar);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(d, FALSE));
    // The system menu has to be out of the old bar before DestroyMenu, which also destroys the
    // submenus and would take the child's menu along.
    EXPECT_EQ(GetMenuItemCount(old), 3) << "and leaves the old one";
    DestroyMenu(old);

    SendMessage(d, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(d));
    EXPECT_EQ(GetMenuItemCount(bar), 1) << "restored, the bar is the frame's own again";
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), 40960u);
}

TEST_F(MdiTest, TileAndCascadeLayTheChildrenOutInTheClientArea)
{
    RECT area = ClientRectOf(client);
    int w = area.right, h = area.bottom;
    HWND a = children[0], b = children[1], c = children[2];  // Z order c, b, a
    // Tiling goes in Z order from the left. Each edge is a multiple of the full width divided by
    // three, so rounding leaves no gap: for a width of 100 the edges are 0, 33, 66 and 100.
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_EQ(RectOf(c), (RECT{0, 0, w / 3, h}));
    EXPECT_EQ(RectOf(b), (RECT{w / 3, 0, 2 * w / 3, h}));
    EXPECT_EQ(RectOf(a), (RECT{2 * w / 3, 0, w, h}));
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    EXPECT_EQ(RectOf(c), (RECT{0, 0, w, h / 3}));
    EXPECT_EQ(RectOf(a), (RECT{0, 2 * h / 3, w, h}));

    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    SendMessage(client, WM_MDICASCADE, 0, 0);
    // All three have the same size, short by two steps, so that the last one ends exactly at the
    // corner. With a width of 600 and a step of 24 they are 552 wide and start at 0, 24 and 48.
    EXPECT_EQ(RectOf(a), (RECT{0, 0, w - 2 * step, h - 2 * step}));
    EXPECT_EQ(RectOf(b), (RECT{step, step, w - step, h - step}));
    EXPECT_EQ(RectOf(c), (RECT{2 * step, 2 * step, w, h})) << "the active child last, on top";
    EXPECT_EQ(GetWindow(client, GW_CHILD), c);
    EXPECT_EQ(Active(), c);

    ShowWindow(a, SW_MINIMIZE);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    int iconRow = GetSystemMetrics(SM_CYICONSPACING);
    // Only two children are left to tile, so each gets half the width, and the height stops above
    // the row of icons.
    EXPECT_EQ(RectOf(c), (RECT{0, 0, w / 2, h - iconRow})) << "tiling leaves the icons' row";
    RECT icon = RectOf(a);
    EXPECT_EQ(icon.bottom - icon.top, GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(icon.top, h - iconRow + 2);
}

TEST_F(MdiTest, TheWindowListFollowsTheChildrenAndSurvivesARebuiltBar)
{
    EXPECT_THAT(WindowMenu(), ElementsAre("&Menu Setup", "-", "&1 a.tex", "&2 b.tex", "&3 c.tex *"));
    HMENU window = GetSubMenu(bar, 1);
    // A rebuild of the bar as the menu setup makes it: the File and Help popups are replaced,
    // the window popup is kept.
    DeleteMenu(bar, 2, MF_BYPOSITION);
    // Help was removed first, from the back, so File is still at position 0. Window then moves to
    // 0, and the insertion below pushes it back to 1.
    DeleteMenu(bar, 0, MF_BYPOSITION);
    HMENU user = CreatePopupMenu();
    AppendMenu(user, MF_STRING, 0xA000, "&Compile");
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, user, "&TeX");
    DrawMenuBar(frame);
    EXPECT_EQ(GetSubMenu(bar, 1), window);
    // A new title must reach the list at once, with its ampersand doubled so that the menu shows
    // it instead of underlining the next letter.
    SetWindowText(children[0], "R&D.tex");
    EXPECT_THAT(WindowMenu(), ElementsAre("&Menu Setup", "-", "&1 R&&D.tex", "&2 b.tex", "&3 c.tex *"));
    // The list items carry the children's ids. The frame's default procedure has to pass the
    // command on, and 0xFF00 is the first child.
    SendMessage(frame, WM_COMMAND, 0xFF00, 0);
    EXPECT_EQ(Active(), children[0]) << "a list item activates its child";
    SendMessage(client, WM_MDIDESTROY, children[1], 0);
    EXPECT_THAT(WindowMenu(), ElementsAre("&Menu Setup", "-", "&1 R&&D.tex *", "&2 c.tex"));
    // With b gone, c moves up from 0xFF02 to 0xFF01, so the ids keep matching the order of the
    // list.
    EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(children[2])), 0xFF01) << "ids stay contiguous";
    SendMessage(children[0], WM_CLOSE, 0, 0);
    SendMessage(children[2], WM_CLOSE, 0, 0);
    // The separator belongs to the list and goes with the last child.
    EXPECT_THAT(WindowMenu(), ElementsAre("&Menu Setup"));
    EXPECT_EQ(Active(), 0);
}

TEST_F(MdiTest, AChildIsDraggedAndResizedByTheMouse)
{
    HWND a = children[0];
    SendMessage(client, WM_MDIACTIVATE, a, 0);
    MoveWindow(a, 10, 10, 300, 200, TRUE);
    RunUntilIdle();
    // Mouse positions are relative to the child's client area, so a negative y lies above it, here
    // in the middle of the caption.
    int caption = -GetSystemMetrics(SM_CYCAPTION) / 2;
    // The moves come while the tracking loop runs.
    ScheduleInMessageLoop(30, [a, caption] {
        SendHostMouse(a, HostMouse::Move, 120, caption);
        SendHostMouse(a, HostMouse::Move, 150, caption + 25);
        SendHostMouse(a, HostMouse::Release, 150, caption + 25);
    });
    // The moves are scheduled before the press because the press starts the tracking loop, which
    // runs until the release.
    SendHostMouse(a, HostMouse::Press, 100, caption);
    RunUntilIdle();
    // The pointer went from 100 to 150 across and 25 down, so the corner goes from 10,10 to 60,35
    // while the size stays 300 by 200.
    EXPECT_EQ(RectOf(a), (RECT{60, 35, 360, 235})) << "moved by the pointer's way";
    EXPECT_EQ(GetCapture(), 0);

    RECT r = ClientRectOf(a);
    // This local hides the fixture's frame window within the test.
    int frame = GetSystemMetrics(SM_CXFRAME);
    int x = r.right + frame / 2, y = r.bottom + frame / 2;  // on the bottom right corner
    ScheduleInMessageLoop(30, [a, x, y] {
        SendHostMouse(a, HostMouse::Move, x + 40, y + 30);
        SendHostMouse(a, HostMouse::Release, x + 40, y + 30);
    });
    SendHostMouse(a, HostMouse::Press, x, y);
    RunUntilIdle();
    // The corner moved by 40 and 30, so the right edge goes from 360 to 400 and the bottom from
    // 235 to 265; the top left stays.
    EXPECT_EQ(RectOf(a), (RECT{60, 35, 400, 265})) << "sized by the corner";
}

TEST_F(MdiTest, TheCaptionBoxesHaveTheirHitCodesAndCommands)
{
    HWND a = children[2];
    RECT w;
    GetWindowRect(a, &w);
    int size = GetSystemMetrics(SM_CXSIZE), frame = GetSystemMetrics(SM_CXFRAME);
    int y = w.top + frame + 5;
    // WM_NCHITTEST takes screen coordinates, unlike the mouse input below.
    auto hit = [a](int x, int y) { return static_cast<int>(SendMessage(a, WM_NCHITTEST, 0, MAKELPARAM(x, y))); };
    EXPECT_EQ(hit(w.left + frame + size / 2, y), HTSYSMENU);
    EXPECT_EQ(hit(w.right - frame - size / 2, y), HTMAXBUTTON);
    EXPECT_EQ(hit(w.right - frame - size - size / 2, y), HTMINBUTTON);
    EXPECT_EQ(hit((w.left + w.right) / 2, y), HTCAPTION);
    POINT max{w.right - frame - size / 2 - w.left, y - w.top};
    POINT origin{0, 0};
    ClientToScreen(a, &origin);
    // Turns the button's centre from window to screen and then to client coordinates; by comes out
    // negative because the caption lies above the client area.
    int bx = w.left + max.x - origin.x, by = w.top + max.y - origin.y;
    SendHostMouse(a, HostMouse::Press, bx, by);
    SendHostMouse(a, HostMouse::Move, bx - 60, by);
    SendHostMouse(a, HostMouse::Release, bx - 60, by);
    RunUntilIdle();
    EXPECT_FALSE(IsZoomed(a)) << "released off the button: nothing";
    ClickHost(a, bx, by);
    RunUntilIdle();
    EXPECT_TRUE(IsZoomed(a)) << "the maximize button, released on it";
}

// The frame as shown with the open popup drawn over it where it stands on the screen.
void SaveWithOpenMenu(HWND frame, const char* name, bool* saved)
{
    // Without an open popup the flag stays false, and the calling test fails on it.
    QWidget* shown = FrameOf(frame);
    QWidget* popup = QApplication::activePopupWidget();
    if (!shown || !popup)
        return;
    // The popup is a window of its own and is missing from the frame's grab, so it is painted in
    // at the distance between the two on the screen.
    QImage image = shown->grab().toImage();
    QPainter p(&image);
    p.drawImage(popup->mapToGlobal(QPoint(0, 0)) - shown->mapToGlobal(QPoint(0, 0)), popup->grab().toImage());
    // The painter must let go of the image before it is saved.
    p.end();
    *saved = image.save(QString::fromUtf8(TARNEL_TEST_OUTPUT "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    // Escape closes the menu again, so the next step of the test does not start with a popup open.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &escape);
}

TEST_F(MdiTest, ScreenshotsOfTheFrameWithAnOpenMenu)
{
    SetClassWord(children[0], GCW_HICON, LoadIcon(1, "TRN_IconDoc"));  // the document class's icon
    ShowWindow(children[0], SW_MINIMIZE);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    SendMessage(client, WM_MDICASCADE, 0, 0);
    RunUntilIdle();
    bool saved = false;
    // Scheduled before the click, since the picture has to be taken while the menu is open.
    ScheduleInMessageLoop(50, [this, &saved] { SaveWithOpenMenu(frame, "mdi-normal", &saved); });
    SendHostMouse(frame, HostMouse::Press, 60, -GetSystemMetrics(SM_CYMENU) / 2);
    SendHostMouse(frame, HostMouse::Release, 60, -GetSystemMetrics(SM_CYMENU) / 2);
    RunUntilIdle();
    EXPECT_TRUE(saved);

    SendMessage(client, WM_MDIMAXIMIZE, children[2], 0);
    RunUntilIdle();
    // Reset so that the second check cannot pass on the first picture.
    saved = false;
    ScheduleInMessageLoop(50, [this, &saved] { SaveWithOpenMenu(frame, "mdi-maximized", &saved); });
    // With a child maximized, the left end of the bar holds its system menu, which is the one
    // opened here.
    SendHostMouse(frame, HostMouse::Press, 8, -GetSystemMetrics(SM_CYMENU) / 2);
    SendHostMouse(frame, HostMouse::Release, 8, -GetSystemMetrics(SM_CYMENU) / 2);
    RunUntilIdle();
    EXPECT_TRUE(saved);
}
}
