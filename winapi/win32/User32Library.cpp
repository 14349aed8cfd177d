// The "user32" library. Its functions forward to the stand-in's window, drawing and help
// functions. The desktop window is not there: asking for it gives no window.
#include "winapi/win32/Win32Exports.h"

#include "winapi/help/WinHelp.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"

namespace {
HWND Window(const Arg32* a, int i)
{
    DWORD value = ArgU(a, i);
    return value > 0xFFFF ? 0 : static_cast<HWND>(value);
}

// The data is a keyword's text for HELP_KEY and unused by the other commands.
DWORD WinHelpA(const Arg32* a)
{
    return static_cast<DWORD>(::WinHelp(Window(a, 0), ArgS(a, 1), ArgU(a, 2), static_cast<std::uintptr_t>(a[3])));
}
DWORD GetDC(const Arg32* a) { return ::GetDC(Window(a, 0)); }
DWORD ReleaseDC(const Arg32* a)
{
    DWORD dc = ArgU(a, 1);
    return static_cast<DWORD>(::ReleaseDC(Window(a, 0), dc > 0xFFFF ? 0 : static_cast<HDC>(dc)));
}
DWORD GetDesktopWindow(const Arg32*) { return 0; }
// Used to translate a 16-bit window handle: the window that has the capture, 0 for none.
// A 32-bit window handle is the 16-bit handle widened.
DWORD GetCapture(const Arg32*) { return ::GetCapture(); }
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
