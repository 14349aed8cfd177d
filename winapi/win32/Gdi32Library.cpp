// The "gdi32" library: its functions forward to the stand-in's GDI, widening the 16-bit
// records to the 32-bit layouts. A 32-bit handle is the 16-bit handle widened; a value that
// does not fit into 16 bits names no object. The printing escapes and Bezier curves are not
// there yet and fail the way the 32-bit functions report failure.
#include "winapi/win32/Win32Exports.h"
#include "winapi/win32/Win32Types.h"

#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

namespace {
// Cutting the value instead would turn 0x10005 into 5 and could reach some other object, so
// anything above 0xFFFF becomes the null handle 0.
HANDLE H(const Arg32* a, int i)
{
    DWORD value = ArgU(a, i);
    return value > 0xFFFF ? 0 : static_cast<HANDLE>(value);
}

int Int(const Arg32* a, int i) { return static_cast<int>(ArgI(a, i)); }

// Clamps rather than cuts: 40000 becomes 32767, where a plain cast would give -25536 and flip the
// sign.
std::int16_t Narrow(LONG value)
{
    return static_cast<std::int16_t>(std::clamp<LONG>(value, -32768, 32767));
}

// The wrappers bear the names of the functions they call, so the leading :: is needed; without it
// the name would find the wrapper itself.
DWORD DeleteDC(const Arg32* a) { return ::DeleteDC(H(a, 0)); }
DWORD SetBkMode(const Arg32* a) { return static_cast<DWORD>(::SetBkMode(H(a, 0), Int(a, 1))); }
DWORD GetDeviceCaps(const Arg32* a) { return static_cast<DWORD>(::GetDeviceCaps(H(a, 0), Int(a, 1))); }
// The arguments are ignored, and 0 is the Escape result for a request that is not implemented.
DWORD Escape(const Arg32*) { return 0; }
DWORD TextOutA(const Arg32* a) { return ::TextOut(H(a, 0), Int(a, 1), Int(a, 2), ArgS(a, 3), Int(a, 4)); }

// Measures into a 16-bit TEXTMETRIC and widens it field by field, since the two layouts differ and
// one block copy would misplace the values. A null record fails before the device context is used.
DWORD GetTextMetricsA(const Arg32* a)
{
    auto* out = ArgP<TEXTMETRIC32>(a, 1);
    if (!out)
        return FALSE;
    // Cleared before the query, so a failed call leaves zeros and not the caller's old bytes.
    std::memset(out, 0, sizeof *out);
    TEXTMETRIC tm;
    if (!::GetTextMetrics(H(a, 0), &tm))
        return FALSE;
    out->tmHeight = tm.tmHeight;
    out->tmAscent = tm.tmAscent;
    out->tmDescent = tm.tmDescent;
    out->tmInternalLeading = tm.tmInternalLeading;
    out->tmExternalLeading = tm.tmExternalLeading;
    out->tmAveCharWidth = tm.tmAveCharWidth;
    out->tmMaxCharWidth = tm.tmMaxCharWidth;
    out->tmWeight = tm.tmWeight;
    out->tmOverhang = tm.tmOverhang;
    out->tmDigitizedAspectX = tm.tmDigitizedAspectX;
    out->tmDigitizedAspectY = tm.tmDigitizedAspectY;
    out->tmFirstChar = tm.tmFirstChar;
    out->tmLastChar = tm.tmLastChar;
    out->tmDefaultChar = tm.tmDefaultChar;
    out->tmBreakChar = tm.tmBreakChar;
    out->tmItalic = tm.tmItalic;
    out->tmUnderlined = tm.tmUnderlined;
    out->tmStruckOut = tm.tmStruckOut;
    out->tmPitchAndFamily = tm.tmPitchAndFamily;
    out->tmCharSet = tm.tmCharSet;
    return TRUE;
}

DWORD SetTextColor(const Arg32* a) { return ::SetTextColor(H(a, 0), ArgU(a, 1)); }
DWORD SelectObject(const Arg32* a) { return ::SelectObject(H(a, 0), H(a, 1)); }
DWORD DeleteObject(const Arg32* a) { return ::DeleteObject(H(a, 0)); }
DWORD CreateSolidBrush(const Arg32* a) { return ::CreateSolidBrush(ArgU(a, 0)); }

DWORD PatBlt(const Arg32* a)
{
    return ::PatBlt(H(a, 0), Int(a, 1), Int(a, 2), Int(a, 3), Int(a, 4), ArgU(a, 5));
}

// Builds the 16-bit LOGFONT the GDI takes. The five numbers are clamped, so an oversized height
// keeps its sign and stays as large as 16 bits allow; a null record gives 0, the null font handle.
DWORD CreateFontIndirectA(const Arg32* a)
{
    const auto* in = ArgP<const LOGFONT32>(a, 0);
    if (!in)
        return 0;
    LOGFONT font;
    font.lfHeight = Narrow(in->lfHeight);
    font.lfWidth = Narrow(in->lfWidth);
    font.lfEscapement = Narrow(in->lfEscapement);
    font.lfOrientation = Narrow(in->lfOrientation);
    font.lfWeight = Narrow(in->lfWeight);
    font.lfItalic = in->lfItalic;
    font.lfUnderline = in->lfUnderline;
    font.lfStrikeOut = in->lfStrikeOut;
    font.lfCharSet = in->lfCharSet;
    font.lfOutPrecision = in->lfOutPrecision;
    font.lfClipPrecision = in->lfClipPrecision;
    font.lfQuality = in->lfQuality;
    font.lfPitchAndFamily = in->lfPitchAndFamily;
    std::memcpy(font.lfFaceName, in->lfFaceName, sizeof font.lfFaceName);
    // The source name may fill the array without a terminator.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return ::CreateFontIndirect(&font);
}

// The size is cleared first, so when the measuring fails the caller reads 0 by 0.
DWORD GetTextExtentPointA(const Arg32* a)
{
    auto* out = ArgP<SIZE32>(a, 3);
    if (!out)
        return FALSE;
    *out = SIZE32{};
    SIZE size;
    if (!::GetTextExtentPoint(H(a, 0), ArgS(a, 1), Int(a, 2), &size))
        return FALSE;
    out->cx = size.cx;
    out->cy = size.cy;
    return TRUE;
}

DWORD PolyBezier(const Arg32*) { return FALSE; }
DWORD CreatePen(const Arg32* a) { return ::CreatePen(Int(a, 0), Int(a, 1), ArgU(a, 2)); }
}

const std::vector<Win32Export>& Gdi32Exports()
{
    // Escape and PolyBezier are listed although they only fail, so GetProcAddress32W finds them
    // and a program gets an ordinary failure result. The number is the least argument count
    // CallProc32W accepts. Positions count: SetBkMode stands second, so its address ends in
    // 0x0002.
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
