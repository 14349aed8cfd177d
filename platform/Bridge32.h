// The bridge to the 32-bit system functions through the generic thunks: a table of
// declared functions, each declared once by name, library and argument signature and
// called afterwards through its index. The table is a movable global memory block that
// this unit owns; each entry holds a reference to its 32-bit library.
#pragma once

#include "winapi/win32/GenericThunks.h"

#include <initializer_list>

// One declared function; 20 bytes in the table. Argument bits are numbered from the last
// argument (bit 0) to the first.
struct Win32ProcEntry {
    DWORD Module;       // the 32-bit library
    DWORD Proc;         // the function's 32-bit address
    DWORD PointerMask;  // arguments that are pointers, converted to flat addresses
    DWORD WindowMask;   // arguments that are 16-bit window handles, translated
    DWORD ArgCount;
};
static_assert(sizeof(Win32ProcEntry) == 20);

constexpr int kMaxSignatureLength = 32;

// The index (0 or more) of the declared function, else -(length of signature + 1).
// The signature has one character per argument: "p" pointer, "i" 32-bit integer, "w"
// window handle. A name the library lacks is also tried as "_name@bytes" and as "nameA".
int Declare32(LPCSTR name, LPCSTR library, LPCSTR signature);

// Calls the declared function with its arguments. For an index whose declaration failed
// the user is told and the call returns 0 without calling anything; the program goes on,
// whatever the answer, so that nothing unsaved is lost.
DWORD DispatchCall32(std::initializer_list<Arg32> arguments, int index);

// Replaces a 16-bit window handle in the slot by its 32-bit handle. A value with a high
// word (already 32-bit), 0, and a handle that names no window stay as they are.
void TranslateWindowHandle(Arg32& slot);

// The flat address of a pointer through the "KERNEL" entry point, looked up at each call;
// null when the system lacks it.
LPVOID GetVdmPointer(LPVOID pointer, UINT size);

// Frees every declared library and the table, and returns the bridge to its start state.
void FreeDeclared32();

WORD DeclaredCount();
WORD DeclarationCapacity();
HGLOBAL DeclarationTable();
bool ThunksReady();
// Set when any declaration failed since the bridge's start.
bool DeclarationFailed();
// Test hook: how often the user was told that a call could not be made.
int Call32QuestionsAsked();
