// The commands of the fixed editing keys in the view layer: Enter, Delete, Backspace, the
// view placement commands and the caret moves, plain and selecting. Each edits or moves
// through the text buffer and ends in UpdateCaret.
#include "editor/EditorWindow.h"

#include "core/services/CommandIds.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "winapi/base/Text.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>

namespace {

// The settings records may be absent; each of these options then counts as off.
bool AutoIndent() { return Settings.LayoutSettings && Settings.LayoutSettings->AutoIndent; }
bool CaretToEoln() { return Settings.Preferences && Settings.Preferences->CaretToEoln; }
bool OverwriteSelection() { return Settings.Preferences && Settings.Preferences->OverwriteSelection; }
bool TexCsParagraphs() { return Settings.LayoutSettings && Settings.LayoutSettings->TexCsParagraphs; }

// Counts spaces only, so a tab ends the run. A null text gives 0, and the result never exceeds a
// positive limit.
LONG LeadingBlanks(const char* text, LONG limit)
{
    LONG n = 0;
    while (text && n < limit && text[n] == ' ')
        ++n;
    return n;
}

}  // namespace

LONG EditorWindow::CharWidthAt(LONG col) const
{
    const TextBuffer& b = Buffer;
    // Past the end of the text there is no character to measure, so a column there counts as one
    // wide.
    if (!DoubleByteCharacters() || col < 0 || col >= b.CurLen)
        return 1;
    const char* p = b.LineBuffer + col;
    // AnsiNext does not advance at a terminating null; the minimum of 1 keeps callers moving.
    return std::max<LONG>(1, static_cast<LONG>(AnsiNext(p) - p));
}

void EditorWindow::AutoReformat()
{
    if (AutoWrapApplies())
        ReformatParagraph(0);
}

// Returns the view to column 0 when it is scrolled right and the caret lies left of the view's
// right edge, as after Enter with XPos 20 and the caret in column 0. The vertical position is
// kept.
void EditorWindow::ScrollBack()
{
    if (Scroller->XPos > 0 && Buffer.CurCol < Scroller->XPos + Scroller->XPage)
        Scroller->ScrollTo(0, Scroller->YPos);
}

void EditorWindow::CMNewLine(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    SnapshotLine();
    DeleteSelectionForInput(false);
    b.CloseUndoRecord();
    b.BeginUndoGroup();
    if (InsertMode) {
        // Measured before SplitLine changes the line buffer, and only up to the caret: Enter at
        // column 2 of a line indented by 4 carries over 2 blanks.
        LONG indent = AutoIndent() ? LeadingBlanks(b.LineBuffer, std::min(b.CurCol, b.CurLen)) : 0;
        bool atEnd = b.CurCol >= b.TrimLineText(b.LineBuffer);
        if (b.SplitLine()) {
            // Text moved down, so the upper line changed as well. The InvalidateFromLine call
            // below starts at the new line and would miss it, so the caret visits the upper line
            // for its repaint and comes back.
            if (!atEnd) {
                StoreCaretLine(b);
                MoveLines(b, -1);
                RepaintChangedLine();
                MoveLines(b, 1);
                b.CurCol = 0;
            }
            if (indent > 0) {
                std::string blanks(static_cast<std::size_t>(indent), ' ');
                if (b.InsertText(0, indent, blanks.c_str()))
                    b.CurCol = indent;
            }
            const LayoutSettings* layout = Settings.LayoutSettings.get();
            if (layout && layout->IndentedParagraphs && AutoWrapApplies() && layout->ParagraphIndent > 0
                && layout->ParagraphIndent > b.CurCol) {
                // Only the difference is added: with a paragraph indent of 5 and 2 blanks carried
                // over, 3 more go in at column 0.
                LONG n = layout->ParagraphIndent - b.CurCol;
                std::string blanks(static_cast<std::size_t>(n), ' ');
                if (b.InsertText(0, n, blanks.c_str()))
                    b.CurCol += n;
            }
            UpdateCaret();
            InvalidateFromLine(b.CurLine);
        }
    } else {
        // In overwrite mode Enter splits nothing. It steps to the next line, first adding one when
        // the caret is at or past line LineCount, and stops after that line's leading blanks if
        // automatic indenting is on.
        if (b.CurLine >= b.LineCount)
            b.InsertLines(b.CurLine, 1);
        if (MoveLines(b, 1)) {
            b.CurCol = AutoIndent() ? LeadingBlanks(b.LineBuffer, b.CurLen) : 0;
            UpdateCaret();
        }
    }
    ScrollBack();
    UpdateCaret();
    b.EndUndoGroup();
    UpdateStatus(false);
    // The undo group is already closed here. The test for a line above the caret guards the
    // CurLine - 1 lookup.
    if (AutoWrapApplies() && b.CurLine > 0 && IsBlankText(b.GetLineText(b.CurLine - 1)))
        ReformatParagraph(1);
}

void EditorWindow::CMDelete(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    if (b.SelectionMode == 1) {
        b.BeginUndoGroup();
        // CutSelection opens a group of its own inside this one, so the two nest. The flags make
        // 18, which is the cut command's 23 without the 5 that the copy command passes.
        CutSelection(2 | 16);
        ClearSelection();
        UpdateCaret();
        b.EndUndoGroup();
        UpdateStatus(false);
    } else {
        SnapshotLine();
        ClearSelection();
        UpdateCaret();
        if (b.CurCol < b.CurLen) {
            LONG width = CharWidthAt(b.CurCol);
            // The column stays fixed because the rest of the line closes up after each deletion.
            // The width is measured beforehand, so both bytes of a double-byte character go.
            for (LONG i = 0; i < width; ++i)
                b.DeleteChar(b.CurCol);
            RepaintChangedLine();
        } else {
            LONG before = b.LineCount;
            // At or beyond the end of the text the next line is joined on. Everything from here
            // down shifts only if a line really disappeared.
            if (b.JoinWithNext() && b.LineCount != before)
                InvalidateFromLine(b.CurLine);
        }
        UpdateCaret();
    }
    AutoReformat();
}

void EditorWindow::CMBackspace(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    // With the overwrite option off, a selection is merely dropped and Backspace acts on the text
    // before the caret.
    if (b.SelectionMode == 1 && OverwriteSelection()) {
        DeleteSelectionForInput(false);
        return;
    }
    ClearSelection();
    UpdateCaret();
    if (b.CurCol > 0) {
        SnapshotLine();
        LONG count = 1;
        bool grouped = false;
        if (AutoIndent()) {
            if (b.CurCol > b.CurLen) {
                // Blanks up to the caret, so that the characters left of it exist.
                std::string blanks(static_cast<std::size_t>(b.CurCol - b.CurLen), ' ');
                b.InsertText(b.CurLen, static_cast<LONG>(blanks.size()), blanks.c_str());
            }
            // When only blanks stand left of the caret, Backspace goes back to a shallower
            // indentation instead of removing one blank.
            if (LeadingBlanks(b.LineBuffer, b.CurCol) >= b.CurCol) {
                LONG target = 0;
                // Searches upward for the nearest non-empty line indented less than the caret
                // column. With the caret at 8 and lines above indented by 8, empty, then 4, the
                // target is 4 and four blanks go. If none is found the target stays 0.
                for (LONG line = b.CurLine - 1; line >= 0; --line) {
                    const char* text = b.GetLineText(line);
                    LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
                    LONG lead = LeadingBlanks(text, b.CurCol);
                    if (length == 0 || lead >= b.CurCol)
                        continue;
                    target = lead;
                    break;
                }
                count = b.CurCol - target;
                // The blanks are deleted one by one below; the group makes them one undo step.
                b.BeginUndoGroup();
                grouped = true;
            }
        }
        // The deletion must not begin on the second byte of a character. For a double-byte
        // character in columns 2 and 3 with the caret at 4, a count of 1 would start at column 3;
        // AnsiPrev finds column 2, and the count becomes 2.
        if (DoubleByteCharacters() && b.CurCol - count >= 0 && b.CurCol - count < b.CurLen) {
            const char* start = b.LineBuffer;
            const char* first = AnsiPrev(start, start + b.CurCol - count + 1);
            if (first < start + b.CurCol - count)
                count += static_cast<LONG>((start + b.CurCol - count) - first);
        }
        // Works from right to left, lowering the caret before each deletion, so the caret ends at
        // the start of the removed stretch.
        for (LONG i = 0; i < count && b.CurCol > 0; ++i) {
            --b.CurCol;
            b.DeleteChar(b.CurCol);
        }
        RepaintChangedLine();
        if (grouped) {
            b.EndUndoGroup();
            UpdateStatus(false);
        }
    } else {
        LONG before = b.LineCount;
        if (b.JoinWithPrevious() && b.LineCount != before)
            InvalidateFromLine(b.CurLine);
    }
    UpdateCaret();
    AutoReformat();
}

// ---- View placement ------------------------------------------------------------------------

void EditorWindow::CMLineToTop(Message&)
{
    if (!Live())
        return;
    InvalidateRect(Handle, nullptr, true);
    if (Buffer.CurLine != Scroller->YPos) {
        Scroller->ScrollBy(0, Buffer.CurLine - Scroller->YPos);
        UpdateCaret();
    }
}

void EditorWindow::CMLineToBottom(Message&)
{
    if (!Live())
        return;
    InvalidateRect(Handle, nullptr, true);
    LONG delta = Buffer.CurLine - Scroller->YPos - Scroller->YPage;
    if (delta != 0) {
        Scroller->ScrollBy(0, delta);
        UpdateCaret();
    }
}

void EditorWindow::CMLineToCenter(Message&)
{
    if (!Live())
        return;
    LONG want = (Scroller->YPage + 1) / 2;
    if (Buffer.CurLine - Scroller->YPos != want) {
        InvalidateRect(Handle, nullptr, false);
        Scroller->ScrollBy(0, Buffer.CurLine - Scroller->YPos - want);
        UpdateCaret();
    }
    // Runs even when the line is already centred, so a view scrolled to the right can still return
    // to column 0.
    ScrollBack();
}

void EditorWindow::CMRedraw(Message&)
{
    if (!Live())
        return;
    InvalidateRect(Handle, nullptr, true);
    UpdateStatus(true);
    UpdateCaret();
}

// ---- Horizontal moves ----------------------------------------------------------------------

void EditorWindow::CMLineStart(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    Buffer.CurCol = 0;
    UpdateCaret();
}

void EditorWindow::CMLineEnd(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    LONG trimmed = b.TrimLineText(b.LineBuffer);
    // This shortens the line buffer itself, not just the caret position: the length and the
    // terminator are both set to the trimmed end, and the caret lands there.
    b.CurLen = trimmed;
    b.LineBuffer[trimmed] = '\0';
    b.CurCol = trimmed;
    UpdateCaret();
}

void EditorWindow::CMCharLeft(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    if (b.CurCol > 0) {
        LONG width = 1;
        // A caret beyond the text has no character to its left, so it steps back a single column.
        if (DoubleByteCharacters() && b.CurCol <= b.CurLen) {
            const char* p = b.LineBuffer + b.CurCol;
            width = std::max<LONG>(1, static_cast<LONG>(p - AnsiPrev(b.LineBuffer, p)));
        }
        MoveColumns(b, -width);
    } else if (b.CurLine > 0) {
        MoveLines(b, -1);
        // From column 0 the caret goes to the trimmed end of the line above. MoveLines comes
        // first, because the trim must see that line's text.
        b.CurCol = b.TrimLineText(b.LineBuffer);
    }
    UpdateCaret();
}

void EditorWindow::CMCharRight(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    // The caret may run past the end of the text when the end-of-line option is off or in column
    // block mode. Otherwise, at the end, it wraps to column 0 of the next line.
    if (!CaretToEoln() || b.CurCol < b.CurLen || b.ColumnBlock == 1) {
        MoveColumns(b, CharWidthAt(b.CurCol));
    } else if (b.CurLine < b.LineCount) {
        MoveLines(b, 1);
        b.CurCol = 0;
    }
    UpdateCaret();
}

void EditorWindow::CMWordLeft(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveWordLeft(Buffer, false);
    UpdateCaret();
}

void EditorWindow::CMWordRight(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveWordRight(Buffer, false);
    UpdateCaret();
}

// ---- Vertical moves ------------------------------------------------------------------------

void EditorWindow::ApplyColumnRule()
{
    TextBuffer& b = Buffer;
    // A negative value means no column is remembered yet, so the first vertical move records the
    // current one.
    if (PreferredColumn < 0)
        PreferredColumn = static_cast<std::int16_t>(b.CurCol);
    KeepPreferredColumn = true;
    if (CaretToEoln()) {
        // Column block mode is exempt, since a block may extend past short lines.
        if (b.CurCol > b.CurLen && b.ColumnBlock == 0)
            b.CurCol = b.CurLen;
        else if (b.CurCol < PreferredColumn)
            b.CurCol = std::min<LONG>(b.CurLen, PreferredColumn);
    }
    UpdateCaret();
}

void EditorWindow::CMLineUp(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveLines(Buffer, -1);
    ApplyColumnRule();
}

void EditorWindow::CMLineDown(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveLines(Buffer, 1);
    ApplyColumnRule();
}

void EditorWindow::CMFirstLine(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveLines(Buffer, -Buffer.CurLine);
    // The whole window is repainted, so the recorded painted end is set to the new caret position.
    Buffer.PaintedEndCol = Buffer.CurCol;
    Buffer.PaintedEndLine = Buffer.CurLine;
    InvalidateRect(Handle, nullptr, true);
    ApplyColumnRule();
}

void EditorWindow::CMLastLine(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveLines(Buffer, Buffer.LineCount - Buffer.CurLine);
    Buffer.PaintedEndCol = Buffer.CurCol;
    Buffer.PaintedEndLine = Buffer.CurLine;
    InvalidateRect(Handle, nullptr, true);
    ApplyColumnRule();
}

void EditorWindow::CMPageUp(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    // CMSelectingMove puts 13 into WParam to mark a selecting page move. Any other value clears
    // the selection first.
    if (msg.WParam == 13) {
        if (SetSelectionMode(b, 0) && ActiveChild)
            UpdateStatus(false);
    } else {
        ClearSelection();
    }
    // YPage can be 0 in a very low window; the minimum keeps the caret moving.
    LONG page = std::max<LONG>(1, Scroller->YPage);
    if (Scroller->YPos >= page) {
        MoveLines(b, -page);
        Scroller->ScrollBy(0, -page);
        if (b.SelectionMode != 0) {
            b.PaintedEndCol = b.CurCol;
            b.PaintedEndLine = b.CurLine;
            InvalidateRect(Handle, nullptr, false);
        }
    } else {
        MoveLines(b, -page);
    }
    ApplyColumnRule();
}

void EditorWindow::CMPageDown(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    if (msg.WParam == 13) {
        if (SetSelectionMode(b, 0) && ActiveChild)
            UpdateStatus(false);
    } else {
        ClearSelection();
    }
    LONG page = std::max<LONG>(1, Scroller->YPage);
    // The view scrolls only while its new first line stays within LineCount. With YPos 90, a page
    // of 30 and 100 lines, 120 is too far and only the caret is moved here.
    if (Scroller->YPos + page <= b.LineCount) {
        MoveLines(b, page);
        Scroller->ScrollBy(0, page);
        if (b.SelectionMode != 0) {
            b.PaintedEndCol = b.CurCol;
            b.PaintedEndLine = b.CurLine;
            InvalidateRect(Handle, nullptr, false);
        }
    } else {
        MoveLines(b, page);
    }
    ApplyColumnRule();
}

void EditorWindow::CMParagraphUp(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveToPreviousParagraph(Buffer, TexCsParagraphs());
    UpdateCaret();
}

void EditorWindow::CMParagraphDown(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    MoveToNextParagraph(Buffer, TexCsParagraphs());
    UpdateCaret();
}

void EditorWindow::CMDocStart(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    Buffer.MoveTo(0, 0);
    Buffer.PaintedEndCol = 0;
    Buffer.PaintedEndLine = 0;
    InvalidateRect(Handle, nullptr, true);
    UpdateCaret();
}

void EditorWindow::CMDocEnd(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    // Asks for four lines more than the distance to line LineCount. The painted end below
    // therefore reads CurLine after the move rather than computing it.
    MoveLines(b, b.LineCount - b.CurLine + 4);
    b.CurCol = 0;
    b.PaintedEndCol = 0;
    b.PaintedEndLine = b.CurLine;
    InvalidateRect(Handle, nullptr, true);
    UpdateCaret();
}

// ---- Selecting moves -----------------------------------------------------------------------

void EditorWindow::CMSelectingMove(Message& msg)
{
    if (!Live())
        return;
    // The command numbers of the selecting moves lie 20 above those of their plain counterparts;
    // both sets must keep that distance.
    WORD command = static_cast<WORD>(msg.WParam) - 20;
    // Has to precede the move, while the caret is still at the position the selection starts from.
    StartSelection();
    Message plain{msg.Receiver, msg.Msg, command, msg.LParam, 0};
    // The page handlers read WParam to tell the two forms apart, so they get the mark in place of
    // the command number.
    if (command == CM_PAGE_UP || command == CM_PAGE_DOWN)
        plain.WParam = 13;
    CallHandler(CommandKey(command), plain);
}
