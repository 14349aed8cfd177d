/*
 * Drives the string parameters dialog with keys and clicks and checks which history lists it shows
 * and stores. Each run queues its steps first and then opens the dialog, whose modal loop carries
 * them out. Steps only copy what is on screen into locals, and the expectations follow once the
 * dialog has closed. Input injected in one step is handled after that step returns, so its effect
 * is read in the next one.
 */
#include "tests/dialogs/options/OptionDialogsFixture.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/options/StringParametersDialog.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Queue.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class StringParametersDialogTest : public OptionDialogsFixture {
protected:
    // Only lists 0, 3 and 4 have entries; parameter 5 therefore starts without a history. The
    // first entry of a list is the parameter's current value.
    void SetUp() override
    {
        OptionDialogsFixture::SetUp();
        lists.Lists[0] = {"draft", "final"};
        lists.Lists[3] = {"article"};
        lists.Lists[4] = {"-shell-escape", "-draftmode"};
    }
    // The rows of the history combo as shown.
    static std::vector<std::string> HistoryRows()
    {
        std::vector<std::string> rows;
        // The rows are read from the combo box itself, so this works only in a step, while the
        // dialog is open.
        HWND combo = OpenControl(112);
        int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT is told no buffer size, so a row must fit in 300 characters with its
            // terminator.
            char text[300] = {};
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    // Chooses parameter k in the drop-down list with the keys.
    static void ChooseParameter(int k)
    {
        FocusOn(111);
        // Home makes the result independent of the earlier choice: from row 0, k presses of Down
        // end on row k. The new history can be read only in the following step.
        InjectKey(VK_HOME);
        for (int i = 0; i < k; ++i)
            InjectKey(VK_DOWN);
    }
    // A record of the test's own, passed to the dialog by reference; gtest builds a new fixture
    // for each test, so no edits carry over.
    StringParameterLists lists;
};

// A new text typed for %3 stays first in its history when another parameter is shown and %3
// comes back; OK stores every list, Cancel none.
TEST_F(StringParametersDialogTest, ATextTypedForAParameterIsRememberedAcrossSwitches)
{
    std::string parameter, edit;
    std::vector<std::string> first, third, fourth, thirdAgain;
    std::vector<std::string> parameters;
    RunStepsInModalLoop({
        [&] {
            parameter = ControlText(111);
            edit = ControlText(112);
            first = HistoryRows();
            HWND combo = OpenControl(111);
            for (int i = 0; i < 10; ++i) {
                char text[8] = {};
                SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                parameters.push_back(text);
            }
            ChooseParameter(3);
        },
        [&] {
            third = HistoryRows();
            // The text is only in the edit field at this point. Leaving parameter 3 puts it in
            // front of the history, so {"article"} comes back as {"report", "article"}.
            TypeInto(112, "report");
        },
        [] { ChooseParameter(4); },
        [&] {
            fourth = HistoryRows();
            ChooseParameter(3);
        },
        [&] {
            thirdAgain = HistoryRows();
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunStringParametersDialog(0, lists));
    EXPECT_EQ(parameter, "0");
    EXPECT_EQ(edit, "draft");
    EXPECT_THAT(parameters, ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "9"));
    EXPECT_THAT(first, ElementsAre("draft", "final"));
    EXPECT_THAT(third, ElementsAre("article"));
    EXPECT_THAT(fourth, ElementsAre("-shell-escape", "-draftmode"));
    EXPECT_THAT(thirdAgain, ElementsAre("report", "article"));
    EXPECT_THAT(lists.Lists[3], ElementsAre("article")) << "Cancel keeps the record's lists";

    // The cancelled run left the lists as SetUp made them, so "report" is new again. Parameter 3
    // is stored by switching away, parameter 5 by OK while it is shown.
    RunStepsInModalLoop({
        [] { ChooseParameter(3); },
        [] { TypeInto(112, "report"); },
        [] { ChooseParameter(5); },
        [] { TypeInto(112, "12pt"); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunStringParametersDialog(0, lists));
    EXPECT_THAT(lists.Lists[3], ElementsAre("report", "article"));
    EXPECT_THAT(lists.Lists[5], ElementsAre("12pt")) << "the shown list is remembered by OK";
    EXPECT_EQ(CurrentStringParameter(lists, 3), "report");
    // List 0 was shown on opening but not edited; its first entry is not added a second time.
    EXPECT_THAT(lists.Lists[0], ElementsAre("draft", "final"));
}

// Delete removes the selected text from the shown history, and the focus goes back to it;
// the field is left empty, so OK makes the parameter's value empty with the rest kept.
TEST_F(StringParametersDialogTest, DeleteRemovesTheSelectedTextAndReturnsTheFocus)
{
    std::vector<std::string> afterDelete;
    int focus = 0;
    // No parameter is chosen first: the dialog opens on parameter 0 with "draft" in the field, and
    // that is what the click deletes.
    RunStepsInModalLoop({
        [] { ClickHost(OpenControl(113), 4, 4); },
        [&] {
            afterDelete = HistoryRows();
            focus = FocusedControlId();
            InjectKey(VK_RETURN);
        },
    });
    EXPECT_TRUE(RunStringParametersDialog(0, lists));
    EXPECT_THAT(afterDelete, ElementsAre("final"));
    EXPECT_EQ(focus, 112);
    // The empty field counts as a new value on OK, so {"final"} becomes {"", "final"}.
    EXPECT_THAT(lists.Lists[0], ElementsAre("", "final"));
    EXPECT_EQ(CurrentStringParameter(lists, 0), "");
}
}  // namespace
