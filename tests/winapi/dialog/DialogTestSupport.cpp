/*
 * Supplies the dialog, the recording procedure and the message loop used by the dialog and control
 * tests. RegisterTestDialog makes the template available, RecordingDialogProc appends the commands
 * it gets to one shared list, and RunDialogUntilIdle delivers the messages that lead to them.
 */
#include "tests/winapi/dialog/DialogTestSupport.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/EventLoop.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"


void RegisterTestDialog()
{
    // Item order and the WS_TABSTOP and WS_GROUP flags are what the Tab and arrow tests rely on:
    // the radio group runs from 103 up to 106, where the next group starts.
    RegisterResource(ResourceKind::Dialog, "9001", R"(
DIALOG 0 0 200 150
CAPTION "Test Dialog"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
FONT 8 "MS Sans Serif"
CONTROL 110 Static "&Name:" SS_LEFT 4 6 40 10
CONTROL 101 Edit "" ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 4 100 12
CONTROL 102 Button "&Wrap" BS_AUTOCHECKBOX|WS_TABSTOP 4 20 60 10
CONTROL 103 Button "&Up" BS_AUTORADIOBUTTON|WS_TABSTOP|WS_GROUP 4 34 40 10
CONTROL 104 Button "&Down" BS_AUTORADIOBUTTON 50 34 40 10
CONTROL 105 Button "&Both" BS_AUTORADIOBUTTON 96 34 40 10
CONTROL 106 ListBox "" LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP|WS_GROUP 4 48 80 40
CONTROL 107 ComboBox "" CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 90 48 80 60
CONTROL 108 ComboBox "" CBS_SIMPLE|WS_TABSTOP 90 66 80 44
CONTROL 1 Button "OK" BS_DEFPUSHBUTTON|WS_TABSTOP|WS_GROUP 40 130 40 14
CONTROL 2 Button "Cancel" BS_PUSHBUTTON|WS_TABSTOP 90 130 40 14
)");
}

std::vector<DialogCommand>& RecordedCommands()
{
    // One list for the whole process, so each test has to clear it.
    static std::vector<DialogCommand> commands;
    return commands;
}

BOOL RecordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TRUE leaves the first focus to the dialog manager.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND) {
        // The id is all of wParam and the code is the high word of lParam.
        RecordedCommands().push_back({static_cast<int>(wParam), static_cast<int>(HIWORD(lParam))});
        if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(hwnd, static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}

void RunDialogUntilIdle(HWND dialog)
{
    MSG msg;
    // The bound ends the loop even if handling messages keeps producing new ones.
    for (int n = 0; n < 100000; ++n) {
        PumpQtEvents();
        // A WM_QUIT is taken off the queue and ends the run too.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD) || msg.message == WM_QUIT)
            return;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}
