// The document window's keyboard: key and system-key messages (passed to the user's key
// bindings first), commands while a user popup menu is armed, the Tab and bullet commands,
// the menu aliases of the editing keys, and the switches of the edit modes.
#include "editor/DocumentWindow.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <cstring>

namespace {

// Routes the keyboard messages and key-like commands of a document window. The key handlers offer
// a message to DispatchMenuKey and leave to default processing what it does not take, while a
// window that is not Live skips this. Several system-key handlers also end a mouse drag. While
// PopupArmed holds, a command calls ActivatePopupMenu with -1 instead of being carried out. Tab
// and bullet commands are replayed as typed characters, so they take the same path as real typing,
// and the mode commands set or toggle a flag and refresh the status.
bool PopupArmed() { return Settings.MenuModel && Settings.MenuModel->CurrentPopup >= 0; }

// The column of the first bullet at or after col in the text; -1 when none.
LONG BulletFrom(const char* text, LONG length, LONG col)
{
    // The search includes col, because CMNextBullet leaves the caret just past its find: a bullet
    // at 5 puts the caret at 6, where the next search starts. A null text gives -1.
    for (LONG i = col; text && i < length; ++i)
        if (text[i] == BulletCharacter)
            return i;
    return -1;
}

// The column of the last bullet before col; -1 when none.
LONG BulletBefore(const char* text, LONG col)
{
    // Column col itself is left out, because CMPreviousBullet leaves the caret on its find: with
    // the caret at 5 the next search starts at 4.
    for (LONG i = col - 1; text && i >= 0; --i)
        if (text[i] == BulletCharacter)
            return i;
    return -1;
}

}  // namespace

void DocumentWindow::HideTips()
{
    if (ToolBarHandle)
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
}

// Ends capture, selection flags, mouse mode and drag timer together. DragTimerActive is cleared
// along with the timer, so that a second call does not kill it again.
void DocumentWindow::EndDragForSystemKey()
{
    ReleaseCapture();
    Selecting = WordSelecting = false;
    MouseMode = 0;
    if (DragTimerActive) {
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
    }
    HideTips();
}

void DocumentWindow::WMKeyDown(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    HideTips();
    // GetKeyState is negative while the button is down, so a key pressed during a drag keeps the
    // flags and a key pressed after it clears them.
    if (GetKeyState(VK_LBUTTON) >= 0)
        Selecting = WordSelecting = false;
    // A true result means that the key has been used up; passing it on as well would handle it
    // twice. The last argument tells a press from a release.
    if (DispatchMenuKey(msg, true, true)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void DocumentWindow::WMKeyUp(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    HideTips();
    // Mouse mode 2 lasts as long as Shift or Ctrl is held. If both were down, releasing the first
    // one changes nothing.
    if (MouseMode == 2 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
        SetMouseMode(0);
    if (DispatchMenuKey(msg, true, false)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void DocumentWindow::WMSysKeyDown(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    // Only the timer stops here; capture and the selection flags stay until the key is released,
    // when WMSysKeyUp clears them.
    if (DragTimerActive) {
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
    }
    HideTips();
    if (DispatchMenuKey(msg, true, true)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void DocumentWindow::WMSysKeyUp(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    ReleaseCapture();
    Selecting = WordSelecting = false;
    // Must come before EndDragForSystemKey, which sets MouseMode to 0 and would make this test
    // fail every time.
    if (MouseMode > 1)
        UpdateCaret();
    EndDragForSystemKey();
    if (DispatchMenuKey(msg, true, false)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void DocumentWindow::WMSysChar(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    EndDragForSystemKey();
    if (MatchesPendingKey(msg)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void DocumentWindow::WMSysCommand(Message& msg)
{
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    EndDragForSystemKey();
    ForgetPendingAltKey();
    if (!PopupArmed()) {
        DefaultProcessing(msg);
        return;
    }
    ActivatePopupMenu(-1, false, false);
}

void DocumentWindow::WMCommandFromKeys(Message& msg)
{
    if (!Live()) {
        WMCommand(msg);
        return;
    }
    HideTips();
    if (!PopupArmed())
        WMCommand(msg);
    else
        ActivatePopupMenu(-1, false, false);
    HideTips();
    ForgetPendingAltKey();
}

void DocumentWindow::CMTab(Message&)
{
    if (!Live())
        return;
    // Insert mode is forced on while the tab is typed, so that it does not overwrite a character,
    // and the user's mode is put back afterwards. This relies on CallHandler finishing its work
    // before it returns.
    bool insert = InsertMode;
    InsertMode = true;
    Message typed{Handle, WM_CHAR, 9, 0, 0};
    CallHandler(WM_CHAR, typed);
    InsertMode = insert;
    UpdateStatus(false);
}

void DocumentWindow::CMInsertBullet(Message&)
{
    if (!Live())
        return;
    // The cast to BYTE keeps a character code above 127 from being widened as a negative number
    // into a huge WParam.
    Message typed{Handle, WM_CHAR, static_cast<BYTE>(BulletCharacter), 0, 0};
    CallHandler(WM_CHAR, typed);
}

// The caller first puts the caret on one side of the bullet and passes the other side as the
// anchor. The anchor is set after StartSelection, so that the given position is the one that
// holds.
void DocumentWindow::SelectBullet(LONG anchorCol, LONG anchorLine)
{
    UpdateCaret();
    StartSelection();
    Buffer.AnchorCol = anchorCol;
    Buffer.AnchorLine = anchorLine;
    Buffer.SelectionMode = 1;
    Buffer.PaintedEndCol = Buffer.CurCol;
    Buffer.PaintedEndLine = Buffer.CurLine;
    InvalidateSelection(false);
}

void DocumentWindow::CMNextBullet(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    // A caret beyond the end of the line has nothing to its right, so the search goes straight on
    // to the following lines.
    LONG found = b.CurCol < b.CurLen ? BulletFrom(b.LineBuffer, b.CurLen, b.CurCol) : -1;
    if (found < 0) {
        for (LONG line = b.CurLine + 1; line < b.LineCount; ++line) {
            const char* text = b.GetLineText(line);
            LONG at = text ? BulletFrom(text, static_cast<LONG>(std::strlen(text)), 0) : -1;
            if (at >= 0) {
                // Takes a distance, not a line number. Afterwards CurLine is the line of the find,
                // which SelectBullet below relies on for the anchor.
                MoveLines(b, line - b.CurLine);
                found = at;
                break;
            }
        }
    }
    if (found < 0) {
        ShowInfo("No Bullets Found (forward)!");
    } else {
        b.CurCol = found + 1;
        SelectBullet(found, b.CurLine);
    }
    UpdateCaret();
}

void DocumentWindow::CMPreviousBullet(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    TextBuffer& b = Buffer;
    // The caret can stand beyond the end of the text, and BulletBefore does not check the length,
    // so the start is limited here.
    LONG found = b.CurCol > 0 ? BulletBefore(b.LineBuffer, std::min(b.CurCol, b.CurLen)) : -1;
    if (found < 0) {
        for (LONG line = b.CurLine - 1; line >= 0; --line) {
            const char* text = b.GetLineText(line);
            LONG at = text ? BulletBefore(text, static_cast<LONG>(std::strlen(text))) : -1;
            if (at >= 0) {
                MoveLines(b, line - b.CurLine);
                found = at;
                break;
            }
        }
    }
    if (found < 0) {
        ShowInfo("No Bullets Found (backward)!");
    } else {
        // The mirror image of the forward search: for a bullet at 7 the caret goes to 7 and the
        // anchor to 8, where forward it is caret 8 and anchor 7.
        b.CurCol = found;
        SelectBullet(found + 1, b.CurLine);
    }
    UpdateCaret();
}

void DocumentWindow::CMMenuAlias(Message& msg)
{
    // A target of 0 means no alias, and the command is dropped. WParam is rewritten too, because
    // handlers such as CMWrap read the command from it.
    int target = MenuAliasTarget(static_cast<int>(msg.WParam));
    if (target != 0) {
        msg.WParam = static_cast<WPARAM>(target);
        CallHandler(CommandKey(static_cast<WORD>(target)), msg);
    }
}

void DocumentWindow::CMUpdateCaret(Message&) { UpdateCaret(); }

void DocumentWindow::CMRepaint(Message&)
{
    if (Live())
        InvalidateRect(Handle, nullptr, true);
}

void DocumentWindow::CMClearSelection(Message&)
{
    ClearSelection();
    UpdateCaret();
}

void DocumentWindow::SetColumnBlockMode(std::int16_t mode)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    // A mode of -1 toggles between 0 and 1; other values are stored as given.
    b.ColumnBlock = mode == -1 ? (b.ColumnBlock ^ 1) : mode;
    // A selection within one line covers the same text in both modes, so only one across several
    // lines needs repainting, from its upper line down.
    if (b.SelectionMode == 1 && b.AnchorLine != b.CurLine)
        InvalidateFromLine(std::min(b.AnchorLine, b.CurLine));
    UpdateStatus(false);
}

void DocumentWindow::CMColumnBlock(Message& msg)
{
    switch (msg.WParam) {
    case CM_COLUMN_BLOCK_ON: SetColumnBlockMode(1); break;
    case CM_COLUMN_BLOCK_OFF: SetColumnBlockMode(0); break;
    default: SetColumnBlockMode(-1); break;
    }
}

void DocumentWindow::CMWrap(Message& msg)
{
    if (!Live())
        return;
    // Anything but the two fixed commands toggles the mode.
    WrapMode = msg.WParam == CM_WRAP_ON ? true : msg.WParam == CM_WRAP_OFF ? false : !WrapMode;
    UpdateStatus(false);
}

void DocumentWindow::CMInsertModeSwitch(Message& msg)
{
    if (!Live())
        return;
    InsertMode = msg.WParam == CM_INSERT_MODE ? true : msg.WParam == CM_OVERWRITE_MODE ? false : !InsertMode;
    UpdateStatus(false);
}

void DocumentWindow::CMSpellAsYouType(Message& msg)
{
    if (!Live())
        return;
    bool old = Buffer.SpellAsYouType;
    Buffer.SpellAsYouType = msg.WParam == CM_SPELL_AS_YOU_TYPE_ON ? true
                            : msg.WParam == CM_SPELL_AS_YOU_TYPE_OFF ? false
                                                                     : !old;
    // The repaint covers the whole window, so it is left out when the command sets the state that
    // already holds.
    if (Buffer.SpellAsYouType != old)
        RepaintAll();
    UpdateStatus(false);
}
