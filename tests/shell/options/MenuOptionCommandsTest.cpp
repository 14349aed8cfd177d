// The menu option commands of the frame through the real loop: a utility item defined in Menu
// Setup (command line with a %-parameter, icon, a shortcut pressed into the key field) reaches
// the rebuilt menu bar, its key runs it, and it survives a save and reload of the settings; a
// submenu inserted and deleted leaves the items after it; Cancel leaves the live menus; the
// Popup Menus command rebuilds the popups when confirmed.
#include "tests/shell/tools/ToolFixture.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuBar.h"
#include "core/menus/ShortcutKeys.h"
#include "core/services/CommandIds.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/startup/ToolBarIcons.h"
#include "editor/DocumentWindow.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// Looks in the dialog opened last, at the moment a step runs. The same id therefore means
// different controls as dialogs stack: 118 inserts a utility in Menu Setup but is the name field
// in Menu Bar.
HWND Control(int id)
{
    return OpenDialogCount() ? GetDlgItem(OpenDialog(OpenDialogCount() - 1), id) : 0;
}
// A missing control ends only this helper, not the test, so the steps after it still run. The
// click lands in the middle of the client area, at 20, 10 for a control of 40 by 20.
void Click(int id)
{
    HWND control = Control(id);
    ASSERT_TRUE(control) << id;
    RECT r{};
    GetClientRect(control, &r);
    ClickHost(control, r.right / 2, r.bottom / 2);
}
// Goes to the top row and then down, so the result does not depend on the earlier selection. Rows
// count from zero; row 0 sends no Down key.
void ChooseRow(int listId, int row)
{
    HWND list = Control(listId);
    SetFocus(list);
    InjectKey(VK_HOME, kNoModifier, list);
    for (int i = 0; i < row; ++i)
        InjectKey(VK_DOWN, kNoModifier, list);
}
void TypeInto(int id, const std::string& text)
{
    HWND edit = Control(id);
    SetFocus(edit);
    // Both ends of the selection are packed into lParam, start 0 and end 0xFFFF, so that Delete
    // clears the old text before the new one is typed.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    InjectKey(VK_DELETE, kNoModifier, edit);
    InjectText(text.c_str(), edit);
}
std::string ControlText(int id)
{
    std::array<char, 400> text{};
    GetWindowText(Control(id), text.data(), static_cast<int>(text.size()));
    return text.data();
}
// Reads by position, so submenus and separators take a place too and an index in the result is a
// position in the menu.
std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int p = 0; p < GetMenuItemCount(menu); ++p) {
        std::array<char, 400> text{};
        GetMenuString(menu, static_cast<UINT>(p), text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
        texts.push_back(text.data());
    }
    return texts;
}

// Adds the data tables and tool bar icons from the source tree to the tool fixture, so that the
// tests edit the menus of a running frame by their real dialogs.
class MenuOptionCommandsTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
        LoadToolBarIcons(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini", "");
    }
    // Injected modifiers are released first, so that Ctrl and Alt do not stay down for the next
    // test. The tables are freed last and stay valid while the base fixture is torn down.
    void TearDown() override
    {
        ResetInjectedKeys();
        ToolFixture::TearDown();
        FreeDataFileTables();
        FreeToolBarIcons();
    }
    static MenuModel& Model() { return *Settings.MenuModel; }
    // LastEntryIndex is inclusive. The caption is compared with its ampersand, so "&TeX" matches
    // and "TeX" does not; -1 means no such entry.
    static int EntryNamed(const std::string& name)
    {
        for (int i = 0; i <= Model().LastEntryIndex; ++i)
            if (Model().Entries[static_cast<std::size_t>(i)].Caption == name)
                return i;
        return -1;
    }
    // The frame's popup of a menu-bar entry, found by its first numbered item.
    HMENU PopupOf(int entry) const
    {
        const MenuItemDef* first = NumberedItem(Model().Entries[static_cast<std::size_t>(entry)].Items, 1);
        // Model().Items is numbered from 1 and points at the items held by the entries, so
        // comparing addresses finds the number of this very item.
        for (int n = 1; n <= Model().LastItemIndex; ++n)
            if (Model().Items[static_cast<std::size_t>(n)] == first) {
                HMENU bar = GetMenu(frame->Handle);
                // A fixed item appears in the menu under its own command, any other under an id
                // derived from its number.
                int at = FindMenuBarPosition(bar, first->IsFixed() ? first->Command : n);
                return at >= 0 ? GetSubMenu(bar, at) : HMENU(0);
            }
        return 0;
    }
    // Gives the highest icon below 64 that no menu-bar item uses, or -1 if all are taken. An
    // unused one makes sure that the icon found later came from the picker.
    static int UnusedIcon()
    {
        std::array<bool, 64> used{};
        for (const MenuBarEntry& entry : Model().Entries)
            for (const MenuItemDef& item : entry.Items)
                if (item.Icon >= 0 && item.Icon < 64)
                    used[static_cast<std::size_t>(item.Icon)] = true;
        for (int i = 63; i >= 0; --i)
            if (!used[static_cast<std::size_t>(i)])
                return i;
        return -1;
    }
};

TEST_F(MenuOptionCommandsTest, AUtilityDefinedInMenuSetupIsInTheMenuBarRunsByItsKeyAndIsSaved)
{
    std::string recorder = WriteRecorder("mkidx");
    StartFrame({WriteTexFile("paper.tex", "\\documentclass{article}\n")});
    ASSERT_NE(Active(), nullptr);
    int tex = EntryNamed("&TeX");
    ASSERT_GE(tex, 0);
    const std::size_t itemsBefore = Model().Entries[static_cast<std::size_t>(tex)].Items.size();
    const int icon = UnusedIcon();
    ASSERT_GE(icon, 0);
    const ShortcutKey ctrlAltI = ShortcutCtrl | ShortcutAlt | 0x17;
    std::string keyShown;
    // The steps are handed over before Choose, since the command does not return until its dialogs
    // have closed. List 111 of Menu Setup has a row ahead of the items, so item i is at row i + 1:
    // row itemsBefore is the last item, and the insertion goes after it.
    RunStepsInModalLoop({
        [&] { ChooseRow(111, tex); },
        [] { Click(117); },  // Edit: Menu Setup on the TeX entry
        [&] { ChooseRow(111, static_cast<int>(itemsBefore)); },
        [] { Click(118); },  // Insert Utility after the last item
        [] { TypeInto(126, "&Index the Document"); },
        [&] { TypeInto(127, recorder + " "); },
        [] { Click(123); },  // %Inputs...
        [] { ChooseRow(111, 15); },
        [] { Click(IDOK); },  // %N appended
        [] { TypeInto(128, "MakeIndex"); },
        [] { TypeInto(129, "Make the index"); },
        [] { Click(131); },  // the icon picker
        [&] { Click(116 + icon); },
        [] { Click(IDOK); },
        [] { Click(130); },
        [] { InjectKey('I', kCtrl | kAlt); },
        [] {},
        [&] {
            // The key field has to be read before the click on OK closes its dialog.
            keyShown = ControlText(130);
            SaveScreenshot(OpenDialog(OpenDialogCount() - 1), "menu-setup-utility", true);
            Click(IDOK);  // Menu Setup
        },
        [] { Click(IDOK); },  // Menu Bar
    });
    Choose(MenuIdOfCommand(CM_MENU_SETUP));
    EXPECT_EQ(OpenDialogCount(), 0);
    EXPECT_EQ(keyShown, "Alt+Ctrl+I");

    const MenuItemList& items = Model().Entries[static_cast<std::size_t>(tex)].Items;
    ASSERT_EQ(items.size(), itemsBefore + 1);
    // A reference into the live model, whose address identifies the item in the numbered table
    // below. It must not be used once the menu definition is freed.
    const MenuItemDef& added = items.back();
    EXPECT_EQ(added.Kind(), MenuItemKind::Utility);
    // The typed command ended in a blank, and the picker appended its parameter there.
    EXPECT_EQ(added.Definition, recorder + " %N");
    EXPECT_EQ(added.WindowTitle, "MakeIndex");
    EXPECT_EQ(added.Tip, "Make the index");
    EXPECT_EQ(added.Icon, icon);
    EXPECT_EQ(added.Shortcut, ctrlAltI);

    // The rebuilt bar shows it with its key, under the id its number gives.
    int number = 0;
    for (int n = 1; n <= Model().LastItemIndex; ++n)
        if (Model().Items[static_cast<std::size_t>(n)] == &added)
            number = n;
    ASSERT_GT(number, 0) << "the rebuild numbered the new item";
    HMENU texMenu = PopupOf(tex);
    ASSERT_TRUE(texMenu);
    std::vector<std::string> texts = MenuTexts(texMenu);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), MenuItemText(added));
    // The new item was inserted last, so it is at the last position of the popup.
    EXPECT_EQ(GetMenuItemID(texMenu, GetMenuItemCount(texMenu) - 1), MenuItemId(added, number));
    // The key table is indexed by the whole key, modifiers included, and holds the item's number.
    EXPECT_EQ(Model().FirstItemWithKey[static_cast<std::size_t>(ctrlAltI)], number);

    // Its key, pressed in the document, runs it on the document.
    SetFocus(Active()->Handle);
    InjectKey('I', kCtrl | kAlt);
    RunUntilIdle();
    std::vector<std::string> run = RecordedRun(recorder);
    ASSERT_EQ(run.size(), 2u);
    // The parameter %N became the document's name without its extension: paper.tex gives paper.
    EXPECT_EQ(run[1], "paper");

    // Saved and read again.
    std::string saved = folder / "saved.ini";
    ASSERT_TRUE(SaveInitFile(saved, true));
    CloseFrame();
    // The model is emptied first, so whatever is found afterwards can only have come from the
    // saved file.
    FreeMenuDefinition(Model());
    ASSERT_TRUE(CheckInitFileHeader(saved, {}));
    ASSERT_TRUE(LoadInitFile(saved));
    // The entry is looked up again because its index belonged to the freed definition.
    tex = EntryNamed("&TeX");
    ASSERT_GE(tex, 0);
    const MenuItemList& reread = Model().Entries[static_cast<std::size_t>(tex)].Items;
    ASSERT_EQ(reread.size(), itemsBefore + 1);
    EXPECT_EQ(reread.back().MenuText, "&Index the Document");
    EXPECT_EQ(reread.back().Definition, recorder + " %N");
    EXPECT_EQ(reread.back().WindowTitle, "MakeIndex");
    EXPECT_EQ(reread.back().Tip, "Make the index");
    EXPECT_EQ(reread.back().Icon, icon);
    EXPECT_EQ(reread.back().Shortcut, ctrlAltI);
    // Compared whole rather than by kind, so a stray extra flag after reading would show.
    EXPECT_EQ(reread.back().Flags, MenuItemUtility);
}

TEST_F(MenuOptionCommandsTest, ASubmenuInsertedAndDeletedLeavesTheItemsAfterIt)
{
    StartFrame();
    int tex = EntryNamed("&TeX");
    ASSERT_GE(tex, 0);
    std::vector<std::string> before = MenuTexts(PopupOf(tex));
    ASSERT_GE(before.size(), 3u);
    // Row 1 is item 0, so the submenu goes in as item 1 and its begin is at row 2. It receives one
    // command before Return leads back up; deleting the begin must remove its end as well, but
    // keep the command.
    RunStepsInModalLoop({
        [&] { ChooseRow(111, tex); },
        [] { Click(117); },
        [] { ChooseRow(111, 1); },
        [] { Click(121); },  // Submenu
        [] { TypeInto(126, "&Extra"); },
        [] { Click(116); },  // Command: the picker opens
        [] { ChooseRow(111, 1); },  // Open...
        [] { Click(IDOK); },
        [] { Click(122); },  // Return
        [] { ChooseRow(111, 2); },  // the submenu's begin
        [] { Click(113); },  // Delete
        [] { Click(IDOK); },
        [] { Click(IDOK); },
    });
    Choose(MenuIdOfCommand(CM_MENU_SETUP));
    std::vector<std::string> after = MenuTexts(PopupOf(tex));
    std::vector<std::string> expected = before;
    // Only the command remains of the submenu, at index 1, where the begin had been.
    expected.insert(expected.begin() + 1, "Open...");
    EXPECT_EQ(after, expected) << "the command stays one level up and every later item is there";
    // A leftover end marker would close a level that was never opened. The check relies on this
    // entry having no submenu of its own.
    for (const MenuItemDef& item : Model().Entries[static_cast<std::size_t>(tex)].Items)
        EXPECT_NE(item.Kind(), MenuItemKind::SubmenuEnd);
}

TEST_F(MenuOptionCommandsTest, CancelInTheMenuBarAfterEditsInMenuSetupLeavesTheLiveMenus)
{
    StartFrame();
    int tex = EntryNamed("&TeX");
    ASSERT_GE(tex, 0);
    HMENU bar = GetMenu(frame->Handle);
    int barItems = GetMenuItemCount(bar);
    std::vector<std::string> before = MenuTexts(PopupOf(tex));
    std::size_t items = Model().Entries[static_cast<std::size_t>(tex)].Items.size();
    // Menu Setup is confirmed, yet its two deletions reach only what the Menu Bar dialog is
    // editing; cancelling that dialog must drop them together with the new entry.
    RunStepsInModalLoop({
        [&] { ChooseRow(111, tex); },
        [] { Click(117); },
        [] { ChooseRow(111, 1); },
        [] { Click(113); },  // delete the first item
        [] { Click(113); },  // and the next
        [] { Click(IDOK); },  // Menu Setup confirmed
        [] { Click(116); },  // a new entry in the bar
        [] { TypeInto(118, "&New Entry"); },
        [] { Click(IDCANCEL); },
    });
    Choose(MenuIdOfCommand(CM_MENU_SETUP));
    EXPECT_EQ(OpenDialogCount(), 0);
    EXPECT_EQ(Model().Entries[static_cast<std::size_t>(tex)].Items.size(), items);
    // The bar is fetched from the frame again, so the comparison is with what the frame shows now.
    // The model and the visible menus are checked separately, as either could change without the
    // other.
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame->Handle)), barItems);
    EXPECT_EQ(MenuTexts(PopupOf(tex)), before);
}

TEST_F(MenuOptionCommandsTest, ConfirmedPopupMenusAreBuiltAgain)
{
    StartFrame();
    ASSERT_GE(Model().LastPopupIndex, 0);
    // A copy of the text, so that a change in the model would show in the comparison after Cancel.
    std::string name = Model().Popups[0].Name;
    RunStepsInModalLoop({
        [] { Click(IDCANCEL); },
    });
    Choose(MenuIdOfCommand(CM_POPUP_MENUS));
    EXPECT_EQ(Model().Popups[0].Name, name);
    HMENU old = Model().Popups[0].MenuHandle;
    ASSERT_TRUE(old);
    // No popup is chosen first: the name field edits the one the dialog opens on, which is
    // expected to be popup 0.
    RunStepsInModalLoop({
        [] { TypeInto(118, "&Renamed"); },
        [] { Click(IDOK); },
    });
    Choose(MenuIdOfCommand(CM_POPUP_MENUS));
    EXPECT_EQ(Model().Popups[0].Name, "&Renamed");
    ASSERT_TRUE(Model().Popups[0].MenuHandle) << "the rebuild made its menu again";
    // A handle alone could belong to an empty menu, so the items are counted too.
    EXPECT_GT(GetMenuItemCount(Model().Popups[0].MenuHandle), 0);
}

}  // namespace
