// The status bits of a document window and their report to the frame.
#include "editor/EditorWindow.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Queue.h"

// Modified is the text buffer's change bits: they are set by every change and by the
// explicit marks, and cleared only when the text equals its file again, so a document that
// holds unsaved text always reads as modified.
DWORD EditorWindow::GetStatusFlags()
{
    if (!Ready)
        return 0;
    Status &= ~StatusModified;
    if (Buffer.ChangeBits != 0)
        Status |= StatusModified;
    Buffer.StatusWord = static_cast<LONG>(Status);
    return Status;
}

void EditorWindow::UpdateStatus(bool force)
{
    if (!FrameAlive || !Ready)
        return;
    Status = GetStatusFlags();
    ClipboardHasText = IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0;
    HWND frame = FrameHandle;
    const TextBuffer& b = Buffer;
    SentStatus& last = LastSent;
    auto send = [frame](UINT message, WPARAM wParam, LPARAM lParam) {
        if (frame)
            SendMessage(frame, message, wParam, lParam);
    };
    LONG clipboard = static_cast<LONG>(ClipboardHasText);
    if (force || b.SelectionMode != last.SelectionMode || clipboard != last.ClipboardHasText)
        send(UM_STATUS_CLIPBOARD, 0,
             MAKELPARAM(static_cast<WORD>(ActiveChild ? b.SelectionMode : 0), static_cast<WORD>(clipboard)));
    LONG canUndo = b.CanUndo() ? 1 : 0, canRedo = b.CanRedo() ? 1 : 0;
    if (force || canUndo != last.CanUndo || canRedo != last.CanRedo)
        send(UM_STATUS_UNDO, 0,
             MAKELPARAM(static_cast<WORD>(ActiveChild ? canUndo : 0), static_cast<WORD>(ActiveChild ? canRedo : 0)));
    if (ActiveChild && (force || b.CurCol != last.CurCol || b.CurLine != last.CurLine))
        send(UM_STATUS_POSITION, static_cast<WPARAM>(b.CurCol), b.CurLine);
    if (ActiveChild && (force || b.LineCount != last.LineCount))
        send(UM_STATUS_COUNT, 0, b.LineCount);
    LONG modes = (InsertMode ? 1 : 0) | (WrapMode ? 2 : 0) | (b.ColumnBlock ? 4 : 0) | (b.SpellAsYouType ? 8 : 0);
    bool modesSame = static_cast<LONG>(Status) == last.Status && modes == last.Modes;
    if (force || !ActiveChild || !modesSame)
        send(UM_STATUS_MODES, ActiveChild ? 1 : 0, MAKELPARAM(static_cast<WORD>(Status), static_cast<WORD>(modes)));
    last = SentStatus{b.SelectionMode, clipboard, canUndo, canRedo, b.CurCol, b.CurLine, b.LineCount,
                      static_cast<LONG>(Status), modes};
}
