// The line commands sent to a document window through the message loop, with scripted
// dialogs: each command reaches its handler and changes the text, the caret and the selection
// as one undo step; dialogs cancelled change nothing; Insert Character types the chosen code;
// Show Character Code and the conversion report in boxes.
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/EnumerateSettings.h"
#include "core/settings/InsertStringSettings.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTableSet.h"
#include "core/words/WordList.h"
#include "editor/DocumentWindow.h"
#include "editor/LineCommandDialogs.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers each dialog as a user would: Sort sorts descending, Insert String and Enumerate
// Lines set their records, Insert Character chooses a code. Every dialog opened is noted.
class ScriptedDialogs : public LineCommandDialogs {
public:
    // Every scripted dialog answers with this. When it is false, Insert String, Enumerate Lines
    // and Insert Character still fill in their arguments, so a cancelled command leaves the text
    // alone only if its handler heeds the returned value.
    bool Ok = true;
    std::string InsertText = "> ";
    bool Append = false;
    WORD ChosenCode = 0;
    // The code passed in by the command, saved before ChosenCode overwrites it, so a test can
    // check what the dialog would have shown at first.
    WORD OfferedCode = 0;
    std::vector<std::string> Opened;

    bool RunSortLinesDialog(HWND, WordList& lines) override
    {
        // Noted before the answer is decided, so a cancelled dialog is listed as well.
        Opened.push_back("Sort Lines");
        if (!Ok)
            return false;
        lines.Mode = WordList::Descending;
        // The last index is inclusive, hence Count() - 1. The sort's own result serves as the
        // dialog's answer.
        return lines.Sort(0, lines.Count() - 1, true);
    }
    bool RunInsertStringDialog(HWND, InsertStringSettings& settings) override
    {
        Opened.push_back("Insert String");
        settings.Text = InsertText;
        settings.Insert = !Append;
        settings.Append = Append;
        return Ok;
    }
    bool RunEnumerateLinesDialog(HWND, EnumerateSettings& settings) override
    {
        Opened.push_back("Enumerate Lines");
        // With five lines the numbers run from 8 to 12. The widest has two digits, so automatic
        // length with leading zeros makes the first prefix "08. " and the last "12. ".
        settings.FirstLine = 8;
        settings.Increment = 1;
        settings.AutoLength = 1;
        settings.LeadingZeros = 1;
        settings.Before = "";
        settings.After = ". ";
        return Ok;
    }
    bool RunInsertCharacterDialog(HWND, WORD& code) override
    {
        Opened.push_back("Insert Character");
        OfferedCode = code;
        code = ChosenCode;
        return Ok;
    }
};

// Installs the scripted dialogs for each test; a test that wants the program's own dialogs passes
// nullptr to SetLineCommandDialogs itself.
class DocumentLineCommandsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        SetLineCommandDialogs(&dialogs);
        Settings.LaTeXModeSettings->CommentString = "%";
        // The case CommentBlockEndingInColumn2 ends its selection exactly at this column and
        // expects that last line to be commented too.
        Settings.LayoutSettings->LineColumnLimit = 2;
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        SetLineCommandDialogs(nullptr);
        DocumentFixture::TearDown();
    }
    DocumentWindow* Open(const std::string& text)
    {
        DocumentWindow* doc = OpenDocument("a.tex", text, 40, 10);
        // A typed character must push the rest of the line along: code 0xE9 typed between "a" and
        // "b" has to leave the "b" in place.
        doc->InsertMode = true;
        return doc;
    }
    static void Command(DocumentWindow& doc, int command)
    {
        // SendMessage returns only when the handler has finished, including any modal dialog it
        // opens. The loop is then run until idle to deal with messages still waiting in the queue.
        SendMessage(doc.Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
        RunUntilIdle();
    }
    static void Select(DocumentWindow& doc, LONG anchorCol, LONG anchorLine, LONG col, LONG line, bool block = false)
    {
        // Sets the selection directly in the buffer, without keys or mouse. An anchor equal to the
        // caret gives mode 0, no selection; otherwise the mode is 1. UpdateCaret follows because
        // the buffer was changed behind the window's back.
        TextBuffer& b = doc.Buffer;
        b.MoveTo(col, line);
        b.AnchorCol = anchorCol;
        b.AnchorLine = anchorLine;
        b.SelectionMode = anchorCol == col && anchorLine == line ? 0 : 1;
        b.ColumnBlock = block;
        doc.UpdateCaret();
    }

    ScriptedDialogs dialogs;
    BoxRecorder boxes;
};

// One row of the command table: the text and selection before the command, then the text, caret
// and selection expected after it. Lines and columns count from 0. The last two fields have
// defaults, so rows that end without a selection leave them out.
struct CommandCase {
    const char* Name;
    int Command;
    std::string Text;
    LONG AnchorCol, AnchorLine, Col, Line;  // anchor = caret: no selection
    bool Block;
    std::string Expected;
    LONG ResultCol, ResultLine;
    LONG ResultSelection = 0;  // the selection mode afterwards; with 1 the anchor below
    LONG ResultAnchorCol = 0;
};

const std::vector<CommandCase>& Cases()
{
    static const std::vector<CommandCase> cases = {
        {"DoubleSpace", CM_DOUBLE_SPACE, "a\nb\n", 0, 1, 0, 1, false, "a\n\nb\n\n", 0, 2},
        {"SingleSpace", CM_SINGLE_SPACE, "a\n\nb\n\n", 0, 2, 0, 2, false, "a\nb\n", 0, 1},
        {"DoubleEmptyLines", CM_DOUBLE_EMPTY_LINES, "a\n\nb\n", 0, 0, 0, 0, false, "a\n\n\nb\n", 0, 0},
        {"SqueezeEmptyLines", CM_SQUEEZE_EMPTY_LINES, "a\n\n\n\nb\n", 0, 0, 0, 0, false, "a\n\n\nb\n", 0, 0},
        {"RemoveEmptyLines", CM_REMOVE_EMPTY_LINES, "a\n\n\nb\n", 0, 3, 0, 3, false, "a\nb\n", 0, 1},
        {"IndentBlock", CM_INDENT_BLOCK, "a\nb\nc\n", 0, 0, 0, 2, false, "  a\n  b\nc\n", 0, 2, 1, 0},
        {"UnindentBlock", CM_UNINDENT_BLOCK, "   a\n b\nc\n", 0, 0, 0, 2, false, " a\nb\nc\n", 0, 2, 1, 0},
        {"InsertStringByItsDialog", CM_INSERT_STRING, "a\nb\nc\n", 0, 0, 0, 2, false, "> a\n> b\nc\n", 0, 2, 1, 0},
        {"RemoveString", CM_REMOVE_STRING, "-a\n-b\nc\n", 0, 0, 0, 2, false, "a\nb\nc\n", 0, 2, 1, 0},
        {"CommentBlockEndingInColumn2", CM_COMMENT_BLOCK, "l0\nl1\nl2\n", 0, 0, 2, 1, false, "%l0\n%l1\nl2\n", 0, 2, 1, 0},
        {"UncommentBlock", CM_UNCOMMENT_BLOCK, "%l0\n%l1\nl2\n", 0, 0, 0, 2, false, "l0\nl1\nl2\n", 0, 2, 1, 0},
        {"EnumerateFiveLinesFrom8", CM_ENUMERATE_LINES, "a\nb\nc\nd\ne\n", 0, 0, 0, 0, false,
         "08. a\n09. b\n10. c\n11. d\n12. e\n", 0, 0},
        {"DeleteLine", CM_DELETE_LINE, "a\nbcd\ne\n", 2, 1, 2, 1, false, "a\ne\n", 2, 1},
        {"DeleteWord", CM_DELETE_WORD, "x \\section{A} y\n", 5, 0, 5, 0, false, "x y\n", 2, 0},
        {"DeleteToLineEnd", CM_DELETE_TO_LINE_END, "abcdef\n", 2, 0, 2, 0, false, "ab\n", 2, 0},
        {"DeleteToLineStart", CM_DELETE_TO_LINE_START, "abcdef\n", 2, 0, 2, 0, false, "cdef\n", 0, 0},
        {"DeleteToLineStartBeyondTheEnd", CM_DELETE_TO_LINE_START, "abc\nd\n", 6, 0, 6, 0, false, "\nd\n", 0, 0},
        {"ClearLine", CM_CLEAR_LINE, "abc\nd\n", 1, 0, 1, 0, false, "\nd\n", 0, 0},
        {"SelectWord", CM_SELECT_WORD, "voir l'exemple\n", 9, 0, 9, 0, false, "voir l'exemple\n", 5, 0, 1, 14},
        {"SortLinesByItsDialog", CM_SORT_LINES, "b\nc\na\n", 0, 0, 0, 0, false, "c\nb\na\n", 0, 0},
        {"InsertCharacterCodeTypesTheCode", CM_INSERT_CHAR_CODE, "ab\n", 1, 0, 1, 0, false, "a\xE9" "b\n", 2, 0},
    };
    return cases;
}

// The line command fixture supplies the document and dialogs; WithParamInterface adds GetParam()
// for the table row.
class LineCommandCaseTest : public DocumentLineCommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(LineCommandCaseTest, ChangesTheTextAndUndoesInOneStep)
{
    const CommandCase& c = GetParam();
    // RemoveString takes its string from this setting. InsertStringByItsDialog also starts with
    // "-", but its dialog replaces it with "> ".
    Settings.InsertStringSettings->Text = "-";
    dialogs.ChosenCode = 0xE9;
    DocumentWindow* doc = Open(c.Text);
    Select(*doc, c.AnchorCol, c.AnchorLine, c.Col, c.Line, c.Block);
    Command(*doc, c.Command);
    TextBuffer& b = doc->Buffer;
    EXPECT_EQ(c.Expected, DocumentText(b));
    EXPECT_EQ(c.ResultCol, b.CurCol);
    EXPECT_EQ(c.ResultLine, b.CurLine);
    EXPECT_EQ(c.ResultSelection, b.SelectionMode);
    if (c.ResultSelection == 1) {
        EXPECT_EQ(c.ResultAnchorCol, b.AnchorCol);
    }
    // The message after << is evaluated only when the check fails, so Boxes()[0] is not read from
    // an empty list.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].Text;
    // SelectWord leaves the text as it was, so there is no change to undo.
    if (c.Expected != c.Text) {
        EXPECT_EQ(2, b.Undo()) << "one step, where the command left the caret";
        // Undo was called just once, so a command that changed several lines, such as the five of
        // EnumerateFiveLinesFrom8, must have recorded them together.
        EXPECT_EQ(c.Text, DocumentText(b));
    }
}

// The row's Name becomes the test's name suffix, so it must be unique and made of letters, digits
// or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Commands, LineCommandCaseTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.Name); });

TEST_F(DocumentLineCommandsTest, CancelledDialogsChangeNothing)
{
    const std::string text = "b\nc\na\n";
    const int commands[] = {CM_SORT_LINES, CM_INSERT_STRING, CM_ENUMERATE_LINES, CM_INSERT_CHAR_CODE};
    for (bool program : {true, false}) {
        SCOPED_TRACE(program ? "the program's dialogs closed with Esc" : "cancelled by the user");
        SetLineCommandDialogs(program ? nullptr : &dialogs);
        dialogs.Ok = false;
        DocumentWindow* doc = Open(text);
        Select(*doc, 0, 0, 0, 2);
        for (int command : commands) {
            // The Esc key is arranged before the command is sent, because Command does not return
            // while the modal dialog is open.
            if (program)
                RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
            Command(*doc, command);
        }
        EXPECT_EQ(text, DocumentText(doc->Buffer));
        // Checked besides the text: a cancelled command must not leave even an empty undo step
        // behind.
        EXPECT_FALSE(doc->Buffer.CanUndo());
    }
    // Each name appears once although the commands ran in two rounds, which shows that the first
    // round did not reach the scripted dialogs.
    EXPECT_EQ((std::vector<std::string>{"Sort Lines", "Insert String", "Enumerate Lines", "Insert Character"}), dialogs.Opened);
}

// Without a script the command opens the program's Sort Lines dialog: Decreasing, then Sort.
TEST_F(DocumentLineCommandsTest, SortLinesRunsTheProgramsDialog)
{
    SetLineCommandDialogs(nullptr);
    DocumentWindow* doc = Open("b\nc\na\n");
    RunStepsInModalLoop({[] { InjectKey('D', kAlt); }, [] { InjectKey(VK_RETURN); }});
    Command(*doc, CM_SORT_LINES);
    EXPECT_EQ("c\nb\na\n", DocumentText(doc->Buffer));
}

// The dialog offers the code chosen last; OK with no code chosen inserts nothing.
TEST_F(DocumentLineCommandsTest, InsertCharacterRemembersTheCodeAndNeverTypesCodeZero)
{
    DocumentWindow* doc = Open("ab\n");
    doc->Buffer.MoveTo(1, 0);
    dialogs.ChosenCode = 'Q';
    Command(*doc, CM_INSERT_CHAR_CODE);
    // Nothing has been chosen yet in this document, and the dialog is then offered code 1.
    EXPECT_EQ(1, dialogs.OfferedCode);
    dialogs.ChosenCode = 0;
    Command(*doc, CM_INSERT_CHAR_CODE);
    EXPECT_EQ('Q', dialogs.OfferedCode);
    EXPECT_EQ("aQb\n", DocumentText(doc->Buffer));
    // The second OK returned code 0, which neither typed anything nor replaced the remembered 'Q'.
    EXPECT_EQ('Q', doc->LastCharCode);
}

TEST_F(DocumentLineCommandsTest, ShowCharacterCodeReportsTheCharacterAtTheCaret)
{
    DocumentWindow* doc = Open("x{y\n");
    doc->Buffer.MoveTo(1, 0);
    Command(*doc, CM_SHOW_CHAR_CODE);
    // Column 3 lies behind the last character of "x{y", so the box reports code 0 and shows no
    // character.
    doc->Buffer.MoveTo(3, 0);
    Command(*doc, CM_SHOW_CHAR_CODE);
    EXPECT_EQ((std::vector<std::string>{"\r\n   ASCII Code: 123\r\n   Char: {", "\r\n   ASCII Code: 0\r\n   Char: "}), boxes.Texts());
}

TEST_F(DocumentLineCommandsTest, DeleteLinePutsTheCaretAtTheEndOfAShorterLineWithSetCaretToEoln)
{
    // With this on, the caret from column 5 lands in column 2, the end of "xy", instead of staying
    // beyond the text.
    Settings.Preferences->CaretToEoln = 1;
    DocumentWindow* doc = Open("abcdef\nxy\n");
    doc->Buffer.MoveTo(5, 0);
    Command(*doc, CM_DELETE_LINE);
    EXPECT_EQ("xy\n", DocumentText(doc->Buffer));
    EXPECT_EQ(2, doc->Buffer.CurCol);
}

TEST_F(DocumentLineCommandsTest, ConvertLinesNeedsAnEnabledTableAndReportsTheLinesChanged)
{
    const std::string text = "Strasse\nweiss\nabc\n";
    DocumentWindow* doc = Open(text);
    // No table is enabled yet, so this first message only brings up the box asking for the
    // settings to be checked.
    SendMessage(doc->Handle, UM_CONVERT_LINES, 0, 0);
    EXPECT_EQ(text, DocumentText(doc->Buffer));
    EXPECT_FALSE(doc->Buffer.CanUndo());

    ConversionTable& custom = Settings.ConversionTableSet->Tables[CustomTable];
    custom.StringPairsOn = 1;
    custom.Pairs = {{"ss", "\\ss{}"}};
    // Done after Pairs is filled and before the conversion is requested, so the index matches the
    // new pair.
    IndexConversionTable(custom);
    // The selection reaches the end of "abc", so all three lines are covered. Only "Strasse" and
    // "weiss" contain "ss", hence the report of 2 lines.
    Select(*doc, 0, 0, 3, 2);
    SendMessage(doc->Handle, UM_CONVERT_LINES, 0, 0);
    EXPECT_EQ("Stra\\ss{}e\nwei\\ss{}\nabc\n", DocumentText(doc->Buffer));
    // Unlike the block commands in the table, which keep their selection, the conversion ends
    // without one.
    EXPECT_EQ(0, doc->Buffer.SelectionMode);
    EXPECT_EQ((std::vector<std::string>{"No Conversion is Currently Enabled...\r\nPlease Check the Settings in the Translations Dialog!",
                                        "2 Lines have been modified during the conversion."}),
              boxes.Texts());
    UndoAll(doc->Buffer);
    EXPECT_EQ(text, DocumentText(doc->Buffer));
}

}  // namespace
