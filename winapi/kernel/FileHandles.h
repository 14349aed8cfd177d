// Files by handle: the Win16 _lopen family on POSIX descriptors. Each open file is a record
// in a handle table that owns its descriptor; handles are 1 and up, never 0, because a
// handle of 0 or below means failure to the program while descriptor 0 is valid on POSIX.
// File names are 8-bit strings passed to the system byte for byte.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// _lopen modes: access in the low bits, sharing above. Sharing is accepted and has no effect:
// POSIX has no mandatory sharing modes.
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;

// _lcreat attributes: 0 normal, 1 read-only (the file is created without write permission
// but opened for writing, as on DOS).
constexpr int ATTR_NORMAL = 0x00;
constexpr int ATTR_READONLY = 0x01;

// _llseek origins.
constexpr int FILE_BEGIN_POS = 0;
constexpr int FILE_CURRENT_POS = 1;
constexpr int FILE_END_POS = 2;

// Opens an existing file; directories are refused. HFILE_ERROR on failure.
HFILE _lopen(LPCSTR path, int mode);
// Creates the file or truncates it, open for reading and writing. HFILE_ERROR on failure.
HFILE _lcreat(LPCSTR path, int attribute);
// The byte count read (0 at the end of the file), or HFILE_ERROR.
LONG _lread(HFILE file, LPVOID buffer, UINT count);
// `count` on success. A write that cannot store every byte fails as a whole with HFILE_ERROR
// (what was stored stays in the file): callers that only test for a negative result thus
// notice a full disk too.
LONG _lwrite(HFILE file, LPCVOID buffer, UINT count);
// The new position, or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR when the file was not open or its last data could not be stored.
HFILE _lclose(HFILE file);

// Forces the file's data to the disk (DOS "commit file"). TRUE on success.
BOOL CommitFile(HFILE file);

// Gives a descriptor opened by this layer a handle; the handle owns it from now on. `path`
// names the file for injected faults. HFILE_ERROR (and the descriptor closed) when the table
// is full.
HFILE AdoptFileDescriptor(int descriptor, std::string path);
// The descriptor behind a handle, or -1; the handle keeps owning it.
int FileDescriptorOf(HFILE file);
// The errno of the last failed handle operation, for callers that map it to a result code.
int LastFileError();
