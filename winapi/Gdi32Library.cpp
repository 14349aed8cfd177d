// The "gdi32" library. Its functions forward to the stand-in's drawing functions; until
// those exist every call fails the way the 32-bit function reports failure.
#include "winapi/Win32Exports.h"
#include "winapi/Win32Types.h"

#include <cstring>

namespace {
// SetTextColor returns the previous colour, and 0 is black, so failure needs a value that no
// colour has.
constexpr DWORD kInvalidColor = 0xFFFFFFFFu;

DWORD DeleteDC(const Arg32*) { return FALSE; }
DWORD SetBkMode(const Arg32*) { return 0; }
DWORD GetDeviceCaps(const Arg32*) { return 0; }
DWORD Escape(const Arg32*) { return 0; }
DWORD TextOutA(const Arg32*) { return FALSE; }
// Clears the caller's record as well as failing, so code that ignores the result reads zeros
// instead of stale memory. A null pointer is skipped.
DWORD GetTextMetricsA(const Arg32* a)
{
    if (auto* metrics = ArgP<TEXTMETRIC32>(a, 1))
        std::memset(metrics, 0, sizeof *metrics);
    return FALSE;
}
DWORD SetTextColor(const Arg32*) { return kInvalidColor; }
DWORD SelectObject(const Arg32*) { return 0; }
DWORD DeleteObject(const Arg32*) { return FALSE; }
// The creating functions return a null handle and SelectObject returns no previous object, so
// callers never hold anything that DeleteObject would have to free.
DWORD CreateSolidBrush(const Arg32*) { return 0; }
DWORD PatBlt(const Arg32*) { return FALSE; }
DWORD CreateFontIndirectA(const Arg32*) { return 0; }
DWORD GetTextExtentPointA(const Arg32* a)
{
    // Arguments count from 0, so 3 is the fourth one, the size to fill in.
    if (auto* size = ArgP<SIZE32>(a, 3))
        *size = SIZE32{};
    return FALSE;
}
DWORD PolyBezier(const Arg32*) { return FALSE; }
DWORD CreatePen(const Arg32*) { return 0; }
}

// Each entry pairs the exported name with its function and its number of 32-bit arguments, which
// must match the Win32 signature: PatBlt, for example, takes 6. The table is built on the first
// call and then shared.
const std::vector<Win32Export>& Gdi32Exports()
{
    static const std::vector<Win32Export> exports = {
        {"DeleteDC", DeleteDC, 1},
        {"SetBkMode", SetBkMode, 2},
        {"GetDeviceCaps", GetDeviceCaps, 2},
        {"Escape", Escape, 5},
        {"TextOutA", TextOutA, 5},
        {"GetTextMetricsA", GetTextMetricsA, 2},
        {"SetTextColor", SetTextColor, 2},
        {"SelectObject", SelectObject, 2},
        {"DeleteObject", DeleteObject, 1},
        {"CreateSolidBrush", CreateSolidBrush, 1},
        {"PatBlt", PatBlt, 6},
        {"CreateFontIndirectA", CreateFontIndirectA, 1},
        {"GetTextExtentPointA", GetTextExtentPointA, 4},
        {"PolyBezier", PolyBezier, 3},
        {"CreatePen", CreatePen, 3},
    };
    return exports;
}
