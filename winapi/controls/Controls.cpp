/*
 * Holds the table of standard control classes and registers those the system does not know yet.
 */
#include "winapi/controls/Controls.h"

#include "winapi/base/Text.h"
#include "winapi/controls/ControlProcedures.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Window.h"

namespace {
struct ControlClass {
    const char* Name;
    WNDPROC Proc;
    LPCSTR Cursor;
};

const ControlClass kClasses[] = {
    {"Button", ButtonWindowProc, IDC_ARROW},   {"Static", StaticWindowProc, IDC_ARROW},
    {"Edit", EditWindowProc, IDC_IBEAM},       {"ListBox", ListBoxWindowProc, IDC_ARROW},
    {"ComboBox", ComboBoxWindowProc, IDC_ARROW},
};
}

bool EnsureControlClass(LPCSTR className)
{
    bool known = className == nullptr;
    // The loop does not stop at a match, so one call registers the whole table; GetClassInfo makes
    // later calls skip what exists.
    for (const ControlClass& c : kClasses) {
        // An integer resource is no string pointer and must not reach lstrcmpi.
        if (className && !IS_INTRESOURCE(className) && lstrcmpi(className, c.Name) == 0)
            known = true;
        WNDCLASS existing;
        if (GetClassInfo(0, c.Name, &existing))
            continue;
        WNDCLASS wc;
        // Without CS_DBLCLKS the procedures would get no WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = c.Proc;
        wc.hCursor = LoadCursor(0, c.Cursor);
        wc.lpszClassName = c.Name;
        RegisterClass(&wc);
    }
    return known;
}
