// A font as the settings keep it: the chosen LOGFONT and colour, the extra line spacing, and
// the font objects made from them (the font, its measured metrics and the eight variants).
// The record owns its font objects; DeleteFontObjects releases them. Copying a record with
// CopyFontValues takes the values only, so two records never share an object.
#pragma once

#include "winapi/Font.h"
#include "winapi/Types.h"

#include <array>
#include <cstdint>

struct FontRecord {
    HFONT Font = 0;                     // made from LogFont; 0 when none
    std::int16_t ExtraLineSpacing = 0;  // pixels added to a text row, -9..99
    LOGFONT LogFont;
    TEXTMETRIC Metrics;                 // measured when the font is made
    std::int32_t Color = 0;             // text colour, RGB
    // Index bold * 4 + italic * 2 + underline; 0 where no variant was made.
    std::array<HFONT, 8> Variants{};
};

// (Re)makes the font from LogFont; false when it cannot be made. Measuring the metrics and
// making the variants belongs to the font code, which completes this function.
bool CreateFontRecord(FontRecord& record);

// Deletes the font and every variant and sets them to 0.
void DeleteFontObjects(FontRecord& record);

// The values of a record (LogFont, colour, spacing, metrics) without its font objects.
FontRecord CopyFontValues(const FontRecord& source);
