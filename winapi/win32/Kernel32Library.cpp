// The "kernel32" library: its export table and its smaller functions.
#include "winapi/win32/Kernel32Functions.h"

#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/base/HandleTable.h"
#include "winapi/kernel/ProgramLaunch.h"
#include "winapi/kernel/Process.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {
// Adding this base turns table handle 5 into 0x00100005, and subtracting it gives 5 back, so the
// usable range is 0x00100001 to 0x0010FFFF.
constexpr HANDLE32 kHandleBase = 0x00100000u;  // kernel32 handles never look like 16-bit ones

// The table is built on the first call, so it does not depend on the order in which static objects
// of different files are set up.
HandleTable<Kernel32Object>& Objects()
{
    static HandleTable<Kernel32Object> table;
    return table;
}

// The default result 0 serves equally as FALSE, as a null handle and as an empty length.
DWORD Fail(DWORD error, DWORD result = 0)
{
    SetWin32LastError(error);
    return result;
}

// A 32-bit block handle is the 16-bit handle widened; a value beyond 16 bits names no block
// and is given back, as a failed free is.
DWORD GlobalFree32(const Arg32* a)
{
    DWORD block = ArgU(a, 0);
    return block > 0xFFFF ? block : ::GlobalFree(static_cast<HGLOBAL>(block));
}
DWORD LoadLibraryA(const Arg32* a) { return LoadLibraryEx32W(ArgS(a, 0), 0, 0); }
DWORD FreeLibrary(const Arg32* a) { return FreeLibrary32W(ArgU(a, 0)); }
DWORD GetProcAddress(const Arg32* a) { return GetProcAddress32W(ArgU(a, 0), ArgS(a, 1)); }
// This system has no 32-bit resources.
DWORD NoResource(const Arg32*) { return Fail(ERROR_NOT_SUPPORTED); }

// The file functions from here to LLSeek take and give plain file numbers. Slot 0 is not looked up
// in the Kernel32Object table, so kHandleBase plays no part. Casting a signed -1 to DWORD gives
// 0xFFFFFFFF, the 32-bit form of the same error.
DWORD LClose(const Arg32* a) { return static_cast<DWORD>(::_lclose(ArgI(a, 0))); }
DWORD LCreat(const Arg32* a) { return static_cast<DWORD>(::_lcreat(ArgS(a, 0), ArgI(a, 1))); }
DWORD LOpen(const Arg32* a) { return static_cast<DWORD>(::_lopen(ArgS(a, 0), ArgI(a, 1))); }
DWORD LRead(const Arg32* a) { return static_cast<DWORD>(::_lread(ArgI(a, 0), ArgP<void>(a, 1), ArgU(a, 2))); }
DWORD LWrite(const Arg32* a) { return static_cast<DWORD>(::_lwrite(ArgI(a, 0), ArgP<const void>(a, 1), ArgU(a, 2))); }
DWORD LLSeek(const Arg32* a) { return static_cast<DWORD>(::_llseek(ArgI(a, 0), ArgI(a, 1), ArgI(a, 2))); }
DWORD WinExec32(const Arg32* a) { return ::WinExec(ArgS(a, 0), ArgU(a, 1)); }

// Changes the environment of the host process itself, which is where GetEnvironmentVariableA
// looks.
DWORD SetEnvironmentVariableA(const Arg32* a)
{
    LPCSTR name = ArgS(a, 0), value = ArgS(a, 1);
    if (!name || !*name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // A null value removes the variable, while an empty string keeps it with empty text. Removing
    // a name that is not set counts as success.
    int result = value ? ::setenv(name, value, 1) : ::unsetenv(name);
    return result == 0 ? TRUE : FailWithErrno(errno, FALSE);
}

DWORD GetEnvironmentVariableA(const Arg32* a)
{
    // A null name must not reach getenv, so it is treated like a variable that does not exist.
    const char* value = ArgS(a, 0) ? std::getenv(ArgS(a, 0)) : nullptr;
    if (!value)
        return Fail(ERROR_ENVVAR_NOT_FOUND);
    return CopyOut32(value, ArgP<char>(a, 1), ArgU(a, 2));
}

// Gives the number that follows the first occurrence of `key`, or 0 when the key is absent or no
// number follows. The key must include its colon, since parsing starts right after it: "MemTotal:
// 16384 kB" gives 16384, the stream skipping the blanks.
std::uint64_t MeminfoKilobytes(const std::string& text, const char* key)
{
    std::size_t at = text.find(key);
    if (at == std::string::npos)
        return 0;
    std::istringstream in(text.substr(at + std::string(key).size()));
    std::uint64_t value = 0;
    in >> value;
    return value;
}

// Saturates instead of wrapping: 8 GiB becomes 0xFFFFFFFF, where a plain cast would give 0.
DWORD Clamp32(std::uint64_t bytes) { return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(bytes); }

// Fills the caller's structure from one reading of /proc/meminfo. If that cannot be read, the text
// is empty and the physical memory, swap and load figures become 0. The returned 0 carries no
// information.
DWORD GlobalMemoryStatus(const Arg32* a)
{
    auto* status = ArgP<MEMORYSTATUS>(a, 0);
    if (!status)
        return 0;
    std::ifstream in("/proc/meminfo");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t total = MeminfoKilobytes(text, "MemTotal:") * 1024;
    std::uint64_t available = MeminfoKilobytes(text, "MemAvailable:") * 1024;
    *status = MEMORYSTATUS{};
    // Sizes stay 64-bit until here, so the load below is worked out from the true amounts and not
    // from the clamped ones.
    status->dwTotalPhys = Clamp32(total);
    status->dwAvailPhys = Clamp32(available);
    // The share in use, in percent: with 16 GiB in total and 4 GiB available it is 100 - 25 = 75.
    // The test on `total` prevents a division by zero.
    status->dwMemoryLoad = total ? static_cast<DWORD>(100 - available * 100 / total) : 0;
    status->dwTotalPageFile = Clamp32(MeminfoKilobytes(text, "SwapTotal:") * 1024);
    status->dwAvailPageFile = Clamp32(MeminfoKilobytes(text, "SwapFree:") * 1024);
    // A fixed figure, not measured: total and available address space are reported as equal.
    status->dwTotalVirtual = status->dwAvailVirtual = 0x7FFE0000u;
    return 0;
}

DWORD GetLastError(const Arg32*) { return Win32LastError(); }
// This value and the one for the current process are fixed pseudo handles. Both lie above the
// table's range, so FindKernel32Object refuses them and CloseKernel32Object returns false.
DWORD GetCurrentThread(const Arg32*) { return 0xFFFFFFFEu; }
DWORD GetCurrentProcess(const Arg32*) { return 0xFFFFFFFFu; }
DWORD GetCurrentProcessId(const Arg32*) { return static_cast<DWORD>(::getpid()); }
}

// Releases what the object still holds when it goes away. A search needs nothing here, as its
// vector frees itself.
Kernel32Object::~Kernel32Object()
{
    if (kind == Kind::File && file != HFILE_ERROR)
        ::_lclose(file);
    // Once `ended` is set the process has been waited for and its id may be reused by the system,
    // so the id must not be passed on then.
    if (kind == Kind::Process && !ended)
        ReleaseStartedProgram(processId);
}

HANDLE32 AddKernel32Object(std::unique_ptr<Kernel32Object> object)
{
    // The table's 0 means failure and must stay 0. Adding the base to it would give a value that
    // looks like a handle.
    HANDLE h = Objects().Add(std::move(object));
    return h ? kHandleBase + h : 0;
}

// The table keeps ownership: the pointer is good only until the handle is closed.
Kernel32Object* FindKernel32Object(HANDLE32 handle, Kernel32Object::Kind kind)
{
    Kernel32Object* object = nullptr;
    // Both bounds are checked before narrowing. Without the upper one, 0x00110005 would be cut
    // down to 5 and name somebody else's object.
    if (handle > kHandleBase && handle - kHandleBase <= 0xFFFF)
        object = Objects().Find(static_cast<HANDLE>(handle - kHandleBase));
    // The kind test stops, for example, a search handle from being used as a file, whose `file`
    // field would then be HFILE_ERROR.
    if (!object || object->kind != kind) {
        SetWin32LastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

// Closes a handle of whatever kind. This function sets no last error itself when the handle is out
// of range or unknown.
bool CloseKernel32Object(HANDLE32 handle)
{
    if (handle <= kHandleBase || handle - kHandleBase > 0xFFFF)
        return false;
    // Taking the object out ends the handle's life first, so it is gone even when closing the file
    // fails. The object is destroyed on return, which releases a process that is still running.
    std::unique_ptr<Kernel32Object> object = Objects().Take(static_cast<HANDLE>(handle - kHandleBase));
    if (!object)
        return false;
    bool closed = true;
    // A file is closed here because the destructor could not report the result. Setting
    // HFILE_ERROR afterwards keeps the destructor from closing the same file number a second time.
    if (object->kind == Kernel32Object::Kind::File) {
        closed = ::_lclose(object->file) == 0;
        object->file = HFILE_ERROR;
    }
    return closed;
}

DWORD FailWithErrno(int error, DWORD result)
{
    // Callers see DOS-style error codes, so errno is translated before it is stored.
    SetWin32LastError(static_cast<DWORD>(DosErrorFromErrno(error)));
    return result;
}

// Each entry holds the exported name, the host function and its number of argument slots. The
// count must cover the highest slot the function reads: CreateProcessA reads slot 9 and so needs
// 10.
const std::vector<Win32Export>& Kernel32Exports()
{
    using namespace Kernel32;
    // Built once and kept until the program ends, so callers may hold on to the reference.
    static const std::vector<Win32Export> exports = {
        {"GlobalFree", GlobalFree32, 1},
        {"LoadLibraryA", LoadLibraryA, 1},
        {"FreeLibrary", FreeLibrary, 1},
        {"GetProcAddress", GetProcAddress, 2},
        {"FindResourceA", NoResource, 3},
        {"LoadResource", NoResource, 2},
        {"LockResource", NoResource, 1},
        {"FreeResource", NoResource, 1},
        {"_lclose", LClose, 1},
        {"_lcreat", LCreat, 2},
        {"_lopen", LOpen, 2},
        {"_lread", LRead, 3},
        {"_lwrite", LWrite, 3},
        {"_llseek", LLSeek, 3},
        {"WinExec", WinExec32, 2},
        {"SetEnvironmentVariableA", SetEnvironmentVariableA, 2},
        {"GetEnvironmentVariableA", GetEnvironmentVariableA, 3},
        {"GetDriveTypeA", GetDriveTypeA, 1},
        {"GetFileSize", GetFileSize, 2},
        {"CopyFileA", CopyFileA, 3},
        {"GetLogicalDriveStringsA", GetLogicalDriveStringsA, 2},
        {"GlobalMemoryStatus", GlobalMemoryStatus, 1},
        {"GetTempPathA", GetTempPathA, 2},
        {"SearchPathA", SearchPathA, 6},
        {"GetFullPathNameA", GetFullPathNameA, 4},
        {"FindFirstFileA", FindFirstFileA, 2},
        {"FindNextFileA", FindNextFileA, 2},
        {"FindClose", FindClose, 1},
        {"FileTimeToSystemTime", FileTimeToSystemTime, 2},
        {"FileTimeToLocalFileTime", FileTimeToLocalFileTime, 2},
        {"SystemTimeToFileTime", SystemTimeToFileTime, 2},
        {"LocalFileTimeToFileTime", LocalFileTimeToFileTime, 2},
        {"GetCurrentDirectoryA", GetCurrentDirectoryA, 2},
        {"SetCurrentDirectoryA", SetCurrentDirectoryA, 1},
        {"CreateFileA", CreateFileA, 7},
        {"MoveFileA", MoveFileA, 2},
        {"GetLastError", GetLastError, 0},
        {"CreateDirectoryA", CreateDirectoryA, 2},
        {"RemoveDirectoryA", RemoveDirectoryA, 1},
        {"SetFileAttributesA", SetFileAttributesA, 2},
        {"GetFileAttributesA", GetFileAttributesA, 1},
        {"DeleteFileA", DeleteFileA, 1},
        {"SetFilePointer", SetFilePointer, 4},
        {"SetFileTime", SetFileTime, 4},
        {"GetFileTime", GetFileTime, 4},
        {"ReadFile", ReadFile, 5},
        {"WriteFile", WriteFile, 5},
        {"FlushFileBuffers", FlushFileBuffers, 1},
        {"GetCurrentThread", GetCurrentThread, 0},
        {"GetCurrentProcess", GetCurrentProcess, 0},
        {"GetCurrentProcessId", GetCurrentProcessId, 0},
        {"CreateProcessA", CreateProcessA, 10},
        {"WaitForSingleObject", WaitForSingleObject, 2},
        {"CloseHandle", CloseHandle, 1},
        {"GetExitCodeProcess", GetExitCodeProcess, 2},
        {"GetShortPathNameA", GetShortPathNameA, 3},
    };
    return exports;
}
