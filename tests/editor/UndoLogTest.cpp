/*
 * Edits small documents, then undoes and redoes the edits and checks the text, the caret and the
 * linked list of undo records. Undo and Redo return 2 when they changed the text, 1 when they only
 * brought the caret back to the place of the change, and -1 when nothing is left. Undone records
 * stay in the list for Redo until a new edit discards them. Records between a group's begin and
 * end are replayed in one step, and a byte limit trims the list from its oldest end. ChangeBits
 * tells whether the text may differ from the file: 0 for unmodified, 4 in the cases that must read
 * as modified.
 */
#include "editor/BufferSettings.h"
#include "tests/editor/EditActions.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"
#include "winapi/kernel/Heap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Counts the whole list, so the begin and end records of groups are included, and so are undone
// records.
int RecordCount(const TextBuffer& buffer)
{
    int count = 0;
    for (const UndoRecord* r = buffer.UndoFirst; r; r = r->Next)
        ++count;
    return count;
}

// Gives the first saved line only, and an empty string when the record holds no text.
std::string Saved(const UndoRecord* record)
{
    return record->SavedLines && record->SavedLines->Text ? record->SavedLines->Text : "";
}

// A view that remembers the scroll position the buffer asks for.
class FakeView : public BufferView {
public:
    void GetScrollPos(WORD& x, LONG& y) override { x = X, y = Y; }
    void ScrollTo(WORD x, LONG y) override { X = x, Y = y; }
    void BeginBusyPhase() override { ++BusyPhases; }
    WORD X = 0;
    LONG Y = 0;
    int BusyPhases = 0;
};
}

TEST(UndoLog, TypingMergesIntoOneRunAndUndoShowsThePlaceFirst)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one\ntwo\n");
    GoTo(*b, 3, 0);
    Type(*b, "abc");
    EXPECT_EQ(RecordCount(*b), 1);
    EXPECT_EQ(b->Undo(), 2) << "the caret is still after the c";
    EXPECT_EQ(DocumentText(*b), "one\ntwo\n");
    EXPECT_EQ(b->CurCol, 3);

    EXPECT_EQ(b->Redo(), 2);
    EXPECT_EQ(DocumentText(*b), "oneabc\ntwo\n");
    // Moving the caret away makes the next Undo take two calls: the first only returns to column
    // 6, behind the three letters typed at column 3.
    GoTo(*b, 1, 1);
    EXPECT_EQ(b->Undo(), 1) << "first back behind the c";
    EXPECT_EQ(b->CurLine, 0);
    EXPECT_EQ(b->CurCol, 6);
    EXPECT_EQ(DocumentText(*b), "oneabc\ntwo\n");
    EXPECT_EQ(b->Undo(), 2);
    EXPECT_EQ(DocumentText(*b), "one\ntwo\n");
}

TEST(UndoLog, DeletionRunsKeepTheTextInLineOrder)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "abcdefg\n");
    GoTo(*b, 5, 0);
    // Backspace removes e, d and c in that order, yet the record must hold "cde" and the leftmost
    // column, 5 - 3 = 2.
    Backspace(*b, 3);
    ASSERT_EQ(b->Undo(), 2);  // closes the run, then undoes it
    const UndoRecord* run = b->UndoFirst;
    EXPECT_EQ(run->Code, UndoCode::RunInserted) << "undone: it now inserts again on redo";
    EXPECT_EQ(run->Pos, 2);
    EXPECT_EQ(run->Count, 3);
    EXPECT_EQ(DocumentText(*b), "abcdefg\n");
    b->Redo();
    EXPECT_EQ(run->Code, UndoCode::RunDeleted);
    EXPECT_EQ(Saved(run), "cde");

    auto f = NewTextBuffer();
    LoadDocument(*f, "abcdefg\n");
    GoTo(*f, 2, 0);
    // Deleting forward leaves the caret at column 2, so Pos stays at the starting column and the
    // letters already come in line order.
    DeleteKey(*f, 3);
    Type(*f, "!");  // another kind of edit closes the run
    const UndoRecord* forward = f->UndoFirst;
    EXPECT_EQ(forward->Code, UndoCode::RunDeleted);
    EXPECT_EQ(forward->Pos, 2);
    EXPECT_EQ(forward->Count, 3);
    EXPECT_EQ(Saved(forward), "cde");
}

TEST(UndoLog, ANewChangeDiscardsTheUndoneRecords)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "x\n");
    GoTo(*b, 1, 0);
    Type(*b, "a");
    Enter(*b);
    Type(*b, "b");
    UndoAll(*b);
    EXPECT_TRUE(b->CanRedo());
    // Typing drops the three undone records. The byte total is then one bare record, since a run
    // of inserted text saves no text while it is not undone.
    Type(*b, "c");
    EXPECT_FALSE(b->CanRedo());
    EXPECT_EQ(RecordCount(*b), 1);
    EXPECT_EQ(b->UndoBytes, UndoRecordBytes);
}

TEST(UndoLog, RedoWithNothingUndoneWarnsAndKeepsThePosition)
{
    BoxRecorder boxes;
    auto b = NewTextBuffer();
    LoadDocument(*b, "x\n");
    Type(*b, "a");
    EXPECT_EQ(b->Redo(), -1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No further REDO information available."});
    // The refused Redo moved nothing, so this Undo works at once and does not have to show the
    // place first.
    EXPECT_EQ(b->Undo(), 2);
    EXPECT_EQ(DocumentText(*b), "x\n");
    EXPECT_EQ(b->Undo(), -1);
    EXPECT_EQ(boxes.Texts().back(), "No further UNDO information available.");
}

TEST(UndoLog, UndoingASplitJoinsAtTheColumnOfEnter)
{
    // Declared before the buffer, so that it outlives the buffer's Scroller pointer to it.
    FakeView view;
    auto b = NewTextBuffer();
    b->Scroller = &view;
    LoadDocument(*b, "abcdef\n");
    GoTo(*b, 2, 0);
    view.Y = 7;
    Enter(*b);
    EXPECT_EQ(DocumentText(*b), "ab\ncdef\n");
    // Scrolling after the edit must not matter: Undo brings back the 7 noted at Enter, not this 9.
    view.Y = 9;
    EXPECT_EQ(b->Undo(), 2) << "the caret is where Enter left it";
    EXPECT_EQ(DocumentText(*b), "abcdef\n");
    EXPECT_EQ(b->CurLine, 0);
    EXPECT_EQ(b->CurCol, 2);
    EXPECT_EQ(view.Y, 7) << "the scroll position before the change comes back";
}

// Undo can leave the final line with a stored copy of the text LineBuffer holds. Editing that
// line, splitting it and joining it back must not bring the old copy up as an extra line.
TEST(UndoLog, AFinalLineRestoredByUndoLeavesNoGhostLine)
{
    struct Row {
        const char* name;
        const char* document;
        std::function<void(TextBuffer&)> restore;  // leaves the typed final line " {{" or "xy"
        const char* edited;
    } rows[] = {
        {"undoing Enter at the end of the typed final line", "a\n",
         [](TextBuffer& b) {
             GoTo(b, 0, 1);
             Type(b, "xy");
             Enter(b);
             EXPECT_EQ(b.Undo(), 2);
         },
         "a\nx\n"},
        {"undoing a group begun before the typed final line was stored", "",
         [](TextBuffer& b) {
             Type(b, "xy");
             b.BeginUndoGroup();
             // Typed text stays in LineBuffer until PutLine stores it. Storing and deleting the
             // line inside the group makes Undo bring the stored line back, while the typing
             // itself was recorded before the group began.
             b.PutLine(b.CurLine, b.LineBuffer);
             b.DeleteLines(0, 1);
             b.LoadLine(b.CurLine);
             b.EndUndoGroup();
             EXPECT_EQ(b.Undo(), 2);
         },
         "x\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto b = NewTextBuffer();
        LoadDocument(*b, row.document);
        const std::string original = DocumentText(*b);
        row.restore(*b);
        GoTo(*b, 2, b->CurLine);
        Backspace(*b);  // "xy" becomes "x"
        Enter(*b);      // at its end
        Backspace(*b);  // and joined back
        EXPECT_EQ(DocumentText(*b), row.edited);
        GoTo(*b, 0, 0);
        EXPECT_EQ(DocumentText(*b), row.edited) << "once the caret line is stored";
        UndoAll(*b);
        EXPECT_EQ(DocumentText(*b), original);
    }
}

TEST(UndoLog, UndoingAGroupRestoresLineCountInOneStep)
{
    FakeView view;
    auto b = NewTextBuffer();
    b->Scroller = &view;
    LoadDocument(*b, "a\nb\n");
    b->BeginUndoGroup();
    GoTo(*b, 1, 0);
    Enter(*b);
    Enter(*b);
    Type(*b, "new");
    b->EndUndoGroup();
    EXPECT_EQ(b->LineCount, 4);
    EXPECT_EQ(b->Undo(), 2);
    EXPECT_EQ(b->LineCount, 2);
    EXPECT_EQ(DocumentText(*b), "a\nb\n");
    EXPECT_EQ(view.BusyPhases, 1) << "a group is replayed inside the busy state";
    EXPECT_FALSE(b->CanUndo());
    EXPECT_EQ(b->Redo(), 2);
    EXPECT_EQ(DocumentText(*b), "a\n\nnew\nb\n");
}

TEST(UndoLog, AnEmptyGroupLeavesNoRecordAndNoReferenceToIt)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "a\nb\n");
    b->BeginUndoGroup();
    b->EndUndoGroup();
    // Ending an empty group takes its begin record out again, so UndoGroupBegin must be cleared
    // too or it would point to a removed record.
    EXPECT_EQ(b->UndoFirst, nullptr);
    EXPECT_EQ(b->UndoGroupBegin, nullptr);

    // A full group, then an empty one: trimming must still find the full group's begin.
    b->BeginLineUndo();
    b->PutLine(0, std::string(500, 'a').c_str());
    b->EndLineUndo();
    b->BeginUndoGroup();
    b->EndUndoGroup();
    EXPECT_EQ(b->UndoGroupBegin, nullptr);
    BufferSettings.UndoBufferSize = 10;
    b->InsertLines(0, 1);  // over budget: trims, never inside the current group
    // The begin, line change and end of the full group, plus the inserted line: nothing was
    // dropped in spite of the limit of 10.
    EXPECT_EQ(RecordCount(*b), 4);
    EXPECT_EQ(b->UndoFirst->Code, UndoCode::GroupBegin);
}

TEST(UndoLog, TrimmingDropsWholeGroupsFromTheOldestEnd)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "a\nb\nc\nd\n");
    GoTo(*b, 0, 4);  // the lines changed below are not the caret line
    for (int i = 0; i < 3; ++i) {
        b->BeginLineUndo();
        b->PutLine(i, std::string(200, char('p' + i)).c_str());
        b->PutLine(i, std::string(300, char('q' + i)).c_str());
        b->EndLineUndo();
    }
    // Both PutLine calls on a line share one record, which keeps only the text before the first
    // call: one letter and its terminator, 2 bytes. The long new texts do not count.
    const LONG group = 3 * UndoRecordBytes + SavedNodeBytes + 2;  // begin, one-line record, end
    ASSERT_EQ(b->UndoBytes, 3 * group);
    // Dropping one of the three groups leaves 2 * group bytes, one below the limit, so trimming
    // stops there. The 7 records are two groups of three and the newly opened begin.
    BufferSettings.UndoBufferSize = 2 * group + 1;
    b->BeginLineUndo();
    EXPECT_EQ(RecordCount(*b), 7) << "the oldest group went, whole";
    EXPECT_EQ(b->UndoFirst->Code, UndoCode::GroupBegin);
    EXPECT_EQ(b->TrimmedBytes, group);

    BufferSettings.UndoBufferSize = 1;
    b->PutLine(3, "changed");
    b->EndLineUndo();
    EXPECT_EQ(RecordCount(*b), 3) << "the open group is never dropped";
    UndoAll(*b);
    EXPECT_EQ(DocumentText(*b), std::string(300, 'q') + "\n" + std::string(300, 'r') + "\n" +
                                    std::string(300, 's') + "\nd\n");
    EXPECT_EQ(b->ChangeBits, 4) << "trimmed: the original text cannot come back";
}

TEST(UndoLog, UndoAllClearsTheChangeBitsOnlyWithoutSaveOrTrim)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "text\n");
    Type(*b, "ab");
    UndoAll(*b);
    EXPECT_EQ(b->ChangeBits, 0);

    Type(*b, "cd");
    // Together with the cleared ChangeBits this leaves the buffer as after a save, so undoing back
    // to "text" goes past the saved state.
    b->SavedSinceLoad = true;
    b->ChangeBits = 0;
    Type(*b, "e");
    UndoAll(*b);
    EXPECT_EQ(DocumentText(*b), "text\n");
    EXPECT_EQ(b->ChangeBits, 4) << "the saved file holds \"cdtext\"";
}

TEST(UndoLog, UndoAllEndsWhenTrimmingTheTailRemovedTheRecordedLines)
{
    BoxRecorder boxes;
    BufferSettings.TrimFiles = true;
    auto b = NewTextBuffer();
    BufferSettings.TrimFiles = true;
    LoadDocument(*b, "a\n");
    GoTo(*b, 0, 1);
    Enter(*b);
    Enter(*b);
    Enter(*b);
    // A save stores the caret line and trims the empty lines at the end, with no record.
    b->PutLine(b->CurLine, b->LineBuffer);
    // The log still holds the three line breaks, but the lines they refer to are gone.
    b->TrimEmptyTail();
    b->SavedSinceLoad = true;
    ASSERT_EQ(b->LineCount, 1);
    int calls = UndoAll(*b);
    // Each of the three records may need one call to show its place and one to undo it. The bound
    // catches a loop that keeps returning to a place that no longer exists.
    EXPECT_LE(calls, 8);
    EXPECT_FALSE(b->CanUndo());
    // The caret may stand on the line after the last counted one, as it did before the first
    // Enter.
    EXPECT_TRUE(b->CurLine <= b->LineCount);
    b->PutLine(b->CurLine, b->LineBuffer);
    b->TrimEmptyTail();
    EXPECT_EQ(DocumentText(*b), "a\n");
    RedoAll(*b);
    EXPECT_FALSE(b->CanRedo());
}

// Undo inside an open group (a macro dialog's, say) resets the depth: the group's begin
// stays without an end. Trimming and the group walks must stop at the current record and at
// the ends of the list.
TEST(UndoLog, AGroupLeftOpenByUndoIsTrimmedAndWalkedSafely)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "a\nb\n");
    b->BeginUndoGroup();
    GoTo(*b, 1, 0);
    Type(*b, "x");
    GoTo(*b, 0, 1);
    EXPECT_EQ(b->Undo(), 1) << "only shows the place";
    Type(*b, "y");
    // Undo has already reset the depth, so this call adds no end record and the begin stays alone.
    b->EndUndoGroup();
    EXPECT_EQ(b->UndoFirst->Code, UndoCode::GroupBegin);
    BufferSettings.UndoBufferSize = 1;
    Enter(*b);  // trims the lone begin and the x, never the current record
    // The typed y and the split remain. The record of the x is gone, so undoing everything stops
    // at "ax".
    EXPECT_EQ(RecordCount(*b), 2);
    const std::string final = DocumentText(*b);
    EXPECT_EQ(final, "axy\n\nb\n");
    UndoAll(*b);
    EXPECT_EQ(DocumentText(*b), "ax\nb\n");
    RedoAll(*b);
    EXPECT_EQ(DocumentText(*b), final);

    // High enough that nothing is trimmed below, so the walks meet the unfinished group itself.
    BufferSettings.UndoBufferSize = 1000000;
    b->BeginUndoGroup();
    Type(*b, "z");
    b->Undo();               // inside the open group again
    b->EndUndoGroup();
    b->BeginUndoGroup();
    Enter(*b);
    b->EndUndoGroup();
    UndoAll(*b);
    EXPECT_EQ(DocumentText(*b), "ax\nb\n");
    RedoAll(*b);
    EXPECT_FALSE(b->CanRedo());
}

// The blanks that pad a line are not recorded, so they can make a line too long for a join
// that Undo replays. The refused step leaves the text unlike the file: it must read modified.
TEST(UndoLog, AnUndoRefusedAtTheLineLimitNeverReadsAsUnmodified)
{
    BoxRecorder boxes;
    // The limit is 12 characters a line. Undoing the Q leaves "01234" and five blanks, 10
    // characters, and joining "56789" to them would make 15.
    auto b = NewTextBuffer(12);
    LoadDocument(*b, "0123456789\n");
    GoTo(*b, 5, 0);
    Enter(*b);
    GoTo(*b, 10, 0);
    Type(*b, "Q");  // "01234" padded with five blanks
    const std::string edited = DocumentText(*b);
    UndoAll(*b);
    EXPECT_EQ(DocumentText(*b), "01234     \n56789\n") << "the join would pass the limit";
    EXPECT_EQ(b->ChangeBits, 4);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Text Line Buffer Length is Exceeded."});
    RedoAll(*b);
    EXPECT_EQ(DocumentText(*b), edited);
}

TEST(UndoLog, OutOfMemoryStopsRecordingButNeverReadsAsUnmodified)
{
    BoxRecorder boxes;
    auto b = NewTextBuffer();
    LoadDocument(*b, "text\n");
    InjectHeapFailure(0);
    Type(*b, "a");
    // The failure is switched off before the checks, which need memory themselves.
    InjectHeapFailure(-1);
    EXPECT_EQ(DocumentText(*b), "atext\n") << "the edit itself goes on";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of Memory: Unable to Extend UNDO Buffer."});
    // Memory is available again, but recording stays off: an Undo of later edits alone could not
    // lead back to the loaded text.
    Type(*b, "b");
    EXPECT_EQ(b->UndoFirst, nullptr) << "nothing more is recorded";
    EXPECT_EQ(b->Undo(), -1);
    EXPECT_EQ(b->ChangeBits, 4);
}

TEST(UndoLog, WholeLineRecordsKeepEachLinesFirstText)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one\ntwo\n");
    b->BeginLineUndo();
    // The rounds alternate between two lines, and later rounds must not overwrite what the first
    // one saved; otherwise Undo would bring back "first 1" and not "one".
    for (int i = 0; i < 3; ++i) {
        b->PutLine(0, ("first " + std::to_string(i)).c_str());
        b->PutLine(1, ("second " + std::to_string(i)).c_str());
    }
    b->EndLineUndo();
    ASSERT_EQ(RecordCount(*b), 3) << "consecutive line changes share one record";
    int nodes = 0;
    // The line record is the second in the list, behind the group's begin, and has one node for
    // each changed line.
    for (const SavedLineNode* n = b->UndoFirst->Next->SavedLines; n; n = n->Next)
        ++nodes;
    EXPECT_EQ(nodes, 2);
    b->Undo();
    EXPECT_EQ(DocumentText(*b), "one\ntwo\n");
}
