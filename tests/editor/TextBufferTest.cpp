/*
 * Exercises the line store of a text buffer: putting, reading, inserting, deleting, trimming and
 * undoing lines, up to the limit of 16,000,000 and with the heap failing. Stored text lives in a
 * table of line slots, but the caret line is read from LineBuffer unless TableOnly is set. Tests
 * that look at what was stored therefore mostly set TableOnly, and the others must keep LineBuffer
 * in step with the caret line. An empty line is a null slot, which the Text helper makes visible.
 */
#include "core/settings/SettingsRecords.h"
#include "editor/BufferSettings.h"
#include "editor/TextBuffer.h"
#include "tests/editor/EditorTestSupport.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/Heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
std::string Text(const TextBuffer& buffer, LONG line)
{
    // GetLineText gives null for an empty slot, which a std::string cannot be built from. The
    // marker also keeps a null apart from a stored empty text.
    const char* text = buffer.GetLineText(line);
    return text ? text : "<null>";
}

// Lines "0", "1", ... "count-1", then the final empty line.
void FillNumbered(TextBuffer& buffer, LONG count)
{
    for (LONG i = 0; i < count; ++i)
        buffer.PutLine(i, std::to_string(i).c_str());
    buffer.LoadLine(0);
}
}

TEST(TextBuffer, NewBufferIsOneEmptyLine)
{
    auto buffer = NewTextBuffer();
    // LineCount leaves out the final empty line, so a document that shows one empty line counts 0.
    EXPECT_EQ(buffer->LineCount, 0);
    EXPECT_EQ(buffer->CurLine, 0);
    EXPECT_EQ(buffer->CurLen, 0);
    // Compares addresses, not characters: the caller gets the live buffer and not a copy.
    EXPECT_EQ(buffer->GetLineText(0), buffer->LineBuffer) << "the caret line reads from the line buffer";
    EXPECT_EQ(buffer->GetLineText(5), nullptr);
    EXPECT_EQ(buffer->GetColumnRange(), 1);
    EXPECT_EQ(buffer->MaxLines, 16000000);
    EXPECT_EQ(DocumentText(*buffer), "");
}

// Each row stores a text in a new buffer and reads it back; its neighbours stay empty.
TEST(TextBuffer, LineTableAddressesEverySlotUpToMaxLines)
{
    struct Row {
        const char* name;
        LONG line;
        bool stored;
        LONG lineCount;
    } rows[] = {
        {"first slot of the first block", 0, true, 1},
        {"last slot of the first block", 255, true, 256},
        {"first slot of the second block", 256, true, 257},
        {"last slot of the first middle block", 65535, true, 65536},
        {"first slot of the second middle block", 65536, true, 65537},
        {"the last line below the limit", 15999999, true, 16000000},
        {"the limit itself", 16000000, true, 16000000},
        {"one past the limit", 16000001, false, 0},
        {"beyond the table (bits would alias line 5)", (1 << 24) + 5, false, 0},
        {"negative (bits would alias the table's top)", -1, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh buffer for each row, so that text from an earlier row cannot be taken for a
        // stray write of this one.
        auto buffer = NewTextBuffer();
        buffer->TableOnly = true;  // every line read from the table
        EXPECT_EQ(buffer->PutLine(row.line, "text"), row.stored);
        EXPECT_EQ(buffer->LineCount, row.lineCount);
        if (row.stored) {
            EXPECT_EQ(Text(*buffer, row.line), "text");
            // For the first row this reads line -1 and for the limit row the next check reads
            // 16,000,001; reading out of range gives null and does not fail.
            EXPECT_EQ(Text(*buffer, row.line - 1), "<null>");
            EXPECT_EQ(Text(*buffer, row.line + 1), "<null>");
        }
        // These two lines are where a bad index would land if only its low 24 bits were used: (1
        // << 24) + 5 becomes 5, and -1 becomes 16,777,215. They are checked for every row.
        EXPECT_EQ(Text(*buffer, 5), "<null>");
        EXPECT_EQ(Text(*buffer, 16777215), "<null>");
        EXPECT_EQ(buffer->ChangeBits, row.stored ? 4 : 0);
    }
}

TEST(TextBuffer, StoringComparesTextAndStampsOnlyChanges)
{
    // The clock must be in place before the buffer is made, because construction already reads it.
    FakeClock clock(1000);
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    EXPECT_EQ(LastTextChangeTime, 1000u) << "construction stamps the time";

    clock.Advance(10);
    buffer->PutLine(0, "abc");
    EXPECT_EQ(buffer->LineCount, 1);
    EXPECT_EQ(buffer->ChangeBits, 4);
    EXPECT_EQ(buffer->LongestLine, 3);
    EXPECT_TRUE(buffer->LineStored);
    EXPECT_EQ(LastTextChangeTime, 1010u);

    // Both marks are cleared first, so that storing the same text again would show if it set
    // either of them.
    buffer->ChangeBits = 0;
    buffer->LineStored = false;
    clock.Advance(10);
    buffer->PutLine(0, "abc");
    EXPECT_EQ(buffer->ChangeBits, 0) << "equal text is no change";
    EXPECT_FALSE(buffer->LineStored);
    EXPECT_EQ(LastTextChangeTime, 1010u);

    buffer->PutLine(0, "");
    EXPECT_EQ(buffer->GetLineText(0), nullptr) << "an empty line stores nothing";
    EXPECT_EQ(buffer->LineCount, 1) << "emptying a line does not shorten the document";
    EXPECT_EQ(buffer->LongestLine, 3) << "the longest line never decreases";
    buffer->ChangeBits = 0;
    buffer->PutLine(0, nullptr);
    EXPECT_EQ(buffer->ChangeBits, 0) << "null is the empty text";
}

TEST(TextBuffer, TrimmingShortensTheStoredTextNotTheCallers)
{
    auto buffer = NewTextBuffer(10);
    buffer->TableOnly = true;
    char text[] = "ab   ";
    buffer->PutLine(0, text);
    EXPECT_EQ(Text(*buffer, 0), "ab   ") << "Trim Lines off keeps the blanks";

    BufferSettings.TrimLines = true;
    buffer->PutLine(1, text);
    EXPECT_EQ(Text(*buffer, 1), "ab");
    EXPECT_STREQ(text, "ab   ") << "the caller's text is left alone";
    // The limit of 10 given to NewTextBuffer cuts these 13 characters to the first 10.
    buffer->PutLine(2, "0123456789ABC");
    EXPECT_EQ(Text(*buffer, 2), "0123456789") << "cut to the longest allowed line";
    EXPECT_EQ(buffer->TrimLineText("x  "), 1);

    char block[] = "cd  \r\nnext";
    // The text is not terminated after its 4 characters, so trimming has to work back from the
    // given length: "cd  " becomes "cd", and the line break behind it is never part of the line.
    buffer->PutLineLen(3, block, 4);
    EXPECT_EQ(Text(*buffer, 3), "cd") << "a length-given text drops its blanks too";
    EXPECT_STREQ(block, "cd  \r\nnext");
}

// Formatting and line commands store a line from its own stored text; with Trim Lines on
// the old text must not go before the new one is copied from it.
TEST(TextBuffer, ALineStoredFromItsOwnTextIsTrimmedNotLost)
{
    struct Row {
        const char* name;
        bool withLength;
        bool wholeLineUndo;
    } rows[] = {
        {"PutLine", false, false},
        {"PutLineLen", true, false},
        {"PutLine while whole lines are recorded", false, true},
        {"PutLineLen while whole lines are recorded", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto buffer = NewTextBuffer();
        buffer->TableOnly = true;
        BufferSettings.TrimLines = false;
        buffer->PutLine(0, "first");
        buffer->PutLine(1, "keep these words   ");
        BufferSettings.TrimLines = true;
        if (row.wholeLineUndo)
            buffer->BeginLineUndo();
        const char* own = buffer->GetLineText(1);
        // The stored text has 16 characters and 3 blanks. A length of 17 takes in one blank, so
        // the trimming has work to do in this form as well.
        if (row.withLength)
            EXPECT_TRUE(buffer->PutLineLen(1, own, 17));
        else
            EXPECT_TRUE(buffer->PutLine(1, own));
        EXPECT_EQ(Text(*buffer, 1), "keep these words");
        EXPECT_EQ(buffer->LineCount, 2);
        if (row.wholeLineUndo) {
            buffer->EndLineUndo();
            buffer->TableOnly = false;
            buffer->LoadLine(buffer->CurLine);
            EXPECT_EQ(buffer->Undo(), 2);
            EXPECT_EQ(DocumentText(*buffer), "first\nkeep these words   \n");
        }
    }
}

TEST(TextBuffer, PutLineLenStoresTheGivenLengthWithoutMarkingLineStored)
{
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    const char block[] = "first\nsecond";
    EXPECT_TRUE(buffer->PutLineLen(0, block, 5));
    // Offset 6 skips the 5 characters of "first" and the line break, so lines can be stored
    // straight from one block of text without terminators.
    EXPECT_TRUE(buffer->PutLineLen(1, block + 6, 6));
    EXPECT_EQ(Text(*buffer, 0), "first");
    EXPECT_EQ(Text(*buffer, 1), "second");
    EXPECT_FALSE(buffer->LineStored);
    EXPECT_FALSE(buffer->PutLineLen(16000001, block, 5));
}

TEST(TextBuffer, CurrentLineReadsFromLineBufferUnlessTableOnly)
{
    auto buffer = NewTextBuffer();
    LoadDocument(*buffer, "alpha\nbeta\n");
    EXPECT_EQ(buffer->LineCount, 2);
    EXPECT_EQ(std::string(buffer->LineBuffer), "alpha");
    EXPECT_EQ(buffer->CurLen, 5);

    std::strcpy(buffer->LineBuffer, "ALPHA!");  // edited, not stored yet
    // An edit made directly in LineBuffer has to set CurLen as well; nothing else does it here.
    buffer->CurLen = 6;
    EXPECT_EQ(Text(*buffer, 0), "ALPHA!");
    buffer->TableOnly = true;
    EXPECT_EQ(Text(*buffer, 0), "alpha") << "bulk operations read the table";
    buffer->TableOnly = false;

    // The protocol: store the caret line before another line is loaded into the buffer.
    buffer->PutLine(buffer->CurLine, buffer->LineBuffer);
    buffer->CurLine = 1;
    EXPECT_TRUE(buffer->LoadLine(1));
    EXPECT_EQ(buffer->BufferedLine, 1);
    EXPECT_EQ(buffer->CurLen, 4);
    EXPECT_EQ(DocumentText(*buffer), "ALPHA!\nbeta\n");

    // The line number is clamped and the false result tells the caller so, yet the buffer is still
    // loaded, here with an empty line.
    EXPECT_FALSE(buffer->LoadLine(16000005)) << "beyond MaxLines loads line MaxLines";
    EXPECT_EQ(buffer->BufferedLine, 16000000);
    EXPECT_EQ(buffer->CurLen, 0);
}

TEST(TextBuffer, InsertAndDeleteLinesAtStartMiddleAndEnd)
{
    struct Row {
        const char* name;
        LONG at;
        LONG insert;   // lines inserted at `at`, or
        LONG remove;   // lines deleted from `at`
        const char* expected;
    } rows[] = {
        {"insert at the start", 0, 2, 0, "\n\na\nb\nc\n"},
        {"insert in the middle", 1, 1, 0, "a\n\nb\nc\n"},
        {"insert before the final empty line", 3, 2, 0, "a\nb\nc\n\n\n"},
        {"delete at the start", 0, 0, 1, "b\nc\n"},
        {"delete in the middle", 1, 0, 1, "a\nc\n"},
        {"delete the last line", 2, 0, 1, "a\nb\n"},
        {"delete past the end stops at the last line", 1, 0, 99, "a\n"},
        {"delete from the final empty line does nothing", 3, 0, 1, "a\nb\nc\n"},
        {"delete every line", 0, 0, 3, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto buffer = NewTextBuffer();
        LoadDocument(*buffer, "a\nb\nc\n");
        buffer->TableOnly = true;
        if (row.insert)
            EXPECT_TRUE(buffer->InsertLines(row.at, row.insert));
        else
            buffer->DeleteLines(row.at, row.remove);
        EXPECT_EQ(DocumentText(*buffer), row.expected);
        // Deleting moves later lines down, and the slots they leave must be cleared, or old text
        // would come back when the document grows again.
        for (LONG line = buffer->LineCount; line < buffer->LineCount + 4; ++line)
            EXPECT_EQ(Text(*buffer, line), "<null>") << "every slot from LineCount on is empty";
    }
}

TEST(TextBuffer, ShiftingLinesAcrossBlockBoundariesKeepsEveryText)
{
    auto buffer = NewTextBuffer();
    FillNumbered(*buffer, 66000);
    buffer->TableOnly = true;
    ASSERT_TRUE(buffer->InsertLines(200, 70000 - 66000 + 3));  // shifts past 256 and 65,536
    const LONG shift = 70000 - 66000 + 3;
    EXPECT_EQ(buffer->LineCount, 66000 + shift);
    for (LONG i = 0; i < 66000; ++i) {
        LONG at = i < 200 ? i : i + shift;
        // An assertion that stops the test, as one wrong shift could otherwise report tens of
        // thousands of lines.
        ASSERT_EQ(Text(*buffer, at), std::to_string(i)) << "line " << i;
    }
    EXPECT_EQ(Text(*buffer, 200), "<null>");
    EXPECT_EQ(Text(*buffer, 200 + shift - 1), "<null>");

    buffer->DeleteLines(200, shift);
    for (LONG i = 0; i < 66000; ++i)
        ASSERT_EQ(Text(*buffer, i), std::to_string(i)) << "line " << i;
    EXPECT_EQ(buffer->LineCount, 66000);
    EXPECT_EQ(Text(*buffer, 66000), "<null>");
}

TEST(TextBuffer, InsertingIntoOneEmptyLineMovesNothing)
{
    auto buffer = NewTextBuffer();
    // The count grows from 0 to 3 and the change is marked although no text is stored.
    EXPECT_TRUE(buffer->InsertLines(0, 3));
    EXPECT_EQ(buffer->LineCount, 3);
    EXPECT_EQ(buffer->ChangeBits, 4);
}

TEST(TextBuffer, TooManyLinesIsRefusedWithItsMessage)
{
    BoxRecorder boxes;
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    buffer->PutLine(15999990, "x");
    ASSERT_EQ(buffer->LineCount, 15999991);
    buffer->ChangeBits = 0;

    // 15,999,991 + 9 is exactly 16,000,000 and is refused, while 8 more gives 15,999,999 and is
    // allowed. Inserting thus stops one line short of the count that PutLine can reach. The
    // refusal must leave the count and the change bits untouched.
    EXPECT_FALSE(buffer->InsertLines(15999990, 9)) << "16,000,000 lines would be reached";
    EXPECT_EQ(buffer->LineCount, 15999991);
    EXPECT_EQ(buffer->ChangeBits, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel - Error");
    EXPECT_EQ(boxes.Boxes()[0].Text, "Maximal Number of Lines is Exceeded.");
    EXPECT_EQ(boxes.Boxes()[0].BeepsBefore, 1);

    EXPECT_TRUE(buffer->InsertLines(15999990, 8));
    EXPECT_EQ(buffer->LineCount, 15999999);
    // The text moved by the 8 inserted lines, from 15,999,990 to 15,999,998.
    EXPECT_EQ(Text(*buffer, 15999998), "x");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(TextBuffer, TrimEmptyTailDropsEmptyLinesAtTheEnd)
{
    auto buffer = NewTextBuffer();
    LoadDocument(*buffer, "text\n\n\n");
    ASSERT_EQ(buffer->LineCount, 3);
    buffer->TrimEmptyTail();
    EXPECT_EQ(buffer->LineCount, 3) << "Trim Files off";

    BufferSettings.TrimFiles = true;
    buffer->CurLine = 3;
    buffer->CurCol = 4;
    buffer->LoadLine(3);
    buffer->TrimEmptyTail();
    EXPECT_EQ(buffer->LineCount, 1);
    EXPECT_EQ(buffer->CurLine, 1) << "the caret comes back into the document";
    EXPECT_EQ(buffer->CurCol, 0);
    EXPECT_EQ(DocumentText(*buffer), "text\n");

    std::strcpy(buffer->LineBuffer, "typed");  // a caret line with text is kept
    buffer->CurLen = 5;
    buffer->InsertLines(1, 2);
    buffer->CurLine = 3;
    std::strcpy(buffer->LineBuffer, "typed");
    buffer->TrimEmptyTail();
    EXPECT_EQ(buffer->LineCount, 3);
}

TEST(TextBuffer, ColumnRangeAndLineEndMode)
{
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    buffer->PutLine(0, "12345678");
    buffer->CurCol = 3;
    // The longest line of 8 gives 7, and a caret beyond it at 20 gives 19: the larger of the two
    // less one. A new buffer has 0 for both and still reports 1.
    EXPECT_EQ(buffer->GetColumnRange(), 7);
    buffer->CurCol = 20;
    EXPECT_EQ(buffer->GetColumnRange(), 19);

    BufferSettings.DefaultLineEnd = 3;
    buffer->LineEndMode = 1;
    // The buffer's own mode 1 gives way to the default 3 until KeepOwnLineEnds is set.
    EXPECT_EQ(buffer->GetLineEndMode(), 3);
    buffer->KeepOwnLineEnds = true;
    EXPECT_EQ(buffer->GetLineEndMode(), 1);
}

TEST(TextBuffer, IsBlankText)
{
    EXPECT_TRUE(IsBlankText(nullptr));
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("   "));
    // Only spaces count as blank; a tab makes the line one with content.
    EXPECT_FALSE(IsBlankText(" \t "));
    EXPECT_FALSE(IsBlankText("  x"));
}

TEST(TextBuffer, MissingTableBlockReadsAsEmptyAndIsReportedOnce)
{
    BoxRecorder boxes;
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    InjectHeapFailure(0);
    EXPECT_TRUE(buffer->PutLine(70000, "lost"));
    EXPECT_TRUE(buffer->PutLine(70001, "lost too"));
    InjectHeapFailure(-1);
    EXPECT_EQ(Text(*buffer, 70000), "<null>");
    // The slot can be dereferenced even where no block exists. It must still hold null after the
    // failed stores, or the lost text would show up at other lines.
    EXPECT_EQ(*buffer->GetLineSlot(16000005), nullptr) << "the placeholder still reads empty";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of Memory: Cannot Initialize High Text Segment."});
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel - Fatal Error");
    EXPECT_EQ(boxes.Boxes()[0].BeepsBefore, 2);
    EXPECT_EQ(boxes.Boxes()[0].BeepsAfter, 2);

    buffer->PutLine(70000, "kept");
    EXPECT_EQ(Text(*buffer, 70000), "kept") << "the next allocation that succeeds works";
}

TEST(TextBuffer, LineThatCannotBeStoredReadsEmpty)
{
    BoxRecorder boxes;
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    // Stored before the heap fails so that the block for the first 256 lines exists. The failure
    // below then hits the text itself, which has a message of its own.
    buffer->PutLine(0, "short");
    std::string longLine(2000, 'x');
    InjectHeapFailure(0);
    buffer->PutLine(1, longLine.c_str());
    InjectHeapFailure(-1);
    EXPECT_EQ(Text(*buffer, 1), "<null>");
    EXPECT_EQ(buffer->LineCount, 2) << "LineCount moves as if the text had been stored";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of Memory: Cannot Update the Line."});
    buffer->PutLine(1, longLine.c_str());
    EXPECT_EQ(Text(*buffer, 1), longLine);
}

TEST(TextBuffer, OptionsAreReadFromTheSettingsRecordsOnceTheyExist)
{
    auto buffer = NewTextBuffer();
    buffer->TableOnly = true;
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    Settings.LayoutSettings->TrimLines = 1;
    Settings.LayoutSettings->TrimFiles = 1;
    Settings.ConversionTableSet->DefaultLineEnd = 2;
    Settings.Preferences->UndoBufferSize = 1234;
    Settings.Preferences->ReadonlyUndoBuffer = 56;

    buffer->PutLine(0, "ab  ");
    EXPECT_EQ(Text(*buffer, 0), "ab") << "Trim Lines";
    // Set by hand to add two lines without text, which trimming then removes again.
    buffer->LineCount = 3;
    buffer->TrimEmptyTail();
    EXPECT_EQ(buffer->LineCount, 1) << "Trim Files";
    EXPECT_EQ(buffer->GetLineEndMode(), 2);
    EXPECT_EQ(UndoMemoryLimit(0), 1234);
    EXPECT_EQ(UndoMemoryLimit(2), 56) << "read-only";

    Settings.LayoutSettings->TrimLines = 0;
    buffer->PutLine(1, "cd  ");
    EXPECT_EQ(Text(*buffer, 1), "cd  ") << "a changed option holds at once";
    // The records are global and take the place of BufferSettings while they exist, so they must
    // not outlive this test.
    FreeSettingsRecords();
}
