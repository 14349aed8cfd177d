/*
 * Drives the text buffer's line edits directly and checks the text, length, change bits, time
 * stamp and undo state they leave. Edits work on the caret line held in LineBuffer with its length
 * in CurLen, while the other lines sit in a table. A changed caret line reaches the table when the
 * caret moves to another line. The tests therefore load or place the caret first, then edit, then
 * compare either the buffer or the whole document.
 */
#include "tests/editor/EditActions.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"
#include "winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {
// Takes the length from CurLen and not from the terminator, so trailing blanks and a wrong CurLen
// both show up in comparisons.
std::string Line(const TextBuffer& b) { return std::string(b.LineBuffer, static_cast<std::size_t>(b.CurLen)); }
}

TEST(LineEditing, EveryEditSetsTheChangeBitsAndTheTime)
{
    FakeClock clock(500);
    auto b = NewTextBuffer();
    LoadDocument(*b, "abcde\nnext\n");
    // The order matters, since each edit works on what the one before left. The first six cancel
    // out in pairs or threes and give "abcde" again, the split at column 2 makes "ab" and "cde",
    // JoinWithPrevious restores "abcde", and JoinWithNext pulls up "next".
    const std::function<void(TextBuffer&)> edits[] = {
        [](TextBuffer& t) { t.InsertChar(1, 'x'); },
        [](TextBuffer& t) { t.OverwriteChar(1, 'y'); },
        [](TextBuffer& t) { t.DeleteChar(1); },
        [](TextBuffer& t) { t.InsertText(0, 2, "zz"); },
        [](TextBuffer& t) { t.OverwriteText(0, 2, "ww"); },
        [](TextBuffer& t) { t.DeleteText(0, 2); },
        [](TextBuffer& t) { t.CurCol = 2; t.SplitLine(); },
        [](TextBuffer& t) { t.JoinWithPrevious(); },
        [](TextBuffer& t) { t.CurCol = t.CurLen; t.JoinWithNext(); },
    };
    for (const auto& edit : edits) {
        b->ChangeBits = 0;
        // Without this step the time left by the previous edit would satisfy the check below.
        clock.Advance(5);
        edit(*b);
        EXPECT_EQ(b->ChangeBits, 4);
        EXPECT_EQ(LastTextChangeTime, clock.Now());
        EXPECT_EQ(b->CurLen, static_cast<LONG>(std::strlen(b->LineBuffer))) << "CurLen follows the text";
    }
    EXPECT_EQ(DocumentText(*b), "abcdenext\n");
}

TEST(LineEditing, EditsPastTheLineEndPadWithBlanks)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "abcde\n");
    // Blanks fill columns 5 to 9 and the X lands in column 10, which makes the length 11.
    EXPECT_TRUE(b->OverwriteChar(10, 'X'));
    EXPECT_EQ(Line(*b), "abcde     X");
    EXPECT_EQ(b->CurLen, 11);
    EXPECT_EQ(b->UndoCurrent->Code, UndoCode::CharInserted) << "overwriting past the end inserts";

    auto t = NewTextBuffer();
    LoadDocument(*t, "ab\n");
    t->InsertText(4, 2, "cd");
    EXPECT_EQ(Line(*t), "ab  cd");
    t->OverwriteText(7, 2, "ef");
    EXPECT_EQ(Line(*t), "ab  cd ef");
    t->DeleteText(3, 100);
    EXPECT_EQ(Line(*t), "ab ") << "only up to the line end";
    // The line is now 3 long, so column 3 is the first one past its text and column 9 lies well
    // beyond it.
    t->DeleteText(3, 1);
    t->DeleteChar(9);
    EXPECT_EQ(Line(*t), "ab ") << "nothing past the end";
}

// The padding blanks are not recorded, so undoing leaves them (the document reads
// unmodified again: the blanks are trailing and Trim Lines removes them on storing).
TEST(LineEditing, UndoKeepsThePaddingBlanks)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "abcde\n");
    b->OverwriteChar(10, 'X');
    UndoAll(*b);
    EXPECT_EQ(Line(*b), "abcde     ");
    EXPECT_EQ(b->ChangeBits, 0);
}

TEST(LineEditing, SplitAndJoinAtTheEdges)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "abc\nlast\n");
    // Column 7 lies past the 3 characters of "abc", so the split has no text to carry down and the
    // new line is empty.
    b->CurCol = 7;
    ASSERT_TRUE(b->SplitLine());
    EXPECT_EQ(b->CurLine, 1);
    EXPECT_EQ(b->CurCol, 0);
    EXPECT_EQ(b->CurLen, 0);
    EXPECT_EQ(DocumentText(*b), "abc\n\nlast\n") << "no blanks added to the first line";

    GoTo(*b, 0, 0);
    // True here means that the edit was not refused, even though nothing was joined; false is kept
    // for an edit that hits a limit.
    EXPECT_TRUE(b->JoinWithPrevious()) << "line 0 has nothing before it";
    EXPECT_EQ(DocumentText(*b), "abc\n\nlast\n");
    GoTo(*b, 4, 2);
    EXPECT_TRUE(b->JoinWithNext()) << "the final empty line is never joined";
    EXPECT_EQ(DocumentText(*b), "abc\n\nlast\n");
    EXPECT_EQ(b->LineCount, 3);
}

TEST(LineEditing, ALimitRefusalChangesNothingAndShowsItsMessageOnce)
{
    const std::string full(11110, 'x');
    struct Row {
        const char* name;
        std::string document;
        LONG col, line;
        std::function<bool(TextBuffer&)> edit;
        const char* message;
    } rows[] = {
        {"inserting a character at column 11,110", "\n", 11110, 0,
         [](TextBuffer& b) { return b.InsertChar(11110, 'a'); }, "Text Line Buffer Length is Exceeded."},
        {"inserting into a line of 11,110", full + "\n", 0, 0, [](TextBuffer& b) { return b.InsertChar(0, 'a'); },
         "Text Line Buffer Length is Exceeded."},
        {"inserting a text that would reach the limit", "abc\n", 0, 0,
         [](TextBuffer& b) { return b.InsertText(3, 11108, std::string(11108, 'y').c_str()); },
         "Text Line Buffer Length is Exceeded."},
        {"overwriting past column 11,111", "\n", 0, 0, [](TextBuffer& b) { return b.OverwriteText(11110, 2, "ab"); },
         "Text Line Buffer Length is Exceeded."},
        {"joining a line that would pass the limit", full + "\nmore\n", 11110, 0,
         [](TextBuffer& b) { return b.JoinWithNext(); }, "Text Line Buffer Length is Exceeded."},
        {"joining with a previous line that would pass the limit", full + "\nmore\n", 0, 1,
         [](TextBuffer& b) { return b.JoinWithPrevious(); }, "Text Line Buffer Length is Exceeded."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder and a new buffer for each row keep the message list and the undo log free
        // of earlier rows.
        BoxRecorder boxes;
        auto b = NewTextBuffer();
        LoadDocument(*b, row.document);
        GoTo(*b, row.col, row.line);
        const std::string before = DocumentText(*b);
        b->ChangeBits = 0;
        EXPECT_FALSE(row.edit(*b));
        EXPECT_EQ(DocumentText(*b), before);
        EXPECT_EQ(b->ChangeBits, 0);
        EXPECT_EQ(b->UndoFirst, nullptr) << "a refused edit records nothing";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{row.message});
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel - Error");
    }
}

TEST(LineEditing, TheLimitsThemselvesAreAccepted)
{
    auto b = NewTextBuffer();
    // Column 11,109 is the last that insertion can fill: 11,109 blanks and one character make
    // 11,110.
    EXPECT_TRUE(b->InsertChar(11109, 'a'));
    EXPECT_EQ(b->CurLen, 11110) << "insertion builds at most 11,110 characters";
    EXPECT_TRUE(b->OverwriteChar(11110, 'b'));
    EXPECT_EQ(b->CurLen, 11111) << "overwriting fills the line to 11,111";
    // Replaces the last two columns, 11,109 and 11,110, so the length does not grow.
    EXPECT_TRUE(b->OverwriteText(11109, 2, "cd"));
    EXPECT_EQ(b->CurLen, 11111);
}

TEST(LineEditing, SplittingAtTheLineLimitIsRefused)
{
    BoxRecorder boxes;
    auto b = NewTextBuffer();
    // Writing straight to the table at index 15,999,998 gives a document of 15,999,999 lines
    // without filling the ones before it. One more line would pass the limit.
    b->TableOnly = true;
    b->PutLine(15999998, "tail");
    b->TableOnly = false;
    ASSERT_EQ(b->LineCount, 15999999);
    b->CurLine = 15999998;
    // CurLine was set by hand, so the line has to be loaded too; otherwise LineBuffer would not
    // hold the "tail" that the split is to work on.
    b->LoadLine(15999998);
    b->CurCol = 2;
    b->ChangeBits = 0;
    EXPECT_FALSE(b->SplitLine());
    EXPECT_EQ(b->LineCount, 15999999);
    EXPECT_EQ(Line(*b), "tail");
    EXPECT_EQ(b->CurLine, 15999998);
    EXPECT_EQ(b->ChangeBits, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Maximal Number of Lines is Exceeded."});
    EXPECT_EQ(b->UndoFlags & UndoSplitOrJoin, 0);
}

TEST(LineEditing, AStaleCaretLineIsStoredBeforeAnotherLineIsRead)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one\ntwo\n");
    Type(*b, ">");  // line 0 now differs from its stored text
    // With TableOnly set the stored text is read even for the caret line, which shows that typing
    // has changed the buffer alone so far.
    b->TableOnly = true;
    EXPECT_STREQ(b->GetLineText(0), "one");
    b->TableOnly = false;
    GoTo(*b, 0, 1);
    EXPECT_STREQ(b->GetLineText(0), ">one");
    EXPECT_STREQ(b->LineBuffer, "two");
    EXPECT_EQ(b->BufferedLine, 1);
}
