// The "user32" library. Its functions forward to the stand-in's window and help functions;
// until those exist every call fails as on a system without them: no window, no device
// context, no help.
#include "winapi/Win32Exports.h"

namespace {
DWORD WinHelpA(const Arg32*) { return FALSE; }
DWORD GetDC(const Arg32*) { return 0; }
DWORD ReleaseDC(const Arg32*) { return 0; }
DWORD GetDesktopWindow(const Arg32*) { return 0; }
// Used to translate a 16-bit window handle: the window that has the capture, 0 for none.
DWORD GetCapture(const Arg32*) { return 0; }
}

const std::vector<Win32Export>& User32Exports()
{
    static const std::vector<Win32Export> exports = {
        {"WinHelpA", WinHelpA, 4},
        {"GetDC", GetDC, 1},
        {"ReleaseDC", ReleaseDC, 2},
        {"GetDesktopWindow", GetDesktopWindow, 0},
        {"GetCapture", GetCapture, 0},
    };
    return exports;
}
