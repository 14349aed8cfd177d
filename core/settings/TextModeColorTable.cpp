/*
 * Maintains the colour entries of the text modes together with the background brush that belongs
 * to each. Reading resets the entries and then applies the listed lines, both through
 * SetTextModeColor, so that brush and background change together. Writing stores the flag and
 * colours only, since the brushes are rebuilt from the backgrounds on the next read.
 */
#include "core/settings/TextModeColorTable.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"

#include "winapi/gdi/Gdi.h"

std::unique_ptr<TextModeColorTable> NewTextModeColorTable() { return std::make_unique<TextModeColorTable>(); }

void DeleteTextModeBrushes(TextModeColorTable& table)
{
    for (TextModeColor& mode : table.Modes) {
        if (mode.Brush != 0)
            DeleteObject(mode.Brush);
        // Cleared so that a later SetTextModeColor or second call does not delete the same handle
        // again.
        mode.Brush = 0;
    }
}

void FreeTextModeColorTable(std::unique_ptr<TextModeColorTable>& record)
{
    if (record)
        DeleteTextModeBrushes(*record);
    record.reset();
}

void SetTextModeColor(TextModeColorTable& table, int mode, bool invert, std::int32_t textColor,
                      std::int32_t background)
{
    if (mode < 0 || mode >= TextModeCount)
        return;
    TextModeColor& entry = table.Modes[static_cast<std::size_t>(mode)];
    // The old brush goes first; once the handle is overwritten nothing could delete it.
    if (entry.Brush != 0)
        DeleteObject(entry.Brush);
    entry.Brush = background >= 0 ? CreateSolidBrush(static_cast<COLORREF>(background)) : 0;
    entry.Invert = invert ? 1 : 0;
    entry.TextColor = textColor;
    entry.Background = background;
}

namespace {
constexpr const char* IndexOutOfBoundsText = "Selection Index is out of Bounds";

// Any negative number becomes DefaultColor, and others keep their low 24 bits: 0x1FF0000 gives
// 0xFF0000.
std::int32_t ColorValue(long long value) { return value < 0 ? DefaultColor : static_cast<std::int32_t>(value & 0xFFFFFF); }
}

void ReadTextModeColorSection(InitFileReader& reader)
{
    if (!Settings.TextModeColorTable)
        return;
    TextModeColorTable& table = *Settings.TextModeColorTable;
    // Entries the file does not list get the default colours, never black on black.
    for (int mode = 0; mode < TextModeCount; ++mode)
        SetTextModeColor(table, mode, false, DefaultColor, DefaultColor);
    while (!reader.NextLineIsEmpty()) {
        std::vector<long long> values;
        // The index is tested as a long long, before the cast to int below could change it.
        if (!reader.Numbers(values, 4) || values[0] < 0 || values[0] >= TextModeCount) {
            ShowWarning(IndexOutOfBoundsText);
            reader.Fail();
            return;
        }
        SetTextModeColor(table, static_cast<int>(values[0]), values[1] > 0, ColorValue(values[2]), ColorValue(values[3]));
    }
    // SetTextModeColor leaves this copy alone, so it is taken once all lines are in; a bad line
    // returns before this point.
    table.NormalBackground = table.Modes[0].Background;
}

void WriteTextModeColorSection(InitFileWriter& writer)
{
    if (!Settings.TextModeColorTable)
        return;
    const TextModeColorTable& table = *Settings.TextModeColorTable;
    for (int mode = 0; mode < TextModeCount; ++mode) {
        const TextModeColor& entry = table.Modes[static_cast<std::size_t>(mode)];
        writer.Numbers({mode, entry.Invert, entry.TextColor, entry.Background});
    }
}
