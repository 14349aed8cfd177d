// DOS-style file services on POSIX: attributes, delete, rename, existence, the packed DOS
// date and time, the current folder, full path names and temporary files. Functions that
// can fail return a DOS error code (0 = done), the I/O result the program tests.
// Paths use "/" and pass byte for byte; there are no drives.
#pragma once

#include "winapi/base/Types.h"

#include <ctime>
#include <string>
#include <string_view>

// DOS error codes (also the Pascal I/O results and, for these values, the Win32 errors).
constexpr int DOS_OK = 0;
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_TOO_MANY_OPEN_FILES = 4;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_INVALID_HANDLE = 6;
constexpr int DOS_NOT_SAME_DEVICE = 17;
constexpr int DOS_FILE_EXISTS = 80;
int DosErrorFromErrno(int error);

// Attribute bits. Read-only means "not writable by us"; a directory has 0x10, a regular file
// 0x20; anything else (device, pipe, socket) is marked 0x40 so that no caller takes it for a
// plain file. Hidden, system and volume label never occur.
constexpr WORD FA_READONLY = 0x01;
constexpr WORD FA_HIDDEN = 0x02;
constexpr WORD FA_SYSTEM = 0x04;
constexpr WORD FA_VOLUME = 0x08;
constexpr WORD FA_DIRECTORY = 0x10;
constexpr WORD FA_ARCHIVE = 0x20;
constexpr WORD FA_DEVICE = 0x40;

int DosGetFileAttributes(LPCSTR path, WORD& attributes);
// Only the read-only bit has an effect: it removes or restores the owner's write permission.
int DosSetFileAttributes(LPCSTR path, WORD attributes);

int DosDeleteFile(LPCSTR path);
// Renames or moves a file; an existing target is replaced in one step (rename(2)), so a
// failure leaves both names as they were.
int DosRenameFile(LPCSTR from, LPCSTR to);
// The path names an existing file system object (stat).
bool DosFileExists(LPCSTR path);

// The packed DOS date and time: the date in the high word ((year - 1980) << 9 | month << 5 |
// day), the time in the low word (hour << 11 | minute << 5 | seconds / 2), local time.
// Stamps before 1980-01-01 read as that day, never as 0, since 0 means "no file" to the
// program; stamps after 2107 read as its last second.
DWORD PackDosDateTime(std::time_t time);
std::time_t UnpackDosDateTime(DWORD packed);
int DosGetFileTime(LPCSTR path, DWORD& packed);
int DosGetOpenFileTime(HFILE file, DWORD& packed);

// What tells a change of a file by another program: the full modification time and the size
// (the packed DOS stamp steps by 2 seconds and misses quick rewrites). Exists is false, and
// the rest 0, when the path names nothing.
struct FileStamp {
    bool Exists = false;
    long long Seconds = 0;
    long Nanoseconds = 0;
    long long Size = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp DosGetFileStamp(LPCSTR path);

// The one current folder, absolute, without a trailing "/" except for the root "/".
int DosGetCurrentFolder(std::string& folder);
int DosChangeFolder(LPCSTR path);

// The path made absolute against the current folder and cleaned: "." and empty components
// dropped, ".." taking back one component (never above "/"). A ".." is taken as the kernel
// takes it: when a symbolic link lies before it, the components before it are resolved
// first, so that "proj/link/../x" names the file beside the folder the link leads to; behind
// something that is no folder (a missing one, a file) the ".." and the rest stay as written,
// naming nothing, as for the kernel. Without ".." no link is resolved. A trailing "/" stays,
// since it says that the path must be a folder. Empty when the current folder cannot be read.
std::string DosFullPathName(std::string_view path);

// Creates a new empty file of mode 0600 named after `prefix` (its first three characters) in
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and writes its path to `out`. Returns a non-zero
// number derived from the name, or 0 when the file could not be made or its name does not
// fit into `outSize` bytes (nothing is left behind then). `unique` is ignored: the system
// picks the name.
UINT GetTempFileName(LPCSTR prefix, UINT unique, LPSTR out, UINT outSize);
// The same, giving the path; empty on failure.
std::string CreateTempFile(std::string_view prefix);
// The folder GetTempFileName uses.
std::string TempFolder();
