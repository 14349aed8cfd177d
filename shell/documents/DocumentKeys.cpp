// The plain editing keys of the frame's documents: characters typed, Enter, Tab, Backspace,
// Delete and the caret keys with and without Shift. The editor's full typing layer (wrap,
// blocks, the other commands) takes their place once it exists.
#include "core/services/CommandIds.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "shell/documents/ShellDocument.h"

// Codes below 32 are dropped here; Enter, Tab and Backspace do their work as commands in
// CmEditKey. A read-only document takes no characters.
void ShellDocument::WMChar(Message& msg)
{
    auto ch = static_cast<unsigned char>(msg.WParam);
    if (ch < 32 || (Status & StatusReadOnly))
        return;
    if (Buffer.SelectionMode != 0)
        ClearSelection();
    // The caret column moves on only when the buffer took the character, so a refused character
    // leaves the caret where it was.
    bool done = InsertMode ? Buffer.InsertChar(Buffer.CurCol, static_cast<char>(ch))
                           : Buffer.OverwriteChar(Buffer.CurCol, static_cast<char>(ch));
    if (done)
        ++Buffer.CurCol;
    AfterEdit(false);
}

// Pass true when lines were split or joined: the scroll ranges are then set anew and everything is
// repainted. With false only the caret's line is repainted, over the buffer's greatest line
// length.
void ShellDocument::AfterEdit(bool wholeText)
{
    if (wholeText) {
        SetScrollRanges();
        RepaintAll();
    } else {
        InvalidateRange(true, 0, Buffer.CurLine, Buffer.MaxLineLength, Buffer.CurLine);
    }
    UpdateCaret();
    UpdateStatus(false);
}

void ShellDocument::CmEditKey(Message& msg)
{
    if (Status & StatusReadOnly)
        return;
    if (Buffer.SelectionMode != 0)
        ClearSelection();
    WORD command = LOWORD(msg.WParam);
    bool whole = false;
    switch (command) {
    case CM_NEW_LINE:
        Buffer.SplitLine();
        whole = true;
        break;
    // Tab puts in four spaces from any column; it does not go to a tab stop.
    case CM_TAB:
        for (int i = 0; i < 4; ++i)
            if (Buffer.InsertChar(Buffer.CurCol, ' '))
                ++Buffer.CurCol;
        break;
    // At column 0 the line is joined to the one before, and the answer of the join decides whether
    // everything is repainted.
    case CM_BACKSPACE:
        if (Buffer.CurCol == 0) {
            whole = Buffer.JoinWithPrevious();
        } else {
            Buffer.DeleteChar(Buffer.CurCol - 1);
            --Buffer.CurCol;
        }
        break;
    case CM_DELETE:
        if (Buffer.CurCol < Buffer.CurLen)
            Buffer.DeleteChar(Buffer.CurCol);
        else
            whole = Buffer.JoinWithNext();
        break;
    default:
        break;
    }
    AfterEdit(whole);
}

void ShellDocument::CmCaretKey(Message& msg)
{
    int command = LOWORD(msg.WParam);
    // The selecting commands lie 20 above the plain caret commands, so subtracting 20 lets one
    // switch serve both.
    bool select = command >= CM_SELECT_LINE_START && command <= CM_SELECT_LINE_DOWN;
    int move = select ? command - 20 : command;
    if (select && Buffer.SelectionMode == 0)
        StartSelection();
    else if (!select && Buffer.SelectionMode != 0)
        ClearSelection();
    switch (move) {
    case CM_CHAR_LEFT: MoveColumns(Buffer, -1); break;
    case CM_CHAR_RIGHT: MoveColumns(Buffer, 1); break;
    case CM_LINE_UP: MoveLines(Buffer, -1); break;
    case CM_LINE_DOWN: MoveLines(Buffer, 1); break;
    case CM_CHAR_LEFT - 2: Buffer.MoveTo(0, Buffer.CurLine); break;              // Home
    case CM_CHAR_LEFT - 1: Buffer.MoveTo(Buffer.CurLen, Buffer.CurLine); break;  // End
    default: break;
    }
    // A caret that is back on the anchor leaves nothing selected, so the mode returns to 0 and the
    // next selecting move starts a new selection.
    if (select) {
        bool away = Buffer.CurCol != Buffer.AnchorCol || Buffer.CurLine != Buffer.AnchorLine;
        SetSelectionMode(Buffer, away ? 1 : 0);
        InvalidateSelection(true);
    }
    UpdateCaret();
    UpdateStatus(false);
}
