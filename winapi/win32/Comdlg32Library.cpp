// The "comdlg32" library. Its dialogs forward to the stand-in's common dialogs; until
// those exist each reports that it could not run (FALSE, with an extended error), which a
// caller can tell from a cancelled dialog.
#include "winapi/win32/Win32Exports.h"
#include "winapi/win32/Win32Types.h"

namespace {
DWORD extendedError = 0;

DWORD CannotRun(const Arg32*)
{
    extendedError = CDERR_DIALOGFAILURE;
    return FALSE;
}

DWORD CommDlgExtendedError(const Arg32*) { return extendedError; }
}

const std::vector<Win32Export>& Comdlg32Exports()
{
    static const std::vector<Win32Export> exports = {
        {"ChooseColorA", CannotRun, 1},
        {"GetSaveFileNameA", CannotRun, 1},
        {"GetOpenFileNameA", CannotRun, 1},
        {"ChooseFontA", CannotRun, 1},
        {"PrintDlgA", CannotRun, 1},
        {"CommDlgExtendedError", CommDlgExtendedError, 0},
    };
    return exports;
}
