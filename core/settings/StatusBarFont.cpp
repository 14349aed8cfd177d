/*
 * Creates and frees the status bar's font record and derives the bar's layout from the metrics
 * already stored in it.
 */
#include "core/settings/StatusBarFont.h"

std::unique_ptr<StatusBarFont> NewStatusBarFont() { return std::make_unique<StatusBarFont>(); }

void FreeStatusBarFont(std::unique_ptr<StatusBarFont>& record)
{
    if (record)
        DeleteFontObjects(record->Font);
    record.reset();
}

void UpdateBarLayout(StatusBarFont& statusBarFont)
{
    const TEXTMETRIC& tm = statusBarFont.Font.Metrics;
    // With height 16, internal leading 3, descent 3 and external leading 0, the height is 22 and
    // the offset 0.
    statusBarFont.BarHeight = static_cast<std::int16_t>(tm.tmHeight - tm.tmInternalLeading + 9);
    statusBarFont.TextOffset = static_cast<std::int16_t>(3 - tm.tmInternalLeading - (tm.tmDescent < 2 ? 1 : 0)
                                                         - (tm.tmExternalLeading > 0 ? 1 : 0));
}
