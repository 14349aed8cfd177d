/*
 * Sends system calls either through the bridge to 32-bit functions or straight to their 16-bit
 * counterparts. Load32BitApi declares the 32-bit functions and turns the outcome into platform
 * flags. The wrappers test those flags when they are called, so a changed flag takes effect with
 * the next call and no wrapper keeps state of its own. Unload32BitApi clears the loaded flag and
 * then frees the table, after which the wrappers take their 16-bit branch.
 */
#include "platform/ApiWrappers.h"

#include "platform/Bridge32.h"
#include "platform/PlatformFlags.h"
#include "platform/Win32Functions.h"

#include "winapi/kernel/FileHandles.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/help/WinHelp.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/kernel/ProgramLaunch.h"

#include <cstring>

namespace {
bool Use32Bit() { return Platform().BridgeLoaded && Platform().Win32ApiUsable; }
// Files need two flags more than Use32Bit asks for in name, yet FileApiUsable already implies
// Win32ApiUsable once Load32BitApi has run.
bool Use32BitFiles() { return Platform().BridgeLoaded && Platform().FileApiUsable && Platform().LongFileNames; }

// A 32-bit handle passed to a 16-bit function: a value beyond 16 bits names no object.
HANDLE Handle16(DWORD value) { return value > 0xFFFF ? 0 : static_cast<HANDLE>(value); }

// The 16-bit printing escapes are not there yet; until they are, this fails as a device
// without escapes would. Replace it with the call of its 16-bit function once it exists.
namespace Pending16 {
LONG Escape(DWORD, LONG, LONG, LPCVOID, LPVOID) { return 0; }
}
}

WORD Load32BitApi()
{
    PlatformFlags& f = Platform();
    // A second call declares nothing again; it only reports the count, so the table never holds
    // the functions twice.
    if (f.BridgeLoaded)
        return DeclaredCount();
    DeclareWin32Functions();
    f.FileApiUsable = !DeclarationFailed();
    // It is all or nothing: one failed declaration, or a count other than kWin32DeclarationCount,
    // switches off the 32-bit path for every wrapper, files included.
    f.Win32ApiUsable = f.FileApiUsable && DeclaredCount() == kWin32DeclarationCount;
    f.FileApiUsable = f.FileApiUsable && f.Win32ApiUsable;
    // The two settings below are only ever narrowed here: one that was off before the call stays
    // off, and one that was on survives only if its functions are usable.
    f.Use32BitDialogs = f.Use32BitDialogs && f.Win32ApiUsable;
    f.LongFileNames = f.LongFileNames && f.FileApiUsable;
    f.CompanionReply = 0;
    // Set even when declarations failed, so that Unload32BitApi still frees the libraries that did
    // load. The usable flags keep the wrappers away from them.
    f.BridgeLoaded = true;
    return DeclaredCount();
}

WORD Unload32BitApi()
{
    if (!Platform().BridgeLoaded)
        return 0;
    Platform().BridgeLoaded = false;
    // Read before FreeDeclared32, which resets the count to 0.
    WORD count = DeclaredCount();
    FreeDeclared32();
    ForgetWin32Functions();
    return count;
}

DWORD ApiGlobalFree(DWORD block)
{
    // GlobalFree answers 0 for success and the handle for failure, so handing back an oversized
    // value below reports failure in the same way.
    if (Use32Bit())
        return Win32GlobalFree(block);
    // A value beyond 16 bits names no block; cut to 16 bits it could name another one.
    return block > 0xFFFF ? block : GlobalFree(static_cast<HGLOBAL>(block));
}

BOOL ApiDeleteDC(DWORD dc) { return Use32Bit() ? Win32DeleteDC(dc) : DeleteDC(Handle16(dc)); }
LONG ApiSetBkMode(DWORD dc, LONG mode) { return Use32Bit() ? Win32SetBkMode(dc, mode) : SetBkMode(Handle16(dc), mode); }

LONG ApiGetDeviceCaps(DWORD dc, LONG index)
{
    return Use32Bit() ? Win32GetDeviceCaps(dc, index) : GetDeviceCaps(Handle16(dc), index);
}

LONG ApiEscape(DWORD dc, LONG escape, LONG count, LPCVOID input, LPVOID output)
{
    return Use32Bit() ? Win32Escape(dc, escape, count, input, output) : Pending16::Escape(dc, escape, count, input, output);
}

BOOL ApiTextOut(DWORD dc, LONG x, LONG y, LPCSTR text, LONG count)
{
    return Use32Bit() ? Win32TextOut(dc, x, y, text, count) : TextOut(Handle16(dc), x, y, text, count);
}

BOOL ApiGetTextMetrics(DWORD dc, TEXTMETRIC32* metrics)
{
    if (Use32Bit())
        return Win32GetTextMetrics(dc, metrics);
    if (metrics)
        std::memset(metrics, 0, sizeof *metrics);
    return FALSE;
}

DWORD ApiSetTextColor(DWORD dc, DWORD color)
{
    return Use32Bit() ? Win32SetTextColor(dc, color) : SetTextColor(Handle16(dc), color);
}

DWORD ApiSelectObject(DWORD dc, DWORD object)
{
    return Use32Bit() ? Win32SelectObject(dc, object) : SelectObject(Handle16(dc), Handle16(object));
}

BOOL ApiDeleteObject(DWORD object) { return Use32Bit() ? Win32DeleteObject(object) : DeleteObject(Handle16(object)); }
DWORD ApiCreateSolidBrush(DWORD color) { return Use32Bit() ? Win32CreateSolidBrush(color) : CreateSolidBrush(color); }

BOOL ApiPatBlt(DWORD dc, LONG x, LONG y, LONG width, LONG height, DWORD rop)
{
    return Use32Bit() ? Win32PatBlt(dc, x, y, width, height, rop) : PatBlt(Handle16(dc), x, y, width, height, rop);
}

DWORD ApiCreateFontIndirect(LOGFONT32* font)
{
    if (Use32Bit())
        return Win32CreateFontIndirect(font);
    // The record is the caller's input, so on this path the font description is lost; a caller
    // that still needs it must keep a copy.
    if (font)
        std::memset(font, 0, sizeof *font);
    return 0;
}

DWORD ApiGetTextExtent(DWORD dc, LPCSTR text, LONG count)
{
    if (!Use32Bit())
        return GetTextExtent(Handle16(dc), text, count);
    SIZE32 size;
    if (!Win32GetTextExtentPoint(dc, text, count, &size))
        return 0;
    // Each extent keeps its low 16 bits: a width of 300 and a height of 16 give 0x0010012C.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

UINT ApiWinExec(LPCSTR commandLine, UINT show)
{
    return Use32Bit() ? Win32WinExec(commandLine, show) : WinExec(commandLine, show);
}

BOOL ApiWinHelp(DWORD window, LPCSTR helpFile, UINT command, Arg32 data)
{
    if (Use32Bit())
        return Win32WinHelp(window, helpFile, command, data) ? TRUE : FALSE;
    return WinHelp(static_cast<HWND>(Handle16(window)), helpFile, command, static_cast<std::uintptr_t>(data));
}

// A file handle belongs to the function family that opened it, and the family is chosen anew at
// each call. The flags must therefore not change while a file is open.
LONG ApiLClose(LONG file) { return Use32BitFiles() ? Win32LClose(file) : _lclose(file); }
LONG ApiLCreat(LPCSTR path, LONG attribute) { return Use32BitFiles() ? Win32LCreat(path, attribute) : _lcreat(path, attribute); }
LONG ApiLOpen(LPCSTR path, LONG mode) { return Use32BitFiles() ? Win32LOpen(path, mode) : _lopen(path, mode); }

LONG ApiLRead(LONG file, LPVOID buffer, LONG count)
{
    // Checked before the cast below, which would turn a negative count into a huge unsigned one.
    if (count < 0)
        return HFILE_ERROR;
    return Use32BitFiles() ? Win32LRead(file, buffer, count) : _lread(file, buffer, static_cast<UINT>(count));
}

LONG ApiLWrite(LONG file, LPCVOID buffer, LONG count)
{
    if (count < 0)
        return HFILE_ERROR;
    return Use32BitFiles() ? Win32LWrite(file, buffer, count) : _lwrite(file, buffer, static_cast<UINT>(count));
}
