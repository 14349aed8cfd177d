// The 32-bit libraries that the generic thunks reach: "kernel32", "user32", "gdi32",
// "comdlg32" and "shell32", each a table of host functions by export name. The kernel
// functions run on POSIX; the window, drawing, dialog and shell functions forward to the
// stand-in's own functions.
#pragma once

#include "winapi/win32/GenericThunks.h"

#include <string>
#include <vector>

// A host function of a 32-bit library: it takes its arguments from the slots.
using Win32Function = DWORD (*)(const Arg32* arguments);

struct Win32Export {
    std::string Name;
    Win32Function Function = nullptr;
    int ArgCount = 0;  // the slots the function reads
};

// The last error of the 32-bit functions (kernel32's GetLastError).
DWORD Win32LastError();
void SetWin32LastError(DWORD error);

// Test hooks.
// Adds a library of the given exports (or replaces one added before); the built-in
// libraries cannot be replaced.
void RegisterWin32Library(const std::string& name, std::vector<Win32Export> exports);
// Makes one export of a library invisible to GetProcAddress32W, as if that system lacked it.
void SetWin32ExportHidden(const std::string& library, const std::string& name, bool hidden);
// The references that LoadLibraryEx32W counts for a library and FreeLibrary32W gives back.
int Win32LibraryReferences(const std::string& library);
// How many calls CallProc32W has made, so that a test can tell which path ran.
unsigned long Win32CallCount();
