// A font as the settings keep it: the chosen LOGFONT and colour, the extra line spacing, and
// the font objects made from them (the font, its measured metrics and the eight variants
// that highlighting picks by its underline, italic and bold bits).
// The record owns its font objects; DeleteFontObjects releases them. Copying a record with
// CopyFontValues takes the values only, so two records never share an object.
#pragma once

#include "winapi/gdi/Font.h"
#include "winapi/base/Types.h"

#include <array>
#include <cstdint>

// Variant index bits: bold x 4 + italic x 2 + underline.
constexpr int VariantUnderline = 1;
constexpr int VariantItalic = 2;
constexpr int VariantBold = 4;
constexpr int VariantCount = 8;
// A variant whose digits are wider or taller than the base font's by more than this is
// not made, so that highlighted text stays on the column grid.
constexpr int VariantTolerance = 2;

struct FontRecord {
    HFONT Font = 0;                     // made from LogFont; 0 when none
    std::int16_t ExtraLineSpacing = 0;  // pixels added to a text row, -9..99
    LOGFONT LogFont;
    // Measured when the font is made: tmAveCharWidth is the width of a digit and tmHeight
    // at least the height of the digits.
    TEXTMETRIC Metrics;
    std::int32_t Color = 0;             // text colour, RGB
    // Index bold * 4 + italic * 2 + underline; 0 where no variant was made.
    std::array<HFONT, VariantCount> Variants{};
};

// (Re)makes the font from LogFont, measures it, takes the installed face's name into
// LogFont and makes the variants; false (and no font) when the font cannot be made.
bool CreateFontRecord(FontRecord& record);

// Deletes the font and every variant and sets them to 0.
void DeleteFontObjects(FontRecord& record);

// The values of a record (LogFont, colour, spacing, metrics) without its font objects.
FontRecord CopyFontValues(const FontRecord& source);

// The variant index of a highlighting style: its font bits 0x20 bold, 0x10 italic and
// 0x08 underline in the top byte.
constexpr int VariantIndexOfStyle(std::int32_t style)
{
    return static_cast<int>((static_cast<std::uint32_t>(style) >> 27) & 7u);
}

// The font to paint a variant with: the variant, else the plain variant, else the font.
HFONT VariantFont(const FontRecord& record, int index);
