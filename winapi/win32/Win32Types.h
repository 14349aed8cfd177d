// Types, structures and constants of the 32-bit functions that the 32-bit libraries of
// this layer offer through the generic thunks. They keep the 32-bit layouts the program
// expects (a 53-byte TEXTMETRIC, a 60-byte LOGFONT); pointers in them are native.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>

using HANDLE32 = DWORD;
constexpr HANDLE32 INVALID_HANDLE_VALUE32 = 0xFFFFFFFFu;
// Every bit is set, so any FILE_ATTRIBUTE_ mask matches it; compare with this value before testing
// bits, or a failed query looks like a directory.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD INFINITE = 0xFFFFFFFFu;

// Errors given by GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
// These five are alternatives, not flags: CREATE_NEW | CREATE_ALWAYS would give 3, which is
// OPEN_EXISTING.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_FIXED = 3;

// Success is zero, so a wait result must be compared by value and not used as a truth value.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// A process that really exits with code 259 can't be told from a running one by its exit code
// alone.
constexpr DWORD STILL_ACTIVE = 259;

// shell32 results of 32 or less are errors.
constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_NOASSOC = 31;

// comdlg32 extended error when a dialog could not run.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    // The full count is high * 2^32 + low, so one second (10,000,000 intervals) has high 0 and low
    // 10,000,000. The struct holds only DWORDs and may not be aligned for a direct 64-bit access.
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The high half comes first here, unlike in FILETIME. A 5 GiB file has high 1 and low
    // 0x40000000.
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwReserved0 = 0;
    DWORD dwReserved1 = 0;
    char cFileName[260] = {};
    char cAlternateFileName[14] = {};
};

struct MEMORYSTATUS {
    DWORD dwLength = sizeof(MEMORYSTATUS);
    DWORD dwMemoryLoad = 0;
    DWORD dwTotalPhys = 0;
    DWORD dwAvailPhys = 0;
    DWORD dwTotalPageFile = 0;
    DWORD dwAvailPageFile = 0;
    DWORD dwTotalVirtual = 0;
    DWORD dwAvailVirtual = 0;
};

struct STARTUPINFO {
    // Native pointers make this struct larger on a 64-bit host than the 68 bytes of the 32-bit
    // layout, so the size is taken with sizeof and not written as a number.
    DWORD cb = sizeof(STARTUPINFO);
    LPSTR lpReserved = nullptr;
    LPSTR lpDesktop = nullptr;
    LPSTR lpTitle = nullptr;
    DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0;
    DWORD dwXCountChars = 0, dwYCountChars = 0, dwFillAttribute = 0;
    DWORD dwFlags = 0;
    WORD wShowWindow = 0;
    WORD cbReserved2 = 0;
    BYTE* lpReserved2 = nullptr;
    HANDLE32 hStdInput = 0, hStdOutput = 0, hStdError = 0;
};

// The process and thread handles are separate, and the caller closes each one; the ids are plain
// numbers and need no closing.
struct PROCESS_INFORMATION {
    HANDLE32 hProcess = 0;
    HANDLE32 hThread = 0;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

struct SIZE32 {
    LONG cx = 0;
    LONG cy = 0;
};

#pragma pack(push, 1)
// The 53-byte 32-bit text metrics.
struct TEXTMETRIC32 {
    // Eleven 4-byte LONGs and nine BYTEs make 44 + 9 = 53; without the packing the size would
    // round up to 56. The fields have no initializers, so a plain local starts with indeterminate
    // values.
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
    LONG tmAveCharWidth, tmMaxCharWidth, tmWeight, tmOverhang;
    LONG tmDigitizedAspectX, tmDigitizedAspectY;
    BYTE tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
    BYTE tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
};
#pragma pack(pop)
static_assert(sizeof(TEXTMETRIC32) == 53);

// The 60-byte 32-bit logical font.
struct LOGFONT32 {
    // 20 bytes of LONGs, 8 of BYTEs and 32 of face name make 60, already a multiple of 4, so no
    // packing is needed. The name holds 31 characters and its terminator.
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
    BYTE lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    char lfFaceName[32];
};
static_assert(sizeof(LOGFONT32) == 60);
