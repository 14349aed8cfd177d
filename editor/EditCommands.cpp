// The edit commands of a document: Go to Line, the clipboard commands, Undo and Redo (one
// step or all of them, and the reset of the undo information), and the walk through the
// position history; also the copy of the whole document that a tool may ask for.
#include "editor/DocumentWindow.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "dialogs/prompts/InputDialogs.h"
#include "editor/CaretMoves.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>

// The clipboard operation of the selection (flags as TextBuffer::CutCopySelection takes
// them), as one undo step, repainting what a removed selection leaves.
void EditorWindow::CutSelection(int flags)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    BusyPhase busy;
    StoreCaretLine(b);
    b.BeginUndoGroup();
    UpdateStatus(true);
    SnapshotLine();
    LONG mode = b.SelectionMode;
    bool oneLine = b.CurLine == b.AnchorLine;
    LONG firstLine = std::min(b.CurLine, b.AnchorLine);
    LONG lines = b.LineCount;
    b.CutCopySelection(false, flags, nullptr);
    if (b.SelectionMode != mode || b.LineCount != lines) {
        if (oneLine && b.LineCount == lines)
            RepaintChangedLine();
        else
            InvalidateFromLine(firstLine);
    }
    UpdateCaret();
    b.EndUndoGroup();
    UpdateStatus(true);
}

void DocumentWindow::CopyAllToClipboard()
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    BusyPhase busy;
    StoreCaretLine(b);
    LONG col = b.CurCol, line = b.CurLine, anchorCol = b.AnchorCol, anchorLine = b.AnchorLine;
    LONG mode = b.SelectionMode, columnBlock = b.ColumnBlock;
    // A selection already in mode 1 is copied as it stands. Otherwise the caret and anchor are
    // borrowed to span the document, which is why all six values are saved above and put back
    // after the copy.
    if (mode != 1) {
        // The whole document as a stream, whatever the block mode.
        b.ColumnBlock = 0;
        b.SelectionMode = 1;
        b.AnchorCol = 0;
        b.AnchorLine = 0;
        b.CurCol = 0;
        b.CurLine = b.LineCount;
        b.LoadLine(b.CurLine);
    }
    b.CutCopySelection(false, 21, nullptr);
    b.CurCol = col;
    b.CurLine = line;
    b.AnchorCol = anchorCol;
    b.AnchorLine = anchorLine;
    b.SelectionMode = mode;
    b.ColumnBlock = columnBlock;
    // The line buffer must match the caret line again. Without this reload it would still hold the
    // line loaded for the copy.
    b.LoadLine(line);
    InvalidateRect(Handle, nullptr, FALSE);
    UpdateCaret();
}

void DocumentWindow::CMGotoLine(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    ClearSelection();
    LONG high = std::max(b.LineCount, b.CurLine + 1);
    LONG number = 0;
    // Cancelling keeps the caret where it is, but the selection has already been cleared.
    if (!RunNumberInputDialog(Handle, 1, high, b.CurLine + 1, 7, "Tarnel - GOTO LINE", "New Line ", number))
        return;
    b.MoveTo(b.CurCol, std::clamp<LONG>(number - 1, 0, b.LineCount));
    RepaintAll();
    // Centring scrolls by the caret's line, so it has to follow MoveTo.
    CMLineToCenter(msg);
    UpdateCaret();
}

void DocumentWindow::CMClipboard(Message& msg)
{
    if (!Live())
        return;
    switch (LOWORD(msg.WParam)) {
    case CM_CUT:
        // CutSelection closes its own undo group before returning, so the reflow by AutoReformat
        // lies outside that group.
        CutSelection(23);
        ClearSelection();
        UpdateCaret();
        AutoReformat();
        break;
    case CM_COPY: CutSelection(5); break;
    case CM_APPEND_TO_CLIPBOARD: CutSelection(13); break;
    case CM_EMPTY_CLIPBOARD: CutSelection(1); break;
    default: break;
    }
}

void DocumentWindow::CMPaste(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    BusyPhase busy;
    StoreCaretLine(b);
    // One group covers both the removal of the old selection and the inserted text, so a single
    // undo reverts them together.
    b.BeginUndoGroup();
    SnapshotLine();
    DeleteSelectionForInput(false);
    if (b.SelectionMode != 0 && !b.ColumnBlock)
        ClearSelection();
    // Taken after the selection is deleted, so the comparison below measures the paste alone.
    LONG line = b.CurLine, lines = b.LineCount;
    b.Paste(0);
    if (b.LineCount != lines || b.SelectionMode != 0)
        InvalidateFromLine(std::min(line, b.CurLine));
    else
        RepaintChangedLine();
    UpdateCaret();
    b.EndUndoGroup();
    UpdateStatus(false);
    AutoReformat();
}

void DocumentWindow::CMUndoStep(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    BusyPhase busy;
    LONG mode = b.SelectionMode;
    int step = LOWORD(msg.WParam) == CM_UNDO ? b.Undo() : b.Redo();
    // The selection mode is compared too, because a step can change what is highlighted even when
    // its result is not above zero.
    if (step > 0 || b.SelectionMode != mode)
        RepaintAll();
    UpdateCaret();
    UpdateStatus(true);
}

void DocumentWindow::CMUndoAllSteps(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    BusyPhase busy;
    bool undo = LOWORD(msg.WParam) == CM_UNDO_ALL;
    // Cancelling stops between two steps and keeps those already done. A negative result also ends
    // the loop, which could otherwise spin while CanUndo or CanRedo stays true.
    while ((undo ? b.CanUndo() : b.CanRedo()) && !PollCancel()) {
        if ((undo ? b.Undo() : b.Redo()) < 0)
            break;
    }
    UpdateCaret();
    RepaintAll();
    UpdateStatus(true);
}

void DocumentWindow::CMResetUndo(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    if (b.CanUndo() || b.CanRedo()) {
        int answer = RunMessageBox(Handle, "Resetting the Undo Buffer ... \r\n\r\nAre you sure? ", "Tarnel ",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES)
            b.ClearUndo();
    }
    UpdateStatus(true);
}

void DocumentWindow::GoToMark(const PositionMark& mark)
{
    TextBuffer& b = Buffer;
    Scroller->ScrollTo(std::max<LONG>(0, mark.XPos), std::clamp<LONG>(mark.YPos, 0, b.LineCount));
    LONG line = std::clamp<LONG>(mark.CaretLine, 0, b.LineCount);
    LONG col = std::clamp<LONG>(mark.CaretCol, 0, b.MaxLineLength);
    b.MoveTo(col, line);
    UpdateCaret();
}

void DocumentWindow::CMHistory(Message& msg)
{
    if (!Live())
        return;
    ClearSelection();
    HistoryIndex += LOWORD(msg.WParam) == CM_HISTORY_BACK ? -1 : 1;
    // The index runs round a ring. In C++ the remainder of a negative number is negative, hence
    // the added size: with a size of 8, stepping back from 0 gives -1, then 7.
    HistoryIndex = (HistoryIndex % PositionHistorySize + PositionHistorySize) % PositionHistorySize;
    GoToMark(HistoryEntry(PositionHistory, HistoryIndex));
}
