// The Menu Bar and Popup Menus dialogs through the real loop, on models built here or the
// shipped one: a nameless entry is refused, deleting the last entry shows the new last, an
// edited entry keeps its keys and icons, an empty menu bar offers only Insert, a new popup
// starts enabled, visible and titled without a key, and Cancel changes nothing.
#include "tests/dialogs/menus/MenuDialogsFixture.h"

#include "core/menus/MenuBar.h"
#include "core/services/CommandIds.h"
#include "core/startup/HelpTopics.h"
#include "dialogs/menus/MenuBarDialogs.h"
#include "dialogs/menus/MenuSetupDialog.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Screenshot.h"
#include "winapi/user/MessageBox.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

// The popup dialog shares these numbers with the menu bar dialog, and Menu Setup answers to 111
// and 113 too. The helpers look a number up in the innermost open dialog, so the same constant
// reaches a different control once another dialog is on top.
constexpr int List = 111, Update = 112, Delete = 113, Copy = 114, Paste = 115, Insert = 116, Edit = 117, Name = 118,
              PopupKey = 201;
constexpr ShortcutKey CtrlK = ShortcutCtrl | 0x25, CtrlJ = ShortcutCtrl | 0x24;

MenuItemDef Item(const std::string& text, ShortcutKey key = 0, int icon = -1)
{
    MenuItemDef item;
    item.Flags = MenuItemCommand;
    item.Command = CM_NEW;
    item.MenuText = text;
    item.Shortcut = key;
    item.Icon = static_cast<std::int16_t>(icon);
    return item;
}

class MenuBarDialogsTest : public MenuDialogsTest {
protected:
    // Replaces the whole menu bar with the given captions and items, filling slots from 0 without
    // gaps. Popups of the shipped file are freed along with it, so a test that needs them must not
    // call this.
    void SetEntries(std::vector<std::pair<std::string, MenuItemList>> entries)
    {
        FreeMenuDefinition(model());
        std::size_t i = 0;
        for (auto& [name, items] : entries) {
            MenuBarEntry& entry = model().Entries[i++];
            entry.Caption = name;
            entry.Flags = MenuEntryInUse | MenuEntryShown;
            entry.Items = std::move(items);
        }
        // The entries were written straight into the array, so the last index has to be recomputed
        // before Captions or a dialog reads it.
        UpdateLastIndexes(model());
    }
    static MenuModel& model() { return *Settings.MenuModel; }
    // Reads up to LastEntryIndex, which is stale after a confirmed dialog until UpdateLastIndexes
    // has run. An index of -1 gives an empty list.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> names;
        for (int i = 0; i <= model().LastEntryIndex; ++i)
            names.push_back(model().Entries[static_cast<std::size_t>(i)].Caption);
        return names;
    }
};

TEST_F(MenuBarDialogsTest, ANamelessEntryIsRefusedAndDeletingTheLastShowsTheNewLast)
{
    SetEntries({{"&A", {}}, {"&B", {}}, {"&C", {}}});
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    int keptRow = -1, focus = 0, rowAfterDelete = -1;
    std::string nameAfterDelete;
    std::vector<std::string> rows;
    // The steps are queued before the dialog exists and run inside its modal loop, so what they
    // see goes into the locals captured by reference and is checked after RunMenuBarDialog
    // returns.
    RunStepsInModalLoop({
        [] { ChooseRow(List, 1); },
        [] { TypeInto(Name, ""); },
        [] { ClickRow(List, 2); },
        [&] {
            // Runs after the click on row 2 was refused: the selection must still be on row 1 and
            // the focus back in the name field, where a valid name is typed next.
            keptRow = SelectedRow(List);
            focus = FocusedControlId();
            TypeInto(Name, "&Bee");
        },
        [] { Click(Update); },
        [] { ChooseRow(List, 2); },
        [] { Click(Delete); },
        [&] {
            // Row 2, "&C", has just been deleted from three rows, so two remain and the selection
            // falls back from 2 to 1, whose name is the "&Bee" typed earlier.
            rows = Rows(List);
            rowAfterDelete = SelectedRow(List);
            nameAfterDelete = ControlText(Name);
            Click(IDOK);
        },
    });
    ASSERT_TRUE(RunMenuBarDialog(0, model()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Menu Bar Item must have a Name!");
    EXPECT_EQ(keptRow, 1);
    EXPECT_EQ(focus, Name);
    EXPECT_THAT(rows, ElementsAre("&A", "&Bee"));
    EXPECT_EQ(rowAfterDelete, 1);
    EXPECT_EQ(nameAfterDelete, "&Bee");
    UpdateLastIndexes(model());
    EXPECT_THAT(Captions(), ElementsAre("&A", "&Bee"));
}

TEST_F(MenuBarDialogsTest, AnEditedEntryKeepsItsKeysAndIconsAndTheOthersLoseThem)
{
    // CtrlK and icon 4 occur in both entries, while CtrlJ and icon 5 occur once. Editing "&A" must
    // therefore strip the first pair from "&B" and leave the second alone.
    SetEntries({{"&A", {Item("a", CtrlK, 4)}}, {"&B", {Item("b", CtrlK, 4), Item("c", CtrlJ, 5)}}});
    RunStepsInModalLoop({
        [] { Click(Edit); },
        [] { Click(IDOK); },  // Menu Setup confirmed as it is
        [] { Click(IDOK); },
    });
    ASSERT_TRUE(RunMenuBarDialog(0, model()));
    const MenuItemList& a = model().Entries[0].Items;
    const MenuItemList& b = model().Entries[1].Items;
    EXPECT_EQ(a[0].Shortcut, CtrlK);
    EXPECT_EQ(a[0].Icon, 4);
    // A key taken away reads -1, not the 0 that Item gives an item without a key.
    EXPECT_EQ(b[0].Shortcut, -1);
    EXPECT_EQ(b[0].Icon, -1);
    EXPECT_EQ(b[1].Shortcut, CtrlJ);
    EXPECT_EQ(b[1].Icon, 5);
}

TEST_F(MenuBarDialogsTest, AnEmptyMenuBarOffersOnlyInsertAndItsFirstEntryTakesSlotZero)
{
    SetEntries({});
    std::vector<bool> enabled;
    RunStepsInModalLoop({
        [&] {
            // Insert comes last in this list, so the expected result is five times false, then
            // true.
            for (int id : {Update, Delete, Copy, Paste, Edit, Insert})
                enabled.push_back(Enabled(id));
            // A command from elsewhere finds no entry either.
            for (int id : {Delete, Copy, Update, Edit})
                SendMessage(InnermostDialog(), WM_COMMAND, static_cast<WPARAM>(id),
                            MAKELPARAM(OpenControl(id), BN_CLICKED));
            Click(Insert);
        },
        [] { TypeInto(Name, "&Tools"); },
        [] { Click(IDOK); },
    });
    ASSERT_TRUE(RunMenuBarDialog(0, model()));
    EXPECT_THAT(enabled, ElementsAre(false, false, false, false, false, true));
    UpdateLastIndexes(model());
    EXPECT_THAT(Captions(), ElementsAre("&Tools"));
    EXPECT_EQ(model().Entries[0].Flags, MenuEntryInUse | MenuEntryShown);
}

TEST_F(MenuBarDialogsTest, ANewPopupStartsEnabledVisibleTitledWithoutAKeyAndPopupZeroStays)
{
    ASSERT_GE(model().LastPopupIndex, 1) << "the shipped file has popups";
    std::string firstName = model().Popups[0].Name;
    // The old count is also the index the added popup brings the last one to: with a last index of
    // 3, popups is 4, and 4 is expected after the insertion.
    int popups = model().LastPopupIndex + 1;
    // Each flag starts at the opposite of what is expected, so a step that did not run fails the
    // test.
    bool deleteZero = true, deleteOne = false;
    std::vector<bool> checks;
    std::string keyShown = "?";
    RunStepsInModalLoop({
        [] {}, [] {}, [] {}, [] {},
        [&] {
            deleteZero = Enabled(Delete);
            SaveScreenshot(InnermostDialog(), "menu-popups-dialog", true);
            Click(Insert);
        },
        [&] {
            deleteOne = Enabled(Delete);
            // Boxes 202 to 204 start ticked and 205 to 209 clear. A later step ticks 206, which
            // ends up as AreaFrame in MouseAreas.
            for (int id = 202; id <= 209; ++id)
                checks.push_back(Checked(id));
            keyShown = ControlText(PopupKey);
            TypeInto(Name, "&Mine");
        },
        [] { Click(206); },
        [] { Click(PopupKey); },
        [] { InjectKey('J', kCtrl); },
        [] { Click(IDOK); },
    });
    ASSERT_TRUE(RunPopupMenusDialog(0, model()));
    EXPECT_FALSE(deleteZero);
    EXPECT_TRUE(deleteOne);
    EXPECT_THAT(checks, ElementsAre(true, true, true, false, false, false, false, false));
    EXPECT_EQ(keyShown, "");
    UpdateLastIndexes(model());
    EXPECT_EQ(model().LastPopupIndex, popups);
    // Insert was pressed with the first popup selected, so the new one lands right after it in
    // slot 1 and the following ones move up.
    const PopupMenuDef& mine = model().Popups[1];
    EXPECT_EQ(mine.Name, "&Mine");
    EXPECT_EQ(mine.Flags, PopupInUse | PopupRecord | PopupEnabled | PopupVisible | PopupTitle);
    EXPECT_EQ(mine.MouseAreas, AreaFrame);
    EXPECT_EQ(mine.Shortcut, CtrlJ);
    EXPECT_EQ(mine.MenuHandle, HMENU(0));
    EXPECT_EQ(model().Popups[0].Name, firstName);
}

// Edits in Menu Setup and in the list are all discarded by Cancel.
TEST_F(MenuBarDialogsTest, CancelAfterEditsLeavesTheModelAsItWas)
{
    std::vector<std::string> captions = Captions();
    // Rows 0 and 1 and the last one play different parts below, so they must be three separate
    // entries.
    ASSERT_GE(captions.size(), 3u);
    std::size_t firstItems = model().Entries[0].Items.size();
    std::string firstText = model().Entries[0].Items[0].MenuText;
    bool deleteFile = true, copyFile = true, insertHelp = true;
    const int help = static_cast<int>(captions.size()) - 1;
    ASSERT_EQ(captions[static_cast<std::size_t>(help)], "&Help");
    RunStepsInModalLoop({
        [] {},
        [&] {
            SaveScreenshot(InnermostDialog(), "menu-bar-dialog", true);
            deleteFile = Enabled(Delete);  // File holds Exit: it stays
            copyFile = Enabled(Copy);
            ChooseRow(List, help);
        },
        [&] {
            insertHelp = Enabled(Insert);  // nothing goes after Help
            ChooseRow(List, 0);
        },
        [] { Click(Edit); },
        [] { ChooseRow(111, 1); },
        [] { Click(113); },  // Menu Setup: delete the first item
        [] { Click(IDOK); },
        [] { ChooseRow(List, 1); },
        [] { Click(Copy); },
        [] { Click(Paste); },
        [] { TypeInto(Name, "&Pasted"); },
        [] { Click(Update); },
        [] { Click(IDCANCEL); },
    });
    EXPECT_FALSE(RunMenuBarDialog(0, model()));
    EXPECT_FALSE(deleteFile);
    EXPECT_FALSE(copyFile);
    EXPECT_FALSE(insertHelp);
    // Captions is read without UpdateLastIndexes on purpose of the check: after Cancel the stored
    // last index must be unchanged as well.
    EXPECT_EQ(Captions(), captions);
    EXPECT_EQ(model().Entries[0].Items.size(), firstItems);
    EXPECT_EQ(model().Entries[0].Items[0].MenuText, firstText);
}

TEST_F(MenuBarDialogsTest, EachHelpButtonShowsItsDialogsTopic)
{
    std::string code;
    std::int16_t number = 0, icon = 0;
    MenuItemList items;
    struct Opened {
        int Topic;
        std::function<void()> Run;
    };
    // The lambdas hold references to the locals above and run only in the loop below, so those
    // locals must outlive this list.
    std::vector<Opened> dialogs{
        {26, [&] { RunParameterHelpDialog(0, code); }},
        {27, [&] { RunCommandPickerDialog(0, number); }},
        {28, [&] { RunToolBarIconDialog(0, nullptr, icon, IconTipSource{}); }},
        {29, [&] { RunMenuSetupDialog(0, "Menu", items, nullptr, model(), false); }},
        {30, [&] { RunMenuBarDialog(0, model()); }},
        {31, [&] { RunPopupMenusDialog(0, model()); }},
    };
    for (const Opened& dialog : dialogs) {
        SCOPED_TRACE(dialog.Topic);
        // Boxes from the previous dialog would otherwise be counted in the size check below.
        StandardBoxes.clear();
        bool stillOpen = false;
        RunStepsInModalLoop({[] { Click(998); }, [&] {
                                 // Read after Help was pressed and before Escape closes the
                                 // dialog, which shows that Help itself leaves it open.
                                 stillOpen = OpenDialogCount() == 1;
                                 InjectKey(VK_ESCAPE);
                             }});
        dialog.Run();
        ASSERT_EQ(StandardBoxes.size(), 1u);
        // Without this check, an empty keyword would reduce the next comparison to a search for
        // two bare quotes.
        EXPECT_NE(HelpKeywordFor(dialog.Topic), "");
        EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"" + HelpKeywordFor(dialog.Topic) + "\""));
        EXPECT_TRUE(stillOpen);
    }
}

}  // namespace
