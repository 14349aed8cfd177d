#include "platform/Win32Functions.h"

#include "platform/Bridge32.h"
#include "platform/PlatformFlags.h"

#include <cstring>

namespace {
// The table index of each function that has a stub; -1 until declared.
struct StubIndices {
    int GlobalFree = -1, DeleteDC = -1, SetBkMode = -1, GetDeviceCaps = -1, Escape = -1, TextOut = -1;
    int GetTextMetrics = -1, SetTextColor = -1, SelectObject = -1, DeleteObject = -1, CreateSolidBrush = -1;
    int PatBlt = -1, CreateFontIndirect = -1, GetTextExtentPoint = -1, WinExec = -1, WinHelp = -1;
    int LClose = -1, LCreat = -1, LOpen = -1, LRead = -1, LWrite = -1;
    int CloseHandle = -1, FindFirstFile = -1, FindClose = -1, CreateFile = -1, MoveFile = -1;
    int SetFileAttributes = -1, GetFileAttributes = -1, DeleteFile = -1, GetShortPathName = -1;
    int GetFullPathName = -1;
    int GetOpenFileName = -1, GetSaveFileName = -1, ChooseColor = -1, ChooseFont = -1, PrintDlg = -1;
    int CommDlgExtendedError = -1;
};
// The table below holds the addresses of these members, so the object is reset by assignment and
// must stay where it is.
StubIndices stub;

struct Declaration {
    const char* Name;
    const char* Library;
    const char* Signature;
    int* Index;  // null for a function that is declared and never called
};

// In declaration order; SelectObject and DeleteObject are declared twice and the stubs use
// the second stub.
const Declaration kDeclarations[] = {
    {"ChooseColorA", "comdlg32", "p", &stub.ChooseColor},
    {"GetSaveFileNameA", "comdlg32", "p", &stub.GetSaveFileName},
    {"GetOpenFileNameA", "comdlg32", "p", &stub.GetOpenFileName},
    {"ChooseFontA", "comdlg32", "p", &stub.ChooseFont},
    {"PrintDlgA", "comdlg32", "p", &stub.PrintDlg},
    {"CommDlgExtendedError", "comdlg32", "", &stub.CommDlgExtendedError},
    {"GlobalFree", "kernel32", "i", &stub.GlobalFree},
    {"LoadLibrary", "kernel32", "p", nullptr},
    {"FreeLibrary", "kernel32", "i", nullptr},
    {"GetProcAddress", "kernel32", "ip", nullptr},
    {"FindResource", "kernel32", "iii", nullptr},
    {"LoadResource", "kernel32", "ii", nullptr},
    {"LockResource", "kernel32", "i", nullptr},
    {"FreeResource", "kernel32", "i", nullptr},
    {"_lclose", "kernel32", "i", &stub.LClose},
    {"_lcreat", "kernel32", "pi", &stub.LCreat},
    {"_lopen", "kernel32", "pi", &stub.LOpen},
    {"_lread", "kernel32", "ipi", &stub.LRead},
    {"_lwrite", "kernel32", "ipi", &stub.LWrite},
    {"_llseek", "kernel32", "iii", nullptr},
    {"WinExec", "kernel32", "pi", &stub.WinExec},
    {"SetEnvironmentVariable", "kernel32", "pp", nullptr},
    {"GetEnvironmentVariable", "kernel32", "ppi", nullptr},
    {"GetDriveType", "kernel32", "p", nullptr},
    {"GetFileSize", "kernel32", "ip", nullptr},
    {"CopyFile", "kernel32", "ppi", nullptr},
    {"GetLogicalDriveStrings", "kernel32", "ip", nullptr},
    {"GlobalMemoryStatus", "kernel32", "p", nullptr},
    {"GetTempPath", "kernel32", "ip", nullptr},
    {"SearchPath", "kernel32", "pppipp", nullptr},
    {"GetFullPathName", "kernel32", "pipp", &stub.GetFullPathName},
    {"FindFirstFile", "kernel32", "pp", &stub.FindFirstFile},
    {"FindNextFile", "kernel32", "ip", nullptr},
    {"FindClose", "kernel32", "i", &stub.FindClose},
    {"FileTimeToSystemTime", "kernel32", "pp", nullptr},
    {"FileTimeToLocalFileTime", "kernel32", "pp", nullptr},
    {"SystemTimeToFileTime", "kernel32", "pp", nullptr},
    {"LocalFileTimeToFileTime", "kernel32", "pp", nullptr},
    {"GetCurrentDirectory", "kernel32", "ip", nullptr},
    {"SetCurrentDirectory", "kernel32", "p", nullptr},
    {"CreateFile", "kernel32", "piipiii", &stub.CreateFile},
    {"MoveFile", "kernel32", "pp", &stub.MoveFile},
    {"GetLastError", "kernel32", "", nullptr},
    {"CreateDirectory", "kernel32", "pp", nullptr},
    {"RemoveDirectory", "kernel32", "p", nullptr},
    {"SetFileAttributes", "kernel32", "pi", &stub.SetFileAttributes},
    {"GetFileAttributes", "kernel32", "p", &stub.GetFileAttributes},
    {"DeleteFile", "kernel32", "p", &stub.DeleteFile},
    {"SetFilePointer", "kernel32", "iipi", nullptr},
    {"SetFileTime", "kernel32", "ippp", nullptr},
    {"GetFileTime", "kernel32", "ippp", nullptr},
    {"ReadFile", "kernel32", "ipipp", nullptr},
    {"WriteFile", "kernel32", "ipipp", nullptr},
    {"FlushFileBuffers", "kernel32", "i", nullptr},
    {"GetCurrentThread", "kernel32", "i", nullptr},
    {"GetCurrentProcess", "kernel32", "i", nullptr},
    {"GetCurrentProcessId", "kernel32", "i", nullptr},
    {"CreateProcess", "kernel32", "ppppiipppp", nullptr},
    {"WaitForSingleObject", "kernel32", "ii", nullptr},
    {"CloseHandle", "kernel32", "i", &stub.CloseHandle},
    {"GetExitCodeProcess", "kernel32", "ip", nullptr},
    {"DeleteDC", "gdi32", "i", &stub.DeleteDC},
    {"SetBkMode", "gdi32", "ii", &stub.SetBkMode},
    {"GetDeviceCaps", "gdi32", "ii", &stub.GetDeviceCaps},
    {"Escape", "gdi32", "iiipp", &stub.Escape},
    {"TextOutA", "gdi32", "iiipi", &stub.TextOut},
    {"GetTextMetricsA", "gdi32", "ip", &stub.GetTextMetrics},
    {"SetTextColor", "gdi32", "ii", &stub.SetTextColor},
    {"SelectObject", "gdi32", "ii", &stub.SelectObject},
    {"DeleteObject", "gdi32", "i", &stub.DeleteObject},
    {"CreateSolidBrush", "gdi32", "i", &stub.CreateSolidBrush},
    {"PatBlt", "gdi32", "iiiiii", &stub.PatBlt},
    {"CreateFontIndirectA", "gdi32", "p", &stub.CreateFontIndirect},
    {"GetTextExtentPointA", "gdi32", "ipip", &stub.GetTextExtentPoint},
    {"PolyBezier", "gdi32", "ipi", nullptr},
    {"CreatePen", "gdi32", "iii", nullptr},
    {"SelectObject", "gdi32", "ii", &stub.SelectObject},
    {"DeleteObject", "gdi32", "i", &stub.DeleteObject},
    {"WinHelp", "user32", "wpip", &stub.WinHelp},
    {"GetDC", "user32", "w", nullptr},
    {"ReleaseDC", "user32", "wi", nullptr},
    {"GetDesktopWindow", "user32", "", nullptr},
    {"FindExecutable", "shell32", "ppp", nullptr},
    {"ShellExecute", "shell32", "wppppi", nullptr},
    {"GetShortPathName", "Kernel32", "ppi", &stub.GetShortPathName},
};
// Adding or removing a table entry breaks the build until kWin32DeclarationCount is changed with
// it.
static_assert(sizeof kDeclarations / sizeof kDeclarations[0] == kWin32DeclarationCount);

// The cast compiles only if Arg32 is wide enough for a pointer, so no address can be cut on the
// way to the bridge. Null becomes a null argument, which is how optional pointers are passed.
template <typename T>
Arg32 P(T* pointer)
{
    return reinterpret_cast<Arg32>(pointer);
}
Arg32 I(DWORD value) { return static_cast<Arg32>(value); }
// Going through DWORD keeps a negative number to its 32 bits: -1 arrives as 0xFFFFFFFF, without
// sign bits spread into the upper half of a wider Arg32.
Arg32 I(LONG value) { return static_cast<Arg32>(static_cast<DWORD>(value)); }

// The start value -1 fails the first test. The second rejects an index at or past the bridge's
// present count, so an index left from a larger table is not taken as valid.
bool Declared(int i) { return i >= 0 && i < DeclaredCount(); }
}

void DeclareWin32Functions()
{
    for (const Declaration& d : kDeclarations) {
        // Entries without an Index are declared too and take their place in the order; only the
        // returned index is dropped.
        int i = Declare32(d.Name, d.Library, d.Signature);
        if (d.Index)
            *d.Index = i;
    }
    // Asked once, after the whole table, and not for the file functions alone: a failure reported
    // for a gdi32 or shell32 entry also sends the path services to DOS.
    Platform().Win32FileFunctions = !DeclarationFailed();
}

void ForgetWin32Functions()
{
    // Clearing the indices and the flag together matters: with the flag still set, the path
    // services would go on choosing 32-bit functions whose indices are gone.
    stub = StubIndices{};
    Platform().Win32FileFunctions = false;
}

DWORD Win32GlobalFree(DWORD block) { return DispatchCall32({I(block)}, stub.GlobalFree); }
BOOL Win32DeleteDC(DWORD dc) { return static_cast<BOOL>(DispatchCall32({I(dc)}, stub.DeleteDC)); }
// Results come back unsigned; the cast to LONG restores the sign for functions that can return a
// negative value.
LONG Win32SetBkMode(DWORD dc, LONG mode) { return static_cast<LONG>(DispatchCall32({I(dc), I(mode)}, stub.SetBkMode)); }
LONG Win32GetDeviceCaps(DWORD dc, LONG i) { return static_cast<LONG>(DispatchCall32({I(dc), I(i)}, stub.GetDeviceCaps)); }

LONG Win32Escape(DWORD dc, LONG escape, LONG count, LPCVOID input, LPVOID output)
{
    // The order inside the braces is the order of the function's own parameters and of the letters
    // in its signature. Nothing in the wrapper checks it, so two numbers swapped here would
    // compile unnoticed.
    return static_cast<LONG>(DispatchCall32({I(dc), I(escape), I(count), P(input), P(output)}, stub.Escape));
}

BOOL Win32TextOut(DWORD dc, LONG x, LONG y, LPCSTR text, LONG count)
{
    // `count` is passed on as given, so the text needs no NUL but must hold at least that many
    // characters.
    return static_cast<BOOL>(DispatchCall32({I(dc), I(x), I(y), P(text), I(count)}, stub.TextOut));
}

BOOL Win32GetTextMetrics(DWORD dc, TEXTMETRIC32* metrics)
{
    return static_cast<BOOL>(DispatchCall32({I(dc), P(metrics)}, stub.GetTextMetrics));
}

DWORD Win32SetTextColor(DWORD dc, DWORD color) { return DispatchCall32({I(dc), I(color)}, stub.SetTextColor); }
DWORD Win32SelectObject(DWORD dc, DWORD object) { return DispatchCall32({I(dc), I(object)}, stub.SelectObject); }
BOOL Win32DeleteObject(DWORD object) { return static_cast<BOOL>(DispatchCall32({I(object)}, stub.DeleteObject)); }
DWORD Win32CreateSolidBrush(DWORD color) { return DispatchCall32({I(color)}, stub.CreateSolidBrush); }

BOOL Win32PatBlt(DWORD dc, LONG x, LONG y, LONG width, LONG height, DWORD rop)
{
    return static_cast<BOOL>(DispatchCall32({I(dc), I(x), I(y), I(width), I(height), I(rop)}, stub.PatBlt));
}

DWORD Win32CreateFontIndirect(const LOGFONT32* font) { return DispatchCall32({P(font)}, stub.CreateFontIndirect); }

BOOL Win32GetTextExtentPoint(DWORD dc, LPCSTR text, LONG count, SIZE32* size)
{
    return static_cast<BOOL>(DispatchCall32({I(dc), P(text), I(count), P(size)}, stub.GetTextExtentPoint));
}

UINT Win32WinExec(LPCSTR commandLine, UINT show)
{
    return static_cast<UINT>(DispatchCall32({P(commandLine), I(static_cast<DWORD>(show))}, stub.WinExec));
}

BOOL Win32WinHelp(DWORD window, LPCSTR helpFile, UINT command, Arg32 data)
{
    // `data` goes through untouched because WinHelp takes a number or an address there, depending
    // on `command`; the caller does the conversion.
    return static_cast<BOOL>(DispatchCall32({I(window), P(helpFile), I(static_cast<DWORD>(command)), data}, stub.WinHelp));
}

LONG Win32LClose(LONG file) { return static_cast<LONG>(DispatchCall32({I(file)}, stub.LClose)); }
LONG Win32LCreat(LPCSTR path, LONG attribute) { return static_cast<LONG>(DispatchCall32({P(path), I(attribute)}, stub.LCreat)); }
// A failed _lopen gives 0xFFFFFFFF, which the cast turns into the -1 that callers can test for;
// _lcreat, _lread and _lwrite report failure the same way.
LONG Win32LOpen(LPCSTR path, LONG mode) { return static_cast<LONG>(DispatchCall32({P(path), I(mode)}, stub.LOpen)); }

LONG Win32LRead(LONG file, LPVOID buffer, LONG count)
{
    return static_cast<LONG>(DispatchCall32({I(file), P(buffer), I(count)}, stub.LRead));
}

LONG Win32LWrite(LONG file, LPCVOID buffer, LONG count)
{
    return static_cast<LONG>(DispatchCall32({I(file), P(buffer), I(count)}, stub.LWrite));
}

BOOL Win32CloseHandle(HANDLE32 handle) { return static_cast<BOOL>(DispatchCall32({I(handle)}, stub.CloseHandle)); }

HANDLE32 Win32FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data)
{
    // Failure is INVALID_HANDLE_VALUE32, not zero, and only a search that succeeded is to be
    // closed with Win32FindClose, as SpelledComponents in the path services does.
    return DispatchCall32({P(pattern), P(data)}, stub.FindFirstFile);
}

BOOL Win32FindClose(HANDLE32 search) { return static_cast<BOOL>(DispatchCall32({I(search)}, stub.FindClose)); }

HANDLE32 Win32CreateFile(LPCSTR path, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                         DWORD attributes, HANDLE32 templateFile)
{
    // Seven arguments for the signature "piipiii": the path and `security` are the two pointers,
    // and the template file is passed as a plain handle number.
    return DispatchCall32({P(path), I(access), I(share), P(security), I(disposition), I(attributes), I(templateFile)},
                          stub.CreateFile);
}

BOOL Win32MoveFile(LPCSTR from, LPCSTR to) { return static_cast<BOOL>(DispatchCall32({P(from), P(to)}, stub.MoveFile)); }

BOOL Win32SetFileAttributes(LPCSTR path, DWORD attributes)
{
    return static_cast<BOOL>(DispatchCall32({P(path), I(attributes)}, stub.SetFileAttributes));
}

DWORD Win32GetFileAttributes(LPCSTR path)
{
    // The path services take any value other than INVALID_FILE_ATTRIBUTES as proof that the path
    // exists. Even 0 would read as an existing file, so an undeclared function has to answer with
    // this value.
    if (!Declared(stub.GetFileAttributes))
        return INVALID_FILE_ATTRIBUTES;
    return DispatchCall32({P(path)}, stub.GetFileAttributes);
}

BOOL Win32DeleteFile(LPCSTR path)
{
    // DeleteFile refuses a read-only file, so the attributes are first replaced by the archive bit
    // alone. The result is ignored because the delete that follows decides what the caller is
    // told.
    Win32SetFileAttributes(path, FILE_ATTRIBUTE_ARCHIVE);
    return static_cast<BOOL>(DispatchCall32({P(path)}, stub.DeleteFile));
}

DWORD Win32GetShortPathName(LPCSTR path, LPSTR shortPath, DWORD size)
{
    // Here the short form is the path itself, returned by the rules of the real function: the
    // length without the NUL when it fits, else the size needed with it. For "/tmp", size 5 copies
    // 5 bytes and returns 4, while size 4 copies nothing and returns 5. A null `shortPath` asks
    // for the size; a null `path` counts as empty.
    if (!Declared(stub.GetShortPathName)) {
        std::size_t length = path ? std::strlen(path) : 0;
        if (!shortPath || length >= size)
            return static_cast<DWORD>(length + 1);
        std::memcpy(shortPath, path ? path : "", length + 1);
        return static_cast<DWORD>(length);
    }
    return DispatchCall32({P(path), P(shortPath), I(size)}, stub.GetShortPathName);
}

DWORD Win32GetFullPathName(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    // The size comes before the buffer here, the reverse of GetShortPathName, as the signatures
    // "pipp" and "ppi" show. `filePart` may be null when the caller does not need the start of the
    // file name.
    return DispatchCall32({P(path), I(size), P(buffer), P(filePart)}, stub.GetFullPathName);
}

// The record is untyped here, so the compiler cannot tell a 16-bit record from a 32-bit one; the
// caller must pass the 32-bit layout that belongs to the dialog.
BOOL Win32GetOpenFileName(LPVOID record) { return static_cast<BOOL>(DispatchCall32({P(record)}, stub.GetOpenFileName)); }
BOOL Win32GetSaveFileName(LPVOID record) { return static_cast<BOOL>(DispatchCall32({P(record)}, stub.GetSaveFileName)); }
BOOL Win32ChooseColor(LPVOID record) { return static_cast<BOOL>(DispatchCall32({P(record)}, stub.ChooseColor)); }
BOOL Win32ChooseFont(LPVOID record) { return static_cast<BOOL>(DispatchCall32({P(record)}, stub.ChooseFont)); }
BOOL Win32PrintDlg(LPVOID record) { return static_cast<BOOL>(DispatchCall32({P(record)}, stub.PrintDlg)); }
// Takes no arguments, hence the empty list and the empty signature. It is worth calling right
// after a dialog returned FALSE: zero then means that the user cancelled, any other value is an
// error code.
DWORD Win32CommDlgExtendedError() { return DispatchCall32({}, stub.CommDlgExtendedError); }
