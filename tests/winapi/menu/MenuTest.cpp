/*
 * Checks menus at two levels: the item records by themselves, and a live bar on a frame window
 * driven by host clicks and keys. Both start from one template text, which Bar() parses into a new
 * menu tree. The screen tests share a frame, its bar and a message log that SetUp empties once the
 * window has settled. A click or TrackPopupMenu returns after the menu has closed, so a test
 * schedules its keys first, then opens the menu, then reads the log. Posted messages show up there
 * after a further RunUntilIdle.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/HostInput.h"
#include "winapi/menu/Menu.h"
#include "winapi/menu/MenuTemplate.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gmock/gmock.h>

#include <string>

using ::testing::ElementsAre;

namespace {
// The tests rely on this layout by position and by id. In the bar, File is 0, Window 1 and Help 2;
// inside File the separator takes position 1, which puts Recent at 2 and Exit at 3. Moving or
// adding a line means changing the expected counts and positions below.
constexpr char kBar[] = R"(# A bar like the program's
POPUP "&File"
    MENUITEM "&Open...\bCtrl+O" 1101
    MENUITEM SEPARATOR
    POPUP "&Recent"
        MENUITEM "&1 a.tex" 1300
        MENUITEM "&2 b.tex" 1301 GRAYED
    END
    MENUITEM "E&xit" 42311
END
POPUP "&Window"
    MENUITEM "&Menu Setup" 42761 CHECKED
END
POPUP "&Help"
    MENUITEM "&Contents" 42861
END
)";

// Parses a new tree on each call, so a test may change or destroy its bar without touching
// another's. A parse error is reported with the reader's own message, and the test goes on with
// handle 0.
HMENU Bar()
{
    std::string error;
    HMENU bar = ReadMenuTemplate(kBar, &error);
    EXPECT_NE(bar, 0) << error;
    return bar;
}

// The flags decide whether item is a position or a command id. The text has to fit 64 bytes with
// its terminator.
std::string Text(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

TEST(MenuRecordsTest, ATemplateGivesTheRecordsAndStatesAsWin16Reports)
{
    HMENU bar = Bar();
    HMENU file = GetSubMenu(bar, 0);
    HMENU recent = GetSubMenu(file, 2);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 1101u);
    EXPECT_EQ(GetMenuItemID(file, 2), kNoMenuItem) << "a popup item has no id";
    EXPECT_EQ(GetMenuItemID(file, 9), kNoMenuItem);
    EXPECT_EQ(Text(file, 0, MF_BYPOSITION), "&Open...\bCtrl+O") << "the character 8 is kept in the text";
    // A by-command row is looked up from the bar downwards, a by-position row in one menu alone.
    // The popup row expects MF_POPUP with File's four items in the high byte: 0x10 | 4 << 8 =
    // 0x410.
    struct Row {
        UINT Item;
        UINT Flags;
        UINT State;
    } rows[] = {
        {1101, MF_BYCOMMAND, MF_ENABLED},
        {1301, MF_BYCOMMAND, MF_GRAYED},          // found in a popup of a popup
        {42761, MF_BYCOMMAND, MF_CHECKED},
        {4711, MF_BYCOMMAND, kNoMenuItem},        // absent: -1
        {1, MF_BYPOSITION, MF_SEPARATOR},
        {0, MF_BYPOSITION | 0, MF_POPUP | (4u << 8)},  // a popup: its item count in the high byte
    };
    for (const Row& r : rows) {
        // Picks the menu to ask: position 0 means File's own entry in the bar, another position
        // means an item inside File, and an id is searched for from the bar.
        HMENU in = (r.Flags & MF_BYPOSITION) && r.Item == 0 ? bar : (r.Flags & MF_BYPOSITION) ? file : bar;
        EXPECT_EQ(GetMenuState(in, r.Item, r.Flags), r.State) << "item " << r.Item;
    }
    EXPECT_EQ(static_cast<int>(GetMenuState(bar, 4711, MF_BYCOMMAND)), -1);
    EXPECT_EQ(GetMenuState(recent, 1101, MF_BYCOMMAND), kNoMenuItem) << "the search goes down, not up";

    // Both setters return the state from before the call, so the MF_ENABLED returned by the second
    // call also proves that the first one took effect.
    EXPECT_EQ(EnableMenuItem(bar, 1301, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED) << "the previous state";
    EXPECT_EQ(EnableMenuItem(bar, 1301, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 4711, MF_BYCOMMAND | MF_GRAYED), kNoMenuItem);
    EXPECT_EQ(CheckMenuItem(bar, 42761, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 42761, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST(MenuRecordsTest, DeleteDestroysAPopupRemoveKeepsItDestroyIsRecursive)
{
    HMENU bar = Bar();
    // The handles are fetched before anything is removed, since each removal shifts the positions
    // and a detached popup can no longer be reached through the bar.
    HMENU file = GetSubMenu(bar, 0), window = GetSubMenu(bar, 1), help = GetSubMenu(bar, 2);
    HMENU recent = GetSubMenu(file, 2);
    EXPECT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(window)) << "RemoveMenu keeps the popup";
    EXPECT_EQ(GetMenuState(bar, 42761, MF_BYCOMMAND), kNoMenuItem) << "and its ids leave the bar";
    // Position 1 is Help by now: taking Window out moved it down from 2.
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(help)) << "DeleteMenu destroys the popup";
    EXPECT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, window, "&Window"));
    EXPECT_EQ(GetSubMenu(bar, 0), window);
    EXPECT_EQ(GetMenuState(bar, 42761, MF_BYCOMMAND), MF_CHECKED) << "found again where it was put";
    // The bar is given, but id 42311 lies in File at position 3. The new item takes that position
    // and Exit moves on to 4.
    EXPECT_TRUE(InsertMenu(bar, 42311, MF_BYCOMMAND, 42310, "&Save"));
    EXPECT_EQ(GetMenuItemID(file, 3), 42310u) << "by command the item goes before the one with that id";
    EXPECT_TRUE(ModifyMenu(bar, 42310, MF_BYCOMMAND | MF_GRAYED, 42309, "Save &As"));
    EXPECT_EQ(GetMenuState(bar, 42309, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_FALSE(AppendMenu(window, MF_POPUP, window, "loop")) << "a popup cannot hold itself";
    // Window was put back into the bar above, so it goes with the tree this time, although it
    // outlived its earlier removal.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent)) << "DestroyMenu goes down every level";
    EXPECT_FALSE(IsMenu(window));
}

TEST(MenuRecordsTest, ABrokenTemplateNamesItsLine)
{
    // Each row breaks one rule: an item without an id, an id above the 16-bit limit of 65535, an
    // unknown state word, a popup left open, an END with nothing to close, an unknown keyword and
    // an unclosed quote. Error is a fragment to find in the message, so the rest of the wording
    // may change.
    struct Row {
        const char* Text;
        const char* Error;
    } rows[] = {
        {"POPUP \"&File\"\n  MENUITEM \"x\"\nEND\n", "line 2"},
        {"POPUP \"&File\"\n  MENUITEM \"x\" 70000\nEND\n", "line 2"},
        {"POPUP \"&File\"\n  MENUITEM \"x\" 1 BOLD\nEND\n", "line 2"},
        {"POPUP \"&File\"\n  MENUITEM \"x\" 1\n", "END"},
        {"END\n", "line 1"},
        {"MENU \"x\"\n", "line 1"},
        {"POPUP \"&File\n", "line 1"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_EQ(ReadMenuTemplate(r.Text, &error), 0) << r.Text;
        EXPECT_NE(error.find(r.Error), std::string::npos) << r.Text << " gave: " << error;
    }
    RegisterResource(ResourceKind::Menu, "MenuTestBar", kBar);
    HMENU loaded = LoadMenu(0, "menutestbar");
    EXPECT_EQ(GetMenuItemCount(loaded), 3) << "names compare without case";
    DestroyMenu(loaded);
    EXPECT_EQ(LoadMenu(0, "NoSuchMenu"), 0);
}

// A frame with the bar, through the real message loop on the offscreen platform.
class MenuScreenTest : public ScreenTest {
protected:
    // The base class goes first, because it prepares what windows.Create needs. The log is cleared
    // last, after the loop has drained, so that messages from creating, moving and giving the
    // frame its menu don't count in a test.
    void SetUp() override
    {
        ScreenTest::SetUp();
        frame = windows.Create("Frame", 0, 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        MoveWindow(frame, 40, 40, 400, 300, TRUE);
        bar = Bar();
        SetMenu(frame, bar);
        RunUntilIdle();
        windows.ClearLog();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
    }

    static QWidget* Popup() { return QApplication::activePopupWidget(); }
    // Looks the popup up anew for each key, so a key that follows the closing of the menu is
    // dropped instead of reaching a dead widget. A press without a release is sent.
    static void KeyToPopup(int key)
    {
        if (QWidget* p = Popup()) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(p, &press);
        }
    }
    // Keys sent to the popup that is open once the loop runs.
    static void ScheduleKeys(std::initializer_list<int> keys, int delay = 20)
    {
        // The array behind an initializer_list dies with the caller's full expression, long before
        // the timer fires, so the lambda keeps a copy of its own.
        std::vector<int> list(keys);
        ScheduleInMessageLoop(delay, [list] {
            for (int k : list)
                KeyToPopup(k);
        });
    }

    // Keeps the order of arrival, which lets a test check the sequence by index and ignore paint,
    // focus and other traffic.
    std::vector<ReceivedMessage> MenuMessages() const
    {
        std::vector<ReceivedMessage> seen;
        for (const ReceivedMessage& m : windows.Log())
            if (m.Msg == WM_INITMENU || m.Msg == WM_INITMENUPOPUP || m.Msg == WM_MENUSELECT || m.Msg == WM_COMMAND)
                seen.push_back(m);
        return seen;
    }

    HWND frame = 0;
    HMENU bar = 0;
};

TEST_F(MenuScreenTest, AClickedBarItemAndAChosenItemPostTheCommandAfterTheClosingSelect)
{
    HMENU file = GetSubMenu(bar, 0);
    ScheduleKeys({Qt::Key_Down, Qt::Key_Return});
    // Client coordinates start below the bar, so a negative y of half the bar's height hits its
    // middle; x = 12 falls on File.
    ClickHost(frame, 12, -GetSystemMetrics(SM_CYMENU) / 2);
    EXPECT_EQ(Popup(), nullptr) << "the menu is closed when the click returns";
    EXPECT_TRUE(windows.Received(WM_COMMAND).empty()) << "the command is posted, not sent";
    RunUntilIdle();
    std::vector<ReceivedMessage> seen = MenuMessages();
    // Four messages open the menu and reach the first item, two end it. The closing pair is
    // indexed from the back, so further selects in between do no harm.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0].Msg, WM_INITMENU);
    EXPECT_EQ(seen[0].WParam, bar);
    EXPECT_EQ(seen[1].Msg, WM_MENUSELECT) << "the bar's popup item is selected";
    EXPECT_EQ(seen[1].WParam, file);
    EXPECT_EQ(HIWORD(seen[1].LParam), bar);
    EXPECT_TRUE(LOWORD(seen[1].LParam) & MF_POPUP);
    EXPECT_EQ(seen[2].Msg, WM_INITMENUPOPUP);
    EXPECT_EQ(seen[2].WParam, file);
    EXPECT_EQ(seen[3].Msg, WM_MENUSELECT) << "moving onto the first item";
    EXPECT_EQ(seen[3].WParam, 1101);
    EXPECT_EQ(HIWORD(seen[3].LParam), file);
    const ReceivedMessage& closing = seen[seen.size() - 2];
    EXPECT_EQ(closing.Msg, WM_MENUSELECT);
    EXPECT_EQ(closing.WParam, 0);
    EXPECT_EQ(closing.LParam, MAKELPARAM(0xFFFF, 0)) << "the menu closed: hMenu 0";
    EXPECT_EQ(seen.back().Msg, WM_COMMAND);
    EXPECT_EQ(seen.back().WParam, 1101);
    EXPECT_EQ(seen.back().LParam, 0);
}

TEST_F(MenuScreenTest, TrackPopupMenuSendsTheChoiceBeforeItReturns)
{
    HMENU popup = CreatePopupMenu();
    // The grey item comes first on purpose: a single Down has to skip it and land on the second.
    // Both ids lie above 0x7FFF and would turn negative if held in a signed 16-bit value.
    AppendMenu(popup, MF_STRING | MF_GRAYED, 0xA001, "&Grey");
    AppendMenu(popup, MF_STRING, 0xA002, "&Second");
    ScheduleKeys({Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 100, 0, frame, nullptr));
    std::vector<ReceivedMessage> commands = windows.Received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << "delivered before TrackPopupMenu returned";
    EXPECT_EQ(commands[0].WParam, 0xA002) << "the grey item is passed over";
    DestroyMenu(popup);
}

TEST_F(MenuScreenTest, TimersKeepTickingWhileAMenuIsOpen)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&One");
    SetTimer(frame, 7, 10, nullptr);
    // The menu stays open for some 300 ms, about thirty periods of the 10 ms timer. The test asks
    // for three ticks, which leaves room for a coarse timer.
    ScheduleKeys({Qt::Key_Escape}, 300);
    TrackPopupMenu(popup, 0, 100, 100, 0, frame, nullptr);
    KillTimer(frame, 7);
    EXPECT_GE(windows.Received(WM_TIMER).size(), 3u) << "ticks at the timer granularity";
    EXPECT_TRUE(windows.Received(WM_COMMAND).empty()) << "Esc chooses nothing";
    EXPECT_EQ(windows.Received(WM_MENUSELECT).back().LParam, MAKELPARAM(0xFFFF, 0));
    DestroyMenu(popup);
}

TEST_F(MenuScreenTest, F10AltAndAltLetterOpenTheBar)
{
    // Popup is the bar position expected to open. The keys without a letter open the first popup,
    // while H and W go by the mnemonics of Help and Window.
    struct Row {
        const char* Name;
        WORD Key;
        unsigned Modifiers;
        int Popup;
    } rows[] = {
        {"F10", VK_F10, 0, 0},
        {"Alt alone", VK_MENU, 0, 0},
        {"Alt+H", 'H', kHostAlt, 2},
        {"Alt+w", 'W', kHostAlt, 1},
    };
    for (const Row& r : rows) {
        // The callback takes the last WM_INITMENUPOPUP in the log, so one left over from the
        // previous row would pass for this row's result.
        windows.ClearLog();
        HMENU opened = 0;
        // Runs while the menu is open: it notes which popup was announced, then sends Esc so that
        // the loop can end.
        ScheduleInMessageLoop(20, [&opened, this] {
            std::vector<ReceivedMessage> init = windows.Received(WM_INITMENUPOPUP);
            opened = init.empty() ? 0 : init.back().WParam;
            KeyToPopup(Qt::Key_Escape);
        });
        SendHostKeyStroke(r.Key, r.Modifiers);
        RunUntilIdle();
        EXPECT_EQ(opened, GetSubMenu(bar, r.Popup)) << r.Name;
        EXPECT_EQ(Popup(), nullptr) << r.Name;
    }
    windows.ClearLog();
    // The bar's mnemonics are F, W and H, so Q matches none. The window is asked with the
    // character, lower case as no Shift is held, and not with the key code.
    SendHostKeyStroke('Q', kHostAlt);
    RunUntilIdle();
    ASSERT_EQ(windows.Received(WM_MENUCHAR).size(), 1u) << "no item has that mnemonic";
    EXPECT_EQ(windows.Received(WM_MENUCHAR)[0].WParam, 'q');
    EXPECT_TRUE(windows.Received(WM_INITMENUPOPUP).empty());
}

TEST_F(MenuScreenTest, ARightClickOnTheBarReachesTheWindowOnHtMenu)
{
    ClickHost(frame, 12, -GetSystemMetrics(SM_CYMENU) / 2, kHostRightButton);
    RunUntilIdle();
    std::vector<ReceivedMessage> up = windows.Received(WM_NCRBUTTONUP);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].WParam, HTMENU);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(MenuScreenTest, TheBarKeepsItsBandAndTheClientAreaAgrees)
{
    // AdjustWindowRect is told there is a menu and must come to the real outer height, which ties
    // its arithmetic to the band the frame reserves.
    RECT client = ClientRectOf(frame), wanted = client;
    AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, TRUE);
    RECT window;
    GetWindowRect(frame, &window);
    EXPECT_EQ(wanted.bottom - wanted.top, window.bottom - window.top);
    // Thirty more items are far wider than the 400-pixel frame. A bar that wrapped would take a
    // second row from the client area.
    for (int i = 0; i < 30; ++i)
        AppendMenu(bar, MF_STRING, 2000 + i, "&Overflowing");
    DrawMenuBar(frame);
    RunUntilIdle();
    EXPECT_EQ(ClientRectOf(frame).bottom, client.bottom) << "many items never wrap the bar";
    SetMenu(frame, 0);
    EXPECT_EQ(ClientRectOf(frame).bottom, client.bottom + GetSystemMetrics(SM_CYMENU));
}
}
