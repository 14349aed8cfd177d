/*
 * Creates, fills and frees the table of text-mode colours, which owns the background brush of each
 * mode.
 */
#include "core/TextModeColorTable.h"

#include "winapi/Gdi.h"

std::unique_ptr<TextModeColorTable> NewTextModeColorTable() { return std::make_unique<TextModeColorTable>(); }

void DeleteTextModeBrushes(TextModeColorTable& table)
{
    for (TextModeColor& mode : table.Modes) {
        if (mode.Brush != 0)
            DeleteObject(mode.Brush);
        // Zero means no brush, so a repeated call does not delete the same handle twice.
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
    // The old brush has to go before its handle is overwritten below. A negative background gets
    // no brush, and a mode out of range changes nothing.
    if (entry.Brush != 0)
        DeleteObject(entry.Brush);
    entry.Brush = background >= 0 ? CreateSolidBrush(static_cast<COLORREF>(background)) : 0;
    entry.Invert = invert ? 1 : 0;
    entry.TextColor = textColor;
    entry.Background = background;
}
