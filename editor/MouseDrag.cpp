// Dragging the selection with the mouse: the pointer shows where the block would drop (the
// system caret stands there and the status bar shows the place), and releasing the button
// moves the block there, or copies it with Ctrl. The dropped text also goes to the
// clipboard, as a copy of it does; when it cannot get there nothing is moved.
#include "editor/DocumentWindow.h"

#include "core/services/Busy.h"
#include "core/services/CaretGeometry.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/CaretMoves.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>

namespace {

bool Pref(Boolean16 Preferences::*field) { return Settings.Preferences && (*Settings.Preferences).*field; }

// Document order of two positions.
bool Before(LONG col1, LONG line1, LONG col2, LONG line2) { return line1 < line2 || (line1 == line2 && col1 < col2); }

// Sets "Move Caret After Paste" for a scope and puts it back.
class MoveAfterPasteOn {
public:
    MoveAfterPasteOn()
    {
        if (Settings.Preferences) {
            saved_ = Settings.Preferences->MoveAfterPaste;
            Settings.Preferences->MoveAfterPaste = 1;
        }
    }
    ~MoveAfterPasteOn()
    {
        if (Settings.Preferences)
            Settings.Preferences->MoveAfterPaste = saved_;
    }
    MoveAfterPasteOn(const MoveAfterPasteOn&) = delete;
    MoveAfterPasteOn& operator=(const MoveAfterPasteOn&) = delete;

private:
    Boolean16 saved_ = 0;
};

}  // namespace

void DocumentWindow::MouseMoveDragging(int x, int y, bool ctrl)
{
    TextBuffer& b = Buffer;
    if (BusyActive)
        return;
    if (GetKeyState(VK_LBUTTON) >= 0)
        return;
    if (!Pref(&Preferences::DragAndDrop) || b.SelectionMode != 1)
        return;
    RECT client;
    GetClientRect(Handle, &client);
    int width = client.right, height = client.bottom;
    LONG col = DropTarget.Col, line = DropTarget.Line;
    if (x >= 0 && y >= 0 && x < width && y < height) {
        col = XToColumn(x);
        line = YToLine(y);
    } else if (x < -10 || y < -21 || x >= width + 11 || y >= height + 11) {
        if (MouseMode != 6)
            SetMouseMode(6);
        return;
    } else {
        if (x <= 0)
            --col;
        if (y <= 0)
            --line;
        if (x >= width)
            ++col;
        if (y >= height)
            ++line;
    }
    col = std::clamp<LONG>(col, 0, b.MaxLineLength);
    line = std::clamp<LONG>(line, 0, b.LineCount);
    int mode = InSelection(col, line) ? 5 : ctrl ? 4 : 3;
    if (mode != MouseMode)
        SetMouseMode(mode);
    if (Pref(&Preferences::CaretToEoln) && !b.ColumnBlock) {
        const char* text = line == b.CurLine ? b.LineBuffer : b.GetLineText(line);
        LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
        LONG limit = length + (length > 0 && text[length - 1] != ' ' ? 1 : 0);
        col = std::min(col, limit);
    }
    ClampToLineText(col, line);
    DropTarget = {col, line};
    // The view follows the drop position as it follows the caret.
    LONG xPos = Scroller->XPos, yPos = Scroller->YPos;
    LONG columns = std::max<LONG>(1, GetVisibleColumns()), lines = std::max<LONG>(1, Scroller->YPage);
    if (col >= xPos + columns)
        xPos = col - columns + 1;
    if (col < xPos)
        xPos = col;
    if (line >= yPos + lines)
        yPos = line - lines + 1;
    if (line < yPos)
        yPos = line;
    if (xPos != Scroller->XPos || yPos != Scroller->YPos)
        Scroller->ScrollTo(static_cast<WORD>(xPos), yPos);
    if (CaretCreated)
        SetCaretPos(ColumnToX(col), LineToY(line) + CaretTopOffset());
    if (FrameHandle)
        SendMessage(FrameHandle, UM_STATUS_POSITION, static_cast<WPARAM>(col), line);
    if (!DragTimerActive) {
        SetTimer(Handle, DragTimerId, 1, nullptr);
        DragTimerActive = true;
    }
}

// A stream: the block is taken out and put in again at the drop position, which moves
// with the text the removal shifts; a copy only puts it in.
void DocumentWindow::DropStream(bool copy)
{
    TextBuffer& b = Buffer;
    LONG sCol = b.AnchorCol, sLine = b.AnchorLine, eCol = b.CurCol, eLine = b.CurLine;
    if (Before(eCol, eLine, sCol, sLine)) {
        std::swap(sCol, eCol);
        std::swap(sLine, eLine);
    }
    LONG dCol = DropTarget.Col, dLine = DropTarget.Line;
    bool after = !Before(dCol, dLine, eCol, eLine);
    if (!copy && !after && Before(sCol, sLine, dCol, dLine))
        return;  // inside the block
    bool wrap = WrapMode;
    WrapMode = false;
    StoreCaretLine(b);
    b.BeginUndoGroup();
    if (b.CutCopySelection(false, 5) >= 0) {
        if (!copy) {
            b.CutCopySelection(false, 18);
            if (after) {
                if (dLine == eLine)
                    dCol = sCol + (dCol - eCol);
                dLine -= eLine - sLine;
            }
        }
        b.MoveTo(dCol, dLine);
        if (after && !copy) {
            MoveAfterPasteOn end;
            b.Paste(0);
        } else {
            b.Paste(0);
        }
    }
    WrapMode = wrap;
    b.SelectionMode = 0;
    AutoReformat();
    b.EndUndoGroup();
}

void DocumentWindow::DropColumnBlock()
{
    TextBuffer& b = Buffer;
    LONG left = std::min(b.CurCol, b.AnchorCol), right = std::max(b.CurCol, b.AnchorCol);
    LONG top = std::min(b.CurLine, b.AnchorLine), bottom = std::max(b.CurLine, b.AnchorLine);
    LONG dCol = DropTarget.Col, dLine = DropTarget.Line;
    if (dLine >= top && dLine <= bottom && dCol >= left && MouseMode <= 3)
        dCol = std::max<LONG>(0, dCol - (right - left));
    StoreCaretLine(b);
    b.BeginUndoGroup();
    if (b.CutCopySelection(false, 5) >= 0) {
        if (MouseMode == 3)
            b.CutCopySelection(false, 18);
        b.MoveTo(dCol, dLine);
        b.Paste(0);
    }
    b.EndUndoGroup();
}

void DocumentWindow::UMDropBlock(Message&)
{
    if (!Live() || Buffer.SelectionMode != 1 || (MouseMode != 3 && MouseMode != 4))
        return;
    if (Buffer.ColumnBlock && Buffer.AnchorLine != Buffer.CurLine)
        DropColumnBlock();
    else
        DropStream(MouseMode == 4);
    RepaintAll();
    UpdateCaret();
    UpdateStatus(true);
}
