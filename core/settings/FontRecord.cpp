/*
 * Makes, measures and deletes the font objects of a font record. CreateFontRecord first makes and
 * measures the base font, then tries the eight variants against those measurements, so the metrics
 * must be final before the first variant is made. VariantFont covers the variants that were
 * rejected.
 */
#include "core/settings/FontRecord.h"

#include "winapi/gdi/Gdi.h"

#include <cstdlib>

namespace {
// A blank and the ten digits: the text whose width sets the average character width.
constexpr char MeasureText[] = " 0123456789";
// Counts the blank and the ten digits, without the terminating NUL.
constexpr int MeasureLength = 11;

struct Measured {
    int AverageWidth = 0;  // rounded width of one character of MeasureText
    int Height = 0;
};

Measured MeasureDigits(HDC dc)
{
    DWORD extent = GetTextExtent(dc, MeasureText, MeasureLength);
    // Adding half the divisor rounds to the nearest pixel: a text 82 wide gives 87 / 11 = 7, one
    // 83 wide gives 88 / 11 = 8.
    return {(LOWORD(extent) + MeasureLength / 2) / MeasureLength, HIWORD(extent)};
}

// Makes the variant of an index and keeps it only when it fits the base font's cell.
HFONT MakeVariant(HDC dc, const FontRecord& record, int index)
{
    LOGFONT log = record.LogFont;
    log.lfWeight = (index & VariantBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = (index & VariantItalic) ? 1 : 0;
    log.lfUnderline = (index & VariantUnderline) ? 1 : 0;
    HFONT variant = CreateFontIndirect(&log);
    if (variant == 0)
        return 0;
    HGDIOBJ previous = SelectObject(dc, variant);
    Measured size = MeasureDigits(dc);
    // The variant must be out of the device context before it is deleted, as GDI does not delete a
    // selected font properly.
    SelectObject(dc, previous);
    if (std::abs(size.AverageWidth - record.Metrics.tmAveCharWidth) > VariantTolerance
        || std::abs(size.Height - record.Metrics.tmHeight) > VariantTolerance) {
        DeleteObject(variant);
        return 0;
    }
    return variant;
}
}

bool CreateFontRecord(FontRecord& record)
{
    // The old objects go first, since the handles are overwritten below.
    DeleteFontObjects(record);
    record.Font = CreateFontIndirect(&record.LogFont);
    if (record.Font == 0)
        return false;
    HDC dc = GetDC(0);
    HGDIOBJ previous = SelectObject(dc, record.Font);
    GetTextMetrics(dc, &record.Metrics);
    // The face buffer holds 31 characters and the terminating NUL.
    GetTextFace(dc, LF_FACESIZE, record.LogFont.lfFaceName);
    Measured size = MeasureDigits(dc);
    // Replaces the average over the font's letters with the digit width, so that MakeVariant
    // compares like with like.
    record.Metrics.tmAveCharWidth = static_cast<std::int16_t>(size.AverageWidth);
    if (size.Height > record.Metrics.tmHeight)
        record.Metrics.tmHeight = static_cast<std::int16_t>(size.Height);
    SelectObject(dc, previous);
    for (int index = 0; index < VariantCount; ++index)
        record.Variants[index] = MakeVariant(dc, record, index);
    ReleaseDC(0, dc);
    return true;
}

void DeleteFontObjects(FontRecord& record)
{
    if (record.Font != 0)
        DeleteObject(record.Font);
    record.Font = 0;
    for (HFONT& variant : record.Variants) {
        if (variant != 0)
            DeleteObject(variant);
        variant = 0;
    }
}

FontRecord CopyFontValues(const FontRecord& source)
{
    FontRecord copy = source;
    // The plain copy above took the handles too; they are cleared here so that only the source
    // deletes them.
    copy.Font = 0;
    copy.Variants.fill(0);
    return copy;
}

HFONT VariantFont(const FontRecord& record, int index)
{
    if (index >= 0 && index < VariantCount && record.Variants[index] != 0)
        return record.Variants[index];
    return record.Variants[0] != 0 ? record.Variants[0] : record.Font;
}
