// A remembered place in a document: the caret and the scroll position. Bookmarks, the
// position history and the macro bookmark messages use it; four 32-bit values in this order.
#pragma once

#include "winapi/base/Types.h"

struct PositionMark {
    LONG CaretCol = 0;
    LONG CaretLine = 0;
    LONG XPos = 0;  // first visible column
    LONG YPos = 0;  // first visible line
};
static_assert(sizeof(PositionMark) == 16, "four 32-bit values");
