// The shortcut-key field of Menu Setup through the real loop: it shows the combination
// pressed in it, freezes it when its key is released, takes Enter, Esc, Tab, F10, Alt and the
// dialog's mnemonics as keys without the dialog acting on them, and forgets a lone modifier.
#include "tests/dialogs/menus/MenuDialogsFixture.h"

#include "core/services/CommandIds.h"
#include "dialogs/menus/MenuSetupDialog.h"
#include "tests/support/BoxAnswers.h"

#include <gmock/gmock.h>

namespace {
constexpr int List = 111, MenuText = 126, Key = 130;

class ShortcutKeyEditTest : public MenuDialogsTest {};

TEST_F(ShortcutKeyEditTest, TheFieldTakesEveryKeyItselfAndShowsTheCombination)
{
    MenuItemDef item;
    item.Flags = MenuItemCommand;
    item.Command = CM_NEW;
    item.MenuText = "&New";
    MenuItemList items{item};
    auto model = NewMenuModel();
    BoxAnswers boxes;  // none is expected: any box fails the test
    struct Seen {
        std::string Text;
        int Focus = 0;
        int Dialogs = 0;
    };
    std::vector<Seen> seen;
    auto look = [&] { seen.push_back({ControlText(Key), FocusedControlId(), OpenDialogCount()}); };
    RunStepsInModalLoop({
        [] { ChooseRow(List, 1); },
        [] { Click(Key); },
        [] {
            InjectKeyDown(VK_CONTROL);
            InjectKeyDown('K');
            InjectKeyUp('K');
            InjectKeyUp(VK_CONTROL);
        },
        [&] {
            look();  // 0: frozen at Ctrl+K
            InjectKey(VK_RETURN);
        },
        [&] {
            look();  // 1
            InjectKey(VK_ESCAPE);
        },
        [&] {
            look();  // 2
            InjectKey(VK_TAB);
        },
        [&] {
            look();  // 3
            InjectKey(VK_F10);
        },
        [&] {
            look();  // 4
            InjectKeyDown(VK_MENU);
        },
        [&] {
            look();  // 5: Alt held alone
            InjectKeyUp(VK_MENU);
        },
        [&] {
            look();  // 6: released, no menu opened
            InjectKey('C', kAlt);
        },
        [&] {
            look();  // 7: the Cancel mnemonic is a key here
            InjectKey('O', kAlt);
        },
        [&] {
            look();  // 8
            InjectKey('A', kCtrl | kAlt);
        },
        [&] {
            look();  // 9
            InjectKeyDown(VK_SHIFT);
        },
        [&] {
            look();  // 10: a new combination starts
            Click(MenuText);
        },
        [&] {
            look();  // 11: a lone modifier is no shortcut
            InjectKeyUp(VK_SHIFT);
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunMenuSetupDialog(0, "&File", items, nullptr, *model, false));
    std::vector<std::string> texts;
    for (const Seen& s : seen)
        texts.push_back(s.Text);
    EXPECT_THAT(texts, ::testing::ElementsAre("Ctrl+K", "Enter", "Esc", "Tab", "F10", "Alt+", "", "Alt+C", "Alt+O",
                                              "Alt+Ctrl+A", "Shift+", ""));
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].Focus, Key) << i;
        EXPECT_EQ(seen[i].Dialogs, 1) << i;
    }
    EXPECT_EQ(seen.back().Focus, MenuText);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
