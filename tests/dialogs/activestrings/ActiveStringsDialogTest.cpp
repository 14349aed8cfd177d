/*
 * Drives the active strings dialog with queued key presses, clicks and typing, on the table in the
 * global settings. The steps are queued first; RunActiveStringsDialog then runs them in its modal
 * loop and returns true for OK and false for Esc. What the steps note down, and the table itself,
 * are checked after the dialog has closed.
 */
#include "dialogs/activestrings/ActiveStringsDialog.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogInput.h"
#include "tests/support/BoxAnswers.h"

#include <gmock/gmock.h>

namespace {
using namespace dialog_input;
using ::testing::ElementsAre;

constexpr int List = 101, PatternEdit = 102, ActionEdit = 103, DoubleClickEdit = 104, FileTypesEdit = 105;
constexpr int OnTypingBox = 106, UseFileTypesBox = 108;
constexpr int InsertButton = 110, DeleteButton = 111, CopyButton = 112, PasteButton = 113;

class ActiveStringsDialogTest : public DialogsTest {
protected:
    ActiveStringTable& Table() { return *Settings.ActiveStringTable; }
    void Add(const char* pattern, const char* action)
    {
        auto e = std::make_unique<ActiveString>();
        e->Pattern = pattern;
        e->Action = action;
        e->OnTyping = 1;
        Table().Entries.push_back(std::move(e));
    }
    // An empty slot shows as "(null)", so it fails the comparison instead of being dereferenced.
    std::vector<std::string> Patterns()
    {
        std::vector<std::string> out;
        for (const auto& e : Table().Entries)
            out.push_back(e ? e->Pattern : "(null)");
        return out;
    }
    static std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        int n = static_cast<int>(SendMessage(Control(List), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT takes no buffer size, so a row's text has to be shorter than 300 bytes.
            char row[300] = {};
            SendMessage(Control(List), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
            rows.push_back(row);
        }
        return rows;
    }
    BoxAnswers boxes;
};

// The first entry is shown at once; a new entry without a name is refused with the focus on
// the name; OK puts the edited copies in the table and prepares them.
TEST_F(ActiveStringsDialogTest, InsertNamesANewEntryAndOkReplacesAndPreparesTheTable)
{
    Add("\\beg", "InsertString(\"in{}\")");
    Add("$$", "");
    // The answer is set before the dialog runs, since the box of the refused OK comes up inside
    // its modal loop.
    boxes.Answer(IDOK);
    std::string firstShown;
    std::vector<std::string> rowsAfterInsert;
    int focusAfterRefusal = 0;
    RunStepsInModalLoop({
        [&] {
            firstShown = Text(PatternEdit) + "|" + Text(ActionEdit) + "|" + (Checked(OnTypingBox) ? "on" : "off");
            // The first entry is current, so the new one goes in behind it, as row 1 between the
            // two.
            Press(InsertButton);
        },
        [&] {
            rowsAfterInsert = Rows();
            PressOk();  // refused: the new entry has no name
        },
        [&] {
            focusAfterRefusal = FocusedControlId();
            TypeInto(PatternEdit, "--");
            TypeInto(ActionEdit, "InsertString(\"\\textendash{}\")");
            Press(OnTypingBox);
        },
        [] { Press(UseFileTypesBox); },
        [] { TypeInto(FileTypesEdit, ".tex"); },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunActiveStringsDialog(0, Table()));
    EXPECT_EQ(firstShown, "\\beg|InsertString(\"in{}\")|on");
    EXPECT_THAT(rowsAfterInsert, ElementsAre("\\beg", "", "$$"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "List Entry must have a Name!");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
    EXPECT_EQ(focusAfterRefusal, PatternEdit);
    EXPECT_THAT(Patterns(), ElementsAre("\\beg", "--", "$$"));
    // Taken only after the dialog has closed, as OK replaces the table's entries and a reference
    // from before could dangle.
    const ActiveString& added = *Table().Entries[1];
    EXPECT_EQ(added.Action, "InsertString(\"\\textendash{}\")");
    EXPECT_EQ(added.OnTyping, 1);
    EXPECT_EQ(added.UseFileTypes, 1);
    EXPECT_EQ(added.FileTypes, ".tex");
    EXPECT_EQ(added.DoubleClickAction, "");
    // Nothing in the test sets this or the suffix length, so they show that OK prepared the table:
    // the pattern -- ends in -, and both its characters count as suffix.
    EXPECT_TRUE(Table().TriggerChars.Contains('-')) << "prepared for the next keystroke";
    EXPECT_EQ(added.SuffixLength, 2);
}

// Copy and Paste insert a deep copy after the current entry, Delete removes the current one
// without asking; Cancel then leaves the table as it was.
TEST_F(ActiveStringsDialogTest, CopyPasteDeleteWorkOnCopiesAndCancelKeepsTheTable)
{
    Add("a?b", "x");
    Add("cd", "y");
    std::vector<std::vector<std::string>> rows;
    // Starts as true so that a first step that never ran would fail the check.
    bool pasteBefore = true;
    RunStepsInModalLoop({
        [&] {
            pasteBefore = Enabled(PasteButton);
            Press(CopyButton);
        },
        [] { ChooseRow(List, 1); },
        [] { Press(PasteButton); },
        [&] {
            // The pasted entry is current now, so the typing changes it, and choosing row 0 brings
            // the new name into the list. That the first a?b stays shows that the two do not share
            // their pattern.
            rows.push_back(Rows());
            TypeInto(PatternEdit, "pasted");
            ChooseRow(List, 0);
        },
        [&] {
            rows.push_back(Rows());
            Press(DeleteButton);
        },
        [&] {
            rows.push_back(Rows());
            // After the delete the next entry, cd, is the current one and its pattern is shown.
            rows.push_back({Text(PatternEdit)});
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunActiveStringsDialog(0, Table()));
    EXPECT_FALSE(pasteBefore);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_THAT(rows[0], ElementsAre("a?b", "cd", "a?b"));
    EXPECT_THAT(rows[1], ElementsAre("a?b", "cd", "pasted"));
    EXPECT_THAT(rows[2], ElementsAre("cd", "pasted"));
    EXPECT_THAT(rows[3], ElementsAre("cd"));
    EXPECT_THAT(Patterns(), ElementsAre("a?b", "cd"));
}

TEST_F(ActiveStringsDialogTest, HelpShowsTopic45)
{
    // The help box names the topic by its keyword, so the tables are made here with a keyword for
    // number 45.
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    Settings.DataFileTables->HelpKeywords[45] = "active-strings-topic";
    RunStepsInModalLoop({[] { InjectKey('H', kAlt); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunActiveStringsDialog(0, Table()));
    ASSERT_EQ(StandardBoxes.size(), 1u);
    EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"active-strings-topic\""));
}
}  // namespace
