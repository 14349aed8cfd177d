// The private messages that macros, macro dialogs and DDE send to a document, sent through
// the window's own message handling: the text, caret, selection and answer each leaves.
#include "core/delimiters/DelimiterTable.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentRequests.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Sends private messages to one document window and compares the text, caret, selection and answer
// with what is expected. Open makes the document, Caret or Select sets the starting state directly
// in its buffer, and Send delivers the message. SendMessage returns only after the window has
// handled it, so the results can be read at once without running a message loop. Places count
// columns and lines from 0, while the go-to messages count from 1. All helpers work on the
// document opened last.
struct Place {
    LONG Col = 0, Line = 0;
};

class DocumentMessagesTest : public DocumentFixture {
protected:
    // Replaces doc, so a test that opens several documents in a loop has to shut each one down
    // first. The active flag is set by hand here.
    DocumentWindow* Open(const std::string& text)
    {
        doc = OpenDocument("/home/user/paper.tex", text, 40, 10);
        doc->ActiveChild = true;
        return doc;
    }
    TextBuffer& B() { return doc->Buffer; }
    // Also ends any selection, so a test that wants one calls Select instead of, or after, this.
    void Caret(LONG col, LONG line)
    {
        B().MoveTo(col, line);
        B().SelectionMode = 0;
        doc->UpdateCaret();
    }
    // Makes a stream selection (mode 1) whose moving end is the caret. The anchor may lie on
    // either side of it, as in the table's surround rows, where the caret is at 0 and the anchor
    // at 10.
    void Select(LONG anchorCol, LONG anchorLine, LONG col, LONG line)
    {
        B().MoveTo(col, line);
        B().AnchorCol = anchorCol;
        B().AnchorLine = anchorLine;
        B().SelectionMode = 1;
        B().ColumnBlock = 0;
    }
    LRESULT Send(UINT message, WPARAM w, LPARAM l) { return SendMessage(doc->Handle, message, w, l); }
    std::string Text() { return DocumentText(B()); }
    Place CaretPlace() { return {B().CurCol, B().CurLine}; }
    Place AnchorPlace() { return {B().AnchorCol, B().AnchorLine}; }

    DocumentWindow* doc = nullptr;
};

// Evaluates the place once. The do-while makes the two checks a single statement, so the macro can
// follow an if without braces, as it does in the table loop.
#define EXPECT_PLACE(col, line, place)                                                                                 \
    do {                                                                                                               \
        Place p_ = (place);                                                                                            \
        EXPECT_EQ(col, p_.Col) << "column";                                                                            \
        EXPECT_EQ(line, p_.Line) << "line";                                                                            \
    } while (0)

TEST_F(DocumentMessagesTest, MessagesTable)
{
    const SurroundStrings end{{"\\textbf", "{", "}"}};
    // The first three strings are the surrounding to look for and the last three replace it:
    // "\textit{x}" becomes "\textbf{x}". The shorter list above holds only the three strings to
    // put around a text.
    const SurroundStrings swap{{"\\textit", "{", "}", "\\textbf", "{", "}"}};
    struct Case {
        const char* What;
        const char* Text;
        Place Caret;
        // Any mode other than 0 makes the loop call Select, which always sets mode 1. With 0 the
        // anchor columns are ignored.
        LONG AnchorCol, AnchorLine, Mode;  // Mode 0: no selection
        UINT Message;
        // For UM_INSERT_ITEM_TEXT this is the number of characters to take: 2 with "xyz" inserts
        // "xy".
        WPARAM W;
        // A number, a direction or a pointer, depending on the message. For the skip messages 0
        // goes right and 1 goes left. Going left stops on the character found, not behind it: from
        // column 4 of "ab   cd" skipping blanks ends at 1, on the "b".
        LPARAM L;
        const char* After;
        Place CaretAfter;
        // Surrounding leaves mode 2 over the whole result. For "a \textbf{bold} b" that is column
        // 2 to 2 + 7 + 1 + 4 + 1 = 15.
        LONG ModeAfter;
        // Compared only when ModeAfter is not 0, since without a selection the anchor has no
        // meaning.
        Place AnchorAfter;
    };
    // The messages carry bare pointers, so both string lists have to live until the loop has
    // finished.
    const LPARAM textbf = reinterpret_cast<LPARAM>(&end);
    const LPARAM textit = reinterpret_cast<LPARAM>(&swap);
    const Case cases[] = {
        {"column 5", "abcdefgh\n", {0, 0}, 0, 0, 0, UM_GOTO_COLUMN, 0, 5, "abcdefgh\n", {4, 0}, 0, {}},
        {"column 0 is column 1", "abcdefgh\n", {3, 0}, 0, 0, 0, UM_GOTO_COLUMN, 0, 0, "abcdefgh\n", {0, 0}, 0, {}},
        {"a column past the line's end", "ab\n", {0, 0}, 0, 0, 0, UM_GOTO_COLUMN, 0, 40, "ab\n", {39, 0}, 0, {}},
        {"a column past the line limit", "ab\n", {0, 0}, 0, 0, 0, UM_GOTO_COLUMN, 0, 0x7FFFFFFF, "ab\n",
         {DefaultMaxLineLength - 1, 0}, 0, {}},
        {"line 0 is line 1", "a\nb\nc\n", {1, 2}, 0, 0, 0, UM_GOTO_LINE, 0, 0, "a\nb\nc\n", {1, 0}, 0, {}},
        {"line 2 keeps the column", "abc\nabc\n", {2, 0}, 0, 0, 0, UM_GOTO_LINE, 0, 2, "abc\nabc\n", {2, 1}, 0, {}},
        {"a line far past the end", "abc\nabc\n", {2, 0}, 0, 0, 0, UM_GOTO_LINE, 0, 100000, "abc\nabc\n", {0, 2}, 0, {}},
        {"select the caret line", "a\nbb\nc\n", {0, 1}, 0, 0, 0, UM_SELECT_LINE, 0, 1, "a\nbb\nc\n", {0, 1}, 1, {0, 2}},
        {"selection mode anchors at the caret", "abc\n", {2, 0}, 0, 0, 0, UM_SET_SELECTION_MODE, 0, 1, "abc\n", {2, 0}, 1,
         {2, 0}},
        {"a stream keeps its anchor", "abcdef\n", {4, 0}, 1, 0, 1, UM_SET_SELECTION_MODE, 0, 1, "abcdef\n", {4, 0}, 1,
         {1, 0}},
        {"mode 0 ends the selection", "abcdef\n", {4, 0}, 1, 0, 1, UM_SET_SELECTION_MODE, 0, 0, "abcdef\n", {4, 0}, 0, {1, 0}},
        {"skip blanks right", "ab   cd\n", {2, 0}, 0, 0, 0, UM_SKIP_BLANKS, 0, 0, "ab   cd\n", {5, 0}, 0, {}},
        {"skip blanks left", "ab   cd\n", {4, 0}, 0, 0, 0, UM_SKIP_BLANKS, 0, 1, "ab   cd\n", {1, 0}, 0, {}},
        {"skip blanks left from past the end", "ab   cd\n", {20, 0}, 0, 0, 0, UM_SKIP_BLANKS, 0, 1, "ab   cd\n", {6, 0}, 0, {}},
        {"skip non-blanks right", "ab   cd\n", {0, 0}, 0, 0, 0, UM_SKIP_NONBLANKS, 0, 0, "ab   cd\n", {2, 0}, 0, {}},
        {"skip non-blanks left", "ab   cd\n", {6, 0}, 0, 0, 0, UM_SKIP_NONBLANKS, 0, 1, "ab   cd\n", {4, 0}, 0, {}},
        {"insert a string", "abc\n", {1, 0}, 0, 0, 0, UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>("xy"), "axybc\n", {3, 0}, 0, {}},
        {"a string past the line's end", "ab\n", {4, 0}, 0, 0, 0, UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>("x"), "ab  x\n", {5, 0},
         0, {}},
        {"a null string", "abc\n", {1, 0}, 0, 0, 0, UM_INSERT_STRING, 0, 0, "abc\n", {1, 0}, 0, {}},
        {"an item's text by its length", "abc\n", {3, 0}, 0, 0, 0, UM_INSERT_ITEM_TEXT, 2, reinterpret_cast<LPARAM>("xyz"),
         "abcxy\n", {5, 0}, 0, {}},
        {"a new line", "abcd\n", {2, 0}, 0, 0, 0, UM_NEW_LINE, 0, 0, "ab\ncd\n", {0, 1}, 0, {}},
        {"a new line keeps a selection", "abcd\n", {2, 0}, 0, 0, 1, UM_NEW_LINE, 0, 0, "ab\ncd\n", {0, 1}, 1, {0, 0}},
        {"no new line at the start", "abcd\n", {0, 0}, 0, 0, 0, UM_NEW_LINE_IF_NOT_AT_START, 0, 0, "abcd\n", {0, 0}, 0, {}},
        {"a new line unless at the start", "abcd\n", {1, 0}, 0, 0, 0, UM_NEW_LINE_IF_NOT_AT_START, 0, 0, "a\nbcd\n", {0, 1}, 0, {}},
        {"surround the selected word", "a bold b\n", {6, 0}, 2, 0, 1, UM_SURROUND_SELECTION_END, 0, textbf,
         "a \\textbf{bold} b\n", {15, 0}, 2, {2, 0}},
        {"surround the word at the caret", "a bold b\n", {4, 0}, 0, 0, 0, UM_SURROUND_SELECTION_END, 0, textbf,
         "a \\textbf{bold} b\n", {2, 0}, 2, {15, 0}},
        {"replace the surrounding", "\\textit{x} y\n", {0, 0}, 10, 0, 1, UM_SURROUND_SELECTION, 0, textit, "\\textbf{x} y\n",
         {0, 0}, 2, {10, 0}},
        {"nothing to replace", "plain x\n", {6, 0}, 7, 0, 1, UM_SURROUND_SELECTION, 0, textit, "plain x\n", {6, 0}, 2, {7, 0}},
        {"a word with its escape", "a \\section b\n", {5, 0}, 0, 0, 0, UM_SELECT_WORD_AT_CARET, 1, reinterpret_cast<LPARAM>("\\"),
         "a \\section b\n", {2, 0}, 1, {10, 0}},
        {"a word without the escape", "a \\section b\n", {5, 0}, 0, 0, 0, UM_SELECT_WORD_AT_CARET, 1, 0, "a \\section b\n", {3, 0}, 1,
         {10, 0}},
        {"a stream selection stays", "one two\n", {3, 0}, 0, 0, 1, UM_SELECT_WORD_AT_CARET, 0, 0, "one two\n", {3, 0}, 1, {0, 0}},
        {"follow an item", "a\nb\nc\n", {0, 0}, 0, 0, 0, UM_FOLLOW_ITEM, 1, 1, "a\nb\nc\n", {0, 1}, 1, {0, 2}},
        {"an item past the end", "a\nb\n", {0, 0}, 0, 0, 0, UM_FOLLOW_ITEM, 1, 99, "a\nb\n", {0, 2}, 0, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open(c.Text);
        Caret(c.Caret.Col, c.Caret.Line);
        if (c.Mode)
            Select(c.AnchorCol, c.AnchorLine, c.Caret.Col, c.Caret.Line);
        EXPECT_EQ(0, Send(c.Message, c.W, c.L));
        EXPECT_EQ(c.After, Text());
        EXPECT_PLACE(c.CaretAfter.Col, c.CaretAfter.Line, CaretPlace());
        EXPECT_EQ(c.ModeAfter, B().SelectionMode);
        if (c.ModeAfter)
            EXPECT_PLACE(c.AnchorAfter.Col, c.AnchorAfter.Line, AnchorPlace());
        // The next Open overwrites doc, so this window is ended while the pointer still leads to
        // it.
        doc->ShutDownWindow();
    }
}

TEST_F(DocumentMessagesTest, AnItemTypedAtTheCaretIsFlashedAndReformattedAPlainStringIsNot)
{
    DelimiterTable& t = *Settings.DelimiterTable;
    StoreDelimiterEntry(t, "(", ")", "", 50, DelimiterEnabled | DelimiterControl | DelimiterPlain | DelimiterSingle);
    // The index is built after the entry is stored, so that it covers the new pair.
    IndexDelimiterTable(t);
    t.Options = AutoMatchLeftRight;
    Open("x (a b\n");
    Caret(6, 0);
    Send(UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>(")"));
    EXPECT_EQ(0, B().SelectionMode) << "a string is not flashed";
    // Takes the string back so that the item is typed into the same text, "x (a b" with the caret
    // at its end, column 6.
    B().Undo();
    Caret(6, 0);
    Send(UM_INSERT_ITEM_TEXT, 1, reinterpret_cast<LPARAM>(")"));
    EXPECT_EQ("x (a b)\n", Text());
    EXPECT_EQ(5, B().SelectionMode) << "the typed parenthesis matches";
    EXPECT_TRUE(doc->FlashPending);
    // The opening parenthesis of "x (a b)" stands at column 2, and that is where the flash begins.
    EXPECT_EQ(2, doc->FlashRange.Col);

    // With a margin of 12, "one two three" (13 characters) is already too long. After the item,
    // "one two" stays, "three four" takes 10 columns and "five" would make it 15, so it gets its
    // own line.
    Settings.LayoutSettings->RightMargin = 12;
    Settings.LayoutSettings->TrimLines = 1;
    Open("one two three\n");
    doc->WrapMode = true;
    Caret(13, 0);
    Send(UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>(" four"));
    EXPECT_EQ("one two three four\n", Text()) << "no reformat after a string";
    Send(UM_INSERT_ITEM_TEXT, 5, reinterpret_cast<LPARAM>(" five"));
    EXPECT_EQ("one two\nthree four\nfive\n", Text()) << "the paragraph is reflowed after an item";
}

TEST_F(DocumentMessagesTest, TheTextBlockIsTheSelectionOrTheWholeTextWithTheDocumentsLineEnds)
{
    Open("first line\nsecond line\nthird\n");
    // With these two settings the block ends its lines in CR LF, though the text was loaded with
    // plain LF.
    B().LineEndMode = 0;
    B().KeepOwnLineEnds = true;
    // From column 6 of "first line" to column 6 of "second line", which gives "line", a line end
    // and "second".
    Select(6, 0, 6, 1);
    HGLOBAL block = static_cast<HGLOBAL>(Send(UM_GET_TEXT_BLOCK, 0, 0));
    ASSERT_NE(0, block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    EXPECT_STREQ("line\r\nsecond", p);
    // The block belongs to the caller once it is returned, so the test unlocks and frees it.
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(1, B().SelectionMode) << "the selection stays";
    EXPECT_PLACE(6, 1, CaretPlace());
    EXPECT_PLACE(6, 0, AnchorPlace());

    // Caret ends the selection, so the next request covers the whole text, including its last line
    // end.
    Caret(2, 2);
    block = static_cast<HGLOBAL>(Send(UM_GET_TEXT_BLOCK, 0, 0));
    ASSERT_NE(0, block);
    p = static_cast<const char*>(GlobalLock(block));
    EXPECT_STREQ("first line\r\nsecond line\r\nthird\r\n", p);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(0, B().SelectionMode);
    EXPECT_PLACE(2, 2, CaretPlace());

    // The flag is cleared for this one request and set again before the fixture is torn down.
    FrameAlive = false;
    EXPECT_EQ(0, Send(UM_GET_TEXT_BLOCK, 0, 0)) << "no block without the frame";
    FrameAlive = true;
}

TEST_F(DocumentMessagesTest, AnInsertedBlockIsReadNoFurtherThanItsSize)
{
    struct Case {
        const char* What;
        DWORD Request;     // the block's size as allocated (the block may be larger)
        std::string Fill;  // written from its start; the rest of the block is the fill's last byte
        bool Terminated;
        std::string Expected;  // empty: the fill's last byte as often as the block is long
    };
    // A block that another process sent is as long as that process's block, with no NUL
    // needed anywhere in it.
    const Case cases[] = {
        {"a terminated text", 64, "ab\r\ncd", true, "ab\ncd"},
        {"a block without a NUL", 64, "x", false, ""},
        {"another process's size", 40, "y", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open("[]\n");
        Caret(1, 0);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, c.Request);
        ASSERT_NE(0, block);
        // The allocation may be larger than requested, so the fill and the expected text both use
        // the size read back.
        const DWORD size = GlobalSize(block);
        char* p = static_cast<char*>(GlobalLock(block));
        // Every byte gets the fill character, so no stray NUL can end the text early and only the
        // block's size can stop the reading.
        std::memset(p, c.Fill.back(), size);
        std::memcpy(p, c.Fill.data(), c.Fill.size());
        // The NUL goes to index 6, right after "ab\r\ncd". The "d" bytes that follow it must not
        // be inserted, and the CR LF must arrive as one line end.
        if (c.Terminated)
            p[c.Fill.size()] = '\0';
        GlobalUnlock(block);
        EXPECT_EQ(1, Send(UM_INSERT_TEXT_BLOCK, static_cast<WPARAM>(block), 0));
        const std::string inserted = c.Expected.empty() ? std::string(size, c.Fill.back()) : c.Expected;
        const std::string expected = "[" + inserted + "]\n";
        EXPECT_EQ(expected, Text());
        // The size can still be read after the call, so the document has not freed the block.
        // Freeing it is left to the sender.
        EXPECT_EQ(size, GlobalSize(block)) << "the block stays the sender's";
        GlobalFree(block);
        B().Undo();
        EXPECT_EQ("[]\n", Text()) << "one undo step";
        doc->ShutDownWindow();
    }
}

TEST_F(DocumentMessagesTest, NoBlockOrNoFrameInsertsNothing)
{
    Open("abc\n");
    Caret(1, 0);
    EXPECT_EQ(0, Send(UM_INSERT_TEXT_BLOCK, 0, 0));
    EXPECT_EQ(0, Send(UM_INSERT_TEXT_BLOCK, 0x7777, 0)) << "a handle that is no block";
    // Zeroed, so that the two characters copied in are followed by NULs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    std::strcpy(static_cast<char*>(GlobalLock(block)), "zz");
    GlobalUnlock(block);
    FrameAlive = false;
    EXPECT_EQ(0, Send(UM_INSERT_TEXT_BLOCK, static_cast<WPARAM>(block), 0));
    FrameAlive = true;
    EXPECT_EQ("abc\n", Text());
    // The same block is accepted once the flag is back, which shows that the refusal came from the
    // flag and not from the block.
    EXPECT_EQ(1, Send(UM_INSERT_TEXT_BLOCK, static_cast<WPARAM>(block), 0));
    EXPECT_EQ("azzbc\n", Text());
    GlobalFree(block);
}

TEST_F(DocumentMessagesTest, TheExtensionChangesOnlyInTheFileName)
{
    struct Case {
        const char* Name;
        const char* Extension;
        const char* After;
    };
    // Only a dot inside the last path part, and not at its start, begins an extension. So
    // ".hidden" counts as a whole name and gets ".bak" added, and a null extension just removes
    // the old one.
    const Case cases[] = {
        {"/tex/paper.tex", ".log", "/tex/paper.log"},
        {"/my.dir/paper", ".log", "/my.dir/paper.log"},  // the folder's dot is no extension
        {"/my.dir/paper.tex", nullptr, "/my.dir/paper"},
        {"/home/.hidden", ".bak", "/home/.hidden.bak"},
    };
    Open("x\n");
    for (const Case& c : cases) {
        // Sets the starting name for each row, since the message before has changed it in the same
        // document.
        doc->SetFileName(c.Name, false, false);
        Send(UM_SET_EXTENSION, 0, reinterpret_cast<LPARAM>(c.Extension));
        EXPECT_EQ(c.After, doc->FileName) << c.Name;
        EXPECT_EQ(c.After, doc->Title);
    }
}

TEST_F(DocumentMessagesTest, BookmarksOutsideZeroToNineAreIgnored)
{
    Open("one\ntwo\nthree\nfour\n");
    Caret(2, 1);
    Send(UM_SET_BOOKMARK, 0, 9);
    // 10 and -1 lie just outside the ten bookmarks. Both are sent after 9 is set, and 9 must keep
    // its place.
    Send(UM_SET_BOOKMARK, 0, 10);
    Send(UM_SET_BOOKMARK, 0, -1);
    EXPECT_EQ(1, doc->Bookmarks[9].CaretLine);
    EXPECT_EQ(2, doc->Bookmarks[9].CaretCol);
    Caret(0, 3);
    Send(UM_GOTO_BOOKMARK, 0, 12);
    EXPECT_PLACE(0, 3, CaretPlace());
    Send(UM_GOTO_BOOKMARK, 0, 9);
    EXPECT_PLACE(2, 1, CaretPlace());
    doc->Bookmarks[3] = PositionMark{1, 900, 0, 0};  // left behind by a deletion
    Send(UM_GOTO_BOOKMARK, 0, 3);
    EXPECT_PLACE(1, 4, CaretPlace());
}

TEST_F(DocumentMessagesTest, StatusBitsAndUndoGroups)
{
    Open("abc\n");
    Send(UM_SET_MODIFIED, 0, 1);
    EXPECT_TRUE(doc->GetStatusFlags() & StatusModified);
    Send(UM_SET_MODIFIED, 0, 2);
    EXPECT_FALSE(doc->GetStatusFlags() & StatusModified) << "anything but 1 clears";
    Send(UM_SET_READ_ONLY, 0, 1);
    EXPECT_TRUE(doc->Status & StatusReadOnly);
    Send(UM_SET_NEW_STATUS, 0, 0);
    EXPECT_FALSE(doc->Status & StatusNew);
    // Here 5 switches watching on, whereas UM_SET_MODIFIED above accepts only 1 as on.
    Send(UM_SET_WATCH_FILE, 0, 5);
    EXPECT_TRUE(doc->WatchFile);
    const LONG columns = doc->GetVisibleColumns();
    // The margin is the visible columns less the width sent: columns - (columns - 30) = 30. The
    // next message would give 9, so the 30 stays.
    Send(UM_SET_MARGIN_FROM_WIDTH, static_cast<WPARAM>(columns - 30), 0);
    EXPECT_EQ(30, Settings.LayoutSettings->RightMargin);
    Send(UM_SET_MARGIN_FROM_WIDTH, static_cast<WPARAM>(columns - 9), 0);
    EXPECT_EQ(30, Settings.LayoutSettings->RightMargin) << "a margin of 9 or less is refused";

    // A macro's edits between the group messages undo as one step.
    Caret(3, 0);
    // The group stays open over the three edits until UM_END_UNDO_GROUP. Begin and end have to be
    // sent in pairs.
    Send(UM_BEGIN_UNDO_GROUP, 0, 0);
    Send(UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>(" d"));
    Send(UM_NEW_LINE, 0, 0);
    Send(UM_INSERT_STRING, 0, reinterpret_cast<LPARAM>("e"));
    Send(UM_END_UNDO_GROUP, 0, 0);
    EXPECT_EQ("abc d\ne\n", Text());
    while (B().Undo() == 1) {
    }
    EXPECT_EQ("abc\n", Text());
}

TEST_F(DocumentMessagesTest, AMacroDialogThatGoesWithoutClosingLeavesNoBoxAndNoOpenGroup)
{
    Open("abc\n");
    RecordingWindows windows;
    HWND other = windows.Create("macro dialog");
    ASSERT_NE(0, other);
    // State 0 with a window handle registers that window as the document's macro dialog and makes
    // this document the active one.
    Send(UM_MACRO_DIALOG_STATE, 0, static_cast<LPARAM>(other));
    EXPECT_EQ(other, doc->MacroDialog);
    EXPECT_EQ(doc->Handle, ActiveDocumentHandle);
    // State 1 puts a message box up and state 2 takes it down again.
    Send(UM_MACRO_DIALOG_STATE, 1, 3);
    EXPECT_TRUE(MessageBoxShowing());
    Send(UM_MACRO_DIALOG_STATE, 2, 3);
    EXPECT_FALSE(MessageBoxShowing()) << "a closed dialog";

    Send(UM_MACRO_DIALOG_STATE, 1, 3);
    EXPECT_TRUE(MessageBoxShowing());
    // The dialog's window goes while the box is still up, with no state 2 sent. State 0 with a
    // null handle then has to remove the box, forget the dialog and leave the undo group depth at
    // 0.
    DestroyWindow(other);
    Send(UM_MACRO_DIALOG_STATE, 0, 0);
    EXPECT_FALSE(MessageBoxShowing()) << "the dialog went";
    EXPECT_EQ(0, doc->MacroDialog);
    EXPECT_EQ(0, B().GroupDepth);

    Send(UM_MACRO_DIALOG_STATE, 1, 3);
    // Shutting the document down must also take down a box that a macro dialog left showing.
    doc->ShutDownWindow();
    EXPECT_FALSE(MessageBoxShowing()) << "the document went";
}

TEST_F(DocumentMessagesTest, AFileIsInsertedBetweenWholeLines)
{
    ScratchFolder folder;
    const std::string path = folder.Path() + "/part.tex";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the message is sent.
    std::ofstream(path) << "inserted one\ninserted two\n";
    Open("before after\nlast\n");
    // Column 6 is right behind "before". The line is split there, and the rest keeps its leading
    // blank as " after".
    Caret(6, 0);
    Send(UM_INSERT_FILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
    EXPECT_EQ("before\ninserted one\ninserted two\n after\nlast\n", Text());
    // The caret ends at the start of " after", the line that follows the two inserted ones.
    EXPECT_PLACE(0, 3, CaretPlace());
    EXPECT_EQ(0, B().SelectionMode);
    EXPECT_EQ("/home/user/paper.tex", doc->FileName) << "the document keeps its name";
    // A null path is answered with 0 as well.
    EXPECT_EQ(0, Send(UM_INSERT_FILE, 0, 0));
}

}  // namespace
