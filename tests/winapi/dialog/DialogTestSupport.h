// Shared by the dialog and control tests: a test dialog with one control of each kind, a
// procedure that records the commands it gets, and loops that run a modeless dialog's
// messages through IsDialogMessage or work a modal one step by step.
#pragma once

#include "tests/support/DialogSteps.h"
#include "winapi/base/Types.h"

#include <functional>
#include <string>
#include <vector>

// Template "9001": label 110 "&Name:", edit 101, auto check box 102 "&Wrap", auto radio
// buttons 103 "&Up" / 104 "&Down" / 105 "&Both" (a group), list box 106 (LBS_NOTIFY), a
// drop-down list combo 107, a simple combo 108, OK 1 (default) and Cancel 2.
void RegisterTestDialog();
constexpr LPCSTR kTestDialog = "#9001";

struct DialogCommand {
    int Id;
    int Code;
};
// The WM_COMMANDs the recording procedure received; IDOK and IDCANCEL end a modal dialog.
std::vector<DialogCommand>& RecordedCommands();
BOOL RecordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs every due message of the program with IsDialogMessage for the dialog first.
void RunDialogUntilIdle(HWND dialog);
