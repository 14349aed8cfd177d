// The common dialogs as the program calls them: one wrapper per dialog that takes the 16-bit
// record and runs the 16-bit dialog, or, with the bridge up, builds the 32-bit record and
// runs the 32-bit dialog through the bridge or, with "Use 32-bit Common Dialogs", in the
// companion program through an exchange file (RunDlg32).
//
// The exchange is made safe: the file is private to the user, the companion is started with
// an argument vector, one exchange runs at a time, the wait disables the frame as a modal
// dialog does and ends on the reply, on WM_QUIT, when the frame goes or when the companion
// dies; a reply whose offsets or strings do not fit its buffers is refused. When the file or
// the companion cannot be had the user is told and the dialog runs directly instead.
#pragma once

#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/win32/CommonDialogs32.h"

#include <string>

// The message by which the companion answers the frame; wParam non-zero when confirmed.
constexpr UINT UM_DLG32_DONE = 0x069A;

enum : DWORD { kDlg32Open = 1, kDlg32Save = 2, kDlg32Color = 3, kDlg32Font = 4 };

BOOL ApiGetOpenFileName(OPENFILENAME* ofn);
BOOL ApiGetSaveFileName(OPENFILENAME* ofn);
BOOL ApiChooseColor(CHOOSECOLOR* cc);
BOOL ApiChooseFont(CHOOSEFONT* cf);
// The caller gives the 32-bit record; FALSE when the bridge is not usable.
BOOL ApiPrintDlg(PRINTDLG32* pd);

BOOL RunDlg32(DWORD kind, void* structure32, DWORD size, void* structure16);
// Null stays null; otherwise the flat address of the pointer.
DWORD ToFlatPointer(const void* pointer);

// The frame window the companion answers (Part of the frame's set-up); until it is set,
// the top-level window of the dialog's owner.
void SetCompanionFrame(HWND frame);
// The companion program; by default "tarnel-dlg32" in the program's own folder.
void SetCompanionProgram(const std::string& path);
std::string CompanionProgram();
