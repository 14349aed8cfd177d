/*
 * Derives the caret's size from the shape preferences and font metrics on each call, keeping no
 * state of its own.
 */
#include "core/services/CaretGeometry.h"

#include "core/settings/SettingsRecords.h"

namespace {
constexpr int ThinCaret = 2;

int FontHeight() { return Settings.EditorFont ? Settings.EditorFont->Metrics.tmHeight : 0; }
int FontAverageWidth() { return Settings.EditorFont ? Settings.EditorFont->Metrics.tmAveCharWidth : 0; }
}

int CaretHeight()
{
    const Preferences* shape = Settings.Preferences.get();
    // Underline is tested first and so wins over a custom height.
    if (shape && shape->CaretUnderline)
        return ThinCaret;
    if (shape && shape->CaretCustom && !shape->CaretFontHeight)
        return shape->CaretHeightCustom;
    return FontHeight();
}

int CaretWidth()
{
    const Preferences* shape = Settings.Preferences.get();
    if (!shape)
        return ThinCaret;
    if (shape->CaretUnderline || shape->CaretBlock)
        return FontAverageWidth();
    // Custom width and height each choose separately between the font's measure and their own
    // number.
    if (shape->CaretCustom)
        return shape->CaretFontWidth ? FontAverageWidth() : shape->CaretWidthCustom;
    return ThinCaret;
}

// With a font height of 16, an underline caret starts at 16 - 2 = 14.
int CaretTopOffset() { return FontHeight() - CaretHeight(); }
