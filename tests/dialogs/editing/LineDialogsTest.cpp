/*
 * Runs the Sort Lines, Insert String, Enumerate Lines and Insert Character dialogs on real records
 * and lists, and checks what OK stores and what Cancel leaves. Every run first queues its key
 * steps and then calls the dialog, which blocks until a step closes it. Values seen on screen are
 * captured inside the steps and compared after the call. Several tests run a dialog twice on the
 * same data, so the second run starts from whatever the first one left.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/services/ProgressCount.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/editing/LineDialogs.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class LineDialogsTest : public DialogsTest {
protected:
    // A null entry is listed as an empty string, since building a std::string from a null pointer
    // is undefined.
    static std::vector<std::string> Entries(const WordList& list)
    {
        std::vector<std::string> out;
        for (LONG i = 0; i < list.Count(); ++i)
            out.push_back(list.Get(i) ? list.Get(i) : "");
        return out;
    }
};

TEST_F(LineDialogsTest, SortLinesSortsOnSortKeepingEqualLinesAndCancelSortsNothing)
{
    auto list = WordList::Init();
    // Three equal lines among different ones show that sorting moves duplicates together without
    // merging them; the count must stay at five.
    for (const char* line : {"b", "same", "a", "same", "same"})
        ASSERT_TRUE(list->Append(line));
    std::string count;
    bool registered = false;
    RunStepsInModalLoop({
        [&] {
            count = ControlText(101);
            // The second condition matters: if the control did not exist and no label were set,
            // two null handles would compare equal.
            registered = ProgressLabel == OpenControl(102) && ProgressLabel != 0;
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunSortLinesDialog(0, *list));
    EXPECT_THAT(Entries(*list), ElementsAre("b", "same", "a", "same", "same"));
    EXPECT_EQ(count, "5 Lines");
    EXPECT_TRUE(registered) << "the progress field is the progress label while the dialog is open";
    EXPECT_EQ(ProgressLabel, HWND(0));

    // Alt+D chooses the decreasing order. The next run presses only Enter and starts from this
    // reversed list, so its increasing result cannot be left over from an earlier sort.
    RunStepsInModalLoop({[] { InjectKey('D', kAlt); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunSortLinesDialog(0, *list));
    EXPECT_THAT(Entries(*list), ElementsAre("same", "same", "same", "b", "a"));
    RunStepsInModalLoop({[] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunSortLinesDialog(0, *list)) << "increasing is checked each time it opens";
    EXPECT_THAT(Entries(*list), ElementsAre("a", "b", "same", "same", "same"));
    EXPECT_EQ(ProgressLabel, HWND(0));
}

// The trailing blank in the texts is part of what is tested: it has to survive both the display
// and the storing.
TEST_F(LineDialogsTest, InsertStringShowsTheRecordAndOkStoresIt)
{
    InsertStringSettings& s = *Settings.InsertStringSettings;
    s.Text = "% ";
    s.Insert = 0;
    s.Append = 1;
    std::string shown;
    std::vector<UINT> radios;
    RunStepsInModalLoop({
        [&] {
            shown = ControlText(111);
            radios = {IsDlgButtonChecked(InnermostDialog(), 112), IsDlgButtonChecked(InnermostDialog(), 113)};
            // Typed without selecting first. In the second run text typed this way replaces "% "
            // completely, so the field opens with the focus and its text selected.
            InjectText("%% ");
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunInsertStringDialog(0, s));
    EXPECT_EQ(shown, "% ");
    EXPECT_THAT(radios, ElementsAre(0u, 1u));
    EXPECT_EQ(s.Text, "% ");
    EXPECT_EQ(s.Append, 1);

    RunStepsInModalLoop({[] { InjectText("\\item "); }, [] { InjectKey('I', kAlt); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunInsertStringDialog(0, s));
    EXPECT_EQ(s.Text, "\\item ");
    EXPECT_EQ(s.Insert, 1);
    EXPECT_EQ(s.Append, 0);
}

// Each refused number gets its message and the focus; what was stored before the refusal
// stays even after Cancel, and the numbers change only when all three pass.
TEST_F(LineDialogsTest, EnumerateLinesChecksItsNumbersInOrder)
{
    EnumerateSettings& s = *Settings.EnumerateSettings;
    s.FirstLine = 3;
    s.Increment = 2;
    s.Length = 4;
    s.Before = "";
    BoxAnswers boxes;
    // One answer for each refusal the steps provoke, first for the First Line number and then for
    // the Increment.
    boxes.Answer(IDOK).Answer(IDOK);
    std::vector<std::string> texts;
    std::vector<int> focus;
    RunStepsInModalLoop({
        [&] {
            for (int id : {111, 112, 113})
                texts.push_back(ControlText(id));
            InjectText("(");  // Before has the focus
        },
        [] { InjectKey('L', kAlt); },
        [] { InjectText("0"); },
        [] { InjectKey(VK_RETURN); },
        [&] {
            // Runs after the message has been answered, so it sees where the refusal left the
            // focus. The 5 then makes the first number valid, and the next OK gets as far as the
            // Increment.
            focus.push_back(FocusedControlId());
            InjectText("5");
        },
        [] { InjectKey('N', kAlt); },
        [] { InjectText("0"); },
        [] { InjectKey(VK_RETURN); },
        [&] {
            focus.push_back(FocusedControlId());
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunEnumerateLinesDialog(0, s));
    EXPECT_THAT(texts, ElementsAre("3", "2", "4"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Please Enter the First Line Number in the Range [1..999999999] or Cancel the Input!");
    EXPECT_EQ(boxes.Boxes()[1].Text, "Please Enter the Increment in the Range [1..999999] or Cancel the Input!");
    EXPECT_EQ(boxes.Boxes()[1].Caption, "Tarnel ");
    EXPECT_THAT(focus, ElementsAre(111, 112));
    EXPECT_EQ(s.Before, "(") << "stored by the refused OK, kept after Cancel";
    // The 5 passed its check but is not stored, because the Increment was refused in the same OK.
    EXPECT_EQ(s.FirstLine, 3);
    EXPECT_EQ(s.Increment, 2);

    // Only Increment, Length and the Alt+Z option are changed here, so FirstLine must still be the
    // 3 from the start.
    RunStepsInModalLoop({[] { InjectKey('N', kAlt); }, [] { InjectText("10"); }, [] { InjectKey('G', kAlt); },
                         [] { InjectText("99"); }, [] { InjectKey('Z', kAlt); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunEnumerateLinesDialog(0, s));
    EXPECT_EQ(s.FirstLine, 3);
    EXPECT_EQ(s.Increment, 10);
    EXPECT_EQ(s.Length, 99);
    EXPECT_EQ(s.LeadingZeros, 0);
}

// The code is passed by reference: it selects the row shown on opening and receives the chosen
// one. The runs share the variable, so Down in the second run goes from the stored 65 to 66.
TEST_F(LineDialogsTest, InsertCharacterShowsTheCodeAndOkWithoutARowIsCancel)
{
    WORD code = 65;
    std::string shown;
    RunStepsInModalLoop({[&] { shown = ControlText(111); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunInsertCharacterDialog(0, code));
    EXPECT_EQ(shown, "A   65");
    EXPECT_EQ(code, 65);

    RunStepsInModalLoop({[] { InjectKey(VK_DOWN); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunInsertCharacterDialog(0, code));
    EXPECT_EQ(code, 66);

    code = 0;  // no row to show
    // The variable still holds "A   65" from the first run, so the empty text expected below also
    // proves that this step ran.
    RunStepsInModalLoop({[&] { shown = ControlText(111); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_FALSE(RunInsertCharacterDialog(0, code)) << "no character chosen: cancelled, never code 0";
    EXPECT_EQ(shown, "");
    EXPECT_EQ(code, 0);

    code = 200;
    // Up moves to another row before Escape, so the unchanged 200 shows that moving the selection
    // alone stores nothing.
    RunStepsInModalLoop({[] { InjectKey(VK_UP); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunInsertCharacterDialog(0, code));
    EXPECT_EQ(code, 200);
}
}  // namespace
