// The stand-in's own 16-bit modules, loaded and searched by name as a program finds the
// entry points of "KERNEL" with LoadLibrary and GetProcAddress.
#pragma once

#include "winapi/base/Types.h"

using FARPROC = void (*)();

// The module handle, or a value below 32 (2, file not found) for an unknown module.
HINSTANCE LoadLibrary(LPCSTR name);
HMODULE GetModuleHandle(LPCSTR name);
void FreeLibrary(HINSTANCE module);
// The exported function, or null. 16-bit export names are compared ignoring case.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);

// Test hook: without them "KERNEL" lacks the generic-thunk entry points, as on Windows 3.1.
void SetGenericThunksPresent(bool present);
