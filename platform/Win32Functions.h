// The 32-bit functions the program declares through the bridge, and the typed stubs by
// which the wrappers and path services call them. A stub whose declaration failed asks
// the bridge's question and returns 0, except where noted.
#pragma once

#include "winapi/win32/GenericThunks.h"
#include "winapi/win32/Win32Types.h"

// 85 declarations of 83 functions.
constexpr WORD kWin32DeclarationCount = 85;

// Declares them all; Win32FileFunctions := no declaration failed.
void DeclareWin32Functions();
// Forgets the indices, after the bridge has been shut down.
void ForgetWin32Functions();

DWORD Win32GlobalFree(DWORD block);
BOOL Win32DeleteDC(DWORD dc);
LONG Win32SetBkMode(DWORD dc, LONG mode);
LONG Win32GetDeviceCaps(DWORD dc, LONG index);
LONG Win32Escape(DWORD dc, LONG escape, LONG count, LPCVOID input, LPVOID output);
BOOL Win32TextOut(DWORD dc, LONG x, LONG y, LPCSTR text, LONG count);
BOOL Win32GetTextMetrics(DWORD dc, TEXTMETRIC32* metrics);
DWORD Win32SetTextColor(DWORD dc, DWORD color);
DWORD Win32SelectObject(DWORD dc, DWORD object);
BOOL Win32DeleteObject(DWORD object);
DWORD Win32CreateSolidBrush(DWORD color);
BOOL Win32PatBlt(DWORD dc, LONG x, LONG y, LONG width, LONG height, DWORD rop);
DWORD Win32CreateFontIndirect(const LOGFONT32* font);
BOOL Win32GetTextExtentPoint(DWORD dc, LPCSTR text, LONG count, SIZE32* size);
UINT Win32WinExec(LPCSTR commandLine, UINT show);
// `data` is a number or a pointer, as the command wants.
BOOL Win32WinHelp(DWORD window, LPCSTR helpFile, UINT command, Arg32 data);

LONG Win32LClose(LONG file);
LONG Win32LCreat(LPCSTR path, LONG attribute);
LONG Win32LOpen(LPCSTR path, LONG mode);
LONG Win32LRead(LONG file, LPVOID buffer, LONG count);
LONG Win32LWrite(LONG file, LPCVOID buffer, LONG count);

BOOL Win32CloseHandle(HANDLE32 handle);
HANDLE32 Win32FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
BOOL Win32FindClose(HANDLE32 search);
HANDLE32 Win32CreateFile(LPCSTR path, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                         DWORD attributes, HANDLE32 templateFile);
BOOL Win32MoveFile(LPCSTR from, LPCSTR to);
BOOL Win32SetFileAttributes(LPCSTR path, DWORD attributes);
// INVALID_FILE_ATTRIBUTES, without the question, when its declaration failed.
DWORD Win32GetFileAttributes(LPCSTR path);
// Sets the attributes to archive only (0x20) first, so that a read-only file goes too.
BOOL Win32DeleteFile(LPCSTR path);
// Copies the path unchanged when its declaration failed.
DWORD Win32GetShortPathName(LPCSTR path, LPSTR shortPath, DWORD size);
DWORD Win32GetFullPathName(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);

// The common dialogs take their 32-bit records.
BOOL Win32GetOpenFileName(LPVOID record);
BOOL Win32GetSaveFileName(LPVOID record);
BOOL Win32ChooseColor(LPVOID record);
BOOL Win32ChooseFont(LPVOID record);
BOOL Win32PrintDlg(LPVOID record);
DWORD Win32CommDlgExtendedError();
