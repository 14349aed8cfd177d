// Global memory: movable blocks reached by 16-bit handles, used for data that crosses
// windows or processes (clipboard, DDE, messages), bitmaps and the table of 32-bit
// functions. The table owns every block; a handle's owner frees it with GlobalFree.
// Handles are 1..0xBFFF, never 0 and below the atom range, so that DDE can pack one into a
// word of an lParam and tell it from an atom.
#pragma once

#include "winapi/base/Types.h"

#include <cstddef>

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags: the lock count is in the low byte.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

// 0 when the memory cannot be had. The block's size is the request rounded up, so
// GlobalSize may exceed what was asked for; readers stop at GlobalSize or a NUL.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Changes the size (keeping the contents; GMEM_ZEROINIT clears the added bytes) or, with
// GMEM_MODIFY, only the flags. A locked block may change size only within its current
// capacity, since its address must stay valid. 0 on failure; the block then stays as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The block's address, counting one more lock; null for a bad handle.
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);  // 0 for a bad handle
UINT GlobalFlags(HGLOBAL block);  // lock count and GMEM_DDESHARE; GMEM_DISCARDED for a bad handle
// 0 when freed; the handle itself when it cannot be freed: a bad handle, a locked block or
// one that belongs to the system.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of the block that starts at `address`, or 0.
HGLOBAL GlobalHandle(LPCVOID address);

// A block given to the system (the clipboard takes its data blocks) can no longer be freed,
// resized or given away by the program; only the system frees it again. A locked block
// cannot be given.
BOOL GlobalGiveToSystem(HGLOBAL block);
BOOL GlobalIsSystemOwned(HGLOBAL block);
HGLOBAL SystemGlobalFree(HGLOBAL block);

// The number of live blocks, for leak checks in tests.
std::size_t GlobalBlockCount();
