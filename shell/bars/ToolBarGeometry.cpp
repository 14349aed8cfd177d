/*
 * Translates between pixels of the tool bar and positions in its layout list. The list is walked
 * from the start, adding up item widths from the left edge and beginning a new row at each row
 * break. Hit testing turns a point into a list index, and the slot functions turn an index or
 * button into a rectangle. The settings are only read.
 */
#include "shell/bars/ToolBarGeometry.h"

#include <algorithm>

// A gap is stored as its negated width, so -12 advances 12 pixels; row breaks and the end take no
// width.
int ToolBarItemAdvance(const ToolBarSettings& bar, std::int16_t item)
{
    if (IsToolBarButton(item))
        return bar.ButtonWidth + 2;
    if (IsToolBarGap(item))
        return -item;
    return 0;
}

int ToolBarLayoutCount(const ToolBarSettings& bar)
{
    int n = 0;
    while (n < ToolBarLayoutLength && !IsToolBarLayoutEnd(bar.Layout[static_cast<std::size_t>(n)]))
        ++n;
    // A list without an end item still counts one less than the array length.
    return std::min(n, ToolBarLayoutLength - 1);
}

int ToolBarHitTest(const ToolBarSettings& bar, int x, int y, ToolBarHit form)
{
    // At least 1, so a zero row height cannot cause a division by zero.
    int pitch = std::max<int>(1, bar.RowHeight);
    if (y < 0 || y / pitch >= bar.Rows)
        return -1;
    int row = y / pitch;
    if (form == ToolBarHit::Strict) {
        int m = y % pitch;
        // With an offset of 3 and an icon width of 18, only heights 4 to 20 within the row count.
        if (m <= bar.IconOffset || m >= bar.IconOffset + bar.IconWidth)
            return -1;
    }
    int i = 0;
    for (int breaks = 0; breaks < row; ++i) {
        if (i >= ToolBarLayoutLength || IsToolBarLayoutEnd(bar.Layout[static_cast<std::size_t>(i)]))
            return -1;
        if (bar.Layout[static_cast<std::size_t>(i)] == ToolBarRowBreak)
            ++breaks;
    }
    int left = 0;
    for (; i < ToolBarLayoutLength; ++i) {
        std::int16_t item = bar.Layout[static_cast<std::size_t>(i)];
        // The point lies behind the row's last item; returning the break or end lets a drop insert
        // there.
        if (item <= ToolBarRowBreak)
            return i;
        int advance = ToolBarItemAdvance(bar, item);
        if (x < left + advance)
            break;
        left += advance;
    }
    if (i >= ToolBarLayoutLength)
        return -1;
    if (form == ToolBarHit::Strict && !IsToolBarGap(bar.Layout[static_cast<std::size_t>(i)])) {
        int right = left + ToolBarItemAdvance(bar, bar.Layout[static_cast<std::size_t>(i)]);
        // For a first button advancing 26 pixels, x from 1 to 22 hits. Gaps are hit over their
        // full width.
        if (x <= 0 || x >= right - 3)
            return -1;
    }
    return i;
}

// On false the slot is left untouched: for a row break, a position past the end, or a row the bar
// does not show.
bool ToolBarItemSlot(const ToolBarSettings& bar, int position, RECT* slot)
{
    int row = 0, left = 0;
    for (int i = 0; i < ToolBarLayoutLength && row < bar.Rows; ++i) {
        std::int16_t item = bar.Layout[static_cast<std::size_t>(i)];
        if (IsToolBarLayoutEnd(item))
            return false;
        if (i == position) {
            if (item == ToolBarRowBreak)
                return false;
            int top = bar.IconOffset + row * bar.RowHeight;
            *slot = RECT{left, top, left + ToolBarItemAdvance(bar, item), top + bar.IconWidth + 2};
            return true;
        }
        if (item == ToolBarRowBreak) {
            ++row;
            left = 0;
        } else {
            left += ToolBarItemAdvance(bar, item);
        }
    }
    return false;
}

bool ToolBarButtonRect(const ToolBarSettings& bar, int button, RECT* slot)
{
    if (!IsToolBarButton(static_cast<std::int16_t>(button)))
        return false;
    for (int i = 0; i < ToolBarLayoutLength; ++i) {
        std::int16_t item = bar.Layout[static_cast<std::size_t>(i)];
        if (IsToolBarLayoutEnd(item))
            return false;
        if (item == button)
            return ToolBarItemSlot(bar, i, slot);
    }
    return false;
}
