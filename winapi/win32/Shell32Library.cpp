// The "shell32" library. There are no file associations here: both functions report that
// none exists (results of 32 or less are errors).
#include "winapi/win32/Win32Exports.h"
#include "winapi/win32/Win32Types.h"

namespace {
DWORD FindExecutableA(const Arg32* a)
{
    if (char* result = ArgP<char>(a, 2))
        *result = '\0';
    return SE_ERR_NOASSOC;
}

DWORD ShellExecuteA(const Arg32*) { return SE_ERR_NOASSOC; }
}

const std::vector<Win32Export>& Shell32Exports()
{
    static const std::vector<Win32Export> exports = {
        {"FindExecutableA", FindExecutableA, 3},
        {"ShellExecuteA", ShellExecuteA, 6},
    };
    return exports;
}
