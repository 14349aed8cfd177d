// Section 20, the user's menus: what is read is written back byte for byte, damaged lines give
// their message or are passed over without a crash, the anchor entries are marked by the
// items they hold, and a file without the section takes the shipped menus.
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuModel.h"
#include "core/menus/MenuSection.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartupSwitches.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const std::string SourceDir = TARNEL_SOURCE_DIR;
const std::string ShippedFile = SourceDir + "/data/tarnel.ini";

// The bytes of section 20 in a file: from its number line to the head of the next section.
std::string Section20Bytes(const std::string& file)
{
    // The match starts at the line break before the "*", where the shorter pattern fits as well.
    // The search for the next head therefore begins one byte later; from start itself it would
    // find this same section and the result would be empty. With no further head, end is npos and
    // substr takes the rest of the file.
    std::size_t start = file.find("\r\n*\r\n20\r\n");
    std::size_t end = file.find("\r\n*\r\n", start + 1);
    return start == std::string::npos ? std::string() : file.substr(start, end - start);
}

// Every kind of item, nested submenus, separators, a popup with areas and a key, the three
// fixed anchors, and strings with blanks, "%" and "&".
const std::vector<std::string> EveryKind = {
    "",
    "227", "Selection", "12", "2085",  // Edit Area + Selected, Ctrl+K
    "772", "46 -1 1407", "", "&Copy",
    "64",
    "16", "&More",
    "8", "35 -1", "", "&Macro", "Sel(0,0);",
    "32",
    "",
    "7", "&File",
    "131332", "2079 2 1357", "Save the document", "&Save",
    "10498", "63 25", "Compile", "&pdfLaTeX", "pdflatex -interaction=nonstopmode \"%F\"", "pdfLaTeX",
    "257", "0 29", "", "Open the L&og", "%P/%N.log",
    "16", "&Nested",
    "16", "&Deeper",
    "64",
    "32",
    "32",
    "132", "2064 63 1351", "", "E&xit",
    "",
    "11", "&Window",
    "132", "0 58 1801", "", "&Menu Setup...",
    "",
    "19", "&Help",
    "132", "59 60 1901", "", "&Contents",
    "",
    "-1",
};

// Tests hand over the lines of section 20, have them loaded and look at the model that Settings
// then holds. Section 21 follows the lines in each file ReadSection writes, so a test can also see
// whether reading went on behind the menus.
class MenuSectionTest : public SettingsTest {
protected:
    // Reads a file of the header, section 20 with these lines, section 21 and the end.
    bool ReadSection(const std::vector<std::string>& lines)
    {
        std::string path = WriteFile("menus.ini", Header() + SectionHead(20) + Lines(lines) + SectionHead(21)
                                                      + Lines({"1", "0", "0", "1", "1", "0", "1"}) + EndSection());
        // The header is checked first, and a file that fails there is not loaded, so false can
        // come from either step.
        return CheckInitFileHeader(path, {}) && LoadInitFile(path);
    }
    const MenuModel& Model() const { return *Settings.MenuModel; }
};
}

TEST_F(MenuSectionTest, ReadAndWrittenBackByteForByte)
{
    struct Case {
        const char* name;
        std::string file;
    };
    // One real file, and one put together to hold the item kinds and nesting that the shipped
    // menus need not use.
    const Case cases[] = {
        {"the shipped file", ScratchFolder::Read(ShippedFile)},
        {"every kind of item", Header() + SectionHead(20) + Lines(EveryKind) + EndSection()},
    };
    for (const Case& c : cases) {
        std::string path = WriteFile("read.ini", c.file);
        ASSERT_TRUE(CheckInitFileHeader(path, {})) << c.name;
        ASSERT_TRUE(LoadInitFile(path)) << c.name;
        std::string saved = PathOf("saved.ini");
        ASSERT_TRUE(SaveInitFile(saved, false)) << c.name;
        std::string written = ScratchFolder::Read(saved);
        // Two missing sections would compare equal as empty strings, so the written one must hold
        // something before the comparison counts.
        EXPECT_FALSE(Section20Bytes(written).empty()) << c.name;
        EXPECT_EQ(Section20Bytes(c.file), Section20Bytes(written)) << c.name;
        // And the written file reads to the same file again.
        ASSERT_TRUE(LoadInitFile(saved)) << c.name;
        // This saves over the file just read. The variable written still holds the bytes of the
        // first save, and as both results come from the writer, they are compared whole and not
        // just in section 20.
        ASSERT_TRUE(SaveInitFile(saved, false)) << c.name;
        EXPECT_EQ(written, ScratchFolder::Read(saved)) << c.name;
        EXPECT_TRUE(BoxTexts().empty()) << c.name;
    }
}

TEST_F(MenuSectionTest, EveryKindIsReadIntoItsFields)
{
    ASSERT_TRUE(ReadSection(EveryKind));
    const MenuModel& m = Model();
    // These are the indexes of the last elements, not counts: 0 means one popup, 2 means three
    // entries on the menu bar.
    ASSERT_EQ(0, m.LastPopupIndex);
    ASSERT_EQ(2, m.LastEntryIndex);
    const PopupMenuDef& popup = m.Popups[0];
    EXPECT_EQ("Selection", popup.Name);
    EXPECT_EQ(AreaEdit | AreaSelected, popup.MouseAreas);
    // The file's 2085 is 0x825, which is 0x800 for Ctrl and the scan code 0x25 for K.
    EXPECT_EQ(0x825, popup.Shortcut);
    // The items form a flat list in file order: Copy, the separator, the start of More, the macro,
    // the end of More. Submenu marks take an index of their own, which puts the macro at 3.
    ASSERT_EQ(5u, popup.Items.size());
    EXPECT_EQ(MenuItemKind::Macro, popup.Items[3].Kind());
    EXPECT_EQ("Sel(0,0);", popup.Items[3].Definition);

    const MenuItemList& file = m.Entries[0].Items;
    // Counted the same way, the two submenu starts, the separator and the two ends fill the
    // indexes 3 to 7, and Exit comes at 8.
    ASSERT_EQ(9u, file.size());
    // The key line "2079 2 1357" holds shortcut, icon and command in this order; 2079 is 0x81F,
    // Ctrl+S.
    EXPECT_EQ(1357, file[0].Command);
    EXPECT_EQ(0x81F, file[0].Shortcut);
    EXPECT_EQ(2, file[0].Icon);
    EXPECT_EQ("Save the document", file[0].Tip);
    EXPECT_EQ(MenuItemKind::Utility, file[1].Kind());
    EXPECT_EQ("pdflatex -interaction=nonstopmode \"%F\"", file[1].Definition);
    EXPECT_EQ("pdfLaTeX", file[1].WindowTitle);
    EXPECT_EQ(MenuItemKind::Document, file[2].Kind());
    EXPECT_EQ("%P/%N.log", file[2].Definition);
    // Exit is stored with 132, which is 4 for a Command item and 128 for a fixed one.
    EXPECT_TRUE(file[8].IsFixed());
    // The requirements: a Command item's from all of its bits, the others' from three.
    EXPECT_EQ(0x201u, RequirementMask(file[0]));
    // The masks are the flags moved right by eight bits. Save's 0x20104 gives 0x201 whole. The
    // utility's 10498 is 0x2902, which gives 0x29, and the low three bits of that leave 1.
    EXPECT_EQ(0x1u, RequirementMask(file[1]));
}

// Reading gives the bit 0x20000 to an item with the Save command. The first item is stored as 260,
// which is 0x104, and becomes 0x20104. The second is stored as 132356, which is 0x20504, and has
// the bit already; adding it again would give 0x40504, so it has to be set, not added.
TEST_F(MenuSectionTest, SaveRequiresAModifiedDocumentOnceWithoutCarryingIntoTheNextBit)
{
    std::vector<std::string> lines = {"", "3", "&File", "260", "0 2 1357", "", "&Save",
                                      "132356", "0 -1 1357", "", "Save &again", "", "-1"};
    ASSERT_TRUE(ReadSection(lines));
    const MenuItemList& items = Model().Entries[0].Items;
    EXPECT_EQ(0x20104u, items[0].Flags);
    EXPECT_EQ(0x20504u, items[1].Flags);  // already marked: the same word, no 0x40000
}

// The marks are worked out from the items, whatever the file says. Tools is stored with 23 and
// loses the surplus bits, while File and Help are stored with 3 and gain their marks.
TEST_F(MenuSectionTest, AnchorEntriesAreMarkedByTheFixedItemsTheyHold)
{
    std::vector<std::string> lines = {
        "", "23", "&Tools", "4", "0 -1 1351", "", "not fixed: no anchor",  // 0x10 stored, no Contents
        "", "3", "&File", "132", "0 -1 1351", "", "E&xit",
        "", "3", "&Help", "16", "&About", "132", "0 -1 1901", "", "&Contents", "32",
        "", "-1"};
    ASSERT_TRUE(ReadSection(lines));
    const MenuModel& m = Model();
    // The item in Tools has Exit's command 1351, but its flags are 4 and not 132: the command
    // alone makes no anchor.
    EXPECT_EQ(MenuEntryInUse | MenuEntryShown, m.Entries[0].Flags);
    EXPECT_EQ(MenuEntryInUse | MenuEntryShown | MenuEntryHoldsExit, m.Entries[1].Flags);
    // Contents lies inside the submenu About here, so the search for anchors must not stop at the
    // top level of the entry.
    EXPECT_EQ(MenuEntryInUse | MenuEntryShown | MenuEntryHoldsContents, m.Entries[2].Flags);
}

TEST_F(MenuSectionTest, AFullListDropsOnlyItsOwnSurplusAndReadingGoesOn)
{
    // The writer puts the popups first: 113 popups must not cost the menu bar.
    for (bool popupsFull : {true, false}) {
        std::vector<std::string> lines;
        for (int i = 0; i < 113; ++i) {
            std::string name = "entry " + std::to_string(i);
            if (popupsFull)
                lines.insert(lines.end(), {"", "227", name, "4", "0", "772", "0 -1 1407", "", "&Copy"});
            else
                lines.insert(lines.end(), {"", "3", name, "772", "0 -1 1407", "", "&Copy"});
        }
        // One more entry after the 113 records. When the popups overflow, it must still arrive as
        // the first entry of the menu bar.
        lines.insert(lines.end(), {"", "3", "&Last", "132", "0 -1 1351", "", "E&xit", "", "-1"});
        // The popup goes in front because popups are stored before entries; the overflow of the
        // entries must leave it alone.
        if (!popupsFull)
            lines.insert(lines.begin(), {"", "227", "the popup", "4", "0"});
        // Cleared before reading because section 21 sets it to 1. Otherwise the second round would
        // find the 1 left by the first, and the check below would prove nothing.
        Settings.ConfigurationSettings->Load32BitApi = 0;
        ASSERT_TRUE(ReadSection(lines)) << popupsFull;
        const MenuModel& m = Model();
        if (popupsFull) {
            EXPECT_EQ(PopupMenuLimit - 1, m.LastPopupIndex);
            // The records are named by their place, 0 to 112. Finding "entry 111" at its own index
            // shows that the surplus is lost at the end and pushes out no earlier record.
            EXPECT_EQ("entry 111", m.Popups[111].Name);
            EXPECT_EQ(0, m.LastEntryIndex);
            EXPECT_EQ("&Last", m.Entries[0].Caption);
        } else {
            EXPECT_EQ(0, m.LastPopupIndex);
            EXPECT_EQ(MenuEntryLimit - 1, m.LastEntryIndex);
            EXPECT_EQ("entry 111", m.Entries[111].Caption);
        }
        // The section after it was read as well.
        EXPECT_EQ(1, Settings.ConfigurationSettings->Load32BitApi) << popupsFull;
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST_F(MenuSectionTest, DamagedLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // What ReadSection returns: an item of unknown kind costs a message but the load still
        // succeeds, while a line out of place makes it fail.
        bool faultless;
        std::vector<std::string> boxes;
    };
    const std::string corrupted = "Initialization File is Corrupted!";
    const Case cases[] = {
        {"items of no kind or of two kinds keep their flags; one box",
         {"", "3", "&File", "3", "0", "772", "0 -1 1407", "", "&Copy", "", "-1"}, true, {UnknownMenuItemText}},
        {"a word where the flags belong", {"", "3", "&File", "Copy", "", "-1"}, false, {corrupted}},
        {"a key line with one number", {"", "3", "&File", "772", "0", "", "&Copy", "", "-1"}, false, {corrupted}},
        {"the file ends inside the section", {"", "3", "&File", "772", "0 -1 1407", ""}, false, {corrupted}},
        {"no end mark", {"", "3", "&File", "772", "0 -1 1407", "", "&Copy", ""}, false, {corrupted}},
    };
    for (const Case& c : cases) {
        // The messages gather over the whole test, so they are cleared for each case to be
        // compared with its own.
        ClearBoxes();
        AllocateRemainingSettingsRecords();
        EXPECT_EQ(c.faultless, ReadSection(c.lines)) << c.name;
        EXPECT_EQ(c.boxes, BoxTexts()) << c.name;
    }
    ClearBoxes();
    // The first case is read once more to look at its items, as the loop ended with a file that
    // failed to load.
    ASSERT_TRUE(ReadSection({"", "3", "&File", "3", "0", "772", "0 -1 1407", "", "&Copy", "", "-1"}));
    const MenuItemList& items = Model().Entries[0].Items;
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(MenuItemKind::Unknown, items[0].Kind());
    EXPECT_EQ(3u, items[0].Flags);
    // For an unknown kind the reader takes the flags line and nothing else, so the next line
    // starts a new item. Here 3, 0 and 772 each start one, and Copy still comes through whole as
    // items[2].
    EXPECT_TRUE(items[0].MenuText.empty());
    EXPECT_EQ(MenuItemKind::Unknown, items[1].Kind());
    EXPECT_EQ(1407, items[2].Command);
}

// Each number is judged by itself and becomes -1 when out of range. EveryKind has 63 as an icon,
// and 64 is refused here. The document item keeps its shortcut 5 although the -2 beside it is
// refused.
TEST_F(MenuSectionTest, OutOfRangeNumbersBecomeNone)
{
    ASSERT_TRUE(ReadSection({"", "3", "&File", "772", "99999 64 -7", "", "&Copy", "257", "5 -2", "", "&Doc", "x",
                             "", "-1"}));
    const MenuItemList& items = Model().Entries[0].Items;
    EXPECT_EQ(-1, items[0].Shortcut);
    EXPECT_EQ(-1, items[0].Icon);
    EXPECT_EQ(-1, items[0].Command);
    EXPECT_EQ(5, items[1].Shortcut);
    EXPECT_EQ(-1, items[1].Icon);
}

TEST_F(MenuSectionTest, AFileWithoutMenusTakesTheShippedOnesWithOneLineInTheRunLog)
{
    // Set before the load, as the shipped menus are to come from the tarnel.ini beside this path.
    Settings.ProgramFiles->ProgramPath = SourceDir + "/data/tarnel";
    std::string log = PathOf("tarnel.run");
    OpenRunLog(log);
    // Without an active log the checks of its text would fail for a reason that has nothing to do
    // with menus.
    ASSERT_TRUE(RunLogActive);
    // A file made before the menus were kept in it: the header, section 21 and the end.
    std::string path = WriteFile("old.ini", Header() + SectionHead(21) + Lines({"1", "0", "0", "1", "1", "0", "1"})
                                                + EndSection());
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    // Closed before it is read back, so that its lines are in the file.
    CloseRunLog();
    EXPECT_TRUE(BoxTexts().empty());
    const MenuModel& m = Model();
    // True although the file has no section 20: menus taken from the shipped file count as read.
    EXPECT_TRUE(m.SectionRead);
    EXPECT_GE(m.LastEntryIndex, 5);
    EXPECT_EQ("&File", m.Entries[0].Caption);
    std::string text = ScratchFolder::Read(log);
    EXPECT_EQ(2, std::count(text.begin(), text.end(), '\n')) << text;  // the version line and one more
    EXPECT_NE(std::string::npos, text.find("holds no menus")) << text;

    // Saved, the file keeps them.
    std::string saved = PathOf("saved.ini");
    // Comparing the bytes with the shipped section shows that the menus were taken over
    // completely, which the count and the first caption above cannot.
    ASSERT_TRUE(SaveInitFile(saved, false));
    EXPECT_EQ(Section20Bytes(ScratchFolder::Read(ShippedFile)), Section20Bytes(ScratchFolder::Read(saved)));
}
