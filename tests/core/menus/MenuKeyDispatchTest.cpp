// Keys typed into a document window run the user's items: a bound key sends its item's
// command to the frame and types nothing; a popup's key arms it, and the next key picks one
// of its items. Keys are injected into the real message loop.
#include "tests/core/FrameFixture.h"
#include "tests/core/menus/MenuTestSupport.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"

#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <string>
#include <vector>

namespace {
class MenuKeyDispatchTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetMenuKeyState();
        document = windows.Create("document", frame, 10);
        for (UINT down : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP})
            windows.On(document, down, [down](HWND h, WPARAM w, LPARAM l) -> LRESULT {
                Message m{h, down, w, l};
                bool keyDown = down == WM_KEYDOWN || down == WM_SYSKEYDOWN;
                return DispatchMenuKey(m, true, keyDown) ? 0 : DefWindowProc(h, down, w, l);
            });
        for (UINT character : {WM_CHAR, WM_SYSCHAR})
            windows.On(document, character, [this, character](HWND h, WPARAM w, LPARAM l) -> LRESULT {
                Message m{h, character, w, l};
                if (MatchesPendingKey(m))
                    return 0;
                typed += static_cast<char>(w);
                return 0;
            });
        SetFocus(document);
    }
    void TearDown() override
    {
        ResetInjectedKeys();
        ResetMenuKeyState();
        FrameFixture::TearDown();
    }

    // The commands the frame received since the last call.
    std::vector<WPARAM> Commands()
    {
        std::vector<WPARAM> ids;
        const std::vector<ReceivedMessage>& log = windows.Log();
        for (std::size_t i = seen; i < log.size(); ++i)
            if (log[i].Window == frame && log[i].Msg == WM_COMMAND)
                ids.push_back(log[i].WParam);
        seen = log.size();
        return ids;
    }
    std::vector<LPARAM> Hints() const
    {
        std::vector<LPARAM> hints;
        for (const ReceivedMessage& m : windows.Received(UM_SB_MENU_HINT))
            hints.push_back(m.LParam);
        return hints;
    }
    MenuModel& Model() { return *Settings.MenuModel; }
    void Press(WORD key, unsigned modifiers = kNoModifier)
    {
        InjectKey(key, modifiers);
        RunUntilIdle();
    }

    HWND document = 0;
    std::string typed;
    std::size_t seen = 0;  // messages of the log that Commands() has looked at
};

using Ids = std::vector<WPARAM>;
}

TEST_F(MenuKeyDispatchTest, ABoundKeyRunsItsItemAndTypesNothing)
{
    FillUsualMenus(Model());
    Model().Entries[1].Items.push_back(CommandItem("Also &Copy", CM_COPY, Ctrl(ScanC)));
    RebuildFromResource(frame, Model());
    Commands();

    Press('S', kCtrl);
    EXPECT_EQ((Ids{CommandToMenuId(2)}), Commands());
    Press('Q', kCtrl);  // a fixed item: its command
    EXPECT_EQ((Ids{CommandToMenuId(CM_EXIT)}), Commands());
    Press('C', kCtrl);  // two items with the key: both, in index order
    EXPECT_EQ((Ids{CommandToMenuId(5), CommandToMenuId(6)}), Commands());
    EXPECT_EQ("", typed);
    Press('A');
    Press('S');  // without Ctrl: unbound
    EXPECT_EQ(Ids{}, Commands());
    EXPECT_EQ("as", typed);
}

TEST_F(MenuKeyDispatchTest, ADoubleStrokeArmsThePopupAndTheSecondKeyPicksItsItem)
{
    FillUsualMenus(Model());
    constexpr WORD titleNotVisible = PopupInUse | PopupRecord | PopupEnabled | PopupTitle;
    Model().Popups[0] = Popup("Block", titleNotVisible, 0, Ctrl(ScanK),
                              {CommandItem("&Copy", CM_COPY, ScanC), MarkItem(MenuItemSeparator),
                               CommandItem("Select &Word", CM_SELECT_WORD, ScanW),
                               CommandItem("&Again", CM_CUT, Ctrl(ScanK))});
    UpdateLastIndexes(Model());
    RebuildFromResource(frame, Model());
    Commands();

    Press('K', kCtrl);  // pressed and released: armed on the release
    EXPECT_EQ(0, Model().CurrentPopup);
    EXPECT_EQ((std::vector<LPARAM>{0}), Hints());
    Press(VK_SHIFT);  // a modifier alone keeps it armed
    EXPECT_EQ(0, Model().CurrentPopup);
    Press('W');
    EXPECT_EQ((Ids{CommandToMenuId(2)}), Commands());  // its number in the popup
    EXPECT_EQ(-1, Model().CurrentPopup);
    EXPECT_EQ((std::vector<LPARAM>{0, -1}), Hints());
    EXPECT_EQ("", typed);

    // An unbound second key disarms and types nothing; Esc disarms and is not taken.
    Press('K', kCtrl);
    Press('Z');
    EXPECT_EQ(-1, Model().CurrentPopup);
    EXPECT_EQ(Ids{}, Commands());
    EXPECT_EQ("", typed);
    Press('K', kCtrl);
    Press(VK_ESCAPE);
    EXPECT_EQ(-1, Model().CurrentPopup);
    EXPECT_EQ("\x1B", typed);

    // The release of the key that picked an item does not arm the popup with that key.
    Press('K', kCtrl);
    Press('K', kCtrl);
    EXPECT_EQ((Ids{CommandToMenuId(3)}), Commands());
    EXPECT_EQ(-1, Model().CurrentPopup);
    // The next press of it arms again.
    Press('K', kCtrl);
    EXPECT_EQ(0, Model().CurrentPopup);
    EXPECT_EQ("\x1B", typed);
}

TEST_F(MenuKeyDispatchTest, PopupsWithoutAKeyAndDisabledPopupsAreNeverArmedByKeys)
{
    FillUsualMenus(Model());
    constexpr WORD enabled = PopupInUse | PopupRecord | PopupEnabled | PopupTitle;
    // A new popup's key is -1; disarming with -1 must not arm it.
    Model().Popups[0] = Popup("New", enabled, AreaClient, -1, {CommandItem("&Copy", CM_COPY)});
    Model().Popups[1] = Popup("Off", PopupInUse | PopupRecord, 0, Ctrl(ScanK), {CommandItem("&Cut", CM_CUT)});
    UpdateLastIndexes(Model());
    RebuildFromResource(frame, Model());
    EXPECT_FALSE(ActivatePopupMenu(-1, false, false));
    EXPECT_EQ(-1, Model().CurrentPopup);
    Press('K', kCtrl);
    EXPECT_EQ(-1, Model().CurrentPopup);
    // By mouse, the area finds the popup; its item is picked by its number.
    EXPECT_TRUE(ActivatePopupMenu(AreaClient, true, false));
    EXPECT_EQ(0, Model().CurrentPopup);
    ASSERT_NE(nullptr, GetPopupItem(1));
    EXPECT_EQ(CM_COPY, GetPopupItem(1)->Command);
    EXPECT_EQ(nullptr, GetPopupItem(2));
    EXPECT_TRUE(ActivatePopupMenu(AreaClient, true, true));  // test only: stays as it is
    EXPECT_FALSE(ActivatePopupMenu(AreaFrame, true, true));   // test only, not found: disarms
    EXPECT_EQ(-1, Model().CurrentPopup);
    EXPECT_EQ(nullptr, GetPopupItem(1));
}

TEST_F(MenuKeyDispatchTest, NothingIsDispatchedWithoutTheFrameNorRepeatedOutsideDocuments)
{
    FillUsualMenus(Model());
    RebuildFromResource(frame, Model());
    Commands();
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const LPARAM repeated = 0x001F0002;  // Ctrl+S, repeat count 2
    Message fromClient{frame, WM_KEYDOWN, 'S', repeated};
    EXPECT_FALSE(DispatchMenuKey(fromClient, false, true));
    Message fromDocument{document, WM_KEYDOWN, 'S', repeated};
    EXPECT_TRUE(DispatchMenuKey(fromDocument, true, true));
    EXPECT_EQ(WM_NULL, fromDocument.Msg);
    EXPECT_EQ((Ids{CommandToMenuId(2)}), Commands());
    FrameAlive = false;
    Message beforeTheFrame{document, WM_KEYDOWN, 'S', 0x001F0001};
    EXPECT_FALSE(DispatchMenuKey(beforeTheFrame, true, true));
    EXPECT_EQ(Ids{}, Commands());
    FrameAlive = true;
}

TEST_F(MenuKeyDispatchTest, ACommandThatRebuildsTheMenusDoesNotPullTheItemsAway)
{
    FillUsualMenus(Model());
    Model().Entries[1].Items.push_back(CommandItem("Also &Copy", CM_COPY, Ctrl(ScanC)));
    RebuildFromResource(frame, Model());
    // The frame frees and rebuilds the menus on the first command, as Menu Setup does on OK.
    windows.On(frame, WM_COMMAND, [this](HWND, WPARAM, LPARAM) -> LRESULT {
        FreeMenuDefinition(Model());
        FillUsualMenus(Model());
        RebuildMenuBar(frame, Model());
        return 0;
    });
    Commands();
    Press('C', kCtrl);
    EXPECT_EQ((Ids{CommandToMenuId(5), CommandToMenuId(6)}), Commands());
}

TEST_F(MenuKeyDispatchTest, AVisiblePopupIsShownAtThePointerAndWithoutTitleDisarmedWhenItCloses)
{
    FillUsualMenus(Model());
    constexpr WORD visible = PopupInUse | PopupRecord | PopupEnabled | PopupVisible;
    Model().Popups[0] = Popup("Frame", visible, AreaFrame | AreaSelected | AreaNotSelected, 0,
                              {CommandItem("&Tile", CM_TILE)});
    Model().Popups[1] = Popup("Client", visible | PopupTitle, AreaClient, 0, {CommandItem("&Cascade", CM_CASCADE)});
    UpdateLastIndexes(Model());
    RebuildFromResource(frame, Model());
    struct Case {
        int areas;
        int popup;
        int armedAfter;
    };
    for (const Case& c : {Case{AreaFrame | AreaNotSelected, 0, -1}, Case{AreaClient, 1, 1}}) {
        windows.ClearLog();
        seen = 0;
        bool shown = false;
        std::string picture = std::string(TARNEL_TEST_OUTPUT) + "/menus-popup-" + std::to_string(c.popup) + ".png";
        ScheduleInMessageLoop(50, [this, &shown, picture] { shown = SaveWindowImageWithOpenMenu(frame, picture.c_str()); });
        EXPECT_TRUE(ActivatePopupMenu(c.areas, true, false));
        EXPECT_TRUE(shown) << c.popup;
        std::vector<ReceivedMessage> opened = windows.Received(WM_INITMENUPOPUP);
        ASSERT_FALSE(opened.empty()) << c.popup;
        EXPECT_EQ(Model().Popups[static_cast<std::size_t>(c.popup)].MenuHandle, opened.front().WParam);
        EXPECT_EQ(1u, windows.Received(UM_SYNC).size());
        EXPECT_EQ(c.armedAfter, Model().CurrentPopup);
    }
}
