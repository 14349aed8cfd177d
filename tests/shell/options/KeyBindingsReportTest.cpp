// The key-bindings report's parts: its file name beside the initialization file, the key
// names with the key first, the order of its lines, submenu paths and double strokes.
#include "shell/options/KeyBindingsReport.h"

#include "core/menus/ShortcutKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
using ::testing::ElementsAre;

// Keys are PC scan codes, not characters; Home and End add 0x100 to 0x47 and 0x4F as extended
// keys. Modifier bits are or-ed on top.
constexpr ShortcutKey KeyA = 0x1E, KeyB = 0x30, KeyF1 = 0x3B, KeyF2 = 0x3C, KeyF10 = 0x44, KeyF12 = 0x58,
                      KeyHome = 0x147, KeyEnd = 0x14F;

TEST(KeyBindingsReportTest, TheReportGoesBesideTheInitializationFileWithTheLogExtension)
{
    struct Row {
        const char* Init;
        const char* Report;
    };
    // Only the last dot of the file name counts, so a.b.ini gives a.b.log. A dot in a directory
    // name, as in my.settings, or at the very start of the file name, as in .tarnelrc, begins no
    // extension, and .log is then appended instead of replacing anything.
    const Row rows[] = {
        {"/home/ann/.config/tarnel/tarnel.ini", "/home/ann/.config/tarnel/tarnel.log"},
        {"/home/ann/.config/tarnel/tarnelrc", "/home/ann/.config/tarnel/tarnelrc.log"},
        {"/home/ann/my.settings/tarnel", "/home/ann/my.settings/tarnel.log"},
        {"/home/ann/.tarnelrc", "/home/ann/.tarnelrc.log"},
        {"/tmp/a.b.ini", "/tmp/a.b.log"},
        {"tarnel.ini", "tarnel.log"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KeyBindingsReportPath(row.Init), row.Report) << row.Init;
}

TEST(KeyBindingsReportTest, KeyNamesPutTheKeyBeforeItsModifiers)
{
    // A name with modifiers ends in a blank, while the bare F12 below has none.
    EXPECT_EQ(ReportKeyName(KeyA | ShortcutCtrl | ShortcutShift), "A-Ctrl+Shift ");
    EXPECT_EQ(ReportKeyName(KeyF1 | ShortcutAlt), "F1-Alt ");
    EXPECT_EQ(ReportKeyName(KeyF12), "F12");
    // The expected text is built with FormatKeyName, so this row fixes only the place of the
    // modifier and not the wording for Home.
    EXPECT_EQ(ReportKeyName(KeyHome | ShortcutCtrl), FormatKeyName(KeyHome) + "-Ctrl ");
}

TEST(KeyBindingsReportTest, OneCharacterKeysComeFirstThenFunctionKeysByLengthThenTheRest)
{
    // A plain string sort would put End before F1 and F10 before F2. F1-Ctrl is longer than F10
    // yet must come first, so the length compared is that of the key without its modifiers.
    std::vector<std::string> lines = {
        "Home                     X/c", "F10                      X/b", "F2                       X/e",
        "B-Ctrl                   X/f", "A-Shift                  X/g", "F1-Ctrl                  X/h",
        "A-Ctrl                   X/a", "End                      X/d", "F12                      X/i",
    };
    std::sort(lines.begin(), lines.end(), KeyBindingLineBefore);
    std::vector<std::string> keys;
    for (const std::string& line : lines)
        keys.push_back(line.substr(0, line.find(' ')));
    EXPECT_THAT(keys, ElementsAre("A-Ctrl", "A-Shift", "B-Ctrl", "F1-Ctrl", "F2", "F10", "F12", "End", "Home"));
}

// The default key of -1 means no shortcut; an item built that way gets no line in the report.
MenuItemDef Item(DWORD kind, const char* text, ShortcutKey key = -1)
{
    MenuItemDef item;
    item.Flags = kind;
    item.MenuText = text;
    item.Shortcut = key;
    return item;
}

TEST(KeyBindingsReportTest, LinesNameTheMenuPathAndMarkKeysThatArmAPopup)
{
    auto model = std::make_unique<MenuModel>();
    MenuBarEntry& file = model->Entries[0];
    file.Caption = "&File";
    file.Flags = MenuEntryInUse | MenuEntryShown;
    // The separator carries F10 to show that a key alone earns no line; the doubled ampersand must
    // come out as a single one.
    file.Items = {Item(MenuItemCommand, "&Open...", KeyA | ShortcutCtrl), Item(MenuItemSubmenuBegin, "&Folders"),
                  Item(MenuItemCommand, "Show && Tell", KeyF2), Item(MenuItemSubmenuEnd, ""),
                  Item(MenuItemSeparator, "", KeyF10), Item(MenuItemCommand, "E&xit", KeyB | ShortcutAlt)};
    // In use but not shown: neither this entry nor its F1 item may appear.
    MenuBarEntry& hidden = model->Entries[1];
    hidden.Caption = "Hidden";
    hidden.Flags = MenuEntryInUse;
    hidden.Items = {Item(MenuItemCommand, "Never", KeyF1)};
    PopupMenuDef& popup = model->Popups[0];
    popup.Name = "&TeX Keys";
    popup.Flags = PopupInUse | PopupEnabled;
    // The same key as Exit, which is what puts the star on Exit's line.
    popup.Shortcut = KeyB | ShortcutAlt;
    popup.Items = {Item(MenuItemCommand, "&Run", KeyA), Item(MenuItemCommand, "No key")};
    PopupMenuDef& off = model->Popups[1];
    off.Name = "Off";
    // Without PopupEnabled the popup gets no line, although it has a key.
    off.Flags = PopupInUse;
    off.Shortcut = KeyEnd;
    std::vector<std::string> lines = KeyBindingsReportLines(*model);
    // Paths start at column 25, and popup items are indented by four more. F2 precedes Exit in the
    // menu but follows it here, because the lines are sorted by key.
    EXPECT_THAT(lines, ElementsAre("Tarnel Key Bindings", "===================", "",
                                   "A-Ctrl                   File/Open...",
                                   "B-Alt *                  File/Exit",
                                   "F2                       File/Folders/Show & Tell",
                                   "", "", "Tarnel Double Stroke Key Bindings", "=================================", "",
                                   "B-Alt                    TeX Keys",
                                   "    A                        Run"));
}

TEST(KeyBindingsReportTest, SubmenusDeeperThanFifteenLevelsKeepTheFirstFifteenInThePath)
{
    auto model = std::make_unique<MenuModel>();
    MenuBarEntry& entry = model->Entries[0];
    entry.Caption = "M";
    entry.Flags = MenuEntryInUse | MenuEntryShown;
    // Twenty nested begins put Deep at level 20; names 16 to 20 must drop out of its path.
    for (int level = 1; level <= 20; ++level)
        entry.Items.push_back(Item(MenuItemSubmenuBegin, std::to_string(level).c_str()));
    entry.Items.push_back(Item(MenuItemCommand, "Deep", KeyA));
    for (int level = 1; level <= 20; ++level)
        entry.Items.push_back(Item(MenuItemSubmenuEnd, ""));
    // Top follows all twenty ends. If levels past fifteen were not counted on the way in, the ends
    // would not balance and its path would be wrong.
    entry.Items.push_back(Item(MenuItemCommand, "Top", KeyB));
    std::vector<std::string> lines = KeyBindingsReportLines(*model);
    // Three heading lines come first, so the bindings start at index 3; the assertion guards the
    // indexing below.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "A                        M/1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/Deep");
    EXPECT_EQ(lines[4], "B                        M/Top") << "every level closed again";
}
}  // namespace
