// The pickers of Menu Setup through the real loop: the %-parameter list gives the code of a
// parameter row and nothing for a sample or an empty row, the command picker remembers its
// row from one run to the next, and the icon grid dims the icons other items use but lets
// them be chosen; the text of an icon is its item's tip or menu text.
#include "tests/dialogs/menus/MenuDialogsFixture.h"

#include "dialogs/controls/ToolBarButton.h"
#include "tests/support/Screenshot.h"
#include "winapi/user/MessageBox.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class MenuPickersTest : public MenuDialogsTest {
protected:
    static ToolBarButton* IconButton(int id) { return dynamic_cast<ToolBarButton*>(Window::FromHandle(OpenControl(id))); }
};

TEST_F(MenuPickersTest, TheParameterListGivesTheCodeOfAParameterRowAndNothingForOthers)
{
    const auto& rows = ParameterRows();
    EXPECT_EQ(std::string(rows[0]), "%%     \t\"%\" Character");
    EXPECT_EQ(std::string(rows[37]), "%0     \tUser Defined Strings: %0 .. %9");
    struct Case {
        int Row;
        const char* Code;
    };
    // %%, an empty row, a sample row, %F, a one-letter-looking code, the last row.
    for (Case c : {Case{0, "%%"}, Case{1, ""}, Case{3, ""}, Case{12, "%F"}, Case{24, "%X"}, Case{37, "%0"}}) {
        std::string code = "unchanged";
        RunStepsInModalLoop({[&] { ChooseRow(111, c.Row); }, [] { InjectKey(VK_RETURN); }});
        EXPECT_TRUE(RunParameterHelpDialog(0, code));
        EXPECT_EQ(code, c.Code) << "row " << c.Row;
    }
    // A double click chooses at once; Cancel leaves the buffer.
    std::string code;
    RunStepsInModalLoop({[] { ChooseRow(111, 12); }, [] {},
                         [&] {
                             SaveScreenshot(InnermostDialog(), "menu-picker-parameters", true);
                             ClickRow(111, 15, true);
                         }});
    EXPECT_TRUE(RunParameterHelpDialog(0, code));
    EXPECT_EQ(code, "%N");
    code = "kept";
    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunParameterHelpDialog(0, code));
    EXPECT_EQ(code, "kept");
}

TEST_F(MenuPickersTest, TheCommandPickerNamesTheCommandsAndOpensOnTheRowChosenLast)
{
    std::int16_t command = -5;
    std::string caption;
    std::vector<std::string> firstRows;
    RunStepsInModalLoop({
        [&] {
            char text[64] = {};
            GetWindowText(InnermostDialog(), text, sizeof text);
            caption = text;
            std::vector<std::string> rows = Rows(111);
            firstRows.assign(rows.begin(), rows.begin() + 3);
            EXPECT_EQ(SelectedRow(111), 0);
            ChooseRow(111, 5);
        },
        [] { InjectKey(VK_RETURN); },
    });
    ASSERT_TRUE(RunCommandPickerDialog(0, command));
    EXPECT_EQ(caption, "Tarnel Commands");
    EXPECT_THAT(firstRows, ElementsAre("New", "Open...", "Save"));
    EXPECT_EQ(command, 1356) << "Revert to Saved";

    int selected = -1;
    command = 7;
    RunStepsInModalLoop({[&] {
        selected = SelectedRow(111);
        InjectKey(VK_ESCAPE);
    }});
    EXPECT_FALSE(RunCommandPickerDialog(0, command));
    EXPECT_EQ(selected, 5) << "the row chosen the first time";
    EXPECT_EQ(command, 7);

    // The name and the requirement byte of a command; an unknown one changes nothing.
    DWORD flags = 0x12345604;
    EXPECT_EQ(GetCommandName(1356, flags), "Revert to Saved");
    EXPECT_EQ(flags, 0x12340504u);
    EXPECT_EQ(GetCommandName(9999, flags), "");
    EXPECT_EQ(flags, 0x12340504u);
}

TEST_F(MenuPickersTest, TheTextOfAnIconIsItsItemsTipOrMenuTextAndTheEditedTableComesFirst)
{
    auto model = NewMenuModel();
    MenuItemDef saveFile;
    saveFile.Flags = MenuItemCommand;
    saveFile.MenuText = "&Save File";
    saveFile.Icon = 3;
    MenuItemDef tipped = saveFile;
    tipped.Tip = "Save the document";
    tipped.Icon = 4;
    model->Entries[0].Items = {saveFile, tipped};
    model->Entries[1].Items = {tipped};
    model->Entries[1].Items[0].Icon = 9;
    model->Entries[1].Items[0].Tip = "In the entry being edited";
    std::vector<MenuItemDef> table(3);
    table[1] = saveFile;
    table[1].MenuText = "From the &table";
    table[1].Icon = 4;
    IconTipSource source{&table, 1, &model->Entries[1], model.get()};

    std::string text;
    EXPECT_TRUE(GetIconTip(3, 286, text, source));
    EXPECT_EQ(text, "Save File") << "no tip: the menu text without &";
    EXPECT_TRUE(GetIconTip(4, 286, text, source));
    EXPECT_EQ(text, "From the table") << "the edited table is searched first";
    EXPECT_TRUE(GetIconTip(3, 4, text, source));
    EXPECT_EQ(text, "Save");
    EXPECT_FALSE(GetIconTip(9, 286, text, source)) << "the entry being edited is skipped in the model";
    EXPECT_EQ(text, "");
    table[1].MenuText.clear();
    EXPECT_FALSE(GetIconTip(4, 286, text, source)) << "an item without texts gives none";
}

TEST_F(MenuPickersTest, TheIconGridDimsTheIconsOthersUseAndStillLetsThemBeChosen)
{
    auto model = NewMenuModel();
    MenuItemDef other;
    other.Flags = MenuItemUtility;
    other.MenuText = "&Other";
    other.Icon = 5;
    model->Entries[0].Items = {other};
    std::vector<MenuItemDef> table(2);
    table[1].Flags = MenuItemUtility;
    table[1].MenuText = "Mine";
    table[1].Icon = 7;
    IconTipSource source{&table, 1, &model->Entries[1], model.get()};

    std::int16_t value = 8;  // icon 7, this item's own
    WORD dimmed5 = 0, dimmed7 = 0, dimmed6 = 0;
    std::string shown, chosenText, none;
    RunStepsInModalLoop({
        [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
        [&] {
            dimmed5 = IconButton(121)->State;
            dimmed7 = IconButton(123)->State;
            dimmed6 = IconButton(122)->State;
            shown = ControlText(111);
            none = ControlText(112);
            RECT r{};
            GetWindowRect(OpenControl(121), &r);
            EXPECT_EQ(r.right - r.left, 32);
            EXPECT_EQ(r.bottom - r.top, 24);
            SaveScreenshot(InnermostDialog(), "menu-picker-icons", true);
            Click(121);
        },
        [&] {
            chosenText = ControlText(111);
            Click(IDOK);
        },
    });
    ASSERT_TRUE(RunToolBarIconDialog(0, nullptr, value, source));
    EXPECT_EQ(dimmed5, ToolBarButton::Disabled) << "icon 5 is another item's";
    EXPECT_EQ(dimmed7, 0) << "the selected icon is not dimmed";
    EXPECT_EQ(dimmed6, 0);
    EXPECT_EQ(shown, "Mine");
    EXPECT_EQ(none, "Nul Button");
    EXPECT_EQ(chosenText, "Other");
    EXPECT_EQ(value, 6) << "the dimmed icon could be chosen";

    // A double click on the no-icon button chooses none at once; Cancel keeps the value.
    RunStepsInModalLoop({[] { Click(113, true); }});
    ASSERT_TRUE(RunToolBarIconDialog(0, nullptr, value, source));
    EXPECT_EQ(value, 0);
    value = 3;
    RunStepsInModalLoop({[] { Click(130); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunToolBarIconDialog(0, nullptr, value, source));
    EXPECT_EQ(value, 3);
}

}  // namespace
