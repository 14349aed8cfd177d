// The editor view: the caret kept on whole cells of a small window, the position history, the
// cells, lines and spans that are repainted, the display messages and the selection helpers.
// The view runs in a test document window over a plain frame, on a fixed cell of 8 x 16
// pixels with a left margin of 3, so that every pixel can be computed.
#include "core/services/CommandIds.h"
#include "core/highlight/DefaultHighlighting.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/settings/SettingsRecords.h"
#include "editor/EditorWindow.h"
#include "editor/SelectionSpan.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowPaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int Margin = 3;
// Ten whole columns after the margin and a part of one; five whole lines and a part of one.
constexpr int ClientWidth = Margin + 10 * CellWidth + 5;
// The client area is 88 x 87 pixels. 88 / 8 gives 11 columns, but (88 - 3) / 8 gives 10, so a test
// can tell the scroller's page from the columns that are wholly visible beside the margin.
constexpr int ClientHeight = 5 * CellHeight + 7;

class TestFrame : public Window {
public:
    TestFrame() : Window(nullptr, "frame")
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = Attr.Y = 0;
        Attr.W = 800;
        Attr.H = 600;
    }
    // The table is built on the first call from the base class's table and this class's own
    // entries. Handlers() is the virtual way to it, so a message sent to the window finds the
    // additions of the derived class.
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(Window::ClassHandlers(), {On(UM_SYNC, &TestFrame::Sync, "sync")});
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
    int Syncs = 0;

private:
    // The count shows that a message sent to the document got as far as the frame. The result 77
    // is a marker: a test can see whether the frame's answer is handed back to the sender.
    void Sync(Message& m)
    {
        ++Syncs;
        m.Result = 77;
    }
};

// The view layer with the handlers that later layers give it, recording their calls.
class TestDocument : public EditorWindow {
public:
    TestDocument(Window* parent, int width, int height) : EditorWindow(parent, "doc")
    {
        // The client area asked for, with the scroll bars beside and below it.
        Attr.Style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
        // The window has neither border nor caption, so the two scroll bars are all that separates
        // its size from its client area. Adding their widths gives exactly the client pixels asked
        // for.
        Attr.W = width + GetSystemMetrics(SM_CXVSCROLL);
        Attr.H = height + GetSystemMetrics(SM_CYHSCROLL);
    }
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(EditorWindow::ClassHandlers(), {
            On(CommandKey(CM_LINE_TO_CENTER), &TestDocument::LineToCenter, "centre"),
            On(CommandKey(CM_CLEAR), &TestDocument::Clear, "clear"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
    // Copies HasFocus at the time of the call, since the view may change it for the length of the
    // call and put it back before the test can look.
    void UpdateStatus(bool force) override { StatusCalls.push_back({force, HasFocus}); }

    struct StatusCall {
        bool Force;
        bool HasFocus;
    };
    std::vector<StatusCall> StatusCalls;
    int Centred = 0;
    std::vector<bool> ClearedWithWrap;

private:
    void LineToCenter(Message&) { ++Centred; }
    // Deletes a selection that lies within one line: anchor 1 and caret 4 in "abcdef" remove three
    // characters from column 1 and leave "aef". The line numbers are not looked at, so a test must
    // keep both ends on the caret line. WrapMode is noted first, as it stands during the deletion.
    void Clear(Message&)
    {
        ClearedWithWrap.push_back(WrapMode);
        Buffer.DeleteText(std::min(Buffer.CurCol, Buffer.AnchorCol), std::abs(Buffer.CurCol - Buffer.AnchorCol));
        Buffer.CurCol = std::min(Buffer.CurCol, Buffer.AnchorCol);
    }
};

// Compares edge by edge, so that a failure names the edge and both values.
void ExpectSameRect(const RECT& area, const RECT& expected)
{
    EXPECT_EQ(area.left, expected.left);
    EXPECT_EQ(area.top, expected.top);
    EXPECT_EQ(area.right, expected.right);
    EXPECT_EQ(area.bottom, expected.bottom);
}

std::string NumberedLines(int count, int width)
{
    std::string text;
    for (int line = 0; line < count; ++line) {
        for (int c = 0; c < width; ++c)
            text += static_cast<char>('a' + (line + c) % 26);
        text += '\n';
    }
    return text;
}

class EditorViewTest : public WindowsTest {
protected:
    // Freeing the records before allocating gives a test fresh settings, whatever an earlier one
    // changed. The font metrics and the margin must be set before Open, because the new window is
    // measured by them, and the frame must exist before it can make the document as its child.
    void SetUp() override
    {
        WindowsTest::SetUp();
        FreeSettingsRecords();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.EditorFont->Metrics.tmAveCharWidth = CellWidth;
        Settings.EditorFont->Metrics.tmHeight = CellHeight;
        Settings.Preferences->LeftMargin = Margin;
        FrameAlive = true;
        frame = std::make_unique<TestFrame>();
        ASSERT_TRUE(frame->Create());
        FrameHandle = frame->Handle;
        Open(ClientWidth, ClientHeight, NumberedLines(40, 60));
    }
    // doc is a plain pointer to a child made by the frame, so it is dropped here and not deleted.
    // The settings records go after the windows that read them.
    void TearDown() override
    {
        doc = nullptr;
        frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
        WindowsTest::TearDown();
    }

    // Replaces the document, so a reference to the old Buffer must not be used after this call.
    // LoadDocument changes the buffer alone; UpdateCaret then brings the view into step, and
    // ValidateRect empties the update area so that a test sees just the repaints it causes itself.
    void Open(int width, int height, const std::string& text)
    {
        if (doc)
            doc->ShutDownWindow();
        doc = frame->MakeChild<TestDocument>(width, height);
        ASSERT_TRUE(doc->Create());
        LoadDocument(doc->Buffer, text);
        doc->ActiveChild = true;
        doc->UpdateCaret();
        ValidateRect(doc->Handle, nullptr);
    }

    // The buffer is moved first, because UpdateCaret takes the new position from it when it
    // scrolls the view, keeps the history and marks cells for repainting.
    void MoveAndUpdate(LONG col, LONG line)
    {
        doc->Buffer.MoveTo(col, line);
        doc->UpdateCaret();
    }

    // GetUpdateRect gives the rectangle around the whole update region, so two separate cells
    // would come back as one area with the gap between them. With nothing to repaint the rectangle
    // is empty, which the tests check as right <= left.
    RECT UpdateArea()
    {
        RECT r{};
        GetUpdateRect(doc->Handle, &r, FALSE);
        return r;
    }
    // The pixels of a range of cells with their one-pixel border, within the client area.
    RECT Cells(LONG col1, LONG line1, LONG col2, LONG line2) const
    {
        RECT client;
        GetClientRect(doc->Handle, &client);
        LONG x = doc->Scroller->XPos, y = doc->Scroller->YPos;
        RECT cells{static_cast<int>((col1 - x) * CellWidth + Margin - 1), static_cast<int>((line1 - y) * CellHeight - 1),
                   static_cast<int>((col2 - x) * CellWidth + Margin + CellWidth + 1),
                   static_cast<int>((line2 - y) * CellHeight + CellHeight + 1)};
        // The clipping lets a test pass column 100 for "up to the right edge". On the left, column
        // 0 of an unscrolled view begins at pixel 2, so a whole-width expectation still leaves out
        // the first two pixels of the margin.
        return RECT{std::max(cells.left, 0), std::max(cells.top, 0), std::min(cells.right, client.right),
                    std::min(cells.bottom, client.bottom)};
    }

    // The caret's cell lies wholly inside the client area.
    void ExpectCaretCellShownWhole()
    {
        // Holds for a document opened at the standard client size, since the limits are the
        // constants. With XPos 0, column 9 ends at pixel 83 and fits into 88; column 10 would end
        // at 91.
        const TextBuffer& b = doc->Buffer;
        int x = doc->ColumnToX(b.CurCol), y = doc->LineToY(b.CurLine);
        EXPECT_GE(x, Margin);
        EXPECT_LE(x + CellWidth, ClientWidth) << "caret column " << b.CurCol << ", first column " << doc->Scroller->XPos;
        EXPECT_GE(y, 0);
        EXPECT_LE(y + CellHeight, ClientHeight) << "caret line " << b.CurLine << ", first line " << doc->Scroller->YPos;
    }

    std::unique_ptr<TestFrame> frame;
    TestDocument* doc = nullptr;
};

TEST_F(EditorViewTest, GeometryFollowsTheFontAndTheMargin)
{
    EXPECT_EQ(doc->Scroller->XPage, (ClientWidth) / CellWidth);
    EXPECT_EQ(doc->GetVisibleColumns(), 10) << "the margin cuts into the eleventh column";
    EXPECT_EQ(doc->GetVisibleLines(), 5);
    EXPECT_EQ(doc->ColumnToX(2), Margin + 16);
    EXPECT_EQ(doc->LineToY(3), 48);
    // Half a cell is added before dividing: x = 6 gives (6 - 3 + 4) / 8 = 0, and x = 7 gives 8 / 8
    // = 1.
    struct Case {
        int X;
        LONG Column;
    };
    // A point in the right half of a cell gives the next column boundary.
    for (Case c : {Case{0, 0}, Case{Margin + 3, 0}, Case{Margin + 4, 1}, Case{Margin + 11, 1}, Case{Margin + 12, 2}})
        EXPECT_EQ(doc->XToColumn(c.X), c.Column) << c.X;
    EXPECT_EQ(doc->YToLine(CellHeight - 1), 0);
    EXPECT_EQ(doc->YToLine(CellHeight), 1);

    Settings.Preferences->LeftMargin = 50;
    EXPECT_EQ(doc->GetLeftMargin(), CellWidth - 1) << "a margin wider than a character";
    // 16 - 20 would be -4; the height stops at 0, and YToLine then returns the pixel position
    // unchanged.
    Settings.EditorFont->ExtraLineSpacing = -20;
    EXPECT_EQ(doc->GetLineHeight(), 0) << "never below 0";
    EXPECT_EQ(doc->YToLine(100), 100) << "and no division by it";

    // With the frame gone the conversions answer 0 and do not measure. The flag is shared with the
    // other tests and with TearDown, so it is set back at the end.
    FrameAlive = false;
    EXPECT_EQ(doc->ColumnToX(5), 0);
    EXPECT_EQ(doc->XToColumn(40), 0);
    FrameAlive = true;
}

TEST_F(EditorViewTest, CaretMovesKeepItOnWholeCellsAndJumpsEnterTheHistory)
{
    struct Move {
        const char* What;
        LONG Col, Line;
        LONG XPos, YPos;
        bool NewEntry;
    };
    const Move moves[] = {
        {"one column right", 1, 0, 0, 0, false},
        {"to the last whole column", 9, 0, 0, 0, true},
        {"one past the right edge", 10, 0, 1, 0, false},
        {"to the last whole line", 10, 4, 1, 0, true},
        {"onto the partly shown line", 10, 5, 1, 1, false},
        {"far down", 10, 39, 1, 35, true},
        {"to the empty last line", 10, 40, 1, 36, false},
        {"left of the first column", 0, 40, 0, 36, true},
        {"to the top", 0, 0, 0, 0, true},
        {"to the end of a long line", 59, 0, 50, 0, true},
        {"back one, still in view", 58, 0, 50, 0, false},
        {"to the first shown column", 50, 0, 50, 0, true},
        {"one left of the first column", 49, 0, 49, 0, false},
        {"up one line from below", 49, 6, 49, 2, true},
        {"up again within the view", 49, 2, 49, 2, true},
        {"above the first line", 49, 1, 49, 1, false},
    };
    CreateCaret(doc->Handle, 0, 2, CellHeight);  // as the window does when it gains the focus
    doc->CaretCreated = true;
    // Counted from the index found here, because opening the document has already run an update.
    LONG index = doc->HistoryIndex;
    for (const Move& m : moves) {
        SCOPED_TRACE(m.What);
        MoveAndUpdate(m.Col, m.Line);
        EXPECT_EQ(doc->Scroller->XPos, m.XPos);
        EXPECT_EQ(doc->Scroller->YPos, m.YPos);
        ExpectCaretCellShownWhole();
        if (m.NewEntry)
            index = (index + 1) % PositionHistorySize;
        ASSERT_EQ(doc->HistoryIndex, index);
        // Checked after steps as well as jumps: the current entry has to follow the caret and the
        // scroll position even when no new entry was made.
        const PositionMark& entry = doc->PositionHistory[static_cast<std::size_t>(index)];
        EXPECT_EQ(entry.CaretCol, m.Col);
        EXPECT_EQ(entry.CaretLine, m.Line);
        EXPECT_EQ(entry.XPos, m.XPos);
        EXPECT_EQ(entry.YPos, m.YPos);
        EXPECT_EQ(GetScrollPos(doc->Handle, SB_VERT), m.YPos);
        EXPECT_EQ(GetScrollPos(doc->Handle, SB_HORZ), m.XPos);
        EXPECT_EQ(doc->PreferredColumn, m.Col);
    }
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(doc->CaretX, Margin);
    EXPECT_EQ(doc->CaretY, 0) << "an I-bar of the font's height at the top of its row";
    EXPECT_EQ(caret.x, doc->CaretX);
    EXPECT_EQ(caret.y, doc->CaretY);

    // Only the window that owns the caret moves it.
    doc->CaretCreated = false;
    MoveAndUpdate(50, 3);
    GetCaretPos(&caret);
    EXPECT_EQ(caret.y, 0);
    DestroyCaret();
}

TEST_F(EditorViewTest, StepsNeverAddEntriesAndTheSixtyFifthJumpOverwritesTheOldest)
{
    LONG start = doc->HistoryIndex;
    for (LONG col = 1; col <= 30; ++col)
        MoveAndUpdate(col, 0);  // the view follows one column at a time
    for (LONG line = 1; line <= 12; ++line)
        MoveAndUpdate(30, line);
    EXPECT_EQ(doc->HistoryIndex, start);
    EXPECT_EQ(doc->PositionHistory[static_cast<std::size_t>(start)].CaretLine, 12);

    for (int jump = 1; jump <= 65; ++jump)
        MoveAndUpdate(0, jump % 2 ? 20 : 2);
    EXPECT_EQ(doc->HistoryIndex, (start + 65) % PositionHistorySize);
    EXPECT_EQ(doc->PositionHistory[static_cast<std::size_t>((start + 1) % 64)].CaretLine, 20) << "jump 65 overwrote jump 1";

    // The jumps left the caret in column 0. A PreferredColumn that is still 0 after the move to
    // column 5 shows that the flag held it. The flag serves one update, so it has to be set anew
    // before each vertical move.
    doc->KeepPreferredColumn = true;
    MoveAndUpdate(5, 2);
    EXPECT_EQ(doc->PreferredColumn, 0) << "kept for a vertical move";
    EXPECT_FALSE(doc->KeepPreferredColumn) << "and cleared by the update";
}

TEST_F(EditorViewTest, ACaretMoveRepaintsOnlyTheOldAndTheNewCell)
{
    MoveAndUpdate(2, 1);
    ValidateRect(doc->Handle, nullptr);
    MoveAndUpdate(3, 1);
    // The two cells touch, so their bounding rectangle has no gap and contains no cell that did
    // not change.
    RECT expected = Cells(2, 1, 3, 1);
    RECT area = UpdateArea();
    ExpectSameRect(area, expected);

    ValidateRect(doc->Handle, nullptr);
    doc->UpdateCaret();
    RECT none = UpdateArea();
    EXPECT_TRUE(none.right <= none.left) << "nothing moved, nothing repainted";
}

TEST_F(EditorViewTest, OnlyTheChangedColumnsOfTheCaretLineAreRepainted)
{
    struct Edit {
        const char* What;
        void (*Apply)(TextBuffer&);
        LONG First, Last;  // repainted columns, -1: none
    };
    // A shift reaches the end of the longer text. Inserting gives "abcXdef", where the blank
    // column 6 now holds the f; deleting column 4 gives "abcdf", where column 5 turns blank.
    const Edit edits[] = {
        {"overwrite one character", [](TextBuffer& b) { b.OverwriteChar(3, 'X'); }, 3, 3},
        {"insert shifts the rest", [](TextBuffer& b) { b.InsertChar(3, 'X'); }, 3, 6},
        {"delete shifts the rest", [](TextBuffer& b) { b.DeleteChar(4); }, 4, 5},
        {"overwrite with the same character", [](TextBuffer& b) { b.OverwriteChar(2, b.LineBuffer[2]); }, -1, -1},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.What);
        Open(ClientWidth, ClientHeight, "abcdef\nxyz\n");
        MoveAndUpdate(3, 0);
        // The snapshot must be taken before the edit, since RepaintChangedLine finds the changed
        // columns by comparing the line with it. The update area is emptied next, so that the
        // caret move above does not count.
        doc->SnapshotLine();
        ValidateRect(doc->Handle, nullptr);
        e.Apply(doc->Buffer);
        doc->RepaintChangedLine();
        RECT area = UpdateArea();
        if (e.First < 0) {
            EXPECT_TRUE(area.right <= area.left);
            continue;
        }
        RECT expected = Cells(e.First, 0, e.Last, 0);
        ExpectSameRect(area, expected);
    }
}

TEST_F(EditorViewTest, WithHighlightingAColumnWhoseStyleChangedIsRepaintedToo)
{
    FillDefaultHighlighting(*Settings.HighlightingSet);
    struct Case {
        bool Highlighting;
        LONG Last;
    };
    // "ab cd" becomes "ab\cd": only column 2 holds another character, but "cd" is now part
    // of a control word.
    for (Case c : {Case{false, 2}, Case{true, 4}}) {
        SCOPED_TRACE(c.Highlighting);
        Settings.Preferences->Highlighting = c.Highlighting;
        Open(ClientWidth, ClientHeight, "ab cd efg\n");
        doc->ShortName = "paper.tex";
        MoveAndUpdate(2, 0);
        doc->SnapshotLine();
        ValidateRect(doc->Handle, nullptr);
        // The line becomes "ab\cd efg". The control word runs from column 2 up to the space in
        // column 5, so the repaint ends with column 4 when highlighting is on and with column 2
        // when it is off.
        doc->Buffer.OverwriteChar(2, '\\');
        doc->RepaintChangedLine();
        RECT area = UpdateArea();
        EXPECT_EQ(area.left, Cells(2, 0, 2, 0).left);
        EXPECT_EQ(area.right, Cells(c.Last, 0, c.Last, 0).right);
    }
}

TEST_F(EditorViewTest, TheSnapshotCoversWideWindowsPastColumnTwoHundredFiftyFive)
{
    // 400 whole columns fit, so column 350 is in view without scrolling. The line is longer than
    // the window and made of one letter, so the Z is the only difference from the snapshot.
    Open(Margin + 400 * CellWidth, ClientHeight, std::string(1000, 'q') + "\n");
    MoveAndUpdate(350, 0);
    doc->SnapshotLine();
    ValidateRect(doc->Handle, nullptr);
    doc->Buffer.OverwriteChar(350, 'Z');
    doc->RepaintChangedLine();
    RECT area = UpdateArea();
    EXPECT_EQ(area.left, Cells(350, 0, 350, 0).left);
    EXPECT_EQ(area.right, Cells(350, 0, 350, 0).right) << "one cell, not everything from column 255";
}

// With spell-as-you-type leaving the current word alone, the update visits the line and
// column the caret left to re-mark them; the visit leaves the text and the caret as they were.
TEST_F(EditorViewTest, RemarkingTheWordsLeftKeepsTheTextAndTheCaret)
{
    Open(ClientWidth, ClientHeight, "alpha beta\ngamma delta\n");
    // The option lives outside the fixture and is switched back at the end. The checks in between
    // are EXPECTs, which do not leave the test early and skip that.
    ViewSettings.IgnoreUncompletedCurrentWord = true;
    TextBuffer& b = doc->Buffer;
    MoveAndUpdate(3, 0);
    b.InsertChar(3, 'X');  // typed into the caret line, not yet stored
    struct Move {
        const char* What;
        LONG Col, Line;
    };
    for (Move m : {Move{"to another line", 2, 1}, Move{"along the line", 8, 1}, Move{"back up", 0, 0}}) {
        SCOPED_TRACE(m.What);
        MoveAndUpdate(m.Col, m.Line);
        EXPECT_EQ(b.CurCol, m.Col);
        EXPECT_EQ(b.CurLine, m.Line);
        // LineBuffer and CurLen must belong to the same line again after the visit. DocumentText
        // reads the caret line from LineBuffer, so a wrong line left there would also show up in
        // the text below.
        EXPECT_EQ(b.CurLen, static_cast<LONG>(std::strlen(b.LineBuffer)));
        EXPECT_EQ(DocumentText(b), "alpXha beta\ngamma delta\n");
    }
    ViewSettings.IgnoreUncompletedCurrentWord = false;
}

TEST_F(EditorViewTest, AStreamSelectionWithoutExtentDisappearsAtTheNextUpdate)
{
    TextBuffer& b = doc->Buffer;
    MoveAndUpdate(4, 2);
    // Mode -1 is a selection that has been started but not fixed, with its anchor at column 4. The
    // later SetSelectionMode(b, 0) turns it into mode 1 and does not clear it.
    doc->StartSelection();
    EXPECT_EQ(b.SelectionMode, -1);
    MoveAndUpdate(7, 2);
    SetSelectionMode(b, 0);  // the pending selection is fixed
    EXPECT_EQ(b.SelectionMode, 1);
    doc->UpdateCaret();
    EXPECT_EQ(b.SelectionMode, 1) << "a selection with an extent stays";

    MoveAndUpdate(4, 2);  // back onto the anchor
    EXPECT_EQ(b.SelectionMode, 0);

    // A column block of mode 1 stays even on its anchor.
    SetSelectionMode(b, 1);
    b.ColumnBlock = 1;
    doc->UpdateCaret();
    EXPECT_EQ(b.SelectionMode, 1);
}

TEST_F(EditorViewTest, GrowingASelectionRepaintsTheBandBetweenItsOldAndNewEnd)
{
    TextBuffer& b = doc->Buffer;
    MoveAndUpdate(2, 1);
    SetSelectionMode(b, 1);
    b.CurCol = 5;
    b.PaintedEndLine = 1;
    b.PaintedEndCol = 5;  // as painting left it
    doc->UpdateCaret();
    ValidateRect(doc->Handle, nullptr);

    struct Step {
        const char* What;
        LONG Col, Line;
        LONG Col1, Line1, Col2, Line2;  // the cells repainted, -1 for the whole width (from column 0)
    };
    const Step steps[] = {
        {"along the line", 8, 1, 5, 1, 8, 1},
        {"down two lines", 3, 3, -1, 1, -1, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        MoveAndUpdate(s.Col, s.Line);
        RECT area = UpdateArea();
        RECT expected = Cells(s.Col1 < 0 ? 0 : s.Col1, s.Line1, s.Col2 < 0 ? 100 : s.Col2, s.Line2);
        ExpectSameRect(area, expected);
        EXPECT_EQ(b.SelectionMode, 1);
        // The test validates the window where the program would paint it, so it records the
        // painted end itself. Otherwise the next band would be measured from an old end.
        b.PaintedEndLine = b.CurLine;
        b.PaintedEndCol = b.CurCol;
        ValidateRect(doc->Handle, nullptr);
    }
}

TEST_F(EditorViewTest, InvalidateLinesCoversTheSelectedLinesOrTheGivenOnes)
{
    TextBuffer& b = doc->Buffer;
    struct Case {
        const char* What;
        LONG AnchorCol, AnchorLine, CaretCol, CaretLine;
        LONG Line1, Col1, Line2, Col2;  // the arguments
        LONG Left, Top, Right, Bottom;  // the cells repainted, -1 for the whole width
    };
    // In these cases a Line2 of -1 means the lines of the selection, even when Line1 is 0, and -1
    // for the columns too narrows it to the selected columns. When both lines are given, the
    // selection does not count, and columns 7 and 9 do not narrow the band.
    const Case cases[] = {
        {"the selected columns of the caret line", 2, 2, 5, 2, -1, -1, -1, -1, 2, 2, 5, 2},
        {"the selected lines", 3, 1, 4, 4, -1, 0, -1, 0, -1, 1, -1, 4},
        {"the same, upwards", 4, 4, 3, 1, 0, 0, -1, 0, -1, 1, -1, 4},
        {"less the last line when the selection ends at its column 0", 3, 1, 0, 4, -1, 0, -1, 0, -1, 1, -1, 3},
        {"the given lines", 3, 1, 4, 4, 2, 7, 3, 9, -1, 2, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MoveAndUpdate(c.CaretCol, c.CaretLine);
        // The selection is set up after the caret update, so that the update does not treat it as
        // a change and the area checked below comes from InvalidateLines alone.
        b.AnchorCol = c.AnchorCol;
        b.AnchorLine = c.AnchorLine;
        b.SelectionMode = 1;
        ValidateRect(doc->Handle, nullptr);
        doc->InvalidateLines(c.Line1, c.Col1, c.Line2, c.Col2);
        RECT area = UpdateArea();
        RECT expected = Cells(c.Left < 0 ? 0 : c.Left, c.Top, c.Right < 0 ? 100 : c.Right, c.Bottom);
        ExpectSameRect(area, expected);
        b.SelectionMode = 0;
    }
}

TEST_F(EditorViewTest, SetPositionCentresOnlyLinesOfTheDocument)
{
    PostMessage(doc->Handle, UM_SET_POSITION, 7, 25);
    RunUntilIdle();
    EXPECT_EQ(doc->Centred, 1);
    EXPECT_EQ(doc->Buffer.CurCol, 7);
    EXPECT_EQ(doc->Buffer.CurLine, 25);
    ExpectCaretCellShownWhole();

    ValidateRect(doc->Handle, nullptr);
    PostMessage(doc->Handle, UM_SET_POSITION, 3, 41);  // beyond LineCount
    RunUntilIdle();
    EXPECT_EQ(doc->Centred, 1) << "not centred";
    EXPECT_EQ(doc->Buffer.CurLine, 25);
    EXPECT_EQ(doc->Buffer.CurCol, 7);
}

TEST_F(EditorViewTest, StatusIsReportedByTheActiveChildOrWhileABoxHoldsTheWindow)
{
    doc->StatusCalls.clear();
    MoveAndUpdate(1, 1);
    ASSERT_EQ(doc->StatusCalls.size(), 1u);
    EXPECT_FALSE(doc->StatusCalls[0].Force);

    doc->ActiveChild = false;
    MoveAndUpdate(2, 1);
    EXPECT_EQ(doc->StatusCalls.size(), 1u) << "an inactive window reports nothing";
    // This flag lets an inactive window report again. HasFocus is true during the call and false
    // afterwards, as the two checks below show.
    doc->ActionRunning = true;
    MoveAndUpdate(3, 1);
    ASSERT_EQ(doc->StatusCalls.size(), 2u);
    EXPECT_TRUE(doc->StatusCalls[1].HasFocus) << "reported as if it had the focus";
    EXPECT_FALSE(doc->HasFocus);

    FrameAlive = false;
    // The flag must be cleared even when the update does nothing else, or it would hold the column
    // at some later, unrelated move.
    doc->KeepPreferredColumn = true;
    MoveAndUpdate(9, 9);
    EXPECT_EQ(doc->StatusCalls.size(), 2u) << "nothing while the frame is gone";
    EXPECT_FALSE(doc->KeepPreferredColumn);
    FrameAlive = true;
}

TEST_F(EditorViewTest, DisplayMessagesFromTheFrame)
{
    // A new font: new units, a new page, everything repainted.
    Settings.EditorFont->Metrics.tmAveCharWidth = 10;
    Settings.EditorFont->Metrics.tmHeight = 20;
    // The line height becomes 20 + 4 = 24, so the page shrinks to 87 / 24 = 3 lines.
    Settings.EditorFont->ExtraLineSpacing = 4;
    SendMessage(doc->Handle, UM_FONT_CHANGED, 0, 0);
    EXPECT_EQ(doc->Scroller->XUnit, 10);
    EXPECT_EQ(doc->Scroller->YUnit, 24);
    EXPECT_EQ(doc->Scroller->YPage, ClientHeight / 24);
    RECT area = UpdateArea();
    EXPECT_EQ(area.right - area.left, ClientWidth);
    EXPECT_EQ(area.bottom - area.top, ClientHeight);

    Settings.Preferences->VerticalScrollBars = 0;
    Settings.Preferences->HorizontalScrollBars = 1;
    doc->StatusCalls.clear();
    SendMessage(doc->Handle, UM_SCROLLBARS_CHANGED, 0, 0);
    EXPECT_FALSE(doc->Scroller->HasVScrollBar);
    EXPECT_TRUE(doc->Scroller->HasHScrollBar);
    ASSERT_EQ(doc->StatusCalls.size(), 1u) << "through UM_REPAINT";
    EXPECT_TRUE(doc->StatusCalls[0].Force);

    // A value other than -1 is planted first, so that the check can tell a reset from a field that
    // was never touched.
    doc->LastSystemWindowColor = 0x123456;
    SendMessage(doc->Handle, UM_COLORS_CHANGED, 0, 0);
    EXPECT_EQ(doc->LastSystemWindowColor, -1);
    // A window class names a system colour as its background by the colour's index plus 1.
    EXPECT_EQ(GetClassWord(doc->Handle, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);

    // The frame's handler ran once, but its 77 does not come back: the document's own result stays
    // 0.
    EXPECT_EQ(SendMessage(doc->Handle, UM_SYNC, 0, 0), 0);
    EXPECT_EQ(frame->Syncs, 1);
}

TEST_F(EditorViewTest, MouseModesCaptureAndChooseTheCursor)
{
    struct Case {
        int Mode;
        bool Captured;
        HCURSOR Cursor;
    };
    // Modes 2 and 6 capture the mouse. Each is followed by a mode that does not, so the table
    // checks the release of the capture as well as its start.
    const Case cases[] = {
        {2, true, LoadCursor(0, IDC_ARROW)},  // program cursors not loaded here: the arrow
        {0, false, LoadCursor(0, IDC_IBEAM)},
        {6, true, LoadCursor(0, IDC_ARROW)},
        {1, false, LoadCursor(0, IDC_ARROW)},
        {-1, false, LoadCursor(0, IDC_ARROW)},
    };
    for (const Case& c : cases) {
        doc->SetMouseMode(c.Mode);
        EXPECT_EQ(GetCapture() == doc->Handle, c.Captured) << c.Mode;
        EXPECT_EQ(GetCursor(), c.Cursor) << c.Mode;
        EXPECT_EQ(doc->MouseMode, c.Mode);
    }
    doc->SetMouseMode(3);
    doc->Selecting = true;
    doc->SetMouseMode(0);
    EXPECT_EQ(GetCapture(), doc->Handle) << "a selection being made keeps the capture";
    doc->Selecting = false;
    doc->DragTimerActive = true;
    doc->SetMouseMode(4);
    doc->SetMouseMode(1);
    EXPECT_FALSE(doc->DragTimerActive) << "the auto-scroll timer stops";
}

TEST_F(EditorViewTest, AutomaticWrapAppliesToParagraphLinesInWrapMode)
{
    LaTeXModeSettings& mode = *Settings.LaTeXModeSettings;
    mode.Options[TexCommentsOption] = mode.Options[BreakCharactersOption] = 1;
    mode.CommentString = "%";
    mode.BreakCharacters = "\\";
    // The set is derived from BreakCharacters and the options, so it has to be rebuilt after they
    // change and before a line is judged.
    RebuildBreakCharSet(mode);
    Open(ClientWidth, ClientHeight, "Text of a paragraph.\n indented text\ntext % comment\n\\section{A}\n\n");
    doc->ShortName = "a.tex";
    struct Case {
        LONG Line;
        bool Wrap, Indented;
        bool Applies;
    };
    const Case cases[] = {
        {0, true, false, true},  {0, false, false, false}, {1, true, false, false}, {1, true, true, true},
        {2, true, false, false}, {3, true, false, false},  {4, true, false, false},
    };
    for (const Case& c : cases) {
        doc->WrapMode = c.Wrap;
        Settings.LayoutSettings->FormatIndentedLines = c.Indented;
        MoveAndUpdate(0, c.Line);
        EXPECT_EQ(c.Applies, doc->AutoWrapApplies()) << "line " << c.Line << (c.Wrap ? "" : ", wrap off");
    }
    doc->ShortName = "a.txt";
    mode.Filters[1] = ".tex";  // comments only in TeX files
    MoveAndUpdate(0, 2);
    doc->WrapMode = true;
    EXPECT_TRUE(doc->AutoWrapApplies()) << "the per cent sign begins no comment in another type";
}

TEST_F(EditorViewTest, InputReplacesASelectionOnlyWhenTheUserAsksOrItIsABullet)
{
    struct Case {
        const char* What;
        const char* Line;
        bool Overwrite;
        LONG Anchor, Caret;
        const char* After;
    };
    // The literals are split after \x7f because a hex escape would otherwise take the b as another
    // digit. The bullet is deleted when it stands just left of the caret: with anchor 1 and caret
    // 2 it does, but selected backwards the caret is at 1 and the a stands there.
    const Case cases[] = {
        {"option on", "abcdef", true, 1, 4, "aef"},
        {"option off", "abcdef", false, 1, 4, "abcdef"},
        {"a bullet under the caret's left", "a\x7f" "b", false, 1, 2, "ab"},
        {"a bullet selected backwards", "a\x7f" "b", false, 2, 1, "a\x7f" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open(ClientWidth, ClientHeight, std::string(c.Line) + "\n");
        Settings.Preferences->OverwriteSelection = c.Overwrite;
        TextBuffer& b = doc->Buffer;
        MoveAndUpdate(c.Anchor, 0);
        SetSelectionMode(b, 1);
        b.CurCol = c.Caret;
        doc->WrapMode = true;
        // The argument is the wrap mode for the deletion alone. WrapMode was set to true just
        // before, so the value noted by Clear and the one found afterwards must differ.
        doc->DeleteSelectionForInput(false);
        EXPECT_STREQ(b.LineBuffer, c.After);
        EXPECT_EQ(b.SelectionMode, 0) << "cleared in every case";
        EXPECT_TRUE(doc->WrapMode) << "the wrap mode comes back";
        // Empty in the cases that delete nothing. Open makes a new document for each case, so
        // entry 0 belongs to the current one.
        if (!doc->ClearedWithWrap.empty()) {
            EXPECT_FALSE(doc->ClearedWithWrap[0]) << "deleted with the wrap mode asked for";
        }
    }
}

} // namespace
