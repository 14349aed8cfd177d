// The tool bar's rows, geometry, tips, button states and layout (Tool Bar Appearance
// dialog), sections 26 and 27. One process-wide record, reached through
// Settings.ToolBarSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr int ToolBarButtonCount = 64;
constexpr int ToolBarLayoutLength = 505;
// Layout items: 0..63 a button (its icon); -1..-9998 a gap of that many pixels; -9999 a row
// break; anything below -9999 ends the list, written as -10000.
constexpr std::int16_t ToolBarRowBreak = -9999;
constexpr std::int16_t ToolBarLayoutEnd = -10000;

constexpr bool IsToolBarLayoutEnd(std::int16_t item) { return item < ToolBarRowBreak; }

class InitFileReader;
class InitFileWriter;

struct ToolBarButtonState {
    WORD State = 0;             // 1 pressed, 2 disabled
    std::int16_t ItemIndex = -1;  // the menu item it runs; -1 until the menus are built
};

struct ToolBarSettings {
    std::int16_t Rows = 0;            // visible rows, 0..3
    std::int16_t SeparatorWidth = 2;  // the width of a new gap + 1 pixels, 2..100
    std::int16_t BarHeight = 4;       // Rows * RowHeight + IconOffset
    std::int16_t ButtonWidth = 25;
    std::int16_t IconWidth = 21;      // also the button height
    std::int16_t IconOffset = 4;      // the first row's top
    std::int16_t RowHeight = 27;
    Boolean8 TipsInToolBar = 0;
    Boolean8 TipsInStatusLine = 0;
    Boolean8 Enabled = 1;             // buttons usable; 0 while the program is busy
    std::array<ToolBarButtonState, ToolBarButtonCount> ButtonStates{};
    // Always holds an end item within its length.
    std::array<std::int16_t, ToolBarLayoutLength> Layout{};
};

// The fixed geometry, usable buttons and an empty layout.
std::unique_ptr<ToolBarSettings> NewToolBarSettings();

// The fixed geometry, Enabled, the bar height, the button states and an empty layout, as
// reading section 26 sets them.
void ResetToolBarGeometry(ToolBarSettings& settings);

// Section 26: tips, rows and separator width; resets the geometry and the layout.
void ReadToolBarSection(InitFileReader& reader);
void WriteToolBarSection(InitFileWriter& writer);
// Section 27: the layout, one item a line.
void ReadToolBarLayoutSection(InitFileReader& reader);
void WriteToolBarLayoutSection(InitFileWriter& writer);
