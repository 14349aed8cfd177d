// The frame's commands of the font and page dialogs, the main document, help, Save Settings
// As and the key-bindings report.
#include "shell/frame/MainFrameWindow.h"

#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "dialogs/layout/LayoutDialogs.h"
#include "editor/DocumentWindow.h"
#include "platform/ApiWrappers.h"
#include "shell/options/KeyBindingsReport.h"
#include "shell/options/SaveInitFileDialog.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
// Help on the program's help file; a file that cannot be shown is reported.
void CallProgramHelp(HWND frame, UINT command, const char* key)
{
    // Without the program file record the name is empty, and the call still goes out. The key
    // travels as the integer data argument, so a null key arrives as 0.
    std::string file = Settings.ProgramFiles ? Settings.ProgramFiles->HelpPath : std::string();
    if (ApiWinHelp(frame, file.c_str(), command, reinterpret_cast<Arg32>(key)))
        return;
    std::string text = "The help file \"" + file + "\" cannot be read.";
    ShowWarning(text.c_str());
}
}  // namespace

void MainFrameWindow::CmFontSelection(Message&)
{
    if (!FrameAlive || !Settings.EditorFont || !Settings.StatusBarFont || !Settings.Preferences)
        return;
    if (RunFontSelectionDialog(Handle, *Settings.EditorFont, Settings.StatusBarFont->Font, *Settings.Preferences)) {
        // The bar layout is brought up to date before the messages below go out, so that their
        // handlers find it current.
        UpdateBarLayout(*Settings.StatusBarFont);
        if (StatusBarHandle) {
            SendMessage(StatusBarHandle, UM_FONT_CHANGED, 0, 0);
        } else {
            // Without a status bar to notify, the frame sends itself WM_SIZE with its present
            // client size, width in the low word and height in the high one. Its size handling
            // thus runs although the size has not changed.
            RECT rc{};
            GetClientRect(Handle, &rc);
            SendMessage(Handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
        }
        BroadcastToDocuments(UM_FONT_CHANGED, 0, 0);
        BroadcastToDocuments(UM_SYNC, 0, 0);
    }
    // Runs after Cancel too, unlike the refreshes above.
    UpdateCommandStates();
}

void MainFrameWindow::CmPageLayout(Message&)
{
    if (FrameAlive && Settings.LayoutSettings)
        RunPageLayoutDialog(Handle, *Settings.LayoutSettings);
}

void MainFrameWindow::CmSetMainDocument(Message&)
{
    if (!FrameAlive || !Settings.ProjectSettings)
        return;
    // With no active document, or one that has no name yet, the main file set earlier stays and is
    // only switched on again below.
    if (DocumentWindow* doc = GetActiveDocument(); doc && doc->FileName[0])
        Settings.ProjectSettings->MainFile = doc->FileName;
    Settings.ProjectSettings->EnableMainFile = 1;
    UpdateCommandStates();
}

void MainFrameWindow::CmClearMainDocument(Message&)
{
    if (!FrameAlive || !Settings.ProjectSettings)
        return;
    // Only the switch is cleared. The file name stays in the settings, so a later Set Main
    // Document without a named document can bring it back.
    Settings.ProjectSettings->EnableMainFile = 0;
    UpdateCommandStates();
}

void MainFrameWindow::CmHelpContents(Message&)
{
    if (FrameAlive)
        CallProgramHelp(Handle, HELP_CONTENTS, nullptr);
}

void MainFrameWindow::CmHelpSearch(Message&)
{
    if (FrameAlive)
        CallProgramHelp(Handle, HELP_KEY, " ");
}

void MainFrameWindow::CmHelpOnHelp(Message&)
{
    if (FrameAlive)
        CallProgramHelp(Handle, HELP_HELPONHELP, nullptr);
}

void MainFrameWindow::CmHelpTopic(Message&)
{
    if (FrameAlive)
        ShowHelpTopic(Handle, 1);
}

// Save Settings As: the settings are written under the new name, which becomes the
// initialization file; when writing fails (reported) the old name stays in force.
void MainFrameWindow::CmSaveInitFileAs(Message&)
{
    if (!FrameAlive || !Settings.ConfigurationSettings)
        return;
    // A reference into the settings, so the assignments below change the path in force. The dialog
    // works on a copy, which leaves that path alone when the user cancels.
    std::string& current = Settings.ConfigurationSettings->InitFilePath;
    std::string chosen = current;
    if (!RunSaveInitFileDialog(Handle, chosen))
        return;
    // Kept as a copy, because the next assignment overwrites the setting before the outcome of the
    // save is known.
    std::string previous = current;
    current = chosen;
    if (!SaveInitFile(current, false))
        current = previous;
}

void MainFrameWindow::CmListKeyBindings(Message&)
{
    if (FrameAlive)
        WriteKeyBindingsReport();
}
