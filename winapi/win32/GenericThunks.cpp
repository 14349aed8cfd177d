/*
 * Keeps the table of 32-bit libraries and lets a caller load one, look a function up by name and
 * call it. Loading gives a module token, GetProcAddress32W turns that and a name into an address
 * token, and CallProc32W decodes the address and runs the host function. Both tokens are built
 * from positions in the shared table, so its order must not change while tokens are in use.
 */
#include "winapi/win32/GenericThunks.h"

#include "winapi/base/Text.h"
#include "winapi/win32/Win32Exports.h"

#include <cstring>
#include <set>

namespace {
struct Library {
    std::string Name;
    std::vector<Win32Export> Exports;
    int References = 0;
    bool BuiltIn = false;
};

// New libraries go at the end, which keeps old positions valid, but growth can move the entries,
// so no Library pointer should be kept across a registration.
std::vector<Library>& Libraries()
{
    static std::vector<Library> libraries = [] {
        std::vector<Library> all;
        all.push_back({"kernel32", Kernel32Exports(), 0, true});
        all.push_back({"user32", User32Exports(), 0, true});
        all.push_back({"gdi32", Gdi32Exports(), 0, true});
        all.push_back({"comdlg32", Comdlg32Exports(), 0, true});
        all.push_back({"shell32", Shell32Exports(), 0, true});
        return all;
    }();
    return libraries;
}

std::set<std::pair<std::string, std::string>>& Hidden()
{
    static std::set<std::pair<std::string, std::string>> hidden;
    return hidden;
}

DWORD lastError = 0;
unsigned long callCount = 0;

// Module handles and function addresses are tokens that look like 32-bit values.
constexpr DWORD kModuleBase = 0x10000000u;
constexpr DWORD kModuleStep = 0x00100000u;

// "C:\WIN\USER32.DLL" becomes "USER32"; a bare ".dll" is left as it is.
std::string BaseName(LPCSTR name)
{
    std::string base = name;
    std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base.erase(0, slash + 1);
    if (base.size() > 4 && StrICmpAscii(base.c_str() + base.size() - 4, ".dll") == 0)
        base.resize(base.size() - 4);
    return base;
}

Library* FindLibrary(const std::string& name, std::size_t* index = nullptr)
{
    auto& all = Libraries();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (StrICmpAscii(all[i].Name.c_str(), name.c_str()) == 0) {
            if (index)
                *index = i;
            return &all[i];
        }
    return nullptr;
}

Library* LibraryOfModule(DWORD module, std::size_t* index)
{
    // 0x10200000 gives index 2; a value between two steps is no handle.
    if (module < kModuleBase || (module - kModuleBase) % kModuleStep != 0)
        return nullptr;
    std::size_t i = (module - kModuleBase) / kModuleStep;
    if (i >= Libraries().size() || Libraries()[i].References == 0)
        return nullptr;
    *index = i;
    return &Libraries()[i];
}

// 0x00030002 is entry 2 of library 3. Both halves count from 1, so 0 is never a valid address.
const Win32Export* ExportOf(DWORD proc)
{
    std::size_t library = (proc >> 16), entry = proc & 0xFFFF;
    if (library == 0 || entry == 0 || library > Libraries().size())
        return nullptr;
    const Library& lib = Libraries()[library - 1];
    if (entry > lib.Exports.size())
        return nullptr;
    return &lib.Exports[entry - 1];
}
}

DWORD Win32LastError() { return lastError; }
void SetWin32LastError(DWORD error) { lastError = error; }

// On success gives the length without the terminator, otherwise the size needed with it: "/tmp/"
// gives 5 for a size of 6, but 6 for a size of 5.
DWORD CopyOut32(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || text.size() >= size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

DWORD LoadLibraryEx32W(LPCSTR library, DWORD, DWORD)
{
    std::size_t index = 0;
    Library* lib = library ? FindLibrary(BaseName(library), &index) : nullptr;
    if (!lib) {
        lastError = 126;  // module not found
        return 0;
    }
    ++lib->References;
    return kModuleBase + static_cast<DWORD>(index) * kModuleStep;
}

BOOL FreeLibrary32W(DWORD module)
{
    std::size_t index = 0;
    Library* lib = LibraryOfModule(module, &index);
    if (!lib)
        return FALSE;
    --lib->References;
    return TRUE;
}

DWORD GetProcAddress32W(DWORD module, LPCSTR name)
{
    std::size_t index = 0;
    Library* lib = LibraryOfModule(module, &index);
    if (!lib || !name)
        return 0;
    // A hidden function is passed over as if the library lacked it, and the lookup ends in error
    // 127.
    for (std::size_t i = 0; i < lib->Exports.size(); ++i)
        if (lib->Exports[i].Name == name && !Hidden().count({lib->Name, name}))
            return static_cast<DWORD>(((index + 1) << 16) | (i + 1));
    lastError = 127;  // procedure not found
    return 0;
}

DWORD CallProc32W(DWORD proc, DWORD pointerMask, DWORD count, const Arg32* arguments)
{
    const Win32Export* function = ExportOf(proc);
    // Surplus arguments are allowed up to the slot limit, which also keeps the shifts below within
    // 32 bits.
    if (!function || count > static_cast<DWORD>(kMaxArgs32) || count < static_cast<DWORD>(function->ArgCount))
        return 0;
    Arg32 slots[kMaxArgs32] = {};
    for (DWORD i = 0; i < count; ++i) {
        // With count 3 and mask 4, i = 0 tests bit 2, so the first argument is the pointer.
        bool pointer = (pointerMask >> (count - 1 - i)) & 1;
        slots[i] = pointer ? reinterpret_cast<Arg32>(GetVDMPointer32W(reinterpret_cast<LPVOID>(arguments[i]), 0))
                           : static_cast<Arg32>(static_cast<DWORD>(arguments[i]));
    }
    ++callCount;
    return function->Function(slots);
}

LPVOID GetVDMPointer32W(LPVOID address, UINT) { return address; }

void RegisterWin32Library(const std::string& name, std::vector<Win32Export> exports)
{
    // A built-in library keeps its own table and the call does nothing; a registered one gets the
    // new table at its old position, with its handle and count intact.
    if (Library* lib = FindLibrary(name)) {
        if (!lib->BuiltIn)
            lib->Exports = std::move(exports);
        return;
    }
    Libraries().push_back({name, std::move(exports), 0, false});
}

// Affects lookups only: an address already handed out can still be called.
void SetWin32ExportHidden(const std::string& library, const std::string& name, bool hidden)
{
    Library* lib = FindLibrary(library);
    if (!lib)
        return;
    if (hidden)
        Hidden().insert({lib->Name, name});
    else
        Hidden().erase({lib->Name, name});
}

int Win32LibraryReferences(const std::string& library)
{
    Library* lib = FindLibrary(library);
    return lib ? lib->References : 0;
}

unsigned long Win32CallCount() { return callCount; }
