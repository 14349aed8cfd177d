// The frame's side of the bars: both let the mouse through, so the frame turns clicks over
// them into commands (the tool bar gets its own presses with the mouse captured), opens the
// tool bar appearance dialog and hides the tips when the focus moves.
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "editor/DocumentWindow.h"
#include "shell/bars/StatusBarWindow.h"
#include "shell/bars/ToolBarAppearanceDialog.h"
#include "shell/bars/ToolBarWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
// Runs command n of the window's own table, as if chosen from a menu.
void RunCommandOf(Window& window, int command)
{
    // The message is built by hand so that the window's own handler can be called directly with
    // it. The same command is sent through the window procedure only when CallHandler returns
    // false.
    Message msg{};
    msg.Receiver = window.Handle;
    msg.Msg = WM_COMMAND;
    msg.WParam = static_cast<WPARAM>(command);
    if (!window.CallHandler(CommandKey(static_cast<UINT>(command)), msg))
        SendMessage(window.Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Tests only the height, since the strip lies along the bottom of the client area. With a client
// height of 600 and a bar of 20, top is 580, so y = 581 is inside and 580 is not. In a frame
// shorter than the bar, top is negative and every y counts as inside.
bool InStatusStrip(HWND frame, int y, int statusHeight)
{
    if (!StatusBarHandle)
        return false;
    RECT rc{};
    GetClientRect(frame, &rc);
    int top = rc.bottom - statusHeight;
    return y > top || top < 0;
}
}

void MainFrameWindow::WMLButtonDown(Message& msg)
{
    HideMouseWhileTyping(true);
    // Clicks become bar commands only while the frame itself holds the focus; otherwise they get
    // the default treatment.
    if (!FrameAlive || FrameFocusWindow != Handle) {
        DefaultProcessing(msg);
        return;
    }
    int x = GET_X_LPARAM(msg.LParam), y = GET_Y_LPARAM(msg.LParam);
    if (ToolBarHandle && y < ToolBarHeight()) {
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
        // Capture is set before the press is passed on, so the moves and the release that follow
        // go to the tool bar as well. The coordinates are forwarded unconverted, as the frame
        // received them.
        SetCapture(ToolBarHandle);
        SendMessage(ToolBarHandle, WM_LBUTTONDOWN, msg.WParam, msg.LParam);
    } else if (InStatusStrip(Handle, y, StatusBarHeight())) {
        StatusBarClick(x);
    }
    msg.Result = 0;
}

// Two independent settings govern the boxes: `respond` opens dialogs and `toggle` switches modes,
// and both need an active document. Commands on the text go to the document window, the others to
// the frame.
void MainFrameWindow::StatusBarClick(int x)
{
    if (!StatusBar)
        return;
    const LayoutSettings& layout = *Settings.LayoutSettings;
    DocumentWindow* doc = GetActiveDocument();
    bool respond = doc && layout.StatusRespondToClicks;
    bool toggle = doc && !layout.StatusNoToggleOnClicks;
    switch (StatusBar->BoxAt(x)) {
    // Help depends on neither setting and works without a document.
    case StatusBarWindow::Help: ShowHelpTopic(StatusBarHandle, 2); break;
    case StatusBarWindow::Position:
        if (respond)
            RunCommandOf(*doc, CM_GOTO_LINE);
        break;
    case StatusBarWindow::Count:
        if (respond)
            RunCommandOf(*this, CM_WORD_COUNT);
        break;
    case StatusBarWindow::Status:
        if (respond)
            RunCommandOf(*this, CM_DOCUMENT_STATUS);
        break;
    case StatusBarWindow::Insert:
        if (toggle)
            RunCommandOf(*doc, CM_INSERT_MODE_TOGGLE);
        break;
    case StatusBarWindow::Wrap:
        if (toggle)
            RunCommandOf(*doc, CM_WRAP_TOGGLE);
        break;
    case StatusBarWindow::Block:
        if (toggle)
            RunCommandOf(*doc, CM_COLUMN_BLOCK_TOGGLE);
        break;
    case StatusBarWindow::Spell:
        if (toggle)
            RunCommandOf(*doc, CM_SPELL_AS_YOU_TYPE_TOGGLE);
        break;
    case StatusBarWindow::MainFile:
        if (respond && layout.StatusMainFile)
            RunCommandOf(*this, CM_PROJECT_SETUP);
        break;
    // Time, Date, Activity and the gaps between boxes (BoxAt returns BoxCount there) do nothing.
    default: break;
    }
}

// Needs no active document, unlike the left click. A click outside both bars goes on to default
// processing, where the left button simply ends with result 0.
void MainFrameWindow::WMRButtonUp(Message& msg)
{
    HideMouseWhileTyping(true);
    if (!FrameAlive || FrameFocusWindow != Handle) {
        DefaultProcessing(msg);
        return;
    }
    int x = GET_X_LPARAM(msg.LParam), y = GET_Y_LPARAM(msg.LParam);
    if (ToolBarHandle && y < ToolBarHeight()) {
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
        RunCommandOf(*this, CM_TOOL_BAR_SETUP);
    } else if (InStatusStrip(Handle, y, StatusBarHeight())) {
        bool spell = StatusBar && StatusBar->BoxAt(x) == StatusBarWindow::Spell;
        // Any part of the strip opens the screen layout, except the Spell box while toggling by
        // click is allowed.
        RunCommandOf(*this, spell && !Settings.LayoutSettings->StatusNoToggleOnClicks ? CM_DICTIONARY_MANAGER
                                                                                       : CM_SCREEN_LAYOUT);
    } else {
        DefaultProcessing(msg);
        return;
    }
    msg.Result = 0;
}

// The request is posted, not sent, so the tool bar handles it only after this focus change has
// been dealt with.
void MainFrameWindow::WMFocusChange(Message& msg)
{
    if (msg.Msg == WM_KILLFOCUS && ToolBarHandle)
        PostMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
    DefaultProcessing(msg);
    if (msg.Msg == WM_SETFOCUS && ToolBarHandle)
        PostMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
}

void MainFrameWindow::CmToolBarSetup(Message&)
{
    if (!FrameAlive || !Settings.ToolBarSettings)
        return;
    // The dialog stays open beside the frame, so a second request brings the focus back to it
    // instead of opening another.
    if (ToolBarDialog && ToolBarDialog->Handle) {
        SetFocus(ToolBarDialog->Handle);
        return;
    }
    ToolBarDialog = RunToolBarAppearanceDialog(this, *Settings.ToolBarSettings);
}
