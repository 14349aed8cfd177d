// The delimiter commands in a document window, sent through the message loop: closing the
// open scopes and its Undo, the check's box, the jump, and the flash marks a typed delimiter
// leaves for painting.
#include "core/services/CommandIds.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/delimiters/DelimiterChecker.h"
#include "editor/delimiters/DelimiterCommands.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

namespace {

// Opens documents in real windows and stores a small delimiter table by hand, so these tests do
// not need the shipped settings.
class DelimiterCommandsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        // Has to run first: the lines below write through the Settings pointers.
        DocumentFixture::SetUp();
        // The shipped rules for parentheses, braces, the dollar sign and the LaTeX constructs.
        DelimiterTable& t = *Settings.DelimiterTable;
        // With both the control and the plain flag, "\(" counts as a delimiter as well as "(".
        const WORD attributes = DelimiterEnabled | DelimiterControl | DelimiterPlain | DelimiterSingle;
        StoreDelimiterEntry(t, "(", ")", "", 50, attributes);
        StoreDelimiterEntry(t, "{", "}", "", 999999999, attributes);
        // The dollar sign is its own partner. It lacks the control flag, so "\$" is no delimiter,
        // and has the double flag so that "$$" is one.
        StoreDelimiterEntry(t, "$", "$", "", 50, DelimiterEnabled | DelimiterPlain | DelimiterSingle | DelimiterDouble);
        // Comes after the last entry is stored, so that the index covers all three.
        IndexDelimiterTable(t);
        t.Options = 1983;
        t.SlowModeDelay = 0;
        LaTeXModeSettings& m = *Settings.LaTeXModeSettings;
        m.Options[TexCommandsOption] = 1;
        m.Options[TexCommentsOption] = 1;
        m.CommentString = "%";
    }
    // SendMessage returns once the window has handled the command; RunUntilIdle then works off
    // messages that were posted meanwhile, so the expectations see the finished state.
    void Command(DocumentWindow& doc, int command)
    {
        SendMessage(doc.Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
        RunUntilIdle();
    }
    BoxRecorder boxes;
};

TEST_F(DelimiterCommandsTest, CloseDelimitersInsertsTheMissingEndsAndUndoRemovesThem)
{
    const std::string text = "\\begin{a}\n  x (y\n";
    DocumentWindow* doc = OpenDocument("a.tex", text, 30, 6);
    // Column 6 is the end of "  x (y", so ")" is added right there and \end{a} goes on a new line.
    doc->Buffer.MoveTo(6, 1);
    Command(*doc, CM_CLOSE_DELIMITERS);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ("\\begin{a}\n  x (y)\n\\end{a}\n", DocumentText(doc->Buffer));
    EXPECT_EQ(0, doc->DelimiterTokens.Depth) << "the stack is empty after the check";
    EXPECT_EQ(1, doc->Buffer.SelectionMode);
    EXPECT_FALSE(doc->ActionRunning);
    doc->Buffer.Undo();
    EXPECT_EQ(text, DocumentText(doc->Buffer));
}

TEST_F(DelimiterCommandsTest, CheckReportsAndJumpMoves)
{
    DocumentWindow* doc = OpenDocument("a.tex", "$a$ {b\n}\n", 30, 6);
    doc->Buffer.MoveTo(0, 0);
    Command(*doc, CM_CHECK_DELIMITERS);
    ASSERT_EQ(1u, boxes.Boxes().size());
    // The dollars close before the brace opens, so two pairs reach a depth of 1.
    EXPECT_EQ("No Delimiters Errors Detected.\r\n\nNumber of Delimiters: 2\r\n\nMaximal Stack Depth:  1\r\n",
              boxes.Boxes()[0].Text);

    doc->Buffer.MoveTo(4, 0);
    Command(*doc, CM_MATCH_DELIMITER);
    EXPECT_EQ(1, doc->Buffer.CurLine);
    EXPECT_EQ(1, doc->Buffer.CurCol);
}

TEST_F(DelimiterCommandsTest, ATypedDelimiterIsMarkedWithItsPartner)
{
    DocumentWindow* doc = OpenDocument("a.tex", "x (a) b)\n", 30, 6);
    // The caret stands one past the delimiter whose column is passed, as after typing it. The ")"
    // at column 4 pairs with "(" at column 2, the place FlashRange must name.
    doc->Buffer.MoveTo(5, 0);
    FlashMatchingDelimiter(*doc, 4);
    EXPECT_EQ(5, doc->Buffer.SelectionMode) << "matched";
    EXPECT_EQ(4, doc->Buffer.AnchorCol);
    EXPECT_TRUE(doc->FlashPending);
    EXPECT_EQ(2, doc->FlashRange.Col);
    EXPECT_EQ(1, doc->FlashRange.Width);

    // Clears the first call's marks, so that what follows comes from the second call alone.
    doc->Buffer.SelectionMode = 0;
    doc->FlashPending = false;
    // The ")" at column 7 has no partner, since "(a)" before it is already balanced.
    doc->Buffer.MoveTo(8, 0);
    FlashMatchingDelimiter(*doc, 7);
    EXPECT_EQ(7, doc->Buffer.SelectionMode) << "no partner";
    EXPECT_FALSE(doc->FlashPending);
}

// Typing a delimiter marks it and its partner; the next character typed clears both.
TEST_F(DelimiterCommandsTest, TypingADelimiterFlashesItsPartner)
{
    DocumentWindow* doc = OpenDocument("a.tex", "x (a b\n", 30, 6);
    doc->InsertMode = true;
    doc->Buffer.MoveTo(6, 0);
    // The character lands at column 6 and the caret moves to 7, so the mark spans just the typed
    // ")".
    SendMessage(doc->Handle, WM_CHAR, ')', 0);
    EXPECT_EQ("x (a b)\n", DocumentText(doc->Buffer));
    EXPECT_EQ(ComparedTextMode, doc->Buffer.SelectionMode);
    EXPECT_EQ(6, doc->Buffer.AnchorCol);
    EXPECT_EQ(7, doc->Buffer.CurCol);
    ASSERT_TRUE(doc->FlashPending);
    EXPECT_EQ(2, doc->FlashRange.Col);

    SendMessage(doc->Handle, WM_CHAR, 'c', 0);
    EXPECT_EQ("x (a b)c\n", DocumentText(doc->Buffer)) << "the mark is no selection to type over";
    EXPECT_EQ(0, doc->Buffer.SelectionMode);
    EXPECT_FALSE(doc->FlashPending);

    Settings.DelimiterTable->Options &= ~(AutoMatchLeftRight | AutoMatchToggled);
    SendMessage(doc->Handle, WM_CHAR, ')', 0);
    // This ")" has no partner left, and an unmatched one would be marked too. Mode 0 therefore
    // shows that no mark of either kind was set.
    EXPECT_EQ(0, doc->Buffer.SelectionMode) << "without the flash options";
}

}
