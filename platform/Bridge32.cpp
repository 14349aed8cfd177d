/*
 * Calls 32-bit functions from 16-bit code through entry points found by name in KERNEL. Declare32
 * prepares those entry points on first use, loads the library, finds the function and appends an
 * entry to the table; the entry's index is what DispatchCall32 later takes. DispatchCall32 copies
 * the entry, lays the arguments out in slots, translates window handles and makes the call. Table
 * and entry points are shared state of this unit, and FreeDeclared32 resets both, which makes
 * earlier indexes invalid.
 */
#include "platform/Bridge32.h"

#include "winapi/user/Focus.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/MessageBox.h"
#include "winapi/kernel/Modules.h"
#include "winapi/user/Window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
using LoadLibraryEx32WFunction = DWORD (*)(LPCSTR, DWORD, DWORD);
using GetProcAddress32WFunction = DWORD (*)(DWORD, LPCSTR);
using CallProc32WFunction = DWORD (*)(DWORD, DWORD, DWORD, const Arg32*);
using FreeLibrary32WFunction = BOOL (*)(DWORD);
using GetVDMPointer32WFunction = LPVOID (*)(LPVOID, UINT);

struct ThunkState {
    LoadLibraryEx32WFunction loadLibrary = nullptr;
    GetProcAddress32WFunction getProcAddress = nullptr;
    CallProc32WFunction callProc = nullptr;
    FreeLibrary32WFunction freeLibrary = nullptr;
    // Kept only as proof that a real 32-bit lookup works; the address is not called.
    DWORD getLastError = 0;  // the probe
    bool ready = false;
    bool declarationFailed = false;
    DWORD getCapture = 0;
    // Set before the lookup, so that a failed lookup is not repeated for every window handle.
    bool captureLookedUp = false;
};

// Entries 0 to declared - 1 are in use and declared never exceeds capacity. The block is movable,
// so its address holds only between GlobalLock and GlobalUnlock.
struct ProcTable {
    HGLOBAL block = 0;
    WORD declared = 0;
    WORD capacity = 0;
};

constexpr WORD kGrowth = 128;
constexpr DWORD kGrowthBytes = kGrowth * sizeof(Win32ProcEntry);  // 2560

ThunkState thunks;
ProcTable table;
// Lies outside ThunkState, so FreeDeclared32 does not reset it.
int questionsAsked = 0;

template <typename F>
F KernelEntry(HINSTANCE kernel, LPCSTR name)
{
    return reinterpret_cast<F>(GetProcAddress(kernel, name));
}

bool PrepareThunks()
{
    HINSTANCE kernel = LoadLibrary("KERNEL");
    // LoadLibrary reports errors as values below 32.
    if (kernel >= 32) {
        thunks.callProc = KernelEntry<CallProc32WFunction>(kernel, "CALLPROC32W");
        thunks.freeLibrary = KernelEntry<FreeLibrary32WFunction>(kernel, "FREELIBRARY32W");
        thunks.loadLibrary = KernelEntry<LoadLibraryEx32WFunction>(kernel, "LOADLIBRARYEX32W");
        thunks.getProcAddress = KernelEntry<GetProcAddress32WFunction>(kernel, "GETPROCADDRESS32W");
        FreeLibrary(kernel);
    }
    if (thunks.loadLibrary && thunks.getProcAddress && thunks.freeLibrary) {
        DWORD kernel32 = thunks.loadLibrary("kernel32", 0, 0);
        if (kernel32) {
            thunks.getLastError = thunks.getProcAddress(kernel32, "GetLastError");
            thunks.freeLibrary(kernel32);
        }
    }
    // All four entry points and the probe are required. When one is missing ready stays false, and
    // the next Declare32 tries the whole preparation again.
    thunks.ready = thunks.loadLibrary && thunks.getProcAddress && thunks.callProc && thunks.freeLibrary &&
                   thunks.getLastError;
    return thunks.ready;
}

bool GrowIfFull()
{
    if (table.declared < table.capacity)
        return true;
    // Keeps the capacity within a WORD: 65280 may still grow to 65408, which is the last step.
    if (table.capacity > 0xFFFF - kGrowth)
        return false;
    // When the reallocation fails the old block stays valid, so the table fields change only after
    // success. Growing from 128 entries asks for 128 * 20 + 2560 = 5120 bytes.
    HGLOBAL block = table.block == 0
        ? GlobalAlloc(GMEM_MOVEABLE, kGrowthBytes)
        : GlobalReAlloc(table.block, table.capacity * sizeof(Win32ProcEntry) + kGrowthBytes, GMEM_MOVEABLE);
    if (block == 0)
        return false;
    table.block = block;
    table.capacity = static_cast<WORD>(table.capacity + kGrowth);
    return true;
}

// Shifts both masks once per character, so the last argument ends in bit 0. For "wpi" WindowMask
// becomes 4, PointerMask 2 and ArgCount 3. The entry must arrive zeroed, and the length limit
// matches the 32 bits of a mask.
bool BuildMasks(LPCSTR signature, Win32ProcEntry& entry)
{
    std::size_t length = std::strlen(signature);
    if (length > static_cast<std::size_t>(kMaxSignatureLength))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        entry.PointerMask <<= 1;
        entry.WindowMask <<= 1;
        switch (signature[i]) {
        case 'p':
            entry.PointerMask |= 1;
            break;
        case 'w':
            entry.WindowMask |= 1;
            break;
        case 'i':
            break;
        default:
            return false;
        }
    }
    entry.ArgCount = static_cast<DWORD>(length);
    return true;
}

// The function by its name, its decorated name, or its name with the "A" suffix.
DWORD FindFunction(DWORD module, const std::string& name, DWORD argCount)
{
    // The plain name wins over the variants. For "Foo" with three arguments the next tries are
    // "_Foo@12", at 4 bytes per argument, and then "FooA".
    DWORD proc = thunks.getProcAddress(module, name.c_str());
    if (!proc && name.size() < 122)
        proc = thunks.getProcAddress(module, ("_" + name + "@" + std::to_string(4 * argCount)).c_str());
    if (!proc && name.size() < 126)
        proc = thunks.getProcAddress(module, (name + "A").c_str());
    return proc;
}

// Writes behind the last used entry without counting it; Declare32 does that. GrowIfFull must have
// succeeded before, or there is no room.
bool StoreEntry(const Win32ProcEntry& entry)
{
    auto* entries = static_cast<Win32ProcEntry*>(GlobalLock(table.block));
    if (!entries)
        return false;
    entries[table.declared] = entry;
    GlobalUnlock(table.block);
    return true;
}

// Hands out a copy, so the block is not locked during the 32-bit call. The negative index of a
// failed declaration is rejected here.
bool ReadEntry(int index, Win32ProcEntry& entry)
{
    if (index < 0 || index >= table.declared)
        return false;
    auto* entries = static_cast<Win32ProcEntry*>(GlobalLock(table.block));
    if (!entries)
        return false;
    entry = entries[index];
    GlobalUnlock(table.block);
    return true;
}

// Tells the user that a 32-bit function could not be called. Either answer makes the call
// return 0: ending the program here would lose every unsaved document.
void AskCall32Question()
{
    ++questionsAsked;
    MessageBox(0, "Error calling 32 bit function, continue?", "Call32", MB_YESNO | MB_ICONQUESTION);
}

// The window layer's answers for the handle translation.
bool WindowExists(HWND window) { return IsWindow(window) != 0; }
HWND SetCaptureTo(HWND window) { return SetCapture(window); }
void RestoreCapture(HWND previous)
{
    if (previous)
        SetCapture(previous);
    else
        ReleaseCapture();
}
}

int Declare32(LPCSTR name, LPCSTR library, LPCSTR signature)
{
    if (!signature)
        signature = "";
    bool remembered = thunks.declarationFailed;
    // Assumes failure, so that every early return below leaves the flag set. Success puts back the
    // remembered value, which keeps an earlier failure visible.
    thunks.declarationFailed = true;
    // The extra 1 keeps an empty signature from yielding 0, a valid index; "pi" yields -3.
    const int failure = -static_cast<int>(std::strlen(signature) + 1);
    if (!thunks.ready && !PrepareThunks())
        return failure;
    if (!GrowIfFull())
        return failure;
    Win32ProcEntry entry{};
    if (!name || !library || !BuildMasks(signature, entry))
        return failure;
    // The entry keeps this library reference until FreeDeclared32; a failure after this point has
    // to give it back.
    entry.Module = thunks.loadLibrary(library, 0, 0);
    if (entry.Module == 0)
        return failure;
    entry.Proc = FindFunction(entry.Module, name, entry.ArgCount);
    if (entry.Proc == 0 || !StoreEntry(entry)) {
        thunks.freeLibrary(entry.Module);
        return failure;
    }
    thunks.declarationFailed = remembered;
    return table.declared++;
}

DWORD DispatchCall32(std::initializer_list<Arg32> arguments, int index)
{
    Win32ProcEntry entry{};
    if (!ReadEntry(index, entry)) {
        AskCall32Question();
        return 0;
    }
    // Zeroed, so arguments the caller leaves out reach the function as 0. Arguments beyond
    // ArgCount are dropped.
    Arg32 slots[kMaxArgs32] = {};
    std::size_t i = 0;
    for (Arg32 argument : arguments)
        if (i < entry.ArgCount)
            slots[i++] = argument;
    // The first argument has the highest bit: with three arguments, argument 0 is tested at bit 2
    // and argument 2 at bit 0.
    for (i = 0; i < entry.ArgCount; ++i)
        if ((entry.WindowMask >> (entry.ArgCount - 1 - i)) & 1)
            TranslateWindowHandle(slots[i]);
    return thunks.callProc(entry.Proc, entry.PointerMask, entry.ArgCount, slots);
}

// Finds the 32-bit handle by a detour: the window takes the mouse capture on the 16-bit side, and
// the 32-bit GetCapture then names the same window.
void TranslateWindowHandle(Arg32& slot)
{
    DWORD value = static_cast<DWORD>(slot);
    HWND window = LOWORD(value);
    if (HIWORD(value) != 0 || (window != 0 && !WindowExists(window)))
        return;
    if (!thunks.captureLookedUp && thunks.ready) {
        thunks.captureLookedUp = true;
        if (DWORD user32 = thunks.loadLibrary("user32", 0, 0)) {
            thunks.getCapture = thunks.getProcAddress(user32, "GetCapture");
            thunks.freeLibrary(user32);
        }
    }
    if (thunks.getCapture == 0 || window == 0)
        return;
    // The capture is handed back right after the question, whatever the answer, because the user
    // may be in the middle of a drag. An answer of 0 leaves the slot with its 16-bit handle.
    HWND previous = SetCaptureTo(window);
    DWORD window32 = thunks.callProc(thunks.getCapture, 0, 0, nullptr);
    RestoreCapture(previous);
    if (window32 != 0)
        slot = static_cast<Arg32>(window32);
}

LPVOID GetVdmPointer(LPVOID pointer, UINT size)
{
    HINSTANCE kernel = LoadLibrary("KERNEL");
    if (kernel < 32)
        return nullptr;
    auto convert = KernelEntry<GetVDMPointer32WFunction>(kernel, "GETVDMPOINTER32W");
    FreeLibrary(kernel);
    return convert ? convert(pointer, size) : nullptr;
}

void FreeDeclared32()
{
    if (table.block != 0) {
        auto* entries = static_cast<Win32ProcEntry*>(GlobalLock(table.block));
        // Runs once per entry, since several entries may each hold a reference to the same
        // library. It must come before the reset below, which clears the freeLibrary pointer.
        for (int i = table.declared - 1; entries && i >= 0; --i)
            thunks.freeLibrary(entries[i].Module);
        GlobalUnlock(table.block);
        GlobalFree(table.block);
    }
    table = ProcTable{};
    thunks = ThunkState{};
}

WORD DeclaredCount() { return table.declared; }
WORD DeclarationCapacity() { return table.capacity; }
HGLOBAL DeclarationTable() { return table.block; }
bool ThunksReady() { return thunks.ready; }
bool DeclarationFailed() { return thunks.declarationFailed; }
int Call32QuestionsAsked() { return questionsAsked; }
