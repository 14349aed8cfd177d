// Accelerator tables: keys that give commands. A table is a resource
// (resources/accelerators/NAME.accel) of one entry a line, the key, the command id and the
// options:
//
//     VK_RETURN  1222  VIRTKEY ALT
//     "A"        1300  VIRTKEY CONTROL SHIFT
//     "^C"       1301            # a character: Ctrl+C as the control character 3
//
// A key is a VK_ name, a decimal or 0x number, or a quoted character ("^X" is the control
// character of X). With VIRTKEY the key is a virtual key matched against WM_KEYDOWN and
// WM_SYSKEYDOWN with exactly the options SHIFT, CONTROL and ALT held; without it, a
// character matched against WM_CHAR and WM_SYSCHAR (ALT for the latter). NOINVERT is read
// and has no effect.
//
// TranslateAccelerator sends the command as WM_COMMAND (wParam the id, HIWORD(lParam) 1) to
// the window. As in Win16, a command whose item in the window's menu bar is grayed or
// disabled is not sent, and the key counts as taken.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A table from its resource text, or 0 with the reason and line in `error`.
HACCEL ReadAcceleratorTemplate(std::string_view text, std::string* error);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);  // entries 0: the count

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);
