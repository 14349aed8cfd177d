// The colours of the sixteen text modes the editor paints in (normal text, selection, found
// string, delimiter marks, log and source errors, custom), section 17. The record owns the
// background brushes; FreeTextModeColorTable deletes them.
// One process-wide record, reached through Settings.TextModeColorTable.
#pragma once

#include "core/settings/SettingsFields.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr int TextModeCount = 16;
constexpr std::int32_t DefaultColor = -1;  // "Default Text Color" / "Default Background"

class InitFileReader;
class InitFileWriter;

struct TextModeColor {
    Boolean8 Invert = 0;                      // invert the background instead
    std::int32_t TextColor = DefaultColor;    // RGB, or DefaultColor
    std::int32_t Background = DefaultColor;   // RGB, or DefaultColor
    HBRUSH Brush = 0;                         // a solid brush of Background when it is 0 or more
};

struct TextModeColorTable {
    std::array<TextModeColor, TextModeCount> Modes{};
    std::int32_t NormalBackground = DefaultColor;  // entry 0's background, refreshed after reading
};

// Every entry default text on default background, no brushes.
std::unique_ptr<TextModeColorTable> NewTextModeColorTable();
void FreeTextModeColorTable(std::unique_ptr<TextModeColorTable>& record);

// Sets one entry, replacing its brush: a new solid brush when the background is a colour.
void SetTextModeColor(TextModeColorTable& table, int mode, bool invert, std::int32_t textColor,
                      std::int32_t background);
void DeleteTextModeBrushes(TextModeColorTable& table);

// Section 17: one line "mode invert text background" per entry, up to an empty line.
void ReadTextModeColorSection(InitFileReader& reader);
void WriteTextModeColorSection(InitFileWriter& writer);
