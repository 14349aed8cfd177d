/*
 * Drives the Find and Replace dialogs and the replace prompt with injected keys, then checks the
 * settings record and the answers they leave behind. Each test fills the record, queues its steps
 * and only then makes the dialog call, which does not return until a step has closed the dialog.
 * The steps therefore run while the dialog is open and copy what they see into locals, which are
 * compared once the call is back. The steps have to be queued before the call, and the last one
 * has to end the dialog.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/editing/FindReplaceDialogs.h"
#include "tests/support/Input.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

// The reading helpers look at the dialog that is open at that moment, so they belong inside a
// step. Find() hands out the shared record by reference, so changes from one dialog run carry over
// to the next run in the same test.
class FindReplaceDialogsTest : public DialogsTest {
protected:
    FindSettings& Find() { return *Settings.FindSettings; }
    // The rows of a combo box of the open dialog.
    static std::vector<std::string> Rows(int id)
    {
        std::vector<std::string> rows;
        HWND combo = OpenControl(id);
        auto n = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT copies a row without a length limit, so the rows a test uses must stay
            // below 300 characters.
            char text[300] = {};
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    // The states come back in the order of the ids passed in, and the expected lists are matched
    // to them by position.
    static std::vector<int> Checks(std::initializer_list<int> ids)
    {
        std::vector<int> states;
        for (int id : ids)
            states.push_back(static_cast<int>(IsDlgButtonChecked(InnermostDialog(), id)));
        return states;
    }
    // Replaces the text of the focused combo's edit field by typing.
    static void TypeOver(const char* text)
    {
        // Home followed by Shift+End selects the whole text, so the typed text replaces it.
        // Without the selection it would be added to what the dialog put there.
        InjectKey(VK_HOME);
        InjectKey(VK_END, kShift);
        InjectText(text);
    }
};

// Opening shows the record and pushes the seed text; OK keeps the changes; the Find form
// leaves the three replace options alone.
TEST_F(FindReplaceDialogsTest, FindShowsTheRecordAndOkKeepsTheChanges)
{
    FindSettings& s = Find();
    // The list holds an empty entry and already contains the seed text. One opening thus shows
    // both rules: "gamma" moves from last to first instead of appearing twice, and the empty entry
    // disappears.
    s.FindHistory = {"alpha", "", "beta", "gamma"};
    s.SeedString = "gamma";
    s.ReplaceAll = 1;
    s.PromptOnReplace = 0;
    s.WordEnd = 1;
    std::vector<std::string> rows;
    std::string field;
    std::vector<int> shown;
    RunStepsInModalLoop({
        [&] {
            rows = Rows(110);
            field = ControlText(110);
            // Read before any key changes a box. Of the nine states the first and the seventh are
            // 1, and the seventh (115) reflects the WordEnd set above.
            shown = Checks({119, 120, 121, 112, 113, 114, 115, 111, 122});
            TypeOver("delta");
        },
        [] { InjectKey('B', kAlt); },
        [] { InjectKey('S', kAlt); },
        [] { InjectKey('Y', kAlt); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunFindDialog(0, s));
    EXPECT_THAT(rows, ElementsAre("gamma", "alpha", "beta")) << "the seed moved to the top, empties dropped";
    EXPECT_EQ(field, "gamma");
    EXPECT_THAT(shown, ElementsAre(1, 0, 0, 0, 0, 0, 1, 0, 0));
    // Two pushes add up here: the seed put "gamma" first on opening, and OK put the typed "delta"
    // before it.
    EXPECT_THAT(s.FindHistory, ElementsAre("delta", "gamma", "alpha", "beta"));
    EXPECT_EQ(s.SearchText, "delta");
    EXPECT_EQ(s.Forward, 0);
    EXPECT_EQ(s.Backward, 1);
    EXPECT_EQ(s.CaseSensitive, 1);
    EXPECT_EQ(s.WordEnd, 0);
    EXPECT_EQ(s.ReplaceAll, 1) << "not in the Find form";
    EXPECT_EQ(s.PromptThisRun, 0) << "prompt-this-run follows Prompt on Replace";
}

// Cancel changes no option and no history entry, but the search text, prompt-this-run and
// capitalization-applies are still taken from the record.
TEST_F(FindReplaceDialogsTest, CancelKeepsTheOptionsButTakesTheTextsFromTheHistories)
{
    FindSettings& s = Find();
    s.FindHistory = {"newest", "older"};
    s.ReplacementHistory = {"Street"};
    s.SearchText = "stale";
    s.PromptOnReplace = 1;
    // Starts opposite to PromptOnReplace, so the 1 expected below can only have been set during
    // the call.
    s.PromptThisRun = 0;
    RunStepsInModalLoop({[] { TypeOver("typed"); }, [] { InjectKey('W', kAlt); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunFindDialog(0, s));
    EXPECT_THAT(s.FindHistory, ElementsAre("newest", "older"));
    EXPECT_EQ(s.WholeDocument, 0);
    // Neither "stale" nor the cancelled "typed" survives: the text comes from the first history
    // entry.
    EXPECT_EQ(s.SearchText, "newest");
    EXPECT_EQ(s.ReplaceText, "Street");
    EXPECT_EQ(s.PromptThisRun, 1);
    EXPECT_EQ(s.CapitalizationApplies, 1);

    s.FindHistory.clear();
    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunFindDialog(0, s));
    EXPECT_EQ(s.SearchText, "") << "an empty history clears the search text";
}

// Each accepted search goes to the front and the list is cut at ten, so after word1 to word11 the
// front is word11, the back is word2 and word1 is gone.
TEST_F(FindReplaceDialogsTest, ElevenSearchesLeaveTheTenNewestTexts)
{
    FindSettings& s = Find();
    for (int i = 1; i <= 11; ++i) {
        std::string text = "word" + std::to_string(i);
        RunStepsInModalLoop({[text] { TypeOver(text.c_str()); }, [] { InjectKey(VK_RETURN); }});
        // Stops at the first refused run, because the size and order checked below need all eleven
        // to be accepted.
        ASSERT_TRUE(RunFindDialog(0, s));
    }
    ASSERT_EQ(s.FindHistory.size(), 10u);
    EXPECT_EQ(s.FindHistory.front(), "word11");
    EXPECT_EQ(s.FindHistory.back(), "word2");
    // An empty seed leaves the history as it is.
    s.SeedString.clear();
    std::vector<std::string> rows;
    RunStepsInModalLoop({[&] { rows = Rows(110); }, [] { InjectKey(VK_ESCAPE); }});
    RunFindDialog(0, s);
    EXPECT_EQ(rows, s.FindHistory);
}

// The seed is offered as search text and as replacement, while text typed into the replacement
// field reaches only the replacement history.
TEST_F(FindReplaceDialogsTest, ReplaceExchangesAllTwelveStatesAndBothHistories)
{
    FindSettings& s = Find();
    s.SeedString = "colour";
    s.ReplacementHistory = {"color"};
    std::vector<int> shown;
    std::vector<std::string> replaceRows;
    RunStepsInModalLoop({
        [&] {
            // The first nine ids are those of the Find form in the same order; the last three are
            // the options that only the Replace form shows.
            shown = Checks({119, 120, 121, 112, 113, 114, 115, 111, 122, 118, 117, 123});
            replaceRows = Rows(116);
        },
        [] { InjectKey(VK_TAB); },  // to the replacement
        [] { TypeOver("hue"); },
        [] { InjectKey('P', kAlt); },
        [] { InjectKey('I', kAlt); },
        [] { InjectKey('L', kAlt); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunReplaceDialog(0, s));
    EXPECT_THAT(shown, ElementsAre(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1));
    EXPECT_THAT(replaceRows, ElementsAre("colour", "color")) << "the seed goes onto both histories";
    // OK pushes the search text again, but it equals the seed already at the front, so the history
    // still has one entry.
    EXPECT_THAT(s.FindHistory, ElementsAre("colour"));
    // From "color", the seed gives "colour", "color" on opening, and OK then puts the typed "hue"
    // in front.
    EXPECT_THAT(s.ReplacementHistory, ElementsAre("hue", "colour", "color"));
    EXPECT_EQ(s.ReplaceText, "hue");
    EXPECT_EQ(s.PromptOnReplace, 0);
    EXPECT_EQ(s.PromptThisRun, 0);
    EXPECT_EQ(s.ReplaceAll, 1);
    EXPECT_EQ(s.LineStart, 1);
    EXPECT_EQ(s.CapitalizationApplies, 1);
}

// The result is 1 only when RespectCapitalization is on and the replacement contains a letter.
// Each run is cancelled, so the value is worked out without OK.
TEST_F(FindReplaceDialogsTest, CapitalizationAppliesOnlyToAReplacementWithALetter)
{
    struct Row {
        const char* Replacement;
        WORD Respect;
        WORD Applies;
    };
    // "2024" has no letter and gives 0, "20a4" shows that one letter among digits is enough, and
    // "word" gives 0 because the option is off.
    for (const Row& row : {Row{"2024", 1, 0}, Row{"20a4", 1, 1}, Row{"word", 0, 0}}) {
        SCOPED_TRACE(row.Replacement);
        FindSettings& s = Find();
        s.ReplacementHistory = {row.Replacement};
        s.RespectCapitalization = row.Respect;
        RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
        EXPECT_FALSE(RunReplaceDialog(0, s));
        EXPECT_EQ(s.CapitalizationApplies, row.Applies);
    }
}

// Yes and No store the "Prompt" check; Cancel and closing leave it.
TEST_F(FindReplaceDialogsTest, TheReplacePromptAnswersAndKeepsItsCheck)
{
    // Flag is the value expected after the answer. It starts at 1 in each row, so a 0 means that
    // the unchecked box was stored.
    struct Row {
        const char* Name;
        bool Uncheck;
        WORD Key;
        int Answer;
        BYTE Flag;
    };
    // The third row unchecks the box like the second but cancels, so its flag stays 1. The last
    // row shows that Enter stores the check just as Yes does.
    const Row rows[] = {
        {"yes", false, 'Y', IDYES, 1},
        {"unchecked, no", true, 'N', IDNO, 0},
        {"unchecked, cancel", true, VK_ESCAPE, IDCANCEL, 1},
        {"enter is yes", true, VK_RETURN, IDYES, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        BYTE flag = 1;
        std::string first, second, caption;
        RunStepsInModalLoop({
            [&] {
                // The texts and the caption are read here because the window is gone by the time
                // AskReplace returns.
                first = ControlText(101);
                second = ControlText(102);
                char text[80] = {};
                GetWindowText(InnermostDialog(), text, sizeof text);
                caption = text;
                if (row.Uncheck)
                    InjectKey('P', kAlt);
            },
            [&] { InjectKey(row.Key, row.Key == VK_ESCAPE || row.Key == VK_RETURN ? kNoModifier : kAlt); },
        });
        EXPECT_EQ(AskReplace(0, flag, "colour", "color", "Tarnel - Replace Forward"), row.Answer);
        EXPECT_EQ(flag, row.Flag);
        EXPECT_EQ(first, "'colour'");
        EXPECT_EQ(second, "'color'");
        EXPECT_EQ(caption, "Tarnel - Replace Forward");
    }
    // Closed from its system menu: Cancel, the flag left alone.
    BYTE flag = 1;
    // The close message is posted, not sent, so the step finishes before the dialog starts to
    // close.
    RunStepsInModalLoop({[] { InjectKey('P', kAlt); }, [] { PostMessage(InnermostDialog(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(AskReplace(0, flag, "a", "b", "Replace"), IDCANCEL);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(OpenDialogCount(), 0);
}
}  // namespace
