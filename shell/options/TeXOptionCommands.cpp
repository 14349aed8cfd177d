// The frame's commands that open the TeX setup dialogs, the Character Conversion Tables
// dialog and the Active Strings dialog on their settings records.
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/activestrings/ActiveStringsDialog.h"
#include "dialogs/conversion/ConversionTablesDialog.h"
#include "dialogs/tex/TexSetupDialogs.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

void MainFrameWindow::CmDelimitersSetup(Message&)
{
    if (FrameAlive && Settings.DelimiterTable)
        RunDelimitersSetupDialog(Handle, *Settings.DelimiterTable);
}

void MainFrameWindow::CmLaTeXMode(Message&)
{
    if (!FrameAlive || !Settings.LaTeXModeSettings)
        return;
    // The dialog's result is not used: the command states are refreshed after Cancel as well.
    RunLaTeXModeDialog(Handle, *Settings.LaTeXModeSettings);
    UpdateCommandStates();
}

void MainFrameWindow::CmLaTeXErrorsSetup(Message&)
{
    if (FrameAlive && Settings.LaTeXErrorSettings)
        RunLaTeXErrorsDialog(Handle, *Settings.LaTeXErrorSettings);
}

void MainFrameWindow::CmConversionTables(Message&)
{
    if (!FrameAlive || !Settings.ConversionTableSet)
        return;
    // Set before the dialog opens, so that the dialog can tell whether there is a document to
    // convert.
    Settings.ConversionTableSet->DocumentOpen = GetActiveDocument() ? 1 : 0;
    if (RunConversionTablesDialog(Handle, Settings.ConversionTableSet)) {
        BroadcastToDocuments(UM_REPAINT, 0, 0);
        // The active document is fetched again, since it need not be the one from before the
        // dialog. Lines are converted only when the flag is still set and a document is active.
        DocumentWindow* active = GetActiveDocument();
        if (Settings.ConversionTableSet->DocumentOpen && active) {
            // Pending painting of the frame is done first, because the SendMessage below returns
            // only when the conversion has been handled.
            UpdateWindow(Handle);
            SendMessage(active->Handle, UM_CONVERT_LINES, 0, 0);
        }
    }
    // Sent whether or not the dialog was confirmed.
    BroadcastToDocuments(UM_SYNC, 0, 0);
}

void MainFrameWindow::CmActiveStrings(Message&)
{
    if (FrameAlive && Settings.ActiveStringTable)
        RunActiveStringsDialog(Handle, *Settings.ActiveStringTable);
}
