/*
 * Creates tool-bar settings and resets their sizes, button states and layout, keeping the number
 * of rows.
 */
#include "core/ToolBarSettings.h"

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
    // Needs the row height and icon offset set above: two rows give 2 * 27 + 4 = 58.
    settings.BarHeight = static_cast<std::int16_t>(settings.Rows * settings.RowHeight + settings.IconOffset);
    settings.ButtonStates.fill(ToolBarButtonState{});
    settings.Layout.fill(0);
    // The end mark in the first place makes the layout empty.
    settings.Layout[0] = ToolBarLayoutEnd;
}
