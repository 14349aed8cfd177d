/*
 * Answers module lookups from fixed data instead of loading anything: the name KERNEL gives one
 * constant handle, and GetProcAddress searches the export table for that handle. A switch hides
 * the thunk entries at lookup time, so pointers fetched earlier keep working.
 */
#include "winapi/kernel/Modules.h"

#include "winapi/win32/GenericThunks.h"
#include "winapi/base/Text.h"

#include <string>

namespace {
constexpr HINSTANCE kKernelModule = 0x0100;
constexpr HINSTANCE kModuleNotFound = 2;

bool thunksPresent = true;

struct Export16 {
    const char* Name;
    FARPROC Function;
    bool Thunk;
};

// The cast drops the signature, so a caller must cast the pointer back to the function's real type
// before calling it.
template <typename F>
FARPROC AsFarProc(F* function)
{
    return reinterpret_cast<FARPROC>(function);
}

const Export16 kKernelExports[] = {
    {"LOADLIBRARYEX32W", AsFarProc(&LoadLibraryEx32W), true},
    {"GETPROCADDRESS32W", AsFarProc(&GetProcAddress32W), true},
    {"CALLPROC32W", AsFarProc(&CallProc32W), true},
    {"FREELIBRARY32W", AsFarProc(&FreeLibrary32W), true},
    {"GETVDMPOINTER32W", AsFarProc(&GetVDMPointer32W), true},
};

bool IsKernel(LPCSTR name)
{
    if (!name)
        return false;
    std::string base = name;
    // "KERNEL.EXE" matches too; a name of just ".exe" is left whole.
    if (base.size() > 4 && StrICmpAscii(base.c_str() + base.size() - 4, ".exe") == 0)
        base.resize(base.size() - 4);
    return StrICmpAscii(base.c_str(), "KERNEL") == 0;
}
}

HINSTANCE LoadLibrary(LPCSTR name) { return IsKernel(name) ? kKernelModule : kModuleNotFound; }
HMODULE GetModuleHandle(LPCSTR name) { return IsKernel(name) ? kKernelModule : 0; }
void FreeLibrary(HINSTANCE) {}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name)
{
    if (module != kKernelModule || !name)
        return nullptr;
    for (const Export16& e : kKernelExports)
        if (StrICmpAscii(e.Name, name) == 0)
            return e.Thunk && !thunksPresent ? nullptr : e.Function;
    return nullptr;
}

void SetGenericThunksPresent(bool present) { thunksPresent = present; }
