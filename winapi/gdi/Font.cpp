// Font creation and measuring.
#include "winapi/gdi/Font.h"

#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/GdiObjectTable.h"
#include "winapi/base/Text.h"

#include <algorithm>
#include <cstring>

namespace {
// Null for an unknown DC as well as for a missing font, so one test in each caller covers both.
FontObject* FontOf(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? SelectedFont(*dc) : nullptr;
}
}

HFONT CreateFontIndirect(const LOGFONT* log)
{
    if (!log)
        return 0;
    // The realized font moves into the GdiFont, which the object table then holds; no handle is
    // made when realization fails.
    std::unique_ptr<FontObject> font = RealizeFont(*log);
    return font ? AddGdiObject(std::make_unique<GdiFont>(std::move(font))) : 0;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face)
{
    // LOGFONT fields are 16-bit, so arguments must fit: a height of 40000 becomes -25536 and would
    // be read as an em height.
    LOGFONT log;
    log.lfHeight = static_cast<std::int16_t>(height);
    log.lfWidth = static_cast<std::int16_t>(width);
    log.lfEscapement = static_cast<std::int16_t>(escapement);
    log.lfOrientation = static_cast<std::int16_t>(orientation);
    log.lfWeight = static_cast<std::int16_t>(weight);
    log.lfItalic = italic;
    log.lfUnderline = underline;
    log.lfStrikeOut = strikeOut;
    log.lfCharSet = charSet;
    log.lfOutPrecision = outPrecision;
    log.lfClipPrecision = clipPrecision;
    log.lfQuality = quality;
    log.lfPitchAndFamily = pitchAndFamily;
    // Copying at most 31 characters leaves the zero-initialised last byte as terminator, however
    // long the face is. A null face leaves the name empty.
    if (face)
        std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    FontObject* font = FontOf(dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = font->Metrics;
    return TRUE;
}

int GetTextFace(HDC dc, int count, LPSTR face)
{
    FontObject* font = FontOf(dc);
    return font ? CopyTextToBuffer(font->Face, face, count) : 0;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size)
{
    FontObject* font = FontOf(dc);
    // Null text is accepted when count is 0. On failure size is left untouched.
    if (!font || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    size->cx = font->Extent(text, count);
    size->cy = font->Metrics.tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count)
{
    SIZE size;
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    // The width is capped so that it cannot wrap in the low word: 70000 gives 65535, not 4464.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(std::min(size.cx, 0xFFFF)), static_cast<WORD>(size.cy)));
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths)
{
    FontObject* font = FontOf(dc);
    // Codes are limited to single bytes, 0 to 255.
    if (!font || !widths || first > last || last > 255)
        return FALSE;
    // The output starts at widths[0] whatever first is, so the caller needs last - first + 1
    // entries.
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = font->Advances[c];
    return TRUE;
}
