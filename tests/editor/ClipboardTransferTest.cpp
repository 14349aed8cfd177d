// Copying, cutting and pasting CF_TEXT between a text buffer and a block or the desktop's
// clipboard: the document's own line ends, column blocks, pastes that must be broken or
// refused before anything changes, and Undo All giving back the text.
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TabSettings.h"
#include "core/text/ConversionTableSet.h"
#include "editor/BufferSettings.h"
#include "editor/SelectionSpan.h"
#include "tests/editor/EditActions.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"
#include "tests/support/WindowsTest.h"
#include "winapi/host/HostInput.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The extra byte holds the terminating NUL that CF_TEXT requires. The caller owns the returned
// handle and has to free it.
HGLOBAL Block(const std::string& text)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    return h;
}

// Reads up to the first NUL and frees the block, so the handle must not be used afterwards.
std::string TakeBlock(HGLOBAL h)
{
    std::string text(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    GlobalFree(h);
    return text;
}

// The handle from GetClipboardData belongs to the clipboard, so it is unlocked but not freed. The
// result is empty both when the clipboard cannot be opened and when it holds no text.
std::string ClipboardText()
{
    std::string text;
    if (OpenClipboard(0)) {
        if (HGLOBAL h = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
    }
    return text;
}

// Columns come before lines, as in GoTo. Any earlier selection is ended before the anchor is set,
// and the last GoTo comes after the mode is on, so that it moves only the caret end and leaves the
// anchor where it was put.
void Select(TextBuffer& b, LONG anchorCol, LONG anchorLine, LONG col, LONG line, bool column = false)
{
    GoTo(b, anchorCol, anchorLine);
    SetSelectionMode(b, 0);
    b.AnchorCol = anchorCol;
    b.AnchorLine = anchorLine;
    b.SelectionMode = 1;
    b.ColumnBlock = column ? 1 : 0;
    GoTo(b, col, line);
}

// The block is still the caller's after Paste, which is why it is freed here. The result is passed
// on: the number of line breaks, or -1 when the paste was refused.
LONG PasteText(TextBuffer& b, const std::string& text)
{
    HGLOBAL h = Block(text);
    LONG result = b.Paste(h);
    GlobalFree(h);
    return result;
}

class ClipboardTransferTest : public WindowsTest {
protected:
    // The records have to be allocated before Settings.Preferences can be written. Freeing first
    // drops whatever an earlier test left, so each test starts from new records.
    void SetUp() override
    {
        WindowsTest::SetUp();
        FreeSettingsRecords();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.Preferences->UndoBufferSize = 1000000;
        buffer = NewTextBuffer();
    }
    void TearDown() override
    {
        // The buffer goes before the settings records, in the reverse order of SetUp.
        buffer.reset();
        FreeSettingsRecords();
        WindowsTest::TearDown();
    }
    std::unique_ptr<TextBuffer> buffer;
    BoxRecorder boxes;
};

TEST_F(ClipboardTransferTest, ACopyCarriesTheDocumentsLineEndsAndPadsWhatLiesPastTheText)
{
    struct Case {
        const char* Name;
        WORD LineEnd;
        LONG AnchorCol, AnchorLine, Col, Line;
        bool Column;
        LONG Mode;
        std::string Expected;
        LONG Result;
    };
    const std::string doc = "first\nline two\nline three\nline four\nend\n";
    const Case cases[] = {
        {"stream over three lines, CR LF", 0, 2, 1, 4, 3, false, 1, "ne two\r\nline three\r\nline", 2},
        {"stream backwards, LF", 3, 3, 4, 2, 1, false, 1, "ne two\nline three\nline four\nend", 3},
        {"stream on one line past its end", 0, 3, 0, 8, 0, false, 1, "st   ", 0},
        {"column block with a short line, LF CR", 1, 1, 1, 5, 4, true, 1, "ine \n\rine \n\rine \n\rnd  \n\r", 3},
        {"found string is not copied", 0, 0, 0, 3, 0, false, 2, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        buffer = NewTextBuffer();
        LoadDocument(*buffer, doc);
        buffer->KeepOwnLineEnds = true;
        buffer->LineEndMode = c.LineEnd;
        Select(*buffer, c.AnchorCol, c.AnchorLine, c.Col, c.Line, c.Column);
        // Select leaves mode 1, so the mode under test is put in afterwards; in mode 2 the call
        // returns -1 and the handle stays 0.
        buffer->SelectionMode = c.Mode;
        HGLOBAL h = 0;
        EXPECT_EQ(c.Result, buffer->CutCopySelection(false, 4, &h));
        EXPECT_EQ(c.Expected, h ? TakeBlock(h) : std::string());
        EXPECT_EQ(doc, DocumentText(*buffer));
    }
}

// The first piece joins the text before the caret and the last one the text after it. With strict
// matching only the document's own line end splits: "a\nb\r\nc" makes one break and the lone LF
// stays inside a line. DocumentText shows that LF just like a line end, so only the result of 1
// tells them apart. With a TAB length of 4, an aligned TAB after "abcde" goes to column 8 with
// three blanks, while a plain one always adds four.
TEST_F(ClipboardTransferTest, PastedPiecesSplitAtTheLineEndsTheSettingsAskFor)
{
    struct Case {
        const char* Name;
        std::string Line;
        LONG Col;
        std::string Text;
        bool Strict;
        WORD LineEnd;
        bool Align;
        std::string Expected;
        LONG Result;
    };
    const Case cases[] = {
        {"pieces around the caret", "XYZW", 2, "ab\r\ncd\r\nef", false, 0, false, "XYab\ncd\nefZW\n", 2},
        {"LF CR and lone CR loosely", "", 0, "a\n\rb\rc", false, 0, false, "a\nb\nc\n", 2},
        {"strict CR LF keeps a lone LF", "XY", 1, "a\nb\r\nc", true, 0, false, "Xa\nb\ncY\n", 1},
        {"strict LF splits a CR LF after its CR", "", 0, "a\r\nb", true, 3, false, "a\r\nb\n", 1},
        {"aligned TAB", "", 0, "abcde\tx", false, 0, true, "abcde   x\n", 0},
        {"plain TAB of its length", "", 0, "ab\tx", false, 0, false, "ab    x\n", 0},
        {"a final line end leaves the caret line's rest alone", "tail", 0, "one\r\n", false, 0, false, "one\ntail\n", 1},
        {"past the line's end pads", "ab", 4, "cd", false, 0, false, "ab  cd\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        buffer = NewTextBuffer();
        LoadDocument(*buffer, c.Line + "\n");
        buffer->KeepOwnLineEnds = true;
        buffer->LineEndMode = c.LineEnd;
        Settings.ConversionTableSet->StrictEolnMatching = c.Strict;
        Settings.TabSettings->AlignTabs = c.Align;
        Settings.TabSettings->TabLength = 4;
        Settings.TabSettings->DisplayTabs = 0;
        GoTo(*buffer, c.Col, 0);
        EXPECT_EQ(c.Result, PasteText(*buffer, c.Text));
        EXPECT_EQ(c.Expected, DocumentText(*buffer));
    }
}

// A text longer than a line is broken into lines the buffer can hold, next to the text of
// the caret line, and nothing of it is lost.
TEST_F(ClipboardTransferTest, ALongPasteIsBrokenIntoLinesThatFitAndLosesNothing)
{
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += static_cast<char>('a' + i % 26);
    struct Case {
        std::string Line;
        LONG Col;
    };
    // The last case puts the caret close to the end of an already long line, with ten characters
    // behind it that must come out after the pasted text.
    for (const Case& c : {Case{"", 0}, Case{"head-tail", 5}, Case{std::string(11000, '-'), 10990}}) {
        SCOPED_TRACE(c.Col);
        buffer = NewTextBuffer();
        LoadDocument(*buffer, c.Line + "\n");
        boxes.Clear();
        GoTo(*buffer, c.Col, 0);
        LONG breaks = PasteText(*buffer, text);
        EXPECT_GT(breaks, 0);
        // Comparing the whole list also checks that the warning appears once for each paste,
        // however many breaks were made.
        EXPECT_EQ(std::vector<std::string>{"Warning: Lines too Long - FORMATTED?!"}, boxes.Texts());
        std::string joined, all = DocumentText(*buffer);
        std::size_t start = 0;
        for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
            EXPECT_LT(end - start, static_cast<std::size_t>(DefaultMaxLineLength));
            joined += all.substr(start, end - start);
        }
        // Joining the lines without their ends must give the text before the caret, the pasted
        // text and the rest of the line, in that order.
        EXPECT_EQ(c.Line.substr(0, static_cast<std::size_t>(c.Col)) + text + c.Line.substr(static_cast<std::size_t>(c.Col)),
                  joined);
        UndoAll(*buffer);
        EXPECT_EQ(c.Line + "\n", DocumentText(*buffer));
    }
}

TEST_F(ClipboardTransferTest, APasteThatCannotFitChangesNothing)
{
    LoadDocument(*buffer, "one\ntwo\n");
    buffer->MaxLines = 4;
    GoTo(*buffer, 1, 0);
    // Two lines of text and three more breaks cannot stay within 4 lines. The refusal has to come
    // before the first change, so no undo step may exist either.
    EXPECT_EQ(-1, PasteText(*buffer, "a\nb\nc\n"));
    EXPECT_EQ(std::vector<std::string>{"Maximal Number of Lines is Exceeded."}, boxes.Texts());
    EXPECT_EQ("one\ntwo\n", DocumentText(*buffer));
    EXPECT_FALSE(buffer->CanUndo());

    // A column paste that would make one of its lines too long.
    boxes.Clear();
    buffer = NewTextBuffer();
    LoadDocument(*buffer, "ab\n" + std::string(11105, 'x') + "\n");
    buffer->ColumnBlock = 1;
    GoTo(*buffer, 1, 0);
    EXPECT_EQ(-1, PasteText(*buffer, "123456\n123456\n"));
    EXPECT_EQ(std::vector<std::string>{"Text Line Buffer Length is Exceeded."}, boxes.Texts());
    EXPECT_EQ("ab\n" + std::string(11105, 'x') + "\n", DocumentText(*buffer));
}

TEST_F(ClipboardTransferTest, AColumnBlockCopiesAndPastesAsABlock)
{
    LoadDocument(*buffer, "abcdef\nghijkl\nmn\n\n");
    Select(*buffer, 1, 0, 3, 2, true);
    HGLOBAL h = 0;
    // The cut takes columns 1 and 2 of three lines: "bc", "hi" and "n" with a blank for the
    // missing column. The handle is pasted below, so a failure here ends the test.
    ASSERT_EQ(2, buffer->CutCopySelection(false, 4 | 2 | 0x10, &h));
    EXPECT_EQ("adef\ngjkl\nm\n\n", DocumentText(*buffer));
    EXPECT_EQ(0, buffer->SelectionMode);
    EXPECT_EQ(1, buffer->CurCol);
    EXPECT_EQ(0, buffer->CurLine);
    // Pasted back one column further right and one line lower, past the document's end.
    GoTo(*buffer, 2, 2);
    EXPECT_EQ(2, buffer->Paste(h));
    GlobalFree(h);
    EXPECT_EQ("adef\ngjkl\nm bc\n  hi\n  n \n", DocumentText(*buffer));
    EXPECT_EQ(1, buffer->SelectionMode);  // the pasted rectangle
    EXPECT_EQ(4, buffer->AnchorCol);
    EXPECT_EQ(4, buffer->AnchorLine);
}

TEST_F(ClipboardTransferTest, CutsAndPastesUndoToTheOriginalText)
{
    const std::string doc = "\\section{One}\nfirst line\n\nlast line\n";
    const RoundTripCase cases[] = {
        {"stream cut over lines", doc, [](TextBuffer& b) { Select(b, 3, 1, 2, 3); b.CutCopySelection(false, 18); }},
        {"column cut", doc, [](TextBuffer& b) { Select(b, 1, 0, 4, 3, true); b.CutCopySelection(false, 18); }},
        {"paste of lines into a line", doc, [](TextBuffer& b) { GoTo(b, 3, 1); PasteText(b, "A\r\nB\r\nC"); }},
        {"column paste past the end", doc,
         [](TextBuffer& b) {
             b.ColumnBlock = 1;
             GoTo(b, 6, 2);
             PasteText(b, "12\r\n34\r\n56\r\n");
         }},
        {"cut on one line", doc, [](TextBuffer& b) { Select(b, 0, 1, 5, 1); b.CutCopySelection(false, 18); }},
        {"cut then move", doc, [](TextBuffer& b) { Select(b, 0, 1, 5, 1); b.CutCopySelection(false, 18); GoTo(b, 4, 3); }},
        {"cut then paste elsewhere", doc,
         [](TextBuffer& b) {
             Select(b, 0, 1, 5, 1);
             HGLOBAL h = 0;
             b.CutCopySelection(false, 4 | 2 | 0x10, &h);
             GoTo(b, 4, 3);
             b.Paste(h);
             GlobalFree(h);
         }},
    };
    for (const RoundTripCase& c : cases)
        ExpectUndoRoundTrip(c);
}

// The clipboard is the desktop's: what a copy puts there other programs read as Unicode,
// and their text comes back in cp1252.
TEST_F(ClipboardTransferTest, TheDesktopClipboardTradesUnicodeWithOtherPrograms)
{
    LoadDocument(*buffer, "caf\xE9 na\xEFve\nline\n");
    Select(*buffer, 0, 0, 2, 1);
    EXPECT_EQ(1, buffer->CutCopySelection(false, 5));
    EXPECT_EQ("caf\xC3\xA9 na\xC3\xAFve\r\nli", HostClipboardText());
    Select(*buffer, 0, 0, 4, 0);
    // 13 is the 5 of the copy above with 8 added. The new text follows the old "li" directly, with
    // no line end between them.
    EXPECT_EQ(0, buffer->CutCopySelection(false, 13));  // append
    EXPECT_EQ("caf\xE9 na\xEFve\r\nlicaf\xE9", ClipboardText());

    SetHostClipboardText("\xE2\x82\xAC 5 \xE2\x80\x94 x\nnext");  // euro sign, em dash
    buffer->SelectionMode = 0;
    GoTo(*buffer, 4, 1);
    // A handle of 0 makes Paste read the desktop's clipboard. In cp1252 the euro sign is 0x80 and
    // the em dash 0x97, and the single LF gives the one break returned.
    EXPECT_EQ(1, buffer->Paste(0));
    EXPECT_EQ("caf\xE9 na\xEFve\nline\x80 5 \x97 x\nnext\n", DocumentText(*buffer));
}

TEST_F(ClipboardTransferTest, WithoutASelectionOrAClipboardNothingIsTouched)
{
    SetHostClipboardText("kept");
    LoadDocument(*buffer, "one\ntwo\n");
    // Copy without a selection leaves the clipboard alone; only Empty Clipboard empties it.
    EXPECT_EQ(-1, buffer->CutCopySelection(false, 5));
    EXPECT_EQ("kept", HostClipboardText());
    EXPECT_EQ(-1, buffer->CutCopySelection(false, 1));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    // A cut whose text cannot reach the clipboard removes nothing.
    SetHostClipboardText("kept");
    Select(*buffer, 1, 0, 2, 1);
    // Holding the clipboard open here makes the buffer's own attempt fail. The checks that follow
    // mean nothing without it, hence the ASSERT.
    ASSERT_TRUE(OpenClipboard(0));  // another window holds it open
    EXPECT_EQ(-1, buffer->CutCopySelection(false, 23));
    CloseClipboard();
    EXPECT_EQ(std::vector<std::string>{"Error Opening the Clipboard."}, boxes.Texts());
    EXPECT_EQ("one\ntwo\n", DocumentText(*buffer));
    EXPECT_EQ(1, buffer->SelectionMode);
    EXPECT_EQ("kept", HostClipboardText());
    // The same call works once the clipboard is free, without selecting again, because the failed
    // cut kept the selection. Removing "ne", the line break and "tw" joins the two remaining
    // letters into "oo".
    EXPECT_EQ(1, buffer->CutCopySelection(false, 23));
    EXPECT_EQ("oo\n", DocumentText(*buffer));
    EXPECT_EQ("ne\r\ntw", HostClipboardText());
}

}  // namespace
