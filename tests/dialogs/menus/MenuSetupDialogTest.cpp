// Menu Setup through the real loop: an item that does not validate keeps the user on it and
// keeps the dialog open; a key and an icon belong to one item of the entry; deleting a
// submenu mark takes every end that then closes nothing along; a new command item opens the
// command picker; fixed items stay; OK rebuilds the entry's items, Cancel leaves them.
#include "tests/dialogs/menus/MenuDialogsFixture.h"

#include "core/services/CommandIds.h"
#include "dialogs/menus/MenuSetupDialog.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Screenshot.h"
#include "winapi/user/MessageBox.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

constexpr int List = 111, Update = 112, Delete = 113, Copy = 114, Paste = 115, InsertCommand = 116,
              InsertUtility = 118, InsertSubmenu = 121, InsertReturn = 122, Inputs = 123, Commands = 124,
              MenuText = 126, Definition = 127, WindowTitle = 128, Tip = 129, Key = 130, IconButton = 131;
// The value equals InsertCommand above, so what 116 clicks depends on which dialog is open at that
// step.
constexpr int FirstIconButton = 116;  // of the icon picker

// Key 0 and icon -1 mean none here, the same pair the first test expects of a new item whose key
// and icon were left alone.
MenuItemDef Command(const std::string& text, int command, ShortcutKey key = 0, int icon = -1)
{
    MenuItemDef item;
    item.Flags = MenuItemCommand;
    item.MenuText = text;
    item.Command = static_cast<std::int16_t>(command);
    item.Shortcut = key;
    item.Icon = static_cast<std::int16_t>(icon);
    return item;
}
// Sets the kind alone and leaves command, key and icon at the defaults of MenuItemDef.
MenuItemDef Mark(DWORD kind, const std::string& text = {})
{
    MenuItemDef item;
    item.Flags = kind;
    item.MenuText = text;
    return item;
}
// Flattens the items so that one comparison covers both order and nesting: a, a submenu begin
// named Sub, b and an end become a, >Sub, b, <.
std::vector<std::string> Texts(const MenuItemList& items)
{
    std::vector<std::string> texts;
    for (const MenuItemDef& item : items)
        texts.push_back(item.Kind() == MenuItemKind::SubmenuBegin ? ">" + item.MenuText
                        : item.Kind() == MenuItemKind::SubmenuEnd ? "<"
                                                                  : item.MenuText);
    return texts;
}

class MenuSetupDialogTest : public MenuDialogsTest {
protected:
    // The steps are queued before the call because the dialog runs its own loop and returns after
    // it closes, so the last step has to close it. The result is true after OK, and items then
    // holds the rebuilt list.
    bool Run(MenuItemList& items, std::vector<std::function<void()>> steps, bool iconsForbidden = false)
    {
        RunStepsInModalLoop(std::move(steps));
        return RunMenuSetupDialog(0, "&TeX", items, nullptr, *model, iconsForbidden);
    }
    // Built with the fixture object, before SetUp runs, and new for each test; the submenu mark
    // test uses one model for its four runs.
    std::unique_ptr<MenuModel> model = NewMenuModel();
};

// List row 0 is the entry itself, so item i sits on row i + 1: &New is row 1 and the inserted
// utility becomes row 2. The three row changes meet a missing menu text, definition and window
// title in turn, and the step after each of the first two fills the gap.
TEST_F(MenuSetupDialogTest, AnItemThatDoesNotValidateKeepsTheUserOnItAndKeepsTheDialogOpen)
{
    MenuItemList items{Command("&New", CM_NEW)};
    BoxAnswers boxes;
    // One answer for each refusal: three row changes and one OK.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::vector<std::string> rows;
    int selectedAfterRefusal = -1, dialogsAfterOk = 0;
    bool ok = Run(items, {
        [] { ChooseRow(List, 1); },
        [] { Click(InsertUtility); },
        [] { ChooseRow(List, 1); },  // nothing typed: the menu text is missing
        [] { TypeInto(MenuText, "&Run"); },
        [] { ChooseRow(List, 0); },  // no definition
        [] { TypeInto(Definition, "run %f"); },
        [&] {
            ChooseRow(List, 1);  // no window title
        },
        [&] {
            // Read one step after the refused row change, when the box has been answered and the
            // selection put back.
            selectedAfterRefusal = SelectedRow(List);
            Click(IDOK);
        },
        [&] {
            dialogsAfterOk = OpenDialogCount();
            TypeInto(WindowTitle, "Run");
        },
        [] { Click(Update); },
        [&] {
            // Update has stored the finished item by now, and the list has to be read before OK
            // closes the dialog.
            rows = Rows(List);
            Click(IDOK);
        },
    });
    ASSERT_TRUE(ok);
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes()) {
        texts.push_back(box.Text);
        EXPECT_EQ(box.Caption, "Tarnel ");
        EXPECT_EQ(box.Style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    }
    // The window title message comes twice, from the last row change and from OK, since the title
    // is still missing at both.
    EXPECT_THAT(texts, ElementsAre("Utility Menu Item cannot be an empty string!", "Utility Menu Item must be defined!",
                                   "Window Title is Required in Utility Definition!",
                                   "Window Title is Required in Utility Definition!"));
    EXPECT_EQ(selectedAfterRefusal, 2) << "the selection returned to the new item";
    EXPECT_EQ(dialogsAfterOk, 1) << "OK with an invalid item keeps the dialog open";
    EXPECT_THAT(rows, ElementsAre("&TeX", "  &New", "  &Run"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Kind(), MenuItemKind::Utility);
    EXPECT_EQ(items[1].Definition, "run %f");
    EXPECT_EQ(items[1].WindowTitle, "Run");
    EXPECT_EQ(items[1].Shortcut, 0);
    EXPECT_EQ(items[1].Icon, -1);
}

TEST_F(MenuSetupDialogTest, AKeyAndAnIconBelongToOneItemOfTheEntry)
{
    MenuItemList items;
    for (int i = 1; i <= 7; ++i)
        items.push_back(Command("Item " + std::to_string(i), CM_NEW));
    // 0x25 is not the virtual-key code of K, which is 0x4B, so the test also covers the conversion
    // from the pressed key to the stored one.
    items[6].Shortcut = static_cast<ShortcutKey>(ShortcutCtrl | 0x25);  // Ctrl+K
    items[6].Icon = 12;
    // An icon that is not picked in this test, to show that the takeover leaves the other items'
    // icons alone.
    items[4].Icon = 20;
    std::string shownKey;
    ASSERT_TRUE(Run(items, {
        [] { ChooseRow(List, 3); },
        [] { Click(Key); },
        [] { InjectKey('K', kCtrl); },
        [&] {
            // Read before Update, so this is the field's own text for the pressed combination and
            // does not depend on the store.
            shownKey = ControlText(Key);
            Click(Update);
        },
        [] { Click(IconButton); },
        [] { Click(FirstIconButton + 12); },  // the picker: icon 12, item 7's
        [] { Click(IDOK); },
        [] { Click(Update); },
        [] { Click(IDOK); },
    }));
    EXPECT_EQ(shownKey, "Ctrl+K");
    EXPECT_EQ(items[2].Shortcut, ShortcutCtrl | 0x25);
    EXPECT_EQ(items[2].Icon, 12) << "the picked icon survives the store";
    // The former holder ends with -1 as its key, not with the 0 that Command gives a keyless item.
    EXPECT_EQ(items[6].Shortcut, -1);
    EXPECT_EQ(items[6].Icon, -1);
    EXPECT_EQ(items[4].Icon, 20);
}

// Rows show the nesting; deleting a begin or an end drops every end that then closes
// nothing, so the items after it stay in the built menu.
TEST_F(MenuSetupDialogTest, DeletingASubmenuMarkLeavesNoEndThatClosesNothing)
{
    struct Case {
        const char* Name;
        MenuItemList Items;
        // Row in the list, one more than the index in Items because the entry has row 0.
        int Row;
        std::vector<std::string> Left;
    };
    const MenuItemDef a = Command("a", CM_NEW), b = Command("b", CM_NEW), c = Command("c", CM_NEW);
    const MenuItemDef begin = Mark(MenuItemSubmenuBegin, "Sub"), end = Mark(MenuItemSubmenuEnd);
    // Follow the nesting depth to get the expected lists. In the third case, without the begin at
    // row 1 both ends meet depth 0 and go. In the fourth, row 3 is the inner begin; without it the
    // first end closes the outer submenu and stays, and the second closes nothing and goes.
    std::vector<Case> cases{
        {"the begin at the top level", {a, begin, b, end, c}, 2, {"a", "b", "c"}},
        {"the end, which leaves the submenu open to the entry's end", {a, begin, b, end, c}, 4, {"a", ">Sub", "b", "c"}},
        {"a begin followed by a second stray end", {begin, a, end, end, b}, 1, {"a", "b"}},
        {"an inner begin", {begin, a, begin, b, end, end, c}, 3, {">Sub", "a", "b", "<", "c"}},
    };
    // A non-const reference, because the dialog rewrites Items in place. The loop variable hides
    // the menu item c declared above.
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> before, after;
        ASSERT_TRUE(Run(c.Items, {
            [&] {
                before = Rows(List);
                ChooseRow(List, c.Row);
            },
            [] { Click(Delete); },
            [&] {
                after = Rows(List);
                Click(IDOK);
            },
        }));
        EXPECT_EQ(Texts(c.Items), c.Left);
        // One row more than there are items, for the entry itself.
        EXPECT_EQ(after.size(), c.Left.size() + 1);
        // Row 2 occurs in the first case alone, so the literal rows belong to it. An item of the
        // entry is indented by two spaces and one inside the submenu by four more.
        if (c.Row == 2)
            EXPECT_THAT(before, ElementsAre("&TeX", "  a", "  >  Sub", "      b", "  <==", "  c"));
    }
}

TEST_F(MenuSetupDialogTest, SubmenusNestAndReturnClosesOnlyAnOpenOne)
{
    MenuItemList items{Command("a", CM_NEW), Command("z", CM_NEW)};
    // Both flags start at the opposite of the expected value, so a step that did not run fails the
    // test.
    bool returnAtTop = true, returnInside = false;
    std::vector<std::string> rows;
    ASSERT_TRUE(Run(items, {
        [&] {
            ChooseRow(List, 1);
        },
        [&] {
            // Row 1 is a plain item outside any submenu, so there is nothing for a return to
            // close.
            returnAtTop = Enabled(InsertReturn);
            Click(InsertSubmenu);
        },
        [] { TypeInto(MenuText, "&More"); },
        [] { Click(InsertCommand); },
        [] { ChooseRow(List, 1); },  // the picker: Open...
        [] { Click(IDOK); },
        [&] {
            // The selection is now on the command inserted inside the new submenu. The return goes
            // in right after it, which keeps z outside.
            returnInside = Enabled(InsertReturn);
            Click(InsertReturn);
        },
        [&] {
            rows = Rows(List);
            Click(IDOK);
        },
    }));
    EXPECT_FALSE(returnAtTop) << "no submenu is open at the top level";
    EXPECT_TRUE(returnInside);
    EXPECT_THAT(rows, ElementsAre("&TeX", "  a", "  >  &More", "      Open...", "  <==", "  z"));
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"a", ">&More", "Open...", "<", "z"}));
    // The picker supplied the command number along with the text; neither was typed.
    EXPECT_EQ(items[2].Command, CM_OPEN);
}

TEST_F(MenuSetupDialogTest, ANewCommandOpensThePickerWhoseChoiceNamesItAndFixedItemsStay)
{
    MenuItemDef fixed = Command("E&xit", CM_EXIT);
    // Added to the flags instead of replacing them, so the item stays a command.
    fixed.Flags |= MenuItemFixed;
    MenuItemList items{fixed};
    bool copyFixed = true, deleteFixed = true, commandsFixed = true;
    std::string menuText, definition, windowTitle;
    int focus = 0;
    ASSERT_TRUE(Run(items, {
        [&] {
            ChooseRow(List, 1);
        },
        [&] {
            copyFixed = Enabled(Copy);
            deleteFixed = Enabled(Delete);
            commandsFixed = Enabled(Commands);
            // A fixed item cannot be copied, deleted or given another command, but a new item can
            // still be inserted after it.
            Click(InsertCommand);
        },
        [] { ChooseRow(List, 5); },  // Revert to Saved, which needs a saved document
        [] { Click(IDOK); },
        [&] {
            // Read once the picker has closed, when its choice has reached the fields of Menu
            // Setup.
            menuText = ControlText(MenuText);
            definition = ControlText(Definition);
            windowTitle = ControlText(WindowTitle);
            focus = FocusedControlId();
            Click(IDOK);
        },
    }));
    EXPECT_FALSE(copyFixed);
    EXPECT_FALSE(deleteFixed);
    EXPECT_FALSE(commandsFixed);
    EXPECT_EQ(menuText, "Revert to Saved");
    EXPECT_EQ(definition, "Revert to Saved");
    EXPECT_EQ(windowTitle, "Tarnel Command");
    EXPECT_EQ(focus, MenuText);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Command, 1356);
    EXPECT_EQ(items[1].Flags, MenuItemCommand | 0x500u) << "the requirement byte of the data file";
    EXPECT_EQ(items[0].Command, CM_EXIT);
}

TEST_F(MenuSetupDialogTest, ParametersAreAppendedWithinTheLimitAndCopyPastesADeepCopy)
{
    MenuItemDef tool;
    tool.Flags = MenuItemUtility | RequiresOpenedDoc | BackgroundJob;
    tool.MenuText = "&Index";
    // The trailing space matters: the parameter is appended as it is, so "makeindex " and "%N"
    // give "makeindex %N".
    tool.Definition = "makeindex ";
    tool.WindowTitle = "MakeIndex";
    tool.Shortcut = 0;
    MenuItemList items{tool};
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    std::string definition;
    bool launchOn = false, requiresOn = false, background = false;
    ASSERT_TRUE(Run(items, {
        [] { ChooseRow(List, 1); },
        [&] {
            launchOn = Enabled(138);
            requiresOn = Enabled(132);
            background = Checked(138);
            Click(Inputs);
        },
        [] { ChooseRow(List, 15); },  // %N
        [] { Click(IDOK); },
        [&] {
            definition = ControlText(Definition);
            // WM_SETTEXT is not held back by an edit control's typing limit, so the long text gets
            // in whole. SendMessage returns after the text is handled, so the temporary string
            // lives long enough. Adding %N would make 287 characters, which is refused.
            SendMessage(OpenControl(Definition), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(std::string(285, 'x').c_str()));
            Click(Inputs);
        },
        [] { ChooseRow(List, 15); },
        [] { Click(IDOK); },  // too long: the box, the text stays
        [] { TypeInto(Definition, "makeindex %N"); },
        [] { Click(Copy); },
        [] { Click(Paste); },
        [] { TypeInto(MenuText, "Index &again"); },
        [] { Click(IDOK); },
    }));
    EXPECT_TRUE(launchOn);
    EXPECT_TRUE(requiresOn);
    EXPECT_TRUE(background);
    EXPECT_EQ(definition, "makeindex %N");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Command Line is too long.");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].MenuText, "&Index");
    EXPECT_EQ(items[1].MenuText, "Index &again");
    EXPECT_EQ(items[1].Definition, "makeindex %N");
    // The copy has to carry the requirement and background bits too, not just the texts.
    EXPECT_EQ(items[1].Flags, items[0].Flags);
    EXPECT_EQ(items[1].Flags, MenuItemUtility | RequiresOpenedDoc | BackgroundJob);
    EXPECT_EQ(items[1].Shortcut, 0);
    // Both items start with key 0. Storing the pasted one claims 0 as if it were a real key, so
    // the first item loses it just as items[6] loses Ctrl+K in the test above.
    EXPECT_EQ(items[0].Shortcut, -1) << "a keyless item stored makes the other keyless ones -1";
}

TEST_F(MenuSetupDialogTest, CancelLeavesTheItemsAndAPopupForbidsIcons)
{
    MenuItemList items{Command("a", CM_NEW, 0, 3), Command("b", CM_OPEN)};
    bool iconOn = true;
    // Run is bypassed because the entry has another name here. The steps delete b and add a
    // submenu, so that Cancel has real edits to discard.
    RunStepsInModalLoop({
        [] { ChooseRow(List, 2); },
        [] { Click(Delete); },
        [] { Click(InsertSubmenu); },
        [] { TypeInto(MenuText, "&Sub"); },
        [] { ChooseRow(List, 1); },
        [] {},
        [&] {
            // Leaving the new submenu's row stores it first, and that refresh must not pull the
            // selection back from row 1.
            EXPECT_EQ(SelectedRow(List), 1) << "the row chosen, though the store refreshed the row left";
            EXPECT_EQ(ControlText(MenuText), "a");
            iconOn = Enabled(IconButton);
            SaveScreenshot(InnermostDialog(), "menu-setup-dialog", true);
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunMenuSetupDialog(0, "Popup", items, nullptr, *model, true));
    EXPECT_FALSE(iconOn);
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"a", "b"}));
    // Forbidding icons greys the button but does not strip the icon an item already has when the
    // dialog is cancelled.
    EXPECT_EQ(items[0].Icon, 3);
}

// The table has room for 1111 items: the insert buttons go grey once it is full.
TEST_F(MenuSetupDialogTest, InsertingStopsWhenTheTableIsFull)
{
    // One short of the limit, so a single insertion moves the buttons from enabled to disabled.
    MenuItemList items(1110, Mark(MenuItemSeparator));
    std::vector<bool> before, after;
    auto inserts = [] {
        std::vector<bool> on;
        // The six insert buttons have consecutive ids, from InsertCommand (116) to InsertSubmenu
        // (121).
        for (int id = 116; id <= 121; ++id)
            on.push_back(Enabled(id));
        return on;
    };
    ASSERT_TRUE(Run(items, {
        [&] {
            before = inserts();
            Click(120);  // Separator: the 1111th item
        },
        [&] {
            after = inserts();
            Click(IDOK);
        },
    }));
    EXPECT_THAT(before, ElementsAre(true, true, true, true, true, true));
    EXPECT_THAT(after, ElementsAre(false, false, false, false, false, false));
    // A full table is still accepted by OK; the limit stops insertion, not storing.
    EXPECT_EQ(items.size(), 1111u);
}

}  // namespace
