// The menus shipped in the default initialization file: the tree a TeX author on Linux
// expects with the three anchors, shortcuts that leave the editing keys alone, utilities that
// run the TeX tools of a Debian install, tool-bar buttons that run menu items, and popups for
// the edit area with and without a selection and for the frame.
#include "tests/core/FrameFixture.h"
#include "tests/core/menus/MenuTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/menus/ShortcutKeys.h"
#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Keyboard.h"

#include <cctype>
#include <map>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

// Each test starts with a frame window and the shipped file loaded into Settings. Tests read the
// model directly, and build real menus from it where positions or handles matter.
class ShippedMenusTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Messages are collected instead of shown, so no box waits for an answer, and a complaint
        // during the load makes SetUp fail.
        SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { boxes.push_back(text); });
        ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
        ASSERT_TRUE(LoadInitFile(ShippedFile));
        ASSERT_TRUE(boxes.empty());
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it is taken out before the fixture goes.
        SetStandardBoxSink({});
        FrameFixture::TearDown();
    }
    MenuModel& Model() { return *Settings.MenuModel; }

    // Every item of the menu bar with its entry's caption.
    std::vector<std::pair<std::string, const MenuItemDef*>> MenuBarItems()
    {
        // The result points into the item lists of the model, so it can be used as long as those
        // lists are not changed. Captions are copied.
        std::vector<std::pair<std::string, const MenuItemDef*>> items;
        for (int i = 0; i <= Model().LastEntryIndex; ++i)
            for (const MenuItemDef& item : Model().Entries[static_cast<std::size_t>(i)].Items)
                items.emplace_back(Model().Entries[static_cast<std::size_t>(i)].Caption, &item);
        return items;
    }

    std::vector<std::string> boxes;
};

// The key code of an accelerator entry, as a shortcut would store it.
ShortcutKey AcceleratorCode(const ACCEL& entry)
{
    // MapVirtualKey with 0 turns the virtual key into its scan code, and the extended bit tells
    // apart keys that share one, such as the separate Insert key and the keypad's. The modifiers
    // are then added as bits: S with FCONTROL gives 0x1F and 0x800, which is 0x81F.
    int code = static_cast<int>(MapVirtualKey(entry.key, 0)) | (IsExtendedKey(entry.key) ? ShortcutExtended : 0);
    if (entry.fVirt & FSHIFT)
        code |= ShortcutShift;
    if (entry.fVirt & FCONTROL)
        code |= ShortcutCtrl;
    if (entry.fVirt & FALT)
        code |= ShortcutAlt;
    return static_cast<ShortcutKey>(code);
}
}

TEST_F(ShippedMenusTest, TheMenuTreeOfATeXAuthorWithTheThreeAnchors)
{
    std::vector<std::string> captions;
    int windowMenus = 0;
    for (int i = 0; i <= Model().LastEntryIndex; ++i) {
        const MenuBarEntry& entry = Model().Entries[static_cast<std::size_t>(i)];
        EXPECT_TRUE(entry.Flags & MenuEntryShown) << entry.Caption;
        captions.push_back(entry.Caption);
        // Counted over all the entries, so that a second window menu is noticed and not just a
        // missing one.
        windowMenus += (entry.Flags & MenuEntryWindowMenu) ? 1 : 0;
    }
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Search", "F&ormat", "&TeX", "S&pelling", "Optio&ns",
                                        "&Window", "&Help"}),
              captions);
    EXPECT_EQ(1, windowMenus);
    EXPECT_TRUE(Model().Entries[0].Flags & MenuEntryHoldsExit);
    EXPECT_TRUE(Model().Entries[7].Flags & MenuEntryWindowMenu);
    EXPECT_TRUE(Model().Entries[8].Flags & MenuEntryHoldsContents);
    int items = 0;
    for (const auto& [caption, item] : MenuBarItems())
        items += item->IsNumbered() ? 1 : 0;
    // A lower bound and not an exact count, so items can be added to the shipped menus.
    EXPECT_GE(items, 100);

    // Built on the frame, the anchors are where the rebuild and the recent files look.
    HMENU bar = RebuildFromResource(frame, Model());
    // The positions on the bar equal the indexes in the model because every entry is shown; one
    // left out would shift those behind it.
    EXPECT_EQ(0, FindMenuBarPosition(bar, CM_EXIT));
    EXPECT_EQ(7, FindMenuBarPosition(bar, CM_MENU_SETUP));
    EXPECT_EQ(8, FindMenuBarPosition(bar, CM_HELP_CONTENTS));
    EXPECT_EQ(9, GetMenuItemCount(bar));
}

TEST_F(ShippedMenusTest, NoTwoItemsOfAMenuShareTheirAccessLetter)
{
    // Walks the flat item list with one map of letters for each open level, since a letter has to
    // be unique just within its own menu. In "&New", "F&olders", "&New" and a submenu end, the
    // second n goes into the inner map and does not clash with the first.
    auto check = [](const MenuItemList& items, const std::string& menu) {
        std::vector<std::map<char, std::string>> open(1);  // the letters of each open (sub)menu
        for (const MenuItemDef& item : items) {
            if (item.Kind() == MenuItemKind::SubmenuEnd) {
                // A surplus end mark is passed over, so the outermost map stays and back() has
                // something to return.
                if (open.size() > 1)
                    open.pop_back();
                continue;
            }
            std::size_t amp = item.MenuText.find('&');
            // An "&" at the very end names no letter, and the item is then reported as having
            // none.
            if (amp != std::string::npos && amp + 1 < item.MenuText.size()) {
                // Letters are compared without case. The cast to unsigned char is needed because
                // tolower is not defined for the negative values that a char may have.
                char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(item.MenuText[amp + 1])));
                // The emplace leaves a letter that is already there alone, so at points to the
                // earlier item and the message can name both.
                auto [at, fresh] = open.back().emplace(letter, item.MenuText);
                EXPECT_TRUE(fresh) << menu << ": " << item.MenuText << " and " << at->second;
            } else if (item.IsNumbered() || item.Kind() == MenuItemKind::SubmenuBegin) {
                ADD_FAILURE() << menu << ": " << item.MenuText << " has no access letter";
            }
            // The new level is opened after the submenu's own caption was checked, because that
            // caption belongs to the menu around it.
            if (item.Kind() == MenuItemKind::SubmenuBegin)
                open.emplace_back();
        }
    };
    std::map<char, std::string> bar;
    for (int i = 0; i <= Model().LastEntryIndex; ++i) {
        const MenuBarEntry& entry = Model().Entries[static_cast<std::size_t>(i)];
        check(entry.Items, entry.Caption);
        std::size_t amp = entry.Caption.find('&');
        // An assertion and not an expectation, as the next line uses amp + 1: npos would wrap to 0
        // and the first character would pass for the access letter.
        ASSERT_NE(std::string::npos, amp) << entry.Caption;
        // The captions of the bar share one map of their own. File and Format both begin with F,
        // which is why Format is written "F&ormat" and takes the o.
        EXPECT_TRUE(bar.emplace(static_cast<char>(std::tolower(entry.Caption[amp + 1])), entry.Caption).second)
            << entry.Caption;
    }
    // Each popup is checked by itself. Its name is not a caption on the bar and needs no access
    // letter.
    for (int i = 0; i <= Model().LastPopupIndex; ++i)
        check(Model().Popups[static_cast<std::size_t>(i)].Items, Model().Popups[static_cast<std::size_t>(i)].Name);
}

TEST_F(ShippedMenusTest, ShortcutsLeaveTheEditingKeysAloneAndEachRunsOneItem)
{
    HACCEL table = LoadAccelerators(0, "TARNEL_ACCEL");
    ASSERT_NE(0, table);
    // Without a buffer the call gives the number of entries, and the second call fills the vector
    // with them. The table can be destroyed after that, as the entries are copies.
    std::vector<ACCEL> entries(static_cast<std::size_t>(CopyAcceleratorTable(table, nullptr, 0)));
    ASSERT_EQ(45u, entries.size());
    CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
    DestroyAcceleratorTable(table);
    std::set<ShortcutKey> editingKeys;
    for (const ACCEL& entry : entries)
        editingKeys.insert(AcceleratorCode(entry));
    // A set swallows duplicates without a word. As many codes as entries shows that the conversion
    // keeps apart the keys that the table keeps apart.
    EXPECT_EQ(45u, editingKeys.size());

    std::map<ShortcutKey, std::string> used;
    for (const auto& [caption, item] : MenuBarItems()) {
        // Both 0 and -1 stand for an item without a shortcut.
        if (item->Shortcut <= 0)
            continue;
        std::string name = caption + " " + item->MenuText + " " + FormatKeyName(item->Shortcut);
        EXPECT_FALSE(editingKeys.count(item->Shortcut)) << name << " is an editing key";
        // When the key is taken, the map keeps its first owner, and the message names both items.
        EXPECT_TRUE(used.emplace(item->Shortcut, name).second) << name << " and " << used[item->Shortcut];
    }
    for (int i = 0; i <= Model().LastPopupIndex; ++i) {
        const PopupMenuDef& popup = Model().Popups[static_cast<std::size_t>(i)];
        if (popup.Shortcut <= 0)
            continue;
        EXPECT_FALSE(editingKeys.count(popup.Shortcut)) << popup.Name;
        // Looking up used with [] would add an empty name, but the message is put together just
        // when the check fails, and then the key is there.
        EXPECT_FALSE(used.count(popup.Shortcut)) << popup.Name << " and " << used[popup.Shortcut];
    }
    // The keys a user tries first.
    const std::map<std::string, int> common = {{"Ctrl+N", CM_NEW},         {"Ctrl+O", CM_OPEN},
                                               {"Ctrl+S", CM_SAVE},        {"Ctrl+Z", CM_UNDO},
                                               {"Ctrl+X", CM_CUT},         {"Ctrl+C", CM_COPY},
                                               {"Ctrl+V", CM_PASTE},       {"Ctrl+F", CM_FIND},
                                               {"F3", CM_FIND_NEXT},       {"Ctrl+G", CM_GOTO_LINE},
                                               {"Ctrl+Q", CM_EXIT},        {"F1", CM_HELP_CONTENTS}};
    // Collected under the names a user reads, so that 0x81F is found as "Ctrl+S". Just Command
    // items go in, because the table above pairs keys with commands.
    std::map<std::string, int> bound;
    for (const auto& [caption, item] : MenuBarItems())
        if (item->Shortcut > 0 && item->Kind() == MenuItemKind::Command)
            bound[FormatKeyName(item->Shortcut)] = item->Command;
    // A key that no item has reads as command 0, so it is reported in the same way as a key with a
    // wrong command.
    for (const auto& [key, command] : common)
        EXPECT_EQ(command, bound[key]) << key;
}

TEST_F(ShippedMenusTest, UtilitiesRunTheTeXToolsWithQuotedFileParameters)
{
    std::set<std::string> programs;
    // Whether a file parameter stands outside every double-quoted part of the line.
    auto unquotedFile = [](const std::string& line) {
        // Each quote flips the state, so a parameter is inside quotes after an odd number of them.
        // The line pdflatex "%F" passes, while bibtex %N is reported.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == '%' && i + 1 < line.size() && std::strchr("FPNTfpnt", line[i + 1]) && !quoted)
                return true;
        }
        return false;
    };
    for (const auto& [caption, item] : MenuBarItems()) {
        if (item->Kind() != MenuItemKind::Utility && item->Kind() != MenuItemKind::Document)
            continue;
        SCOPED_TRACE(item->MenuText + ": " + item->Definition);
        EXPECT_TRUE(item->Flags & RequiresOpenedDoc);
        if (item->Kind() == MenuItemKind::Document)
            continue;  // a file name, taken whole
        // A path may hold blanks: in a command line every file parameter stands inside quotes.
        EXPECT_FALSE(unquotedFile(item->Definition));
        // The program is the text up to the first blank; with no blank, find gives npos and the
        // whole line is taken.
        std::string program = item->Definition.substr(0, item->Definition.find(' '));
        programs.insert(program);
        EXPECT_FALSE(item->WindowTitle.empty());
        if (program != "xdg-open") {  // a compiler runs on the saved file, in its folder
            EXPECT_TRUE(item->Flags & SaveInputFile);
            EXPECT_TRUE(item->Flags & ChangeFolderToInput);
        }
    }
    // The sets must be equal, so a tool added to the shipped file fails here just like a missing
    // one until this list names it.
    EXPECT_EQ((std::set<std::string>{"bibtex", "latex", "makeindex", "pdflatex", "xdg-open"}), programs);
}

TEST_F(ShippedMenusTest, TheToolBarButtonsRunMenuItemsThatNameThem)
{
    // Numbering comes first and is given the tool-bar settings, as the buttons are looked up below
    // by their icon alone.
    NumberMenuBarItems(Model(), Settings.ToolBarSettings.get());
    int buttons = 0;
    for (std::int16_t icon : Settings.ToolBarSettings->Layout) {
        if (IsToolBarLayoutEnd(icon))
            break;
        // Negative values other than the end mark are places without a button, so they are neither
        // looked up nor counted.
        if (icon < 0)
            continue;
        ++buttons;
        std::string text;
        EXPECT_TRUE(GetToolButtonText(icon, text, 287)) << "icon " << icon << " runs no item";
        // The item's caption holds an "&" for its access letter, which must be gone from the text
        // of a button.
        EXPECT_EQ(std::string::npos, text.find('&')) << text;
    }
    EXPECT_GE(buttons, 30);
    EXPECT_LE(buttons, 40);
}

TEST_F(ShippedMenusTest, RightClicksFindThePopupOfTheirAreaAndCtrlKArmsTheBlockKeys)
{
    RebuildFromResource(frame, Model());
    struct Case {
        const char* where;
        int areas;
        const char* popup;
    };
    const Case cases[] = {
        {"edit area with a selection", AreaEdit | AreaSelected, "Selected Text"},
        {"edit area without a selection", AreaEdit | AreaNotSelected, "Text"},
        {"frame area with a selection", AreaFrame | AreaSelected, "Frame"},
        {"frame area without a selection", AreaFrame | AreaNotSelected, "Frame"},
        {"the client area without documents", AreaClient, "Frame"},
    };
    // The expected popup is named in the cases and not numbered, so the order in the file can
    // change without touching them.
    std::map<std::string, int> byName;
    for (int i = 0; i <= Model().LastPopupIndex; ++i)
        byName[Model().Popups[static_cast<std::size_t>(i)].Name] = i;
    for (const Case& c : cases) {
        // Without this check, [] would add a missing name with index 0, and the case would test
        // the first popup instead.
        ASSERT_TRUE(byName.count(c.popup)) << c.popup;
        const PopupMenuDef& popup = Model().Popups[static_cast<std::size_t>(byName[c.popup])];
        // The areas of a click are passed with true, true; the key code of Ctrl+K further down
        // goes with false, false.
        EXPECT_TRUE(ActivatePopupMenu(c.areas, true, true)) << c.where;
        // The first enabled popup whose areas hold the click's is the one meant here.
        for (int i = 0; i < byName[c.popup]; ++i) {
            const PopupMenuDef& before = Model().Popups[static_cast<std::size_t>(i)];
            // Zero means that the popup's areas hold each bit of the click. A click with the areas
            // 12 gives 0 against a popup for 12, which matches; against a popup for 4 it leaves 8,
            // which does not.
            EXPECT_FALSE((before.Flags & PopupEnabled) && (c.areas & ~before.MouseAreas) == 0) << c.where;
        }
        EXPECT_TRUE(popup.Flags & PopupVisible) << c.where;
        EXPECT_NE(0, popup.MenuHandle) << c.where;
    }
    // Ctrl+K arms a popup that is not shown and is named in the status bar.
    EXPECT_TRUE(ActivatePopupMenu(Ctrl(ScanK), false, false));
    // Asserted because the value is used as an index in the next line, and a negative one stands
    // for no popup.
    ASSERT_GE(Model().CurrentPopup, 0);
    const PopupMenuDef& block = Model().Popups[static_cast<std::size_t>(Model().CurrentPopup)];
    EXPECT_FALSE(block.Flags & PopupVisible);
    EXPECT_TRUE(block.Flags & PopupTitle);
    ASSERT_NE(nullptr, GetPopupItem(1));
    // The code is C's scan code without the Ctrl bit: once Ctrl+K has armed the popup, the plain
    // letter picks the item.
    EXPECT_EQ(ScanC, GetPopupItem(1)->Shortcut);
    // The armed popup is kept in the model, so the test ends with a call whose -1 is no key.
    ActivatePopupMenu(-1, false, false);
}
