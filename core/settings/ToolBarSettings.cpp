/*
 * Holds the tool bar's geometry and layout and stores them in two sections of the initialization
 * file. The first carries the tips, rows and separator width and then resets everything else,
 * layout included. The layout section must therefore be read after it, or its items would be lost.
 */
#include "core/settings/ToolBarSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

#include <algorithm>

std::unique_ptr<ToolBarSettings> NewToolBarSettings()
{
    auto settings = std::make_unique<ToolBarSettings>();
    ResetToolBarGeometry(*settings);
    return settings;
}

void ResetToolBarGeometry(ToolBarSettings& settings)
{
    settings.ButtonWidth = 25;
    settings.IconWidth = 21;
    settings.IconOffset = 4;
    settings.RowHeight = 27;
    settings.Enabled = 1;
    // Rows must be set before this: 2 rows give 2 * 27 + 4 = 58.
    settings.BarHeight = static_cast<std::int16_t>(settings.Rows * settings.RowHeight + settings.IconOffset);
    settings.ButtonStates.fill(ToolBarButtonState{});
    settings.Layout.fill(0);
    // Zero is a valid button, so the end item is what makes the layout empty.
    settings.Layout[0] = ToolBarLayoutEnd;
}

void ReadToolBarSection(InitFileReader& reader)
{
    if (!Settings.ToolBarSettings)
        return;
    ToolBarSettings& t = *Settings.ToolBarSettings;
    reader.Boolean(t.TipsInToolBar);
    reader.Boolean(t.TipsInStatusLine);
    reader.Number(t.Rows, 0, 3);
    reader.Number(t.SeparatorWidth, 2, 100);
    // Runs after Rows is read because the bar height depends on it.
    ResetToolBarGeometry(t);
}

void WriteToolBarSection(InitFileWriter& writer)
{
    if (!Settings.ToolBarSettings)
        return;
    const ToolBarSettings& t = *Settings.ToolBarSettings;
    writer.Boolean(t.TipsInToolBar);
    writer.Boolean(t.TipsInStatusLine);
    writer.Number(t.Rows);
    writer.Number(t.SeparatorWidth);
}

void ReadToolBarLayoutSection(InitFileReader& reader)
{
    if (!Settings.ToolBarSettings)
        return;
    std::array<std::int16_t, ToolBarLayoutLength>& layout = Settings.ToolBarSettings->Layout;
    // The last place is kept for the end item, so the list always has one.
    std::size_t count = 0;
    while (!reader.NextLineIsEmpty()) {
        long long item = 0;
        if (!reader.Number(item))
            return;
        // A number above the last icon names no button; it is left out.
        if (item >= ToolBarButtonCount || count >= ToolBarLayoutLength - 1)
            continue;
        // Raised to the end value before narrowing, so -20000 is stored as -10000 rather than
        // wrapping to another item.
        layout[count++] = static_cast<std::int16_t>(std::max<long long>(item, ToolBarLayoutEnd));
    }
    // The test above keeps count at 504 or less, the last valid index.
    layout[count] = ToolBarLayoutEnd;
}

void WriteToolBarLayoutSection(InitFileWriter& writer)
{
    if (!Settings.ToolBarSettings)
        return;
    for (std::int16_t item : Settings.ToolBarSettings->Layout) {
        // Any value below -9999 counts as the end and is written as -10000; places after it are
        // not written.
        writer.Number(IsToolBarLayoutEnd(item) ? ToolBarLayoutEnd : item);
        if (IsToolBarLayoutEnd(item))
            return;
    }
}
