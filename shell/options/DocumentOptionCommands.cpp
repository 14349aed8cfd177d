// The frame's commands that open the document option and information dialogs and the text
// colours, and what the frame does after each.
#include "shell/frame/MainFrameWindow.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/colors/TextColorsDialog.h"
#include "dialogs/document/DocumentDialogs.h"
#include "editor/DocumentStatistics.h"
#include "editor/DocumentWindow.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
constexpr char NoActiveChild[] = "Cannot establish communication with the active child!";
constexpr std::size_t CaptionLimit = 286;
}  // namespace

void MainFrameWindow::CmWordCount(Message&)
{
    if (!FrameAlive)
        return;
    DocumentWindow* doc = GetActiveDocument();
    if (!doc) {
        ShowWarning(NoActiveChild);
        return;
    }
    DocumentStatistics statistics;
    // Esc stops the count: the dialog then shows nothing rather than a part of the text.
    if (doc->ComputeStatistics(statistics))
        RunWordCountDialog(Handle, statistics);
}

void MainFrameWindow::CmDocumentStatus(Message&)
{
    if (!FrameAlive)
        return;
    DocumentWindow* doc = GetActiveDocument();
    if (!doc) {
        ShowWarning(NoActiveChild);
        return;
    }
    DocumentStatusData data;
    doc->GetStatusData(data);
    HWND window = doc->Handle;
    if (!RunDocumentStatusDialog(Handle, data) || !FrameAlive || !IsWindow(window))
        return;
    // The document may have gone while the dialog was open (a DDE or macro close).
    if (auto* still = dynamic_cast<DocumentWindow*>(Window::FromHandle(window)))
        still->SetStatusData(data);
}

void MainFrameWindow::CmScreenLayout(Message&)
{
    if (!FrameAlive)
        return;
    LayoutSettings& layout = *Settings.LayoutSettings;
    DocumentWindow* doc = GetActiveDocument();
    layout.WindowColumns = static_cast<std::int16_t>(doc ? doc->GetVisibleColumns() : -1);
    layout.WindowLines = static_cast<std::int16_t>(doc ? doc->GetVisibleLines() : -1);
    if (RunScreenLayoutDialog(Handle, layout) && StatusBarHandle)
        SendMessage(StatusBarHandle, UM_FONT_CHANGED, 0, 0);
}

void MainFrameWindow::CmTabsSetup(Message&)
{
    if (FrameAlive)
        RunTabsSetupDialog(Handle, *Settings.TabSettings);
}

void MainFrameWindow::CmProjectSetup(Message&)
{
    if (!FrameAlive)
        return;
    ProjectSettings& project = *Settings.ProjectSettings;
    // Open Main File opens the path as a file (with the check for a copy already open).
    auto open = [this](const std::string& path) {
        if (FrameAlive)
            OpenDocument(path, false, false, Settings.Preferences->ResetFolderOnOpen != 0, false, 0, 0, 0, 0, -1);
    };
    if (RunProjectSetupDialog(Handle, project, open) && FrameAlive)
        SetWindowText(Handle, project.InstanceTitle.substr(0, CaptionLimit).c_str());
    if (!FrameAlive)
        return;
    UpdateCommandStates();
    SendMessage(Handle, UM_UPDATE_RECENT_FILES, 0, 0);
}

void MainFrameWindow::CmTextColors(Message&)
{
    if (!FrameAlive)
        return;
    bool confirmed = RunTextColorsDialog(Handle, *Settings.TextModeColorTable);
    if (!FrameAlive)
        return;
    if (confirmed)
        BroadcastToDocuments(UM_COLORS_CHANGED, 0, 0);
    BroadcastToDocuments(UM_SYNC, 0, 0);
    BroadcastToDocuments(UM_REPAINT, 0, 0);
}

void MainFrameWindow::CmAbout(Message&)
{
    if (FrameAlive && Settings.ProgramFiles)
        RunAboutDialog(Handle, *Settings.ProgramFiles);
}
