// The export tables of the built-in 32-bit libraries and the helpers their host functions
// use to read argument slots. Internal to the system layer.
#pragma once

#include "winapi/win32/Win32Libraries.h"

#include <vector>

const std::vector<Win32Export>& Kernel32Exports();
const std::vector<Win32Export>& User32Exports();
const std::vector<Win32Export>& Gdi32Exports();
const std::vector<Win32Export>& Comdlg32Exports();
const std::vector<Win32Export>& Shell32Exports();

inline DWORD ArgU(const Arg32* a, int i) { return static_cast<DWORD>(a[i]); }
inline LONG ArgI(const Arg32* a, int i) { return static_cast<LONG>(static_cast<DWORD>(a[i])); }
template <typename T>
T* ArgP(const Arg32* a, int i)
{
    return reinterpret_cast<T*>(a[i]);
}
inline LPCSTR ArgS(const Arg32* a, int i) { return reinterpret_cast<LPCSTR>(a[i]); }

// Copies `text` into a caller's buffer of `size` bytes the 32-bit way: the length without
// the NUL when it fits, else the size needed with the NUL (and nothing copied).
DWORD CopyOut32(const std::string& text, LPSTR buffer, DWORD size);
