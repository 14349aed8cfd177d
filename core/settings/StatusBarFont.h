// The status bar's font with the bar's height and its text's vertical offset, which follow
// from the font's metrics. One process-wide record, reached through Settings.StatusBarFont;
// it owns its font objects.
#pragma once

#include "core/settings/FontRecord.h"

#include <cstdint>
#include <memory>

struct StatusBarFont {
    std::int16_t BarHeight = 0;   // the status bar's height in pixels
    std::int16_t TextOffset = 0;  // the vertical offset of its text
    FontRecord Font;
};

std::unique_ptr<StatusBarFont> NewStatusBarFont();
void FreeStatusBarFont(std::unique_ptr<StatusBarFont>& record);

// Recomputes BarHeight and TextOffset from the font's metrics.
void UpdateBarLayout(StatusBarFont& statusBarFont);
