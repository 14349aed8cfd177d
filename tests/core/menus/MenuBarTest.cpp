// The frame's menu bar built from the user's menus: the resource's popups make way, the window
// menu stays by its handle, items get their ids, key texts and states, the popups get menus of
// their own, and the tool bar learns which item each icon runs.
#include "tests/core/FrameFixture.h"
#include "tests/core/menus/MenuTestSupport.h"

#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/CommandIds.h"
#include "core/services/CommandRequirements.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"

#include <string>
#include <vector>

namespace {
using Texts = std::vector<std::string>;

// Builds the frame's real menus from a menu model and reads them back through the menu API, so the
// checks cover what a user would see as well as what the build writes into the model. A test fills
// or edits Model(), builds, and only then looks at ids, states, last indexes and popup handles,
// since the build sets them. Key dispatch and tool button texts are tried after a build because
// they look up items by the numbers it gave out. ConditionMask, ToolBarHandle and the settings
// records are state shared with the code under test, so they are set before the build that depends
// on them.
class MenuBarTest : public FrameFixture {
protected:
    MenuModel& Model() { return *Settings.MenuModel; }

    // Looks the item up by id, so nested items are found too. Under the Windows contract an
    // unknown id gives -1, which has the MF_GRAYED bit set, so a missing item reads as grayed.
    bool Grayed(HMENU menu, int command) { return GetMenuState(menu, CommandToMenuId(command), MF_BYCOMMAND) & MF_GRAYED; }
};
}

TEST_F(MenuBarTest, TheAnchorsAreFoundAndTheWindowMenuIsKeptByItsHandle)
{
    SetMenu(frame, LoadMenu(0, "TARNEL_Menu_Bar"));
    HMENU bar = GetMenu(frame);
    ASSERT_EQ((Texts{"&File", "&Window", "&Help"}), MenuTexts(bar));
    // A popup is located by a command it contains, not by its title; a command found in no popup,
    // such as CM_SAVE here, gives -1.
    EXPECT_EQ(0, FindMenuBarPosition(bar, CM_EXIT));
    EXPECT_EQ(1, FindMenuBarPosition(bar, CM_MENU_SETUP));
    EXPECT_EQ(2, FindMenuBarPosition(bar, CM_HELP_CONTENTS));
    EXPECT_EQ(-1, FindMenuBarPosition(bar, CM_SAVE));
    // Taken before the first build, so the comparisons below can tell the kept window menu from a
    // new one with the same texts.
    HMENU windowMenu = GetSubMenu(bar, 1);

    FillUsualMenus(Model());
    for (int build = 1; build <= 2; ++build) {  // the second build replaces what the first made
        RebuildMenuBar(frame, Model());
        // The bar handle was fetched before the loop, so these reads also require the rebuild to
        // edit the frame's menu in place.
        ASSERT_EQ((Texts{"&File", "&Edit", "&Window", "&Help"}), MenuTexts(bar)) << build;
        EXPECT_EQ(windowMenu, GetSubMenu(bar, 2)) << build;
        EXPECT_EQ((Texts{"&Tile", "&Menu Setup..."}), MenuTexts(windowMenu)) << build;
        HMENU file = GetSubMenu(bar, 0);
        EXPECT_EQ((Texts{"&New", "&Save  \b   Ctrl+S", "-", "F&olders", "E&xit  \b   Ctrl+Q"}), MenuTexts(file));
        EXPECT_EQ(CommandToMenuId(1), GetMenuItemID(file, 0));
        EXPECT_EQ(CommandToMenuId(2), GetMenuItemID(file, 1));
        EXPECT_EQ(CommandToMenuId(3), GetMenuItemID(GetSubMenu(file, 3), 0));  // numbered inside the submenu
        EXPECT_EQ(CommandToMenuId(CM_EXIT), GetMenuItemID(file, 4));          // fixed: its command
        // Counts the positions of the popup itself, five as in the texts above; what lies inside
        // the Folders submenu is not included.
        EXPECT_EQ(5, Model().Entries[0].Count);
        EXPECT_EQ(0, FindMenuBarPosition(bar, CM_EXIT));
        EXPECT_EQ(2, FindMenuBarPosition(bar, CM_MENU_SETUP));
        EXPECT_EQ(3, FindMenuBarPosition(bar, CM_HELP_CONTENTS));
    }
    EXPECT_EQ(9, Model().LastItemIndex);
    EXPECT_EQ(3, Model().LastEntryIndex);
    // The item table points into the entries' own vectors, so changing such a vector calls for a
    // rebuild before the table is used again.
    EXPECT_EQ(&Model().Entries[3].Items[1], Model().Items[9]);

    // An entry no longer shown goes; a rebuild after the definition lost its Exit item still
    // finds the popups it made itself.
    Model().Entries[1].Flags = MenuEntryInUse;
    Model().Entries[0].Items.pop_back();
    RebuildMenuBar(frame, Model());
    EXPECT_EQ((Texts{"&File", "&Window", "&Help"}), MenuTexts(bar));
    // The build before this one still met a File popup holding Exit; only now is CM_EXIT absent
    // from the bar itself, so the popup must be recognized some other way.
    RebuildMenuBar(frame, Model());
    EXPECT_EQ((Texts{"&File", "&Window", "&Help"}), MenuTexts(bar));
    EXPECT_EQ(windowMenu, GetSubMenu(bar, 1));
}

TEST_F(MenuBarTest, ItemsPastTheTableAreGreyedUnderAnIdNothingRuns)
{
    MenuItemList items;
    // Item numbers start at 1, so Ctrl+A belongs to item 1 and Ctrl+K to item LastMenuItemIndex +
    // 3, the third one past the table.
    for (int i = 0; i < LastMenuItemIndex + 5; ++i)
        items.push_back(CommandItem("item " + std::to_string(i + 1), CM_NEW,
                                    i == 0 ? Ctrl(ScanA) : i == LastMenuItemIndex + 2 ? Ctrl(ScanK) : 0));
    items.push_back(FixedItem("E&xit", CM_EXIT));
    Model().Entries[0] = Entry("&Many", MenuEntryInUse | MenuEntryShown, std::move(items));
    // Sets the sixteen low condition bits, so an unmet condition does not explain the greying
    // checked below.
    ConditionMask = 0xFFFF;
    HMENU bar = RebuildFromResource(frame, Model());
    HMENU many = GetSubMenu(bar, 0);
    EXPECT_EQ(CommandToMenuId(LastMenuItemIndex), GetMenuItemID(many, LastMenuItemIndex - 1));
    EXPECT_FALSE(GetMenuState(many, LastMenuItemIndex - 1, MF_BYPOSITION) & MF_GRAYED);
    for (int p = LastMenuItemIndex; p < LastMenuItemIndex + 5; ++p) {
        EXPECT_EQ(UnnumberedMenuItemId, GetMenuItemID(many, p)) << p;
        EXPECT_TRUE(GetMenuState(many, static_cast<UINT>(p), MF_BYPOSITION) & MF_GRAYED) << p;
    }
    // A fixed item takes its id from its command, so it keeps a working id even behind the items
    // that got no number.
    EXPECT_EQ(CommandToMenuId(CM_EXIT), GetMenuItemID(many, LastMenuItemIndex + 5));
    EXPECT_EQ(LastMenuItemIndex, Model().LastItemIndex);
    EXPECT_EQ(nullptr, Model().Items[LastMenuItemIndex + 1]);

    // The key of an item beyond the table runs nothing; the first item's key runs it.
    BYTE keys[256] = {};
    // The high bit marks a key as held. A key message does not say whether Ctrl is down, so the
    // keyboard state has to.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    windows.ClearLog();
    // The low word is the repeat count, 1, and bits 16 to 23 hold the scan code, 0x25 for K.
    Message ctrlK{frame, WM_KEYDOWN, 'K', 0x00250001};
    EXPECT_FALSE(DispatchMenuKey(ctrlK, true, true));
    EXPECT_TRUE(windows.Received(WM_COMMAND).empty());
    Message ctrlA{frame, WM_KEYDOWN, 'A', 0x001E0001};
    EXPECT_TRUE(DispatchMenuKey(ctrlA, true, true));
    ASSERT_EQ(1u, windows.Received(WM_COMMAND).size());
    EXPECT_EQ(CommandToMenuId(1), windows.Received(WM_COMMAND)[0].WParam);
}

TEST_F(MenuBarTest, ItemsAndToolBarButtonsAreGradedByTheConditionMask)
{
    HWND toolBar = windows.Create("tool bar", frame, 2);
    // Must be set before the build, which is when the button messages checked below arise.
    ToolBarHandle = toolBar;
    FillUsualMenus(Model());
    // The bits from 8 up name the conditions an item needs. Save needs 1, which the mask below
    // meets, so its greying comes from the modified flag.
    Model().Entries[0].Items[1].Flags |= RequiresModifiedFlag | (1 << 8);  // Save: document, modified
    Model().Entries[1].Items[0].Flags |= 3 << 8;                           // Copy: document, selection
    // Copy needs 3 but the mask is 1: 3 & 1 leaves 1, one condition is unmet and the item is
    // greyed.
    ConditionMask = 1;
    Settings.MainConfiguration->DisableSaveCommand = 0;
    HMENU bar = RebuildFromResource(frame, Model());
    EXPECT_FALSE(Grayed(bar, 1));  // New
    EXPECT_TRUE(Grayed(bar, 2));   // Save: greyed after a rebuild, whatever the option says
    EXPECT_TRUE(Grayed(bar, 5));   // Copy
    EXPECT_FALSE(Grayed(bar, CM_EXIT));
    std::vector<std::pair<WPARAM, LPARAM>> buttons;
    for (const ReceivedMessage& m : windows.Received(UM_TB_ENABLE_BUTTON))
        buttons.emplace_back(m.WParam, m.LParam);
    // Each pair is a button and its enabled state. Button 1 runs no item and gets no message.
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{0, 1}, {2, 0}, {9, 0}}), buttons);
    EXPECT_EQ(1u, windows.Received(UM_UPDATE_COMMANDS).size());
    EXPECT_EQ(1u, windows.Received(UM_UPDATE_RECENT_FILES).size());

    // The tool bar's icons name the items they run.
    const ToolBarSettings& t = *Settings.ToolBarSettings;
    EXPECT_EQ(1, t.ButtonStates[0].ItemIndex);
    EXPECT_EQ(2, t.ButtonStates[2].ItemIndex);
    // Item numbers start at 1, which leaves 0 to mean that the button runs nothing.
    EXPECT_EQ(0, t.ButtonStates[1].ItemIndex);
    // Changed after the build and seen without another one, because the lookup reads the live
    // item.
    Model().Entries[0].Items[1].Tip = "Save the document";
    std::string text;
    EXPECT_TRUE(GetToolButtonText(2, text, 287));
    EXPECT_EQ("Save the document", text);
    EXPECT_TRUE(GetToolButtonText(9, text, 287));
    EXPECT_EQ("Copy", text);
    // The limit counts characters of text: 4 cuts "Save the document" to "Save".
    EXPECT_TRUE(GetToolButtonText(2, text, 4));
    EXPECT_EQ("Save", text);
    EXPECT_FALSE(GetToolButtonText(1, text, 287));
    EXPECT_FALSE(GetToolButtonText(64, text, 287));
    ToolBarHandle = 0;
}

TEST_F(MenuBarTest, EachPopupGetsAMenuOfItsOwnMadeAnewEveryBuild)
{
    FillUsualMenus(Model());
    Model().Popups[0] = Popup("Selection", 0xE3, AreaEdit | AreaSelected, 0,
                              {CommandItem("Cu&t", CM_CUT), MarkItem(MenuItemSeparator),
                               CommandItem("&Copy", CM_COPY, ScanC), FixedItem("E&xit", CM_EXIT)});
    Model().Popups[1] = Popup("Empty", 0xE3, AreaFrame, 0, {});
    // Comes after the popups are written straight into the model and before the build, so that the
    // last indexes take them in.
    UpdateLastIndexes(Model());
    RebuildFromResource(frame, Model());
    HMENU popup = Model().Popups[0].MenuHandle;
    ASSERT_TRUE(IsMenu(popup));
    EXPECT_EQ((Texts{"Cu&t", "-", "&Copy  \b   C", "E&xit"}), MenuTexts(popup));
    EXPECT_EQ(CommandToMenuId(1), GetMenuItemID(popup, 0));
    // Numbering starts again at 1 in a popup and skips separators, so the item at position 2 is
    // number 2, not 3.
    EXPECT_EQ(CommandToMenuId(2), GetMenuItemID(popup, 2));
    EXPECT_EQ(CommandToMenuId(CM_EXIT), GetMenuItemID(popup, 3));
    // A popup without items gets no menu, yet it still counts towards LastPopupIndex.
    EXPECT_EQ(0, Model().Popups[1].MenuHandle);
    EXPECT_EQ(1, Model().LastPopupIndex);
    // Popup items are not menu-bar items.
    EXPECT_EQ(9, Model().LastItemIndex);

    RebuildMenuBar(frame, Model());
    // A rebuild destroys the earlier popup menus, so a handle must be read from the model again
    // after each build.
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_TRUE(IsMenu(Model().Popups[0].MenuHandle));
}
