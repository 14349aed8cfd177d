// The host functions of the "kernel32" library and the table of kernel32 objects (files,
// searches, processes) that its 32-bit handles name. Internal to the system layer.
#pragma once

#include "winapi/win32/Win32Exports.h"
#include "winapi/win32/Win32Types.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

struct Kernel32Object {
    enum class Kind { File, Search, Process };
    explicit Kernel32Object(Kind kind) : kind(kind) {}
    ~Kernel32Object();

    Kind kind;
    HFILE file = HFILE_ERROR;             // File: owned
    std::vector<WIN32_FIND_DATA> found;   // Search: the matches
    std::size_t next = 0;                 // Search: the next match to give
    int processId = 0;                    // Process
    bool ended = false;
    DWORD exitCode = 0;
};

// 0 when the table is full.
HANDLE32 AddKernel32Object(std::unique_ptr<Kernel32Object> object);
// Null (and ERROR_INVALID_HANDLE) for a handle of another kind or none.
Kernel32Object* FindKernel32Object(HANDLE32 handle, Kernel32Object::Kind kind);
bool CloseKernel32Object(HANDLE32 handle);

// Sets the last error from errno and gives `result` back.
DWORD FailWithErrno(int error, DWORD result);

FILETIME FileTimeFromTimespec(const struct timespec& t);
struct timespec TimespecFromFileTime(const FILETIME& f);

namespace Kernel32 {
// Files, folders and searches.
DWORD GetDriveTypeA(const Arg32* a);
DWORD GetFileSize(const Arg32* a);
DWORD CopyFileA(const Arg32* a);
DWORD GetLogicalDriveStringsA(const Arg32* a);
DWORD GetTempPathA(const Arg32* a);
DWORD SearchPathA(const Arg32* a);
DWORD GetFullPathNameA(const Arg32* a);
DWORD FindFirstFileA(const Arg32* a);
DWORD FindNextFileA(const Arg32* a);
DWORD FindClose(const Arg32* a);
DWORD GetCurrentDirectoryA(const Arg32* a);
DWORD SetCurrentDirectoryA(const Arg32* a);
DWORD CreateFileA(const Arg32* a);
DWORD MoveFileA(const Arg32* a);
DWORD CreateDirectoryA(const Arg32* a);
DWORD RemoveDirectoryA(const Arg32* a);
DWORD SetFileAttributesA(const Arg32* a);
DWORD GetFileAttributesA(const Arg32* a);
DWORD DeleteFileA(const Arg32* a);
DWORD SetFilePointer(const Arg32* a);
DWORD ReadFile(const Arg32* a);
DWORD WriteFile(const Arg32* a);
DWORD FlushFileBuffers(const Arg32* a);
DWORD CloseHandle(const Arg32* a);
DWORD GetShortPathNameA(const Arg32* a);
// Times.
DWORD FileTimeToSystemTime(const Arg32* a);
DWORD SystemTimeToFileTime(const Arg32* a);
DWORD FileTimeToLocalFileTime(const Arg32* a);
DWORD LocalFileTimeToFileTime(const Arg32* a);
DWORD SetFileTime(const Arg32* a);
DWORD GetFileTime(const Arg32* a);
// Processes.
DWORD CreateProcessA(const Arg32* a);
DWORD WaitForSingleObject(const Arg32* a);
DWORD GetExitCodeProcess(const Arg32* a);
}
