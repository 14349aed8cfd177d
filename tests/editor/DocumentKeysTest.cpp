// Editing a document from the keyboard, through the real message loop: the editing keys
// become commands by the accelerator table and reach the focused document; characters come
// from the keys. Each case ends with the text, caret and selection, and with Undo All giving
// back the text as loaded.
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TabSettings.h"
#include "core/text/ConversionTableSet.h"
#include "core/words/SpellingConfig.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A frame whose new children are document windows. Injected keys thus take the route through the
// message loop and the accelerator table to the focused document.
class KeysFrame : public MdiFrame {
public:
    KeysFrame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    MdiChild* InitChild() override
    {
        // The client window takes over the new child and hands back a plain pointer, so the frame
        // keeps no ownership. The path only names the document; the tests load its text
        // themselves.
        return static_cast<MdiChild*>(
            ClientWindow->AddChild(std::make_unique<DocumentWindow>(ClientWindow, WORD(1), "/home/user/keys.tex")));
    }
};

// Runs a whole MDI application for each test. The application owns the frame, and mdi is a plain
// pointer to it that is good only until StopMdiApplication.
class DocumentKeysTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        auto owned = std::make_unique<KeysFrame>();
        // Taken before the move below, after which owned is empty.
        mdi = owned.get();
        ASSERT_TRUE(StartMdiApplication(app, std::move(owned)));
    }
    void TearDown() override
    {
        // The application stops while the base fixture's settings still exist, since closing
        // document windows may use them. The injected key state is reset so that no modifier stays
        // down for the next test.
        StopMdiApplication(app);
        ResetInjectedKeys();
        DocumentFixture::TearDown();
    }
    // A document holding the text with the caret at the position, focused.
    DocumentWindow* Open(const std::string& text, LONG col, LONG line, bool insert)
    {
        // CreateChild goes through KeysFrame::InitChild, which makes only DocumentWindow objects,
        // so the cast holds.
        auto* doc = static_cast<DocumentWindow*>(mdi->CreateChild());
        // Lets the messages of creation and focus run before the text is loaded, so that they
        // cannot disturb the caret set below.
        RunUntilIdle();
        LoadDocument(doc->Buffer, text);
        doc->Buffer.MoveTo(col, line);
        doc->InsertMode = insert;
        // MoveTo and the mode change work on the fields directly, so the visible caret has to be
        // brought up to date before keys arrive.
        doc->UpdateCaret();
        RunUntilIdle();
        return doc;
    }

    std::unique_ptr<Application> app;
    KeysFrame* mdi = nullptr;
};

// A key with modifiers, or a text typed key by key.
struct Stroke {
    // Key and Modifiers count only while Text is null; Play looks at Text first.
    WORD Key = 0;
    unsigned Modifiers = kNoModifier;
    const char* Text = nullptr;
};
Stroke K(WORD key, unsigned modifiers = kNoModifier) { return Stroke{key, modifiers, nullptr}; }
Stroke T(const char* text) { return Stroke{0, kNoModifier, text}; }

// The text as stored: trailing blanks of each line are not kept.
std::string Stored(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so the
        // whole line is erased. "a  " keeps its first character.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        // A final line end is written only if the text had one: "a  \nb " gives "a\nb".
        if (end < text.size())
            out += '\n';
        start = end + 1;
    }
    return out;
}

// Empties the message queue after each stroke, so a command from one key has changed the document
// before the next is injected. A text goes in as one stroke, and its characters are handled in
// order.
void Play(const std::vector<Stroke>& strokes)
{
    for (const Stroke& s : strokes) {
        if (s.Text)
            InjectText(s.Text);
        else
            InjectKey(s.Key, s.Modifiers);
        RunUntilIdle();
    }
}

// One row of the keyboard table: the text and caret at the start, the two modes, the strokes, and
// what must be found afterwards. Result is compared with DocumentText, which ends the last line
// even when the loaded text did not.
struct KeyCase {
    const char* Name;
    std::string Text;
    LONG Col, Line;
    bool Insert;
    bool CaretToEoln;
    std::vector<Stroke> Strokes;
    std::string Result;
    LONG ResultCol, ResultLine;
    LONG Selection = 0;  // the selection mode afterwards; with 1, the anchor below
    LONG AnchorCol = 0, AnchorLine = 0;
    int Boxes = 0;       // error boxes shown
};

// One character short of the longest line. Rows use it to show that at this length an insert is
// refused with a box, while overwrite may still fill column 11110 and bring the line to 11,111.
const std::string Long11110(11110, 'a');

// The table is built on the first call and shared afterwards. It copies Long11110, which must
// therefore be defined above it in this file.
const std::vector<KeyCase>& Cases()
{
    // "TabInOverwriteModeInserts" goes from column 6 to the stop at 8, so two blanks are inserted
    // although the mode is overwrite. "DeleteBeyondTheEndJoinsAtTheCaret" first fills "abc" with
    // blanks up to column 5. "DownKeepsThePreferredColumn" passes a line of 10 characters and
    // still returns to column 30. The numbers after the result caret are selection mode, anchor
    // column, anchor line and boxes.
    static const std::vector<KeyCase> cases = {
        {"TypingInserts", "abc\n", 1, 0, true, false, {T("XY")}, "aXYbc\n", 3, 0},
        {"TypingOverwrites", "abc\n", 1, 0, false, false, {T("XY")}, "aXY\n", 3, 0},
        {"TypingPastTheEndPads", "abc\n", 5, 0, true, false, {T("x")}, "abc  x\n", 6, 0},
        {"TypingOnTheLineAfterTheText", "abc\n", 0, 1, true, false, {T("x")}, "abc\nx\n", 1, 1},
        {"EnterSplitsTheLine", "abcdef\n", 3, 0, true, false, {K(VK_RETURN)}, "abc\ndef\n", 0, 1},
        {"EnterAtTheLineStart", "abc\n", 0, 0, true, false, {K(VK_RETURN)}, "\nabc\n", 0, 1},
        {"EnterInOverwriteOnlyMovesDown", "abc\ndef\n", 1, 0, false, false, {K(VK_RETURN)}, "abc\ndef\n", 0, 1},
        {"EnterInOverwriteAfterTheTextAddsALine", "abc\n", 0, 1, false, false, {K(VK_RETURN)}, "abc\n\n", 0, 2},
        {"BackspaceAtTheDocumentStart", "abc\n", 0, 0, true, false, {K(VK_BACK)}, "abc\n", 0, 0},
        {"BackspaceJoinsWithTheLineAbove", "abc\ndef\n", 0, 1, true, false, {K(VK_BACK)}, "abcdef\n", 3, 0},
        {"BackspaceDeletesLeft", "abc\n", 2, 0, false, false, {K(VK_BACK), K(VK_BACK)}, "c\n", 0, 0},
        {"DeleteAtTheEndOfTheLastLine", "abc\n", 3, 0, true, false, {K(VK_DELETE)}, "abc\n", 3, 0},
        {"DeleteJoinsTheNextLine", "abc\ndef\n", 3, 0, true, false, {K(VK_DELETE)}, "abcdef\n", 3, 0},
        {"DeleteBeyondTheEndJoinsAtTheCaret", "abc\ndef\n", 5, 0, true, false, {K(VK_DELETE)}, "abc  def\n", 5, 0},
        {"DeleteInTheLine", "abc\n", 0, 0, true, false, {K(VK_DELETE), K(VK_DELETE)}, "c\n", 0, 0},
        {"HomeAndEnd", "abc\n", 1, 0, true, false, {K(VK_END), T("!"), K(VK_HOME), T("?")}, "?abc!\n", 1, 0},
        {"LeftAtALineStartGoesToTheEndAbove", "abc\ndef\n", 0, 1, true, false, {K(VK_LEFT)}, "abc\ndef\n", 3, 0},
        {"RightAtTheEndWithSetCaretToEoln", "abc\ndef\n", 3, 0, true, true, {K(VK_RIGHT)}, "abc\ndef\n", 0, 1},
        {"RightAtTheEndWithoutIt", "abc\ndef\n", 3, 0, true, false, {K(VK_RIGHT)}, "abc\ndef\n", 4, 0},
        {"DownKeepsThePreferredColumn", std::string(35, 'x') + "\n" + std::string(10, 'y') + "\n" + std::string(40, 'z') + "\n",
         30, 0, true, true, {K(VK_DOWN), K(VK_DOWN)}, std::string(35, 'x') + "\n" + std::string(10, 'y') + "\n" + std::string(40, 'z') + "\n", 30, 2},
        {"DownOntoAShortLineStopsAtItsEnd", "0123456789ab\nxyz\n", 10, 0, true, true, {K(VK_DOWN), T("!")}, "0123456789ab\nxyz!\n", 4, 1},
        {"UpWithoutSetCaretToEolnKeepsTheColumn", "ab\n0123456789\n", 8, 1, true, false, {K(VK_UP), T("!")}, "ab      !\n0123456789\n", 9, 0},
        {"CtrlEndGoesBelowTheText", "abc\ndef\n", 1, 0, true, false, {K(VK_END, kCtrl)}, "abc\ndef\n", 0, 2},
        {"CtrlHome", "abc\ndef\n", 2, 1, true, false, {K(VK_HOME, kCtrl)}, "abc\ndef\n", 0, 0},
        {"CtrlPageDownAndUp", "a\nb\nc\n", 0, 1, true, false, {K(VK_NEXT, kCtrl)}, "a\nb\nc\n", 0, 3},
        {"ShiftRightTwiceSelects", "0123456789\n", 5, 0, true, false, {K(VK_RIGHT, kShift), K(VK_RIGHT, kShift)}, "0123456789\n", 7, 0, 1, 5, 0},
        {"ShiftDownSelectsToTheNextLine", "abc\ndef\n", 1, 0, true, false, {K(VK_DOWN, kShift)}, "abc\ndef\n", 1, 1, 1, 1, 0},
        {"CtrlShiftHomeSelectsToTheStart", "abc\ndef\n", 2, 1, true, false, {K(VK_HOME, kCtrl | kShift)}, "abc\ndef\n", 0, 0, 1, 2, 1},
        {"APlainMoveEndsTheSelection", "0123456789\n", 5, 0, true, false, {K(VK_RIGHT, kShift), K(VK_LEFT)}, "0123456789\n", 5, 0},
        {"AltHomeChangesNoText", "abc\n", 1, 0, true, false, {K(VK_HOME, kAlt), K(VK_END, kAlt)}, "abc\n", 1, 0},
        {"TabInOverwriteModeInserts", "abcdefgh\n", 6, 0, false, false, {K(VK_TAB)}, "abcdef  gh\n", 8, 0},
        {"InsertAtColumn11110IsRefused", Long11110 + "\n", 11110, 0, true, false, {T("b")}, Long11110 + "\n", 11110, 0, 0, 0, 0, 1},
        {"OverwriteAtColumn11110FillsTheLine", Long11110 + "\n", 11110, 0, false, false, {T("b")}, Long11110 + "b\n", 11111, 0},
        {"InsertAtColumn11109", std::string(11109, 'a') + "\n", 11109, 0, true, false, {T("b")}, std::string(11109, 'a') + "b\n", 11110, 0},
        {"TheFinalLineWithoutAnEnd", "abc\ndef", 3, 1, true, false, {T("!"), K(VK_RETURN), T("g")}, "abc\ndef!\ng\n", 1, 2},
    };
    return cases;
}

class KeySequenceTest : public DocumentKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySequenceTest, GivesTheTextCaretAndSelectionAndUndoesToTheOriginal)
{
    const KeyCase& c = GetParam();
    // The settings are made before the document is opened. Tabs are aligned with stops every 4
    // columns, so the Tab key gives blanks in this table.
    Settings.Preferences->CaretToEoln = c.CaretToEoln;
    Settings.TabSettings->AlignTabs = 1;
    Settings.TabSettings->ExpandTabs = 0;
    Settings.TabSettings->TabLength = 4;
    BoxAnswers boxes;
    for (int i = 0; i < c.Boxes; ++i)
        boxes.Answer(IDOK);
    DocumentWindow* doc = Open(c.Text, c.Col, c.Line, c.Insert);
    // Read back instead of taken from the row, because "abc\ndef" comes back with a line end after
    // its last line.
    std::string original = DocumentText(doc->Buffer);
    Play(c.Strokes);
    TextBuffer& b = doc->Buffer;
    EXPECT_EQ(DocumentText(b), c.Result);
    EXPECT_EQ(b.CurCol, c.ResultCol);
    EXPECT_EQ(b.CurLine, c.ResultLine);
    EXPECT_EQ(b.SelectionMode, c.Selection);
    // Without a selection the anchor has no meaning, so it is compared only in mode 1.
    if (c.Selection == 1) {
        EXPECT_EQ(b.AnchorCol, c.AnchorCol);
        EXPECT_EQ(b.AnchorLine, c.AnchorLine);
    }
    EXPECT_EQ(doc->InsertMode, c.Insert) << "the mode is kept";
    EXPECT_EQ(static_cast<int>(boxes.Boxes().size()), c.Boxes);
    UndoAll(b);
    // Both sides lose their trailing blanks, since padding and undoing may leave a line with or
    // without them.
    EXPECT_EQ(Stored(DocumentText(b)), Stored(original));
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique,
// which is why the rows are named without blanks.
INSTANTIATE_TEST_SUITE_P(Keys, KeySequenceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST_F(DocumentKeysTest, TypingReplacesASelectionOnOneOrSeveralLines)
{
    Settings.Preferences->OverwriteSelection = 1;
    DocumentWindow* doc = Open("hello world\nabc\n", 6, 0, true);
    // Shift+End selects "world" from column 6 to 11, and the X takes its place, leaving the caret
    // at column 7.
    Play({K(VK_END, kShift), T("X")});
    EXPECT_EQ(DocumentText(doc->Buffer), "hello X\nabc\n");
    EXPECT_EQ(doc->Buffer.CurCol, 7);
    EXPECT_EQ(doc->Buffer.SelectionMode, 0);
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "hello world\nabc\n");

    DocumentWindow* two = Open("abc\ndef\nghi\n", 1, 0, true);
    Play({K(VK_DOWN, kShift), K(VK_RIGHT, kShift), T("X")});
    EXPECT_EQ(DocumentText(two->Buffer), "aXf\nghi\n");
    EXPECT_EQ(two->Buffer.CurCol, 2);
    EXPECT_EQ(two->Buffer.CurLine, 0);
    UndoAll(two->Buffer);
    EXPECT_EQ(DocumentText(two->Buffer), "abc\ndef\nghi\n");
}

TEST_F(DocumentKeysTest, WithoutOverwriteSelectedTextTypingKeepsTheSelectedText)
{
    Settings.Preferences->OverwriteSelection = 0;
    DocumentWindow* doc = Open("hello world\n", 6, 0, true);
    Play({K(VK_END, kShift), T("X")});
    // The caret stands at the end of the selection, so the X goes after "world". The selection
    // ends without its text being removed.
    EXPECT_EQ(DocumentText(doc->Buffer), "hello worldX\n");
    EXPECT_EQ(doc->Buffer.SelectionMode, 0);
}

TEST_F(DocumentKeysTest, DeleteRemovesAStreamSelection)
{
    DocumentWindow* doc = Open("abc\ndef\n", 1, 0, true);
    Play({K(VK_DOWN, kShift), K(VK_DELETE)});
    EXPECT_EQ(DocumentText(doc->Buffer), "aef\n");
    EXPECT_EQ(doc->Buffer.CurCol, 1);
    EXPECT_EQ(doc->Buffer.SelectionMode, 0);
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "abc\ndef\n");
}

TEST_F(DocumentKeysTest, BackspaceWithAutoIndentGoesBackToTheIndentAboveInOneUndoStep)
{
    Settings.LayoutSettings->AutoIndent = 1;
    const std::string text = "    abc\n\n        def\n";
    DocumentWindow* doc = Open(text, 8, 2, true);
    Play({K(VK_BACK)});
    EXPECT_EQ(DocumentText(doc->Buffer), "    abc\n\n    def\n");
    EXPECT_EQ(doc->Buffer.CurCol, 4);
    // One Undo has to restore all four blanks, so they must have been removed as one edit.
    doc->Buffer.Undo();
    EXPECT_EQ(DocumentText(doc->Buffer), text);
}

TEST_F(DocumentKeysTest, EnterWithAutoIndentIndentsTheNewLine)
{
    Settings.LayoutSettings->AutoIndent = 1;
    DocumentWindow* doc = Open("  abc def\n", 6, 0, true);
    Play({K(VK_RETURN)});
    // Splitting at column 6 leaves a blank after "abc", which Stored drops before the comparison.
    // The new line gets the two blanks of the line above, and the caret stands behind them.
    EXPECT_EQ(Stored(DocumentText(doc->Buffer)), "  abc\n  def\n");
    EXPECT_EQ(doc->Buffer.CurCol, 2);
    EXPECT_EQ(doc->Buffer.CurLine, 1);
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "  abc def\n");
}

// A letter typed at the margin carries its word in both modes; a blank starts a new line.
TEST_F(DocumentKeysTest, AWrapAtTheRightMarginCarriesTheWordInEitherMode)
{
    Settings.LayoutSettings->LineWrappingEnabled = 1;
    Settings.LayoutSettings->RightMargin = 20;
    // These are 19 characters, so the x typed at column 19 makes the line reach the margin of 20.
    // "foxx" then moves down from the blank at column 15, and the caret goes with it to column 4.
    const std::string text = "the quick brown fox\n";
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "overwrite");
        DocumentWindow* doc = Open(text, 19, 0, insert);
        Play({T("x")});
        EXPECT_EQ(Stored(DocumentText(doc->Buffer)), "the quick brown\nfoxx\n");
        EXPECT_EQ(doc->Buffer.CurCol, 4);
        EXPECT_EQ(doc->Buffer.CurLine, 1);
        EXPECT_EQ(doc->InsertMode, insert);
        UndoAll(doc->Buffer);
        EXPECT_EQ(DocumentText(doc->Buffer), text);
    }
    DocumentWindow* blank = Open(text, 19, 0, true);
    // The blank itself is typed at the margin, so "fox" is complete and stays; only the y starts
    // the new line.
    Play({T(" y")});
    EXPECT_EQ(Stored(DocumentText(blank->Buffer)), "the quick brown fox\ny\n");
    // The last blank at column 8 or before: the line stays whole.
    DocumentWindow* early = Open("abcdefg hijklmnopqrs\n", 20, 0, true);
    Play({T("t")});
    EXPECT_EQ(DocumentText(early->Buffer), "abcdefg hijklmnopqrst\n");
}

// In wrap mode typing reflows the paragraph as it passes the right margin, the caret
// carried with its word.
TEST_F(DocumentKeysTest, TypingInWrapModeReflowsTheParagraph)
{
    Settings.LayoutSettings->RightMargin = 20;
    const std::string text = "one two three four\nfive six\n\nnext\n";
    DocumentWindow* doc = Open(text, 18, 0, true);
    // Wrap mode belongs to the window and is set here after opening; LineWrappingEnabled, used by
    // the tests above, is left alone.
    doc->WrapMode = true;
    Play({T(" seven")});
    EXPECT_EQ(Stored(DocumentText(doc->Buffer)), "one two three four\nseven five six\n\nnext\n");
    EXPECT_EQ(doc->Buffer.CurLine, 1);
    EXPECT_EQ(doc->Buffer.CurCol, 5);
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), text);
}

// Adds two abbreviations to the keyboard conversion table. The base SetUp must run first because
// it prepares the settings, and the table is indexed after the pairs are entered so that typing
// can find them.
class AbbreviationTest : public DocumentKeysTest {
protected:
    void SetUp() override
    {
        DocumentKeysTest::SetUp();
        ConversionTable& keyboard = Settings.ConversionTableSet->Tables[KeyboardTable];
        keyboard.StringPairsOn = 1;
        keyboard.Pairs = {{"teh", "the"}, {"\\beq", "\\begin{equation}"}};
        IndexConversionTable(keyboard);
    }
};

TEST_F(AbbreviationTest, AnAbbreviationIsReplacedAndUndoneInOneStep)
{
    DocumentWindow* doc = Open("x\n", 1, 0, true);
    Play({T(" teh")});
    EXPECT_EQ(DocumentText(doc->Buffer), "x the\n");
    EXPECT_EQ(doc->Buffer.CurCol, 5);
    Play({T(" \\beq")});
    EXPECT_EQ(DocumentText(doc->Buffer), "x the \\begin{equation}\n");
    // The text before the second abbreviation is 5 characters; a blank and the 16 characters of
    // the replacement put the caret at 22.
    EXPECT_EQ(doc->Buffer.CurCol, 22);
    doc->Buffer.Undo();
    EXPECT_EQ(DocumentText(doc->Buffer).find("\\begin"), std::string::npos) << "the replacement goes in one step";
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "x\n");
}

TEST_F(AbbreviationTest, AnExpansionPastTheLineLimitIsSkippedWithTheTextIntact)
{
    BoxAnswers boxes;
    const std::string head(11100, 'a');
    // The line has 11,104 characters, and the q makes it 11,105. Replacing "\beq" would need
    // 11,117, beyond the limit of 11,111, so the typed text must stay and no box may appear.
    DocumentWindow* doc = Open(head + " \\be\n", 11104, 0, true);
    Play({T("q")});
    EXPECT_EQ(DocumentText(doc->Buffer), head + " \\beq\n");
    EXPECT_EQ(doc->Buffer.CurCol, 11105);
    EXPECT_TRUE(boxes.Boxes().empty());
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), head + " \\be\n");
}

// Typed characters followed by an edit made as one group: each Undo, with the caret where the
// typing left it, takes back one edit at once (never only moving the caret first), the group
// first and then the typed characters, under the undo budget the settings start with.
TEST_F(AbbreviationTest, EachUndoAfterTypingAndAGroupedEditTakesBackOneEdit)
{
    Settings.LayoutSettings->LineWrappingEnabled = 1;
    Settings.LayoutSettings->RightMargin = 20;
    struct Case {
        const char* Name;
        std::string Text;
        LONG Col, Line;
        std::vector<Stroke> Strokes;
        // Steps lists the text after each Undo in turn. The list has to be complete, since the
        // loop below ends by checking that nothing is left to undo.
        std::vector<std::string> Steps;  // the text after each Undo, the last one the original
    };
    // In the first row one Undo takes back Enter and the next takes back d and e together, because
    // characters typed in a row form one edit. In the abbreviation row the first Undo brings back
    // "teh" as it was typed, and the second removes it with its blank.
    const std::vector<Case> cases = {
        {"two characters and Enter", "abc\n", 3, 0, {T("de"), K(VK_RETURN)}, {"abcde\n", "abc\n"}},
        {"one character and Enter", "abc\ndef", 3, 1, {T("!"), K(VK_RETURN)}, {"abc\ndef!\n", "abc\ndef\n"}},
        {"a wrap at the margin", "the quick brown fox\n", 19, 0, {T("x")}, {"the quick brown foxx\n", "the quick brown fox\n"}},
        {"an abbreviation", "x\n", 1, 0, {T(" teh")}, {"x teh\n", "x\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DocumentWindow* doc = Open(c.Text, c.Col, c.Line, true);
        Play(c.Strokes);
        for (const std::string& step : c.Steps) {
            // A result of 2 means that text was taken back; a step that only moved the caret would
            // give another value and fail here.
            EXPECT_EQ(doc->Buffer.Undo(), 2);
            EXPECT_EQ(Stored(DocumentText(doc->Buffer)), step);
        }
        EXPECT_FALSE(doc->Buffer.CanUndo());
    }
}

TEST_F(DocumentKeysTest, InsertCharacterCodesInsertTheirByteButNeverANul)
{
    Settings.TabSettings->ExpandTabs = 1;
    DocumentWindow* doc = Open("ab\n", 1, 0, true);
    // Codes from 256 up stand for the byte that is left after taking away 256. This one leaves 0,
    // which must change neither text nor caret, nor add an undo step.
    SendMessage(doc->Handle, WM_CHAR, 256, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), "ab\n");
    EXPECT_EQ(doc->Buffer.CurCol, 1);
    EXPECT_FALSE(doc->Buffer.CanUndo());
    // Inserts a real tab byte although ExpandTabs is on: these codes bypass the tab settings that
    // the Tab key follows.
    SendMessage(doc->Handle, WM_CHAR, 256 + 9, 0);
    SendMessage(doc->Handle, WM_CHAR, 256 + 0xE9, 0);
    // The literal is split because the b would otherwise be read as a further hex digit of the
    // escape.
    EXPECT_EQ(DocumentText(doc->Buffer), "a\t\xE9" "b\n");
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "ab\n");
}

TEST_F(DocumentKeysTest, TabsFollowTheTabSettingsAndStopBelowTheLineLimit)
{
    BoxAnswers boxes;
    Settings.TabSettings->AlignTabs = 1;
    Settings.TabSettings->TabLength = 4;
    // The next stop after column 11109 is 11112, which would take three blanks. Only one fits, and
    // the line ends at 11,110 characters without an error box.
    DocumentWindow* doc = Open(std::string(11109, 'a') + "\n", 11109, 0, true);
    Play({K(VK_TAB)});
    EXPECT_EQ(DocumentText(doc->Buffer), std::string(11109, 'a') + " \n") << "one blank: the line stays below the limit";
    EXPECT_TRUE(boxes.Boxes().empty());

    Settings.TabSettings->AlignTabs = 0;
    Settings.TabSettings->IgnoreTabs = 1;
    DocumentWindow* ignored = Open("ab\n", 1, 0, true);
    // With tabs ignored the key changes nothing. The same window then gets a real tab once
    // DisplayTabs is set, so the settings are looked up at each key and not when the document
    // opens.
    Play({K(VK_TAB)});
    EXPECT_EQ(DocumentText(ignored->Buffer), "ab\n");
    Settings.TabSettings->IgnoreTabs = 0;
    Settings.TabSettings->DisplayTabs = 1;
    Play({K(VK_TAB)});
    EXPECT_EQ(DocumentText(ignored->Buffer), "a\tb\n");
}

TEST_F(DocumentKeysTest, ControlCharactersAndEscape)
{
    Settings.Preferences->OverwriteSelection = 1;
    DocumentWindow* doc = Open("abc\n", 1, 0, true);
    // With TypedControlChars off, neither code 1 nor code 0 is inserted. Once it is on, code 1
    // goes in, but code 0 is still refused.
    SendMessage(doc->Handle, WM_CHAR, 1, 0);
    SendMessage(doc->Handle, WM_CHAR, 0, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), "abc\n") << "refused";
    Settings.ConversionTableSet->TypedControlChars = 1;
    SendMessage(doc->Handle, WM_CHAR, 1, 0);
    SendMessage(doc->Handle, WM_CHAR, 0, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), "a\x01" "bc\n");
    // Control characters are now accepted and typing replaces a selection, so an Escape handled as
    // a character would destroy the selected b. It must only end the selection.
    Play({K(VK_RIGHT, kShift)});
    ASSERT_EQ(doc->Buffer.SelectionMode, 1);
    Play({K(VK_ESCAPE)});
    EXPECT_EQ(doc->Buffer.SelectionMode, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), "a\x01" "bc\n") << "Escape types nothing";
}

TEST_F(DocumentKeysTest, QuickCorrectionLowersTheSecondOfTwoCapitals)
{
    Settings.SpellingConfig->QuickCorrectCapitals = 1;
    DocumentWindow* doc = Open("\n", 0, 0, true);
    // "THe" has exactly two capitals before a small letter and is corrected; "ABCd" has three and
    // stays as typed.
    Play({T("THe ABCd")});
    EXPECT_EQ(DocumentText(doc->Buffer), "The ABCd\n");
    UndoAll(doc->Buffer);
    EXPECT_EQ(DocumentText(doc->Buffer), "\n");
}

TEST_F(DocumentKeysTest, MenuAliasesReachTheEditingCommands)
{
    DocumentWindow* doc = Open("abc def\nxyz\n", 2, 0, true);
    SendMessage(doc->Handle, WM_COMMAND, CM_MENU_LINE_END, 0);
    EXPECT_EQ(doc->Buffer.CurCol, 7);
    // Selecting to the left from the line end leaves the anchor at 7 and moves only the caret. The
    // next command is a plain move, so it must end the selection.
    SendMessage(doc->Handle, WM_COMMAND, CM_MENU_SELECT_CHAR_LEFT, 0);
    EXPECT_EQ(doc->Buffer.SelectionMode, 1);
    EXPECT_EQ(doc->Buffer.AnchorCol, 7);
    EXPECT_EQ(doc->Buffer.CurCol, 6);
    SendMessage(doc->Handle, WM_COMMAND, CM_MENU_DOC_END, 0);
    EXPECT_EQ(doc->Buffer.CurLine, 2);
    EXPECT_EQ(doc->Buffer.SelectionMode, 0);
    SendMessage(doc->Handle, WM_COMMAND, CM_MENU_BACKSPACE, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), "abc def\nxyz\n") << "joining the empty line after the text changes nothing";
}

TEST_F(DocumentKeysTest, AnArmedPopupSwallowsCommandsAndSystemCommands)
{
    DocumentWindow* doc = Open("abc\n", 1, 0, true);
    ASSERT_TRUE(Settings.MenuModel);
    // Popup 0 counts as armed and a negative value as none. The command that follows only disarms
    // it, so the caret must stay at column 1.
    Settings.MenuModel->CurrentPopup = 0;
    SendMessage(doc->Handle, WM_COMMAND, CM_LINE_END, 0);
    EXPECT_EQ(doc->Buffer.CurCol, 1);
    EXPECT_LT(Settings.MenuModel->CurrentPopup, 0) << "the popup is disarmed";
    // Armed again, because the first command used it up. The system command must be swallowed in
    // the same way.
    Settings.MenuModel->CurrentPopup = 0;
    SendMessage(doc->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Lets a close that was merely posted take effect, so that the IsWindow check would notice it.
    RunUntilIdle();
    EXPECT_TRUE(IsWindow(doc->Handle));
    EXPECT_LT(Settings.MenuModel->CurrentPopup, 0);
    SendMessage(doc->Handle, WM_COMMAND, CM_LINE_END, 0);
    EXPECT_EQ(doc->Buffer.CurCol, 3);
}

TEST_F(DocumentKeysTest, BulletsAreFoundForwardAndBackwardAndSelected)
{
    BoxAnswers boxes;
    // Two answers are queued, one for the failed search forward here and one for the failed search
    // backward at the end.
    boxes.Answer(IDOK).Answer(IDOK);
    DocumentWindow* none = Open("abc\ndef\n", 1, 0, true);
    SendMessage(none->Handle, WM_COMMAND, CM_NEXT_BULLET, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "No Bullets Found (forward)!");
    EXPECT_EQ(none->Buffer.CurCol, 1);
    EXPECT_EQ(none->Buffer.CurLine, 0);

    DocumentWindow* doc = Open("a\x7f" "b\ncd\nef\x7fg\x7f\n", 2, 0, true);
    SendMessage(doc->Handle, WM_COMMAND, CM_NEXT_BULLET, 0);
    EXPECT_EQ(doc->Buffer.CurLine, 2);
    EXPECT_EQ(doc->Buffer.CurCol, 3);
    EXPECT_EQ(doc->Buffer.SelectionMode, 1);
    EXPECT_EQ(doc->Buffer.AnchorCol, 2);
    // Typing over a selected bullet replaces it, whatever the preference.
    Settings.Preferences->OverwriteSelection = 0;
    Play({T("X")});
    EXPECT_EQ(DocumentText(doc->Buffer), "a\x7f" "b\ncd\nefXg\x7f\n");
    SendMessage(doc->Handle, WM_COMMAND, CM_PREVIOUS_BULLET, 0);
    EXPECT_EQ(doc->Buffer.CurLine, 0);
    // After a search backward the caret is before the bullet and the anchor behind it, the reverse
    // of a search forward. Searching on from the caret therefore does not find the same bullet
    // again.
    EXPECT_EQ(doc->Buffer.CurCol, 1);
    EXPECT_EQ(doc->Buffer.AnchorCol, 2);
    SendMessage(doc->Handle, WM_COMMAND, CM_PREVIOUS_BULLET, 0);
    EXPECT_EQ(boxes.Boxes().back().Text, "No Bullets Found (backward)!");
    SendMessage(doc->Handle, WM_COMMAND, CM_INSERT_BULLET, 0);
    // The new bullet stands next to the old one, so inserting a bullet here must not replace the
    // one found before.
    EXPECT_EQ(DocumentText(doc->Buffer).substr(0, 4), "a\x7f\x7f" "b");
}

// Each mode is changed by command and read back at once. The toggle turns insert mode off, and the
// plain command then sets it whatever it was before. The last two checks make sure that none of
// this touched the text or left an undo step.
TEST_F(DocumentKeysTest, ModeSwitchesChangeOnlyTheWindowsFlags)
{
    DocumentWindow* doc = Open("abc\ndef\n", 1, 0, true);
    SendMessage(doc->Handle, WM_COMMAND, CM_INSERT_MODE_TOGGLE, 0);
    EXPECT_FALSE(doc->InsertMode);
    SendMessage(doc->Handle, WM_COMMAND, CM_INSERT_MODE, 0);
    EXPECT_TRUE(doc->InsertMode);
    SendMessage(doc->Handle, WM_COMMAND, CM_WRAP_TOGGLE, 0);
    EXPECT_TRUE(doc->WrapMode);
    SendMessage(doc->Handle, WM_COMMAND, CM_WRAP_OFF, 0);
    EXPECT_FALSE(doc->WrapMode);
    SendMessage(doc->Handle, WM_COMMAND, CM_COLUMN_BLOCK_TOGGLE, 0);
    EXPECT_EQ(doc->Buffer.ColumnBlock, 1);
    SendMessage(doc->Handle, WM_COMMAND, CM_COLUMN_BLOCK_OFF, 0);
    EXPECT_EQ(doc->Buffer.ColumnBlock, 0);
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_AS_YOU_TYPE_ON, 0);
    EXPECT_TRUE(doc->Buffer.SpellAsYouType);
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_AS_YOU_TYPE_TOGGLE, 0);
    EXPECT_FALSE(doc->Buffer.SpellAsYouType);
    EXPECT_EQ(DocumentText(doc->Buffer), "abc\ndef\n");
    EXPECT_FALSE(doc->Buffer.CanUndo());
}

TEST_F(DocumentKeysTest, TheViewCommandsPlaceTheCaretLine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    DocumentWindow* doc = Open(text, 0, 100, true);
    Play({K(VK_PRIOR, kAlt)});
    EXPECT_EQ(doc->Scroller->YPos, 100);
    Play({K(VK_HOME, kAlt)});
    // Half the page, rounded up: with a page of 11 lines the caret line is 6 below the top, with
    // 10 lines it is 5.
    EXPECT_EQ(100 - doc->Scroller->YPos, (doc->Scroller->YPage + 1) / 2);
    Play({K(VK_NEXT, kAlt)});
    EXPECT_EQ(100 - doc->Scroller->YPos, doc->Scroller->YPage - 1) << "the caret line is kept in view at the bottom";
    EXPECT_EQ(doc->Buffer.CurLine, 100);
    EXPECT_EQ(DocumentText(doc->Buffer), text);
}

}  // namespace
