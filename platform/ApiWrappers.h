// The switch between the 32-bit and the 16-bit system functions: the bridge's start and
// stop, and one wrapper per system function that calls the 32-bit function when the
// platform flags allow it and the 16-bit function otherwise. Every other part calls these
// wrappers, never the bridge. Handles and sizes are passed as 32-bit values both ways, so a
// caller may keep a 32-bit handle and give it back unchanged.
#pragma once

#include "winapi/win32/GenericThunks.h"
#include "winapi/win32/Win32Types.h"

// Declares every 32-bit function and sets the flags from the outcome; the number of
// functions declared. Called at start unless a command-line word begins with -X or -x.
WORD Load32BitApi();
// Frees the 32-bit libraries and the table; the number of functions that were declared, 0
// when the bridge was not up.
WORD Unload32BitApi();

DWORD ApiGlobalFree(DWORD block);
BOOL ApiDeleteDC(DWORD dc);
LONG ApiSetBkMode(DWORD dc, LONG mode);
LONG ApiGetDeviceCaps(DWORD dc, LONG index);
LONG ApiEscape(DWORD dc, LONG escape, LONG count, LPCVOID input, LPVOID output);
BOOL ApiTextOut(DWORD dc, LONG x, LONG y, LPCSTR text, LONG count);
// 32-bit only: without the bridge the record is cleared and 0 returned.
BOOL ApiGetTextMetrics(DWORD dc, TEXTMETRIC32* metrics);
DWORD ApiSetTextColor(DWORD dc, DWORD color);
DWORD ApiSelectObject(DWORD dc, DWORD object);
BOOL ApiDeleteObject(DWORD object);
DWORD ApiCreateSolidBrush(DWORD color);
BOOL ApiPatBlt(DWORD dc, LONG x, LONG y, LONG width, LONG height, DWORD rop);
// 32-bit only: without the bridge the record is cleared and 0 returned.
DWORD ApiCreateFontIndirect(LOGFONT32* font);
// The width in the low and the height in the high 16 bits.
DWORD ApiGetTextExtent(DWORD dc, LPCSTR text, LONG count);
UINT ApiWinExec(LPCSTR commandLine, UINT show);
// 1 or 0.
BOOL ApiWinHelp(DWORD window, LPCSTR helpFile, UINT command, Arg32 data);

// The file wrappers take the 32-bit functions only when long file names are on as well.
LONG ApiLClose(LONG file);
LONG ApiLCreat(LPCSTR path, LONG attribute);
LONG ApiLOpen(LPCSTR path, LONG mode);
LONG ApiLRead(LONG file, LPVOID buffer, LONG count);
LONG ApiLWrite(LONG file, LPCVOID buffer, LONG count);
