// Where the tool bar's layout items lie: the slot of each item, the item under a point (in
// the strict form clicks use and the loose form drops use) and a button's rectangle. Pure
// functions over the tool-bar settings, shared by the bar and its appearance dialog.
#pragma once

#include "core/settings/ToolBarSettings.h"
#include "winapi/base/Types.h"

#include <cstdint>

enum class ToolBarHit { Strict, Loose };

// The horizontal room an item takes: a button its width + 2, a gap its size, others none.
int ToolBarItemAdvance(const ToolBarSettings& bar, std::int16_t item);
constexpr bool IsToolBarButton(std::int16_t item) { return item >= 0 && item < ToolBarButtonCount; }
constexpr bool IsToolBarGap(std::int16_t item) { return item < 0 && item > ToolBarRowBreak; }

// The layout position at the point (relative to the bar), -1 for none. Beyond a row's last
// item the row's terminating item (row break or end) is the answer. The strict form needs
// the point inside a button's height and misses a button's three rightmost slot pixels and
// x <= 0.
int ToolBarHitTest(const ToolBarSettings& bar, int x, int y, ToolBarHit form);

// The slot of the item at a layout position within the visible rows; false for none.
bool ToolBarItemSlot(const ToolBarSettings& bar, int position, RECT* slot);

// The slot of the first layout item showing the button; false when it is not laid out.
bool ToolBarButtonRect(const ToolBarSettings& bar, int button, RECT* slot);

// The number of items before the end item.
int ToolBarLayoutCount(const ToolBarSettings& bar);
