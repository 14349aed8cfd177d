// File-name, folder and path services: how names are compared, matched against file
// types, made full, shortened and lengthened, tested for existence and moved. On this
// system "/" is the separator, a path is absolute when it begins with "/", there are no
// drives or UNC names, the short form of a name is the name itself, and names are
// compared exactly. With the bridge up the 32-bit functions do the work, else the DOS
// services; both give the same answers.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

// The longest path the services accept; a longer one is refused, never cut.
constexpr int kMaxPathLength = 4095;

// Names keep their case on the way to the file system, whatever the case options say, so
// this changes nothing and returns false. FileNameForDisplay applies the options.
bool ApplyFileNameCase(std::string& name);
bool ApplyFileNameCase(LPSTR name);
std::string FileNameForDisplay(std::string_view name);

// Exact comparison; null counts as the empty name.
bool SameFileName(LPCSTR a, LPCSTR b);
// `list` is ";"-separated file types, `type` an extension with its dot. True for a null or
// empty list or type; "*", ".*" and "*.*" match every type; other elements match a type of
// their length that equals them, ignoring case unless NamesCaseSensitive.
bool MatchFileTypes(LPCSTR list, LPCSTR type);
// There are no UNC names here: "//host/share" is an ordinary path.
bool IsUncPath(LPCSTR path);

// The last component, and its extension from its last dot (with the dot); a name that
// begins with its only dot (".tarnelrc") has no extension.
std::string_view PathFileName(std::string_view path);
std::string_view PathExtension(std::string_view path);

// 0 on success, else the DOS error.
int ChangeFolder(LPCSTR path);
// The current folder ("/" in the root, no trailing "/" elsewhere); false when it cannot be
// read or is longer than kMaxPathLength.
bool GetCurrentFolder(std::string& folder);

// The Z forms write at most `max` characters and a NUL (`out` holds max + 1 bytes) and
// return the length; a result that does not fit gives 0 and an empty `out`.
std::string ToShortPathName(std::string_view path);
int ToShortPathNameZ(LPCSTR path, LPSTR out, int max);
// With the bridge up: the full path of an existing file or folder, as the file system
// spells it; otherwise, and for a missing path or the root, the path unchanged.
std::string ToLongPathName(std::string_view path);
int ToLongPathNameZ(LPCSTR path, LPSTR out, int max);
// The path made absolute against the current folder, "." and ".." resolved as the kernel
// resolves them (DosFullPathName): the result names the file that opening the path opens.
int Win32GetFullPathName(LPCSTR path, LPSTR out, int max);

bool PathExists(LPCSTR path);
// By the directory bit, so that a read-only or hidden folder is still a folder.
bool IsDirectory(LPCSTR path);
// It exists, is not a folder and is not a device, pipe or socket.
bool IsPlainFile(LPCSTR path);
bool IsExistingFile(LPCSTR path);

// Moves a file, replacing an existing target in one step. A failed move leaves both files
// as they were: the target is never deleted first.
bool MoveFileLong(LPCSTR from, LPCSTR to);
