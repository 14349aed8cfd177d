// Find and replace through the commands of a document window, with the dialogs' and the
// prompt's answers given by the test and the end-of-search boxes answered and read.
#include "editor/FindReplace.h"
#include "core/services/Busy.h"
#include "core/services/PrivateMessages.h"
#include "tests/editor/CommandWindowFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <deque>

namespace {

// Dialogs that take the settings the test gives and answer the prompt from a plan.
class PlannedDialogs : public SearchDialogs {
public:
    bool RunFindDialog(HWND, FindSettings& s) override { return Run(s, false); }
    bool RunReplaceDialog(HWND, FindSettings& s) override { return Run(s, true); }
    int AskReplace(HWND, const std::string& caption, const std::string& found, const std::string& replacement,
                   FindSettings& s) override
    {
        Asked.push_back(caption + "|" + found + "|" + replacement);
        // An empty plan answers Cancel, so a prompt the test did not plan for is never taken as
        // consent to replace.
        int answer = Answers.empty() ? IDCANCEL : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        // Counts down once per prompt and clears PromptThisRun when it reaches zero. With 3, the
        // third prompt still returns its own answer and the flag falls in the same call. A start
        // value of 0 skips the countdown, so the flag is left as it is.
        if (ClearPromptAfter > 0 && --ClearPromptAfter == 0)
            s.PromptThisRun = 0;
        return answer;
    }
    // Stands in for both dialogs; the flag that tells them apart is ignored. A refused dialog is
    // still counted in Opened but leaves the settings untouched and records no seed, so Seeds can
    // be shorter than Opened.
    bool Run(FindSettings& s, bool)
    {
        ++Opened;
        if (!Ok)
            return false;
        s.SearchText = Search;
        s.ReplaceText = Replacement;
        Seeds.push_back(s.SeedString);
        return true;
    }
    bool Ok = true;
    std::string Search, Replacement;
    std::deque<int> Answers;
    int ClearPromptAfter = 0;
    int Opened = 0;
    std::vector<std::string> Asked, Seeds;
};

class FindReplace : public CommandWindowTest {
protected:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        // The pointer goes to a member of this fixture, so TearDown has to take it back before the
        // object is destroyed.
        SetSearchDialogs(&dialogs);
        *Settings.FindSettings = *NewFindSettings();
    }
    void TearDown() override
    {
        SetSearchDialogs(nullptr);
        CommandWindowTest::TearDown();
    }
    // Refers to the live settings record, so what a test sets here is what the next command reads,
    // and what a command changes can be checked the same way.
    FindSettings& S() { return *Settings.FindSettings; }
    Message Command(int id) { return Message{doc->Handle, WM_COMMAND, static_cast<WPARAM>(id), 0, 0}; }
    PlannedDialogs dialogs;
};

TEST_F(FindReplace, FindsFromTheCaretInEitherDirectionAndReportsNothingFound)
{
    const std::string text = "Alpha beta\ngamma BETA\n\nlast beta";
    struct Case {
        const char* Name;
        const char* Search;
        bool Forward, CaseSensitive;
        LONG FromCol, FromLine;
        bool Found;
        LONG Col, Line, AnchorCol;  // caret and anchor after the search
        const char* Report;
    };
    const Case cases[] = {
        {"forward, any case", "beta", true, false, 7, 0, true, 10, 1, 6, nullptr},
        {"forward, with case", "beta", true, true, 7, 0, true, 9, 3, 5, nullptr},
        {"backward, any case", "BETA", false, false, 3, 3, true, 6, 1, 10, nullptr},
        {"backward, with case", "beta", false, true, 3, 3, true, 6, 0, 10, nullptr},
        {"a match on the last line", "last", true, true, 0, 2, true, 4, 3, 0, nullptr},
        {"no match", "delta", true, false, 0, 0, false, 0, 0, 0, "String 'delta' not found."},
        {"an empty search text", "", true, false, 0, 0, false, 0, 0, 0, "Control Character not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(text);
        Caret(c.FromCol, c.FromLine);
        BoxAnswers boxes;
        // An answer is planned only for the cases that must show a box; a found string has to
        // leave the list of boxes empty.
        if (c.Report)
            boxes.Answer(IDOK);
        dialogs.Search = c.Search;
        S().Forward = c.Forward;
        // The direction is kept in two flags, which have to be set as opposites.
        S().Backward = !c.Forward;
        S().CaseSensitive = c.CaseSensitive;
        Message m = Command(CM_FIND);
        SearchCommands(*doc).CmFind(m);
        if (c.Found) {
            EXPECT_EQ(c.Line, B().CurLine);
            EXPECT_EQ(c.Col, B().CurCol);
            EXPECT_EQ(c.AnchorCol, B().AnchorCol);
            EXPECT_EQ(2, B().SelectionMode) << "the found string is selected";
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            // A failed search leaves the caret where it started.
            EXPECT_EQ(c.FromLine, B().CurLine);
            EXPECT_EQ(c.FromCol, B().CurCol);
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ(c.Report, boxes.Boxes()[0].Text);
            EXPECT_EQ("Tarnel - Find Forward", boxes.Boxes()[0].Caption);
        }
    }
}

TEST_F(FindReplace, FindNextWithoutASearchOpensTheDialogAndTheDirectionCommandsPersist)
{
    // The three matches span columns 0 to 3, 8 to 11 and 16 to 19; the caret columns below are the
    // ends of these spans.
    Open("one two one two one\n");
    dialogs.Ok = false;
    SearchCommands search(*doc);
    Message next = Command(CM_FIND_NEXT);
    // With no search text yet, the command falls back to the dialog, and a refused dialog ends it
    // without a search.
    EXPECT_EQ(FindNothing, search.FindNext(next));
    EXPECT_EQ(1, dialogs.Opened);

    dialogs.Ok = true;
    dialogs.Search = "one";
    Message find = Command(CM_FIND);
    search.CmFind(find);
    EXPECT_EQ(3, B().CurCol);
    search.FindNext(next);
    EXPECT_EQ(11, B().CurCol);
    // Turns the stored direction round and searches at once. From column 11 the match just found
    // is found again, now with the caret at its start.
    search.FindReverse(next);
    EXPECT_FALSE(S().Forward);
    EXPECT_TRUE(S().Backward);
    EXPECT_EQ(8, B().CurCol) << "backward, the match that ends at the caret";
    search.FindNextBackward(next);
    EXPECT_EQ(0, B().CurCol);
    search.FindNextForward(next);
    EXPECT_TRUE(S().Forward);
    EXPECT_EQ(3, B().CurCol);
    EXPECT_EQ(2, dialogs.Opened) << "no dialog after the search was set up";
    // Five successful searches: CmFind, FindNext, FindReverse, FindNextBackward and
    // FindNextForward. The refused dialog at the start adds nothing.
    EXPECT_EQ(5, S().FoundCount);
}

TEST_F(FindReplace, ReplacementFollowsTheCaseOfTheMatch)
{
    struct Case {
        const char* Match;
        const char* Expected;
    };
    // The replacement "tHe" is itself mixed, which shows when its case is rewritten and when it is
    // kept: only the mixed match "tEh" leaves it as it is. A single capital "T" counts as
    // capitalised and not as all capitals, so it gives "The".
    for (const Case& c : {Case{"teh", "the"}, Case{"Teh", "The"}, Case{"TEH", "THE"}, Case{"tEh", "tHe"},
                          Case{"T", "The"}, Case{"t", "the"}}) {
        SCOPED_TRACE(c.Match);
        EXPECT_EQ(c.Expected, AdaptReplacementCase(c.Match, "tHe"));
    }
    // Through Replace All: lower, capitalised and capital matches of one search.
    Open("teh Teh TEH\nA a\n");
    dialogs.Search = "teh";
    dialogs.Replacement = "the";
    S().PromptOnReplace = 0;
    S().ReplaceAll = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    Message m = Command(CM_REPLACE);
    SearchCommands(*doc).CmReplace(m);
    EXPECT_EQ("the The THE\nA a\n", Text());
}

TEST_F(FindReplace, ReplaceAllIsOneUndoStepReportsTheCountAndReturnsTheCaret)
{
    const std::string text = "teh cat\nno match\nteh dog and teh bird\n";
    Open(text);
    Caret(2, 1);
    dialogs.Search = "teh";
    dialogs.Replacement = "the";
    S().PromptOnReplace = 0;
    S().ReplaceAll = 1;
    S().WholeDocument = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    Message m = Command(CM_REPLACE);
    SearchCommands search(*doc);
    search.CmReplace(m);
    EXPECT_EQ("the cat\nno match\nthe dog and the bird\n", Text());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("3 instances of the string 'teh' replaced by 'the'.", boxes.Boxes()[0].Text);
    EXPECT_EQ(1, B().CurLine);
    EXPECT_EQ(2, B().CurCol);
    // The start line is reset to -1 when the run is over, so no later command sees a run in
    // progress.
    EXPECT_EQ(-1, search.ReplaceStartLine);
    EXPECT_EQ(0, BusyNesting());
    ASSERT_EQ(2, UndoOnce()) << "one step";
    EXPECT_EQ(text, Text());
    // Nothing is left to undo after the one step, so the three replacements did not leave separate
    // steps behind.
    EXPECT_FALSE(B().CanUndo());
}

TEST_F(FindReplace, AReplacementThatCannotFitSkipsTheMatchAndIsReported)
{
    // Lines of 40 columns; the first grows past the limit with its second replacement.
    Open("xx xx " + std::string(30, 'a') + "\nshort xx\n");
    // The first line has 36 columns. Its first replacement brings it to 38; the second would bring
    // it to exactly 40 and is refused, so a line has to stay shorter than MaxLineLength. The run
    // then goes on to the next line instead of stopping.
    B().MaxLineLength = 40;
    dialogs.Search = "xx";
    dialogs.Replacement = "yyyy";
    S().PromptOnReplace = 0;
    S().ReplaceAll = 1;
    S().WholeDocument = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    const std::string before = Text();
    Message m = Command(CM_REPLACE);
    SearchCommands(*doc).CmReplace(m);
    EXPECT_EQ("yyyy xx " + std::string(30, 'a') + "\nshort yyyy\n", Text());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("2 instances of the string 'xx' replaced by 'yyyy'.\n\rOne instance left alone: the replacement would make "
              "the line too long.",
              boxes.Boxes()[0].Text);
    UndoAll();
    EXPECT_EQ(before, Text());
}

TEST_F(FindReplace, ThePromptAnswersEachMatchAndClearingItReplacesTheRestWithoutQuestions)
{
    Open("a1 a2 a3 a4 a5\n");
    dialogs.Search = "a";
    dialogs.Replacement = "b";
    S().PromptOnReplace = 1;
    S().ReplaceAll = 1;
    S().CaseSensitive = 1;
    S().WholeDocument = 1;
    // Yes for a1, No for a2, Yes for a3. The third prompt also clears the flag, so a4 and a5 are
    // replaced unasked: three prompts, four replacements.
    dialogs.Answers = {IDYES, IDNO, IDYES};
    dialogs.ClearPromptAfter = 3;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    Message m = Command(CM_REPLACE);
    SearchCommands(*doc).CmReplace(m);
    EXPECT_EQ("b1 a2 b3 b4 b5\n", Text());
    ASSERT_EQ(3u, dialogs.Asked.size());
    EXPECT_EQ("Tarnel - Replace Forward|a|b", dialogs.Asked[0]);
    EXPECT_EQ("4 instances of the string 'a' replaced by 'b'.", boxes.Boxes().at(0).Text);
    ASSERT_EQ(2, UndoOnce());
    EXPECT_EQ("a1 a2 a3 a4 a5\n", Text()) << "one undo step";
}

TEST_F(FindReplace, EscStopsAReplaceAllWithAConsistentUndoableText)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "word one word two\n";
    Open(text);
    dialogs.Search = "word";
    dialogs.Replacement = "w";
    S().PromptOnReplace = 0;
    S().ReplaceAll = 1;
    S().WholeDocument = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK);  // the cancel notice, then the summary
    // The key is queued before the command starts, so the run can only notice it by looking at the
    // queue while it works. It stops after the two matches of the first line, out of 100 in the
    // text.
    InjectKey(VK_ESCAPE, kNoModifier, doc->Handle);
    Message m = Command(CM_REPLACE);
    SearchCommands(*doc).CmReplace(m);
    std::string after = Text();
    EXPECT_EQ(0u, after.find("w one w two\nword one")) << after.substr(0, 40);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ("Replacing has been Canceled!\n\r2 instances of the string 'word' replaced by 'w'.", boxes.Boxes().back().Text);
    EXPECT_EQ(0, BusyNesting());
    // A cancelled run closes its undo step like a complete one, so one Undo restores the text.
    ASSERT_EQ(2, UndoOnce());
    EXPECT_EQ(text, Text());
}

TEST_F(FindReplace, WithAllDocumentsANotFoundSearchMovesToTheNextDocument)
{
    Open("nothing here\n");
    dialogs.Search = "absent";
    S().AllDocuments = 1;
    // No answer is planned, because the search must hand over to the next document without a box.
    BoxAnswers boxes;
    Message m = Command(CM_FIND);
    SearchCommands(*doc).CmFind(m);
    EXPECT_TRUE(boxes.Boxes().empty());
    MSG posted{};
    // The request is posted to the frame and not carried out inside the command, so the test takes
    // it from the queue. StartWindow keeps the document the search began in.
    ASSERT_TRUE(PeekMessage(&posted, frame->Handle, UM_SEARCH_NEXT_DOCUMENT, UM_SEARCH_NEXT_DOCUMENT, PM_REMOVE));
    EXPECT_EQ(doc->Handle, S().StartWindow);
}

TEST_F(FindReplace, TheSelectionOfOneLineSeedsTheDialog)
{
    Open("pick this word\nnext\n");
    // Columns 5 to 9 hold "this", while the dialog returns "word". The seed is therefore seen to
    // come from the selection and not from the search text.
    Select(5, 0, 9, 0);
    dialogs.Search = "word";
    Message m = Command(CM_FIND);
    SearchCommands(*doc).CmFind(m);
    ASSERT_EQ(1u, dialogs.Seeds.size());
    EXPECT_EQ("this", dialogs.Seeds[0]);
}

}  // namespace
