// The generic thunks of the "KERNEL" module: a 16-bit program loads a 32-bit library,
// finds a function in it by name and calls it with 32-bit arguments. Here the 32-bit
// libraries are tables of host functions (Win32Libraries.h). A 32-bit module handle and a
// function "address" are 32-bit tokens; an argument travels in a pointer-sized slot.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>

// One argument of a 32-bit call: a 32-bit value, or a native pointer where the call's
// pointer mask says so (on a 64-bit host pointers do not fit into 32 bits).
using Arg32 = std::intptr_t;
constexpr int kMaxArgs32 = 32;

// The 32-bit module handle, or 0 when no library has that name. Names are compared
// ignoring case, with or without ".dll". Each load counts one reference.
DWORD LoadLibraryEx32W(LPCSTR library, DWORD file, DWORD flags);
BOOL FreeLibrary32W(DWORD module);
// The function's 32-bit address, or 0. Names are exact, as the 32-bit loader takes them.
DWORD GetProcAddress32W(DWORD module, LPCSTR name);
// Calls the function with `count` arguments, first to last. Bit 0 of `pointerMask` stands
// for the last argument: a marked argument is a pointer, converted to a flat address and
// passed whole; every other argument is cut to 32 bits. 0 for a bad address, and when
// fewer arguments are given than the function takes.
DWORD CallProc32W(DWORD proc, DWORD pointerMask, DWORD count, const Arg32* arguments);
// The flat address of a 16-bit pointer: the pointer itself, memory being flat here.
LPVOID GetVDMPointer32W(LPVOID address, UINT mode);
