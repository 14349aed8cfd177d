// The frame's commands that open the general option dialogs, with what the frame refreshes
// after each, and the two placement messages of the Preferences dialog's window-size button.
#include "core/highlight/HighlightingSet.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/options/ConfigurationDialog.h"
#include "dialogs/options/FileTypeFiltersDialog.h"
#include "dialogs/options/PreferencesDialog.h"
#include "dialogs/options/StringParametersDialog.h"
#include "platform/PlatformFlags.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowStyles.h"

namespace {
// A maximized or minimized frame is first shown normal; the placement is then posted again,
// so that it applies once the desktop has settled the normal state (a new geometry given
// while the restore is still under way is lost to the maximized one). True when posted.
bool ShowFrameNormal(HWND frame, const Message& msg)
{
    if (!IsZoomed(frame) && !IsIconic(frame))
        return false;
    ShowWindow(frame, SW_SHOWNORMAL);
    PostMessage(frame, msg.Msg, msg.WParam, msg.LParam);
    return true;
}
}  // namespace

void MainFrameWindow::CmPreferences(Message&)
{
    if (!FrameAlive || !Settings.Preferences)
        return;
    Preferences& preferences = *Settings.Preferences;
    HideMouseWhileTyping(true);
    RECT rc{};
    GetWindowRect(Handle, &rc);
    preferences.CurrentX = static_cast<std::int16_t>(rc.left);
    preferences.CurrentY = static_cast<std::int16_t>(rc.top);
    preferences.CurrentDX = static_cast<std::int16_t>(rc.right - rc.left);
    preferences.CurrentDY = static_cast<std::int16_t>(rc.bottom - rc.top);
    RunPreferencesDialog(Handle, preferences);
    if (!FrameAlive)
        return;
    // The character classes may have changed (Advanced Options stands even after Cancel).
    if (Settings.HighlightingSet)
        RecompileHighlightingSet(*Settings.HighlightingSet);
    if (Settings.ProjectSettings) {
        Settings.ProjectSettings->InstanceTitle = preferences.WindowTitle;
        SetWindowText(Handle, preferences.WindowTitle.c_str());
    }
    UpdateCommandStates();
    BroadcastToDocuments(UM_SCROLLBARS_CHANGED, 0, 0);
    BroadcastToDocuments(UM_SYNC, 0, 0);
}

void MainFrameWindow::CmConfiguration(Message&)
{
    if (!FrameAlive || !Settings.ConfigurationSettings)
        return;
    if (RunConfigurationDialog(Handle, *Settings.ConfigurationSettings))
        Platform().FileApiUsable = Platform().Win32ApiUsable;
    if (!FrameAlive)
        return;
    UpdateCommandStates();
    SendMessage(Handle, UM_UPDATE_RECENT_FILES, 0, 0);
}

void MainFrameWindow::CmStringParameters(Message&)
{
    if (FrameAlive && Settings.StringParameterLists)
        RunStringParametersDialog(Handle, *Settings.StringParameterLists);
}

void MainFrameWindow::CmFileTypeFilters(Message&)
{
    if (FrameAlive && Settings.FileTypeFilterSet)
        RunFileTypeFiltersDialog(Handle, *Settings.FileTypeFilterSet);
}

// x in wParam, y in the low word of lParam (both signed); the size stays.
void MainFrameWindow::UMMoveFrame(Message& msg)
{
    msg.Result = 0;
    if (ShowFrameNormal(Handle, msg))
        return;
    RECT rc{};
    GetWindowRect(Handle, &rc);
    int x = static_cast<short>(LOWORD(msg.WParam)), y = static_cast<short>(LOWORD(msg.LParam));
    MoveWindow(Handle, x, y, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

// Width in wParam, height in the low word of lParam; the position stays.
void MainFrameWindow::UMSizeFrame(Message& msg)
{
    msg.Result = 0;
    if (ShowFrameNormal(Handle, msg))
        return;
    RECT rc{};
    GetWindowRect(Handle, &rc);
    MoveWindow(Handle, rc.left, rc.top, LOWORD(msg.WParam), LOWORD(msg.LParam), TRUE);
}
