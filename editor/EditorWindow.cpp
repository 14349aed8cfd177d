/*
 * Turns a text buffer and a scroller into a scrolling view: it converts between cells and pixels,
 * invalidates the cells that changed, and keeps caret, selection and status in step. Moves change
 * the buffer first; UpdateCaret then repaints the old and new caret cells, scrolls the caret into
 * view, settles the selection and reports the status. For a change within the caret line,
 * SnapshotLine must run before it and RepaintChangedLine after it, so that only the span that
 * differs is invalidated. Colours, font and preferences come from the shared Settings object,
 * whose parts may be absent, so the code has a fallback or an early return for that.
 */
#include "editor/EditorWindow.h"

#include "core/delimiters/TexPredicates.h"
#include "core/services/Busy.h"
#include "core/services/CaretGeometry.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "framework/MdiClient.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/base/Text.h"
#include "winapi/user/Timer.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

ViewSettingsRecord ViewSettings;

namespace {
// Columns and lines beyond any document: "to the edge of the view".
constexpr LONG FarColumn = INT32_MAX / 2;
constexpr LONG ScannedColumnsPerCall = 255;

// Clamping to half the int range leaves callers room to add margins and cell sizes without
// overflow. Column 1,000,000,000 at 8 pixels gives 8,000,000,000, which becomes 1,073,741,823.
int ToPixels(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN / 2, INT_MAX / 2)); }

const TEXTMETRIC* EditorMetrics() { return Settings.EditorFont ? &Settings.EditorFont->Metrics : nullptr; }

bool HighlightingOn() { return Settings.Preferences && Settings.Preferences->Highlighting; }

bool InSelection(LONG column, LONG caret, LONG anchor, LONG mode)
{
    // Both ends count as inside, whichever comes first: with the caret at 7 and the anchor at 3,
    // columns 3 to 7 are selected.
    return mode != 0 && column >= std::min(caret, anchor) && column <= std::max(caret, anchor);
}

// The width of the character at a column: 2 on a double-byte lead byte.
char CharacterWidth(const char* text, LONG column)
{
    return static_cast<char>(AnsiNext(text + column) - (text + column));
}
}

EditorWindow::EditorWindow(Window* parent, LPCSTR title)
    : MdiChild(parent, title), Buffer(0, DefaultMaxLineLength), Scroller(std::make_unique<::Scroller>(this, 1, 1, 1, 1)),
      mdiChild_(dynamic_cast<MdiClient*>(parent) != nullptr)
{
    // The parent's type decides once whether Create and DefaultProcessing take the MDI path. Under
    // any other parent the window is a plain visible child that starts with an empty rectangle.
    if (!mdiChild_) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    }
    // This member is the buffer's link back to the window, not the ::Scroller object: through it
    // the buffer reaches GetScrollPos, ScrollTo and the busy-phase methods below.
    Buffer.Scroller = this;
    Buffer.FileNameRef = FileName.c_str();
    Buffer.SecondNameRef = ShortName.c_str();
}

EditorWindow::~EditorWindow()
{
    // The handle saved by SetupWindow is compared, so the test does not depend on Handle still
    // being set. Zero means that the window was never set up and has nothing to withdraw.
    if (Settings.FindSettings && createdHandle_ != 0 && Settings.FindSettings->StartWindow == createdHandle_)
        Settings.FindSettings->StartWindow = 0;
}

bool EditorWindow::Live() const { return FrameAlive && Ready; }

// ---- Coordinates --------------------------------------------------------------------------

int EditorWindow::GetAverageCharWidth() const
{
    const TEXTMETRIC* tm = EditorMetrics();
    // Never below 1, because the column conversions divide by it.
    return tm ? std::max<int>(1, tm->tmAveCharWidth) : 1;
}

int EditorWindow::GetLineHeight() const
{
    const TEXTMETRIC* tm = EditorMetrics();
    if (!tm)
        return 0;
    // This can be 0, with no font or with a large negative extra spacing, so code that divides by
    // the height must raise it to 1 first, as YToLine does.
    return std::max(0, tm->tmHeight + Settings.EditorFont->ExtraLineSpacing);
}

int EditorWindow::GetLeftMargin() const
{
    int margin = Settings.Preferences ? Settings.Preferences->LeftMargin : 0;
    // The margin stays narrower than one character: at a width of 8, a preference of 20 becomes 7.
    // The width's minimum of 1 keeps the upper bound from dropping below 0.
    return std::clamp(margin, 0, GetAverageCharWidth() - 1);
}

int EditorWindow::ColumnToX(LONG column) const
{
    if (!Live())
        return 0;
    // The subtraction and product are done in 64 bits so that far columns cannot overflow. With
    // XPos 10, width 8 and margin 3, column 12 lands at 2 * 8 + 3 = 19.
    return ToPixels((std::int64_t(column) - Scroller->XPos) * GetAverageCharWidth() + GetLeftMargin());
}

int EditorWindow::LineToY(LONG line) const
{
    if (!Live())
        return 0;
    return ToPixels((std::int64_t(line) - Scroller->YPos) * GetLineHeight());
}

LONG EditorWindow::XToColumn(int x) const
{
    if (!Live())
        return 0;
    int width = GetAverageCharWidth();
    // Rounds to the nearest column boundary, so a click in the right half of a character gives the
    // next column. With width 8, margin 3 and XPos 10, column 12 starts at x 19: x 22 still gives
    // 12, and x 23 gives 13.
    return (x + width / 2 - GetLeftMargin()) / width + Scroller->XPos;
}

LONG EditorWindow::YToLine(int y) const
{
    if (!Live())
        return 0;
    // Unlike XToColumn this does not round: a point anywhere in a row belongs to that row.
    return y / std::max(1, GetLineHeight()) + Scroller->YPos;
}

// The columns shown whole right of the left margin: the margin may cut into the last one.
LONG EditorWindow::GetVisibleColumns() const
{
    if (!Ready || !Handle)
        return 0;
    RECT client;
    GetClientRect(Handle, &client);
    return std::max(0, client.right - client.left - GetLeftMargin()) / GetAverageCharWidth();
}

LONG EditorWindow::GetVisibleLines() const { return Ready ? Scroller->YPage : 0; }

// ---- Repainting ---------------------------------------------------------------------------

void EditorWindow::InvalidateRange(bool erase, LONG col1, LONG line1, LONG col2, LONG line2)
{
    if (!Live() || !Handle)
        return;
    const ::Scroller& s = *Scroller;
    // The range is cut to the view plus one cell on each side, which also brings FarColumn down to
    // a usable value. With XPos 10 and XPage 80, columns 0 to FarColumn become 9 to 91, and the
    // step below then starts them at 8.
    col1 = std::max(col1, s.XPos - 1);
    line1 = std::max(line1, s.YPos - 1);
    col2 = std::min(col2, s.XPos + s.XPage + 1);
    line2 = std::min(line2, s.YPos + s.YPage + 1);
    if (s.XPos > 0 && col1 > 0)
        --col1;
    if (col1 <= col2 && line1 <= line2) {
        RECT rect{ColumnToX(col1) - 1, LineToY(line1) - 1, ColumnToX(col2) + GetAverageCharWidth() + 1,
                  LineToY(line2) + GetLineHeight() + 1};
        InvalidateRect(Handle, &rect, erase);
    }
    // Painting without erasing leaves the old pixels, so the caret cell is erased anyway.
    if (!erase)
        InvalidateRange(true, Buffer.CurCol, Buffer.CurLine, Buffer.CurCol, Buffer.CurLine);
}

void EditorWindow::InvalidateFromLine(LONG line)
{
    InvalidateRange(true, 0, line, FarColumn, Scroller->YPos + Scroller->YPage + 1);
}

void EditorWindow::InvalidateLines(LONG line1, LONG col1, LONG line2, LONG col2)
{
    const TextBuffer& b = Buffer;
    // Four values of -1 ask for the selection; when it lies within one line, only the columns
    // between its ends are repainted.
    if (line1 == -1 && col1 == -1 && line2 == -1 && col2 == -1 && b.CurLine == b.AnchorLine) {
        InvalidateRange(true, std::min(b.CurCol, b.AnchorCol), b.CurLine, std::max(b.CurCol, b.AnchorCol), b.CurLine);
        return;
    }
    if (line1 < 0 || line2 < 0) {
        line1 = std::min(b.CurLine, b.AnchorLine);
        line2 = std::max(b.CurLine, b.AnchorLine);
        LONG endCol = b.CurLine > b.AnchorLine ? b.CurCol : b.AnchorCol;
        if (b.SelectionMode != 0 && line2 > line1 && endCol == 0)
            --line2;
    }
    InvalidateRange(true, 0, line1, FarColumn, line2);
}

void EditorWindow::RepaintAll()
{
    if (Live() && Handle)
        InvalidateRect(Handle, nullptr, TRUE);
}

// RepaintChangedLine compares columns XPos to XPos + XPage + 1, which is XPage + 2 of them. A
// narrower snapshot would make the last ones count as changed on each call.
LONG EditorWindow::SnapshotWidth() const { return std::max<LONG>(1, Scroller->XPage + 2); }

// The scanner stores at most 255 columns a call, so a wide view is scanned in pieces.
void EditorWindow::ScanLineStyles(LPCSTR text, LONG firstColumn, LONG count, HighlightStyle* styles)
{
    // Columns past the end of the text, or all of them when there is no highlighting set, keep
    // this value. The caller must provide room for count entries.
    std::fill(styles, styles + count, NoHighlightStyle);
    const HighlightingSet* set = Settings.HighlightingSet.get();
    if (!set || !text)
        return;
    LONG end = std::min<LONG>(firstColumn + count, static_cast<LONG>(strnlen(text, LineBufferSize)));
    HighlightStyle piece[ScannedColumnsPerCall + 1];
    // A text of 600 columns is scanned as 0 to 255, 255 to 510 and 510 to 600, each end excluded.
    // Every call gets the line from its start, but its results begin at index 0 of piece, hence
    // the shifted copy.
    for (LONG from = firstColumn; from < end; from += ScannedColumnsPerCall) {
        LONG to = std::min<LONG>(end, from + ScannedColumnsPerCall);
        ScanHighlightLine(*set, ShortName.c_str(), text, piece, from, to);
        std::copy(piece, piece + (to - from), styles + (from - firstColumn));
    }
}

// Records the caret line's visible cells and selection as the reference for RepaintChangedLine. It
// must run before the change, while the buffer still matches the screen. There is one snapshot per
// window, so a second call replaces the first.
void EditorWindow::SnapshotLine()
{
    if (!Live())
        return;
    const TextBuffer& b = Buffer;
    ::LineSnapshot& s = LineSnapshot;
    s.CaretCol = b.CurCol;
    s.AnchorCol = b.AnchorCol;
    s.Length = b.CurLen;
    s.SelectionMode = b.SelectionMode;
    s.FirstColumn = Scroller->XPos;
    LONG count = SnapshotWidth();
    LONG end = std::min<LONG>(b.CurLen, LineBufferSize - 1);
    s.Text.assign(static_cast<std::size_t>(count), '\0');
    // Empty Widths or Styles mean that they were not recorded; ColumnUnchanged then reports a
    // change if they are needed by the time of the comparison.
    s.Widths.clear();
    for (LONG i = 0; i < count && s.FirstColumn + i < end; ++i)
        s.Text[static_cast<std::size_t>(i)] = b.LineBuffer[s.FirstColumn + i];
    if (DoubleByteCharacters()) {
        s.Widths.assign(static_cast<std::size_t>(count), 1);
        for (LONG i = 0; i < count && s.FirstColumn + i < end; ++i)
            s.Widths[static_cast<std::size_t>(i)] = CharacterWidth(b.LineBuffer, s.FirstColumn + i);
    }
    s.Styles.clear();
    if (HighlightingOn()) {
        s.Styles.assign(static_cast<std::size_t>(count), NoHighlightStyle);
        ScanLineStyles(b.LineBuffer, s.FirstColumn, count, s.Styles.data());
    }
}

// Columns outside the snapshot (the view scrolled since) count as changed.
bool EditorWindow::ColumnUnchanged(LONG column, const std::vector<HighlightStyle>& styles) const
{
    const TextBuffer& b = Buffer;
    const ::LineSnapshot& s = LineSnapshot;
    // The snapshot is indexed from the old scroll position, the fresh styles from the current one.
    // If XPos was 10 and is now 12, column 15 is i = 5 and j = 3.
    LONG i = column - s.FirstColumn, j = column - Scroller->XPos;
    if (i < 0 || i >= static_cast<LONG>(s.Text.size()))
        return false;
    bool before = InSelection(column, s.CaretCol, s.AnchorCol, s.SelectionMode);
    bool after = InSelection(column, b.CurCol, b.AnchorCol, b.SelectionMode);
    if (before != after || (before && s.SelectionMode != b.SelectionMode))
        return false;
    // Two cells that both lie past the line's end look alike without comparing characters, and the
    // line buffer is not read there.
    bool beyondBefore = column >= s.Length, beyondAfter = column >= b.CurLen;
    if (beyondBefore != beyondAfter)
        return false;
    if (!beyondAfter) {
        if (s.Text[static_cast<std::size_t>(i)] != b.LineBuffer[column])
            return false;
        if (DoubleByteCharacters()
            && (s.Widths.empty() || s.Widths[static_cast<std::size_t>(i)] != CharacterWidth(b.LineBuffer, column)))
            return false;
    }
    if (HighlightingOn()) {
        if (s.Styles.empty() || j < 0 || j >= static_cast<LONG>(styles.size()))
            return false;
        if (s.Styles[static_cast<std::size_t>(i)] != styles[static_cast<std::size_t>(j)])
            return false;
    }
    return true;
}

void EditorWindow::RepaintChangedLine()
{
    if (!Live())
        return;
    std::vector<HighlightStyle> styles;
    if (HighlightingOn()) {
        styles.assign(static_cast<std::size_t>(SnapshotWidth()), NoHighlightStyle);
        ScanLineStyles(Buffer.LineBuffer, Scroller->XPos, SnapshotWidth(), styles.data());
    }
    LONG first = Scroller->XPos, last = Scroller->XPos + Scroller->XPage + 1;
    // Trims equal columns from both ends and repaints what is left as one span, even if it has
    // equal cells inside. Turning "abcd" into "abXcd" leaves columns 2 to 4: two changed
    // characters and one that was past the end.
    while (first <= last && ColumnUnchanged(first, styles))
        ++first;
    while (last >= first && ColumnUnchanged(last, styles))
        --last;
    if (first <= last)
        InvalidateRange(true, first, Buffer.CurLine, last, Buffer.CurLine);
}

void EditorWindow::InvalidateSelection(bool wholeLines)
{
    if (!Live())
        return;
    const TextBuffer& b = Buffer;
    // Only cells between the end painted last and the caret change their selected state, so the
    // repaint covers that stretch and leaves the anchor's side alone unless a case below widens
    // it.
    LONG endLine = b.PaintedEndLine, endCol = b.PaintedEndCol;
    LONG line1 = std::min(b.CurLine, endLine), line2 = std::max(b.CurLine, endLine);
    LONG col1 = 0, col2 = FarColumn;
    if (b.SelectionMode == 1 && b.ColumnBlock) {
        if (b.CurLine != endLine) {
            col1 = std::min({b.CurCol, endCol, b.AnchorCol});
            col2 = std::max({b.CurCol, endCol, b.AnchorCol});
        } else {
            line1 = std::min(line1, b.AnchorLine);
            line2 = std::max(line2, b.AnchorLine);
            col1 = std::min(b.CurCol, endCol);
            col2 = std::max(b.CurCol, endCol);
        }
    } else if (!wholeLines && b.CurLine == endLine) {
        col1 = std::min(b.CurCol, endCol);
        col2 = std::max(b.CurCol, endCol);
    }
    // Reaching back to the anchor covers the complete selection, which is needed when it
    // disappears or when a block changes in both directions.
    if (wholeLines) {
        line1 = std::min(line1, b.AnchorLine);
        line2 = std::max(line2, b.AnchorLine);
    }
    InvalidateRange(true, col1, line1, col2, line2);
}

// ---- Caret, status and selection ----------------------------------------------------------

void EditorWindow::UpdateCaret()
{
    // KeepPreferredColumn serves a single call, so it is cleared on this early way out too.
    if (!Live() || !Handle) {
        KeepPreferredColumn = false;
        return;
    }
    TextBuffer& b = Buffer;
    // HideCaret calls add up, so this one must be matched by the ShowCaret at the end; a return
    // between the two would leave the caret hidden.
    if (CaretCreated)
        HideCaret(Handle);
    // A flashed range is repainted once, at the next caret update. InvalidateRange takes inclusive
    // columns, so column 5 with width 2 means 5 to 6.
    if (FlashPending) {
        FlashPending = false;
        InvalidateRange(true, FlashRange.Col, FlashRange.Line, FlashRange.Col + FlashRange.Width - 1, FlashRange.Line);
    }
    bool colChanged = b.CurCol != LastCaretCol, lineChanged = b.CurLine != LastCaretLine;
    if (colChanged || lineChanged) {
        InvalidateRange(true, LastCaretCol, LastCaretLine, LastCaretCol, LastCaretLine);
        // This overwrites LineSnapshot, so a caller that took a snapshot before an edit must call
        // RepaintChangedLine before UpdateCaret. It also needs the old caret position, which is
        // replaced further down.
        if (ViewSettings.IgnoreUncompletedCurrentWord)
            RemarkWordsLeft(LastCaretCol, LastCaretLine, lineChanged);
    }
    // Scrolling comes before the pixel positions and the history entry below, because both depend
    // on the final XPos and YPos.
    KeepCaretInView();
    UpdateSelectionAfterMove(colChanged, lineChanged);
    LastCaretCol = b.CurCol;
    LastCaretLine = b.CurLine;
    if (colChanged || lineChanged)
        InvalidateRange(true, b.CurCol, b.CurLine, b.CurCol, b.CurLine);
    CaretX = static_cast<std::int16_t>(ColumnToX(b.CurCol));
    CaretY = LineToY(b.CurLine) + CaretTopOffset();
    // The system caret is the focus window's: only its owner may move it.
    if (CaretCreated)
        SetCaretPos(CaretX, static_cast<int>(CaretY));
    // A move that set KeepPreferredColumn retains the column remembered earlier, even if the caret
    // now stands elsewhere; any other update takes the caret's own column.
    if (!KeepPreferredColumn)
        PreferredColumn = static_cast<std::int16_t>(b.CurCol);
    if (ActiveChild) {
        UpdateStatus(false);
    } else if (ActionRunning || MessageBoxShowing()) {
        bool hadFocus = HasFocus;
        HasFocus = true;
        UpdateStatus(false);
        HasFocus = hadFocus;
    }
    NotePosition(PositionHistory, HistoryIndex, PositionMark{b.CurCol, b.CurLine, Scroller->XPos, Scroller->YPos});
    if (CaretCreated)
        ShowCaret(Handle);
    KeepPreferredColumn = false;
}

// The caret always ends on a cell that is shown whole: a row or column cut off at the edge
// does not count as shown.
void EditorWindow::KeepCaretInView()
{
    const TextBuffer& b = Buffer;
    // The ranges are refreshed first, as an edit may have changed the line count since the last
    // scroll.
    SetScrollRanges();
    LONG x = Scroller->XPos, y = Scroller->YPos;
    LONG columns = std::max<LONG>(1, GetVisibleColumns()), lines = std::max<LONG>(1, Scroller->YPage);
    // Scrolls no further than needed: with x 0, 80 columns and the caret at column 85, x becomes 6
    // and the caret stands in the last visible column. The minimum of 1 for columns and lines
    // keeps this valid in a window smaller than one cell.
    if (b.CurCol >= x + columns)
        x = b.CurCol - columns + 1;
    if (b.CurCol < x)
        x = b.CurCol;
    if (b.CurLine >= y + lines)
        y = b.CurLine - lines + 1;
    if (b.CurLine < y)
        y = b.CurLine;
    if (x != Scroller->XPos || y != Scroller->YPos)
        Scroller->ScrollTo(x, y);
}

void EditorWindow::UpdateSelectionAfterMove(bool colChanged, bool lineChanged)
{
    TextBuffer& b = Buffer;
    if (b.SelectionMode == 0)
        return;
    bool columnBlock = b.SelectionMode == 1 && b.ColumnBlock != 0;
    bool wholeLines = false;
    // A selection whose ends meet is over, and whole lines are repainted to remove its traces. A
    // column block is exempt: its mode stays set even with both ends on the same cell.
    if (!columnBlock && b.AnchorCol == b.CurCol && b.AnchorLine == b.CurLine) {
        b.SelectionMode = 0;
        wholeLines = true;
    } else if (columnBlock && colChanged && lineChanged) {
        // Moving both ways changes rows and columns of the block together, so the repaint must go
        // back to the anchor line.
        wholeLines = true;
    }
    if (ActiveChild)
        InvalidateSelection(wholeLines);
}

// Spell-as-you-type leaves the word at the caret unmarked; the caret's move marks the words
// it left: the old line (or the old column's word) is repainted where its marks changed.
void EditorWindow::RemarkWordsLeft(LONG oldCol, LONG oldLine, bool lineChanged)
{
    TextBuffer& b = Buffer;
    LONG newCol = b.CurCol, newLine = b.CurLine;
    if (!lineChanged) {
        // The caret is put back for a moment so that the snapshot holds the marks as they were
        // with the caret in the old word; the comparison then runs with the caret at its new
        // column.
        b.CurCol = oldCol;
        SnapshotLine();
        b.CurCol = newCol;
        RepaintChangedLine();
        return;
    }
    // The line buffer holds one line at a time, so the caret line must be stored before another is
    // loaded or its pending changes would be lost. The old line may have been deleted meanwhile,
    // hence the range test that follows.
    StoreCaretLine(b);
    if (oldLine < 0 || oldLine > b.LineCount)
        return;
    b.CurLine = oldLine;
    b.LoadLine(oldLine);
    b.CurCol = oldCol;
    SnapshotLine();
    // Comparing with the caret moved to column 0 shows which marks appear once it no longer stands
    // at the old column.
    b.CurCol = 0;
    RepaintChangedLine();
    // The new line is reloaded and compared in the same way, which also leaves CurLine, CurCol and
    // the line buffer at the new position for the rest of UpdateCaret.
    b.CurLine = newLine;
    b.LoadLine(newLine);
    b.CurCol = oldCol;
    SnapshotLine();
    b.CurCol = newCol;
    RepaintChangedLine();
}

void EditorWindow::SetMouseMode(int mode)
{
    if (!Live() || !Handle)
        return;
    // Modes below 3, and mode 6, stop a running drag timer when the previous mode was above 2.
    // Mode 6 leaves DragActive as it was. The test reads the previous MouseMode, so the new one is
    // stored only at the end.
    if (mode < 3 || mode == 6) {
        if (mode != 6)
            DragActive = false;
        if (DragTimerActive && MouseMode > 2) {
            KillTimer(Handle, DragTimerId);
            DragTimerActive = false;
        }
    }
    // Modes 2 to 6 capture the mouse so that its moves are still received outside the window.
    // Other modes release it, unless a selection by mouse is still under way.
    if (mode >= 2 && mode <= 6)
        SetCapture(Handle);
    else if (!Selecting && !WordSelecting)
        ReleaseCapture();
    HCURSOR cursor = 0;
    // Modes 2 to 6 use cursors 0 to 4 of the configuration, and mode -1 shares cursor 4 without
    // capturing. Mode 1, or an entry without a cursor, ends up with the arrow.
    if (mode >= 2 && mode <= 6 && Settings.MainConfiguration)
        cursor = Settings.MainConfiguration->Cursors[static_cast<std::size_t>(mode - 2)];
    else if (mode == -1 && Settings.MainConfiguration)
        cursor = Settings.MainConfiguration->Cursors[4];
    else if (mode != 1)
        cursor = LoadCursor(0, IDC_IBEAM);
    if (cursor == 0)
        cursor = LoadCursor(0, IDC_ARROW);
    SetCursor(cursor);
    MouseMode = mode;
}

void EditorWindow::ClearSelection()
{
    if (!Live())
        return;
    if (SetSelectionMode(Buffer, 0) && ActiveChild) {
        // A mouse action tied to the selection ends with it; mode 0 also stops its timer and
        // brings back the I-beam.
        if (MouseMode > 1)
            SetMouseMode(0);
        InvalidateSelection(true);
        UpdateStatus(false);
    }
}

void EditorWindow::StartSelection()
{
    if (!Live())
        return;
    if (Buffer.SelectionMode > 1)
        ClearSelection();
    SetSelectionMode(Buffer, -1);
}

void EditorWindow::DeleteSelectionForInput(bool wrapWhileDeleting)
{
    if (!Live())
        return;
    const TextBuffer& b = Buffer;
    bool remove = false;
    // Input replaces a selection of mode 1 if the preference says so. Otherwise it replaces only a
    // single bullet character selected from left to right, such as anchor 4 and caret 5 with the
    // bullet at column 4. Any other selection is cleared and its text stays.
    if (b.SelectionMode == 1) {
        if (Settings.Preferences && Settings.Preferences->OverwriteSelection)
            remove = true;
        else
            remove = b.CurLine == b.AnchorLine && b.CurCol == b.AnchorCol + 1 && b.AnchorCol < b.CurLen
                && b.LineBuffer[b.AnchorCol] == BulletCharacter;
    }
    if (remove) {
        // The caller's wrap choice holds only while the deletion runs; the user's mode is restored
        // straight after.
        bool wrap = WrapMode;
        WrapMode = wrapWhileDeleting;
        RunCommandHandler(CM_CLEAR);
        WrapMode = wrap;
        UpdateStatus(false);
        // Painting at once brings the screen up to date with the deletion, so the new snapshot is
        // a true reference for the input that follows.
        UpdateWindow(Handle);
        SnapshotLine();
    }
    ClearSelection();
}

bool EditorWindow::AutoWrapApplies() const
{
    const TextBuffer& b = Buffer;
    if (!WrapMode || b.CurLen <= 0)
        return false;
    bool formatIndented = Settings.LayoutSettings && Settings.LayoutSettings->FormatIndentedLines;
    // A line starting with a space counts as indented and is not wrapped unless the layout
    // settings ask for it; missing settings count as a no.
    if (b.LineBuffer[0] == ' ' && !formatIndented)
        return false;
    return IsParagraphLine(std::string_view(b.LineBuffer, static_cast<std::size_t>(b.CurLen)), ShortName.c_str());
}

void EditorWindow::ShowVerticalScrollBar(bool show)
{
    Scroller->HasVScrollBar = show;
    if (Handle)
        ShowScrollBar(Handle, SB_VERT, show);
}

void EditorWindow::ShowHorizontalScrollBar(bool show)
{
    Scroller->HasHScrollBar = show;
    if (Handle)
        ShowScrollBar(Handle, SB_HORZ, show);
}

void EditorWindow::ApplyFontToScroller()
{
    // The units must not be 0, and the line height is 0 when no font is loaded.
    Scroller->SetUnits(GetAverageCharWidth(), std::max(1, GetLineHeight()));
    SetScrollRanges();
}

void EditorWindow::SetScrollRanges()
{
    Scroller->SetRange(Buffer.GetColumnRange(), std::max<LONG>(1, Buffer.LineCount - 1));
}

HBRUSH EditorWindow::WindowBrush()
{
    const TextModeColorTable* table = Settings.TextModeColorTable.get();
    if (table && table->Modes[0].Brush)
        return table->Modes[0].Brush;
    // Windows accepts a system colour index plus one in place of a background brush handle.
    return static_cast<HBRUSH>(COLOR_WINDOW + 1);
}

void EditorWindow::RunCommandHandler(WORD command)
{
    // Builds the message a menu choice would send and calls the handler directly, not through the
    // queue, so callers can rely on the command's effect when this returns.
    Message msg{Handle, WM_COMMAND, command, 0, 0};
    CallHandler(CommandKey(command), msg);
}

// ---- The text buffer's view ---------------------------------------------------------------

void EditorWindow::GetScrollPos(WORD& x, LONG& y)
{
    x = static_cast<WORD>(Scroller->XPos);
    y = Scroller->YPos;
}

void EditorWindow::ScrollTo(WORD x, LONG y) { Scroller->ScrollTo(x, y); }

void EditorWindow::BeginBusyPhase() { BeginBusy(); }

void EditorWindow::EndBusyPhase() { EndBusy(); }

void EditorWindow::SetupWindow()
{
    Buffer.OwnerWindow = Handle;
    // Kept apart from Handle for the destructor's comparison.
    createdHandle_ = Handle;
    ApplyFontToScroller();
    Window::SetupWindow();
}

bool EditorWindow::Create() { return mdiChild_ ? MdiChild::Create() : Window::Create(); }

void EditorWindow::DefaultProcessing(Message& msg)
{
    // MDI children need the MDI default procedure for activation, maximising and their menu; an
    // ordinary child must not use it.
    if (mdiChild_)
        MdiChild::DefaultProcessing(msg);
    else
        Window::DefaultProcessing(msg);
}

// ---- Message handlers ---------------------------------------------------------------------

const HandlerTable& EditorWindow::ClassHandlers()
{
    // Built once, at the first call, and shared by the windows of the class. CM_CLEAR and
    // CM_DELETE lead to the same handler, and the Shift commands share CMSelectingMove, which
    // therefore has to tell them apart itself.
    static const HandlerTable table(Window::ClassHandlers(), {
        On(WM_SIZE, &EditorWindow::WMSize, "the scroller's page follows the client area"),
        On(WM_HSCROLL, &EditorWindow::WMHScroll, "horizontal scroll bar"),
        On(WM_VSCROLL, &EditorWindow::WMVScroll, "vertical scroll bar"),
        On(UM_SET_POSITION, &EditorWindow::UMSetPosition, "caret to a column and line, centred"),
        On(UM_REPAINT, &EditorWindow::UMRepaint, "repaint the window"),
        On(UM_FONT_CHANGED, &EditorWindow::UMFontChanged, "scroller units from the new font"),
        On(UM_SCROLLBARS_CHANGED, &EditorWindow::UMScrollbarsChanged, "scroll bars after the preferences"),
        On(UM_COLORS_CHANGED, &EditorWindow::UMColorsChanged, "new background brush"),
        On(UM_SYNC, &EditorWindow::UMSync, "pass to the frame"),
        On(CommandKey(CM_NEW_LINE), &EditorWindow::CMNewLine, "Enter"),
        On(CommandKey(CM_DELETE), &EditorWindow::CMDelete, "Delete"),
        On(CommandKey(CM_CLEAR), &EditorWindow::CMDelete, "delete the selection"),
        On(CommandKey(CM_BACKSPACE), &EditorWindow::CMBackspace, "Backspace"),
        On(CommandKey(CM_LINE_TO_TOP), &EditorWindow::CMLineToTop, "caret line to the top"),
        On(CommandKey(CM_LINE_TO_BOTTOM), &EditorWindow::CMLineToBottom, "caret line to the bottom"),
        On(CommandKey(CM_LINE_TO_CENTER), &EditorWindow::CMLineToCenter, "caret line to the centre"),
        On(CommandKey(CM_REDRAW), &EditorWindow::CMRedraw, "redraw everything"),
        On(CommandKey(CM_LINE_START), &EditorWindow::CMLineStart, "Home"),
        On(CommandKey(CM_LINE_END), &EditorWindow::CMLineEnd, "End"),
        On(CommandKey(CM_CHAR_LEFT), &EditorWindow::CMCharLeft, "Left"),
        On(CommandKey(CM_CHAR_RIGHT), &EditorWindow::CMCharRight, "Right"),
        On(CommandKey(CM_LINE_UP), &EditorWindow::CMLineUp, "Up"),
        On(CommandKey(CM_LINE_DOWN), &EditorWindow::CMLineDown, "Down"),
        On(CommandKey(CM_PAGE_UP), &EditorWindow::CMPageUp, "PageUp"),
        On(CommandKey(CM_PAGE_DOWN), &EditorWindow::CMPageDown, "PageDown"),
        On(CommandKey(CM_DOC_START), &EditorWindow::CMDocStart, "Ctrl+Home"),
        On(CommandKey(CM_DOC_END), &EditorWindow::CMDocEnd, "Ctrl+End"),
        On(CommandKey(CM_WORD_LEFT), &EditorWindow::CMWordLeft, "Ctrl+Left"),
        On(CommandKey(CM_WORD_RIGHT), &EditorWindow::CMWordRight, "Ctrl+Right"),
        On(CommandKey(CM_PARAGRAPH_UP), &EditorWindow::CMParagraphUp, "Ctrl+Up"),
        On(CommandKey(CM_PARAGRAPH_DOWN), &EditorWindow::CMParagraphDown, "Ctrl+Down"),
        On(CommandKey(CM_FIRST_LINE), &EditorWindow::CMFirstLine, "Ctrl+PageUp"),
        On(CommandKey(CM_LAST_LINE), &EditorWindow::CMLastLine, "Ctrl+PageDown"),
        On(CommandKey(CM_SELECT_LINE_START), &EditorWindow::CMSelectingMove, "Shift+Home"),
        On(CommandKey(CM_SELECT_LINE_END), &EditorWindow::CMSelectingMove, "Shift+End"),
        On(CommandKey(CM_SELECT_CHAR_LEFT), &EditorWindow::CMSelectingMove, "Shift+Left"),
        On(CommandKey(CM_SELECT_CHAR_RIGHT), &EditorWindow::CMSelectingMove, "Shift+Right"),
        On(CommandKey(CM_SELECT_LINE_UP), &EditorWindow::CMSelectingMove, "Shift+Up"),
        On(CommandKey(CM_SELECT_LINE_DOWN), &EditorWindow::CMSelectingMove, "Shift+Down"),
        On(CommandKey(CM_SELECT_PAGE_UP), &EditorWindow::CMSelectingMove, "Shift+PageUp"),
        On(CommandKey(CM_SELECT_PAGE_DOWN), &EditorWindow::CMSelectingMove, "Shift+PageDown"),
        On(CommandKey(CM_SELECT_DOC_START), &EditorWindow::CMSelectingMove, "Ctrl+Shift+Home"),
        On(CommandKey(CM_SELECT_DOC_END), &EditorWindow::CMSelectingMove, "Ctrl+Shift+End"),
        On(CommandKey(CM_SELECT_WORD_LEFT), &EditorWindow::CMSelectingMove, "Ctrl+Shift+Left"),
        On(CommandKey(CM_SELECT_WORD_RIGHT), &EditorWindow::CMSelectingMove, "Ctrl+Shift+Right"),
        On(CommandKey(CM_SELECT_PARAGRAPH_UP), &EditorWindow::CMSelectingMove, "Ctrl+Shift+Up"),
        On(CommandKey(CM_SELECT_PARAGRAPH_DOWN), &EditorWindow::CMSelectingMove, "Ctrl+Shift+Down"),
        On(CommandKey(CM_SELECT_FIRST_LINE), &EditorWindow::CMSelectingMove, "Ctrl+Shift+PageUp"),
        On(CommandKey(CM_SELECT_LAST_LINE), &EditorWindow::CMSelectingMove, "Ctrl+Shift+PageDown"),
    });
    return table;
}

void EditorWindow::WMSize(Message& msg)
{
    // The page size is updated first, and the message must still be passed on because the MDI
    // default procedure relies on WM_SIZE for maximised children.
    Scroller->SetPageSize();
    DefaultProcessing(msg);
}

void EditorWindow::WMHScroll(Message& msg)
{
    // A nonzero high word marks a message from a scroll bar control, not the window's own bar. For
    // the own bar, WParam carries the scroll code and the low word the thumb position.
    if (msg.LParamHi() != 0 || !Live()) {
        DefaultProcessing(msg);
        return;
    }
    Scroller->HScroll(msg.WParam, msg.LParamLo());
}

void EditorWindow::WMVScroll(Message& msg)
{
    if (msg.LParamHi() != 0 || !Live()) {
        DefaultProcessing(msg);
        return;
    }
    Scroller->VScroll(msg.WParam, msg.LParamLo());
}

void EditorWindow::UMSetPosition(Message& msg)
{
    if (!Live())
        return;
    LONG line = static_cast<LONG>(msg.LParam);
    Buffer.MoveTo(static_cast<LONG>(msg.WParam), line);
    // The requested line decides here, not the one where the caret ended up. A line beyond the
    // text gets no centring, only a repaint of the view, and UpdateCaret then scrolls to the
    // caret.
    if (line <= Buffer.LineCount)
        RunCommandHandler(CM_LINE_TO_CENTER);
    else
        InvalidateFromLine(0);
    UpdateCaret();
}

void EditorWindow::UMRepaint(Message& msg)
{
    if (!Live())
        return;
    // WParam 0 erases the background before painting; any other value paints over the old pixels.
    InvalidateRect(Handle, nullptr, msg.WParam == 0);
    if (ActiveChild)
        UpdateStatus(true);
}

void EditorWindow::UMFontChanged(Message&)
{
    if (!Live())
        return;
    ApplyFontToScroller();
    RepaintAll();
}

void EditorWindow::UMScrollbarsChanged(Message&)
{
    if (!Live() || !Settings.Preferences)
        return;
    ShowVerticalScrollBar(Settings.Preferences->VerticalScrollBars != 0);
    ShowHorizontalScrollBar(Settings.Preferences->HorizontalScrollBars != 0);
    SendMsg(UM_REPAINT);
}

void EditorWindow::UMColorsChanged(Message&)
{
    if (!Live())
        return;
    const TextModeColorTable* table = Settings.TextModeColorTable.get();
    if (!table || table->Modes[0].Background == DefaultColor)
        LastSystemWindowColor = -1;
    // The brush belongs to the window class, so this changes the background of every window of
    // that class. The repaint request covers this window only.
    SetClassWord(Handle, GCW_HBRBACKGROUND, WindowBrush());
    SendMsg(UM_REPAINT);
}

void EditorWindow::UMSync(Message& msg)
{
    if (Live()) {
        // The parent window is preferred while it has a handle, with the frame as the fallback.
        // The receiver's answer is dropped, and the result is 0 in either case.
        HWND frame = Parent && Parent->Handle ? Parent->Handle : FrameHandle;
        if (frame)
            SendMessage(frame, UM_SYNC, msg.WParam, msg.LParam);
    }
    msg.Result = 0;
}
