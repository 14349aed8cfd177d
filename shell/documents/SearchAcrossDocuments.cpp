// A search with Search All Documents that reached the end of one document goes on in the
// next one: the frame activates it and asks it to search from its start, until the search
// comes back to the document where it began.
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

namespace {
// The busy state is ended before the box opens, since the box waits for the user. An empty search
// text means that a control character was sought, which cannot be quoted in the message.
void ReportSearchEnd(HWND frame, const FindSettings& s)
{
    std::string caption = std::string("Tarnel - ") + (s.ReplaceMode ? "Replace" : "Find");
    caption += s.Forward ? " Forward" : s.Backward ? " Backward" : " ?";
    std::string text = s.FoundCount > 0 ? "No other " : "No ";
    if (s.SearchText.empty())
        text += "instance of a Control Character was found in currently opened documents.";
    else
        text += "instance of the string\r\n'" + s.SearchText + "'\r\nwas found in currently opened documents.";
    EndBusy();
    RunMessageBox(frame, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}
}

void MainFrameWindow::UMSearchNextDocument(Message& msg)
{
    msg.Result = 0;
    DocumentWindow* from = FrameAlive ? GetActiveDocument() : nullptr;
    if (!from || !Settings.FindSettings || !ClientWindow)
        return;
    FindSettings& s = *Settings.FindSettings;
    // Set at the first change of document and kept until the search ends, so that later calls know
    // where the round began.
    if (!s.StartWindow)
        s.StartWindow = from->Handle;
    HWND client = ClientWindow->Handle;
    // A nonzero lParam makes WM_MDINEXT go to the previous child, which suits a backward search.
    SendMessage(client, WM_MDINEXT, 0, s.Backward ? 1 : 0);
    if (!CancelRequested) {
        SendMessage(client, UM_SYNC, 0, 0);
        BroadcastToDocuments(UM_SYNC, 0, 0);
    }
    DocumentWindow* next = GetActiveDocument();
    // The activation may need messages to be processed first, so up to 111 polls wait for it. With
    // a single document there is nothing to wait for.
    for (int tries = 1; next == from && tries < 112 && !CancelRequested && DocumentCount > 1; ++tries) {
        PollCancel();
        next = GetActiveDocument();
    }
    if (next)
        ActivateDocument(next);
    // The round ends when there is no other document, on cancel, or back at the starting window.
    // The start and the count are cleared for the next search.
    if (!next || next == from || CancelRequested || next->Handle == s.StartWindow) {
        s.StartWindow = 0;
        ReportSearchEnd(Handle, s);
        s.FoundCount = 0;
        return;
    }
    SendMessage(next->Handle, UM_SYNC, 0, 0);
    // Posted, so that this handler does not wait for the search and calls do not nest deeper with
    // each document.
    PostMessage(next->Handle, UM_SEARCH_NEXT_DOCUMENT, 0, 0);
    SendMessage(next->Handle, UM_SYNC, 0, 0);
}
