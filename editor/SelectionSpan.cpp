#include "editor/SelectionSpan.h"

#include <algorithm>
#include <cstdlib>

bool SetSelectionMode(TextBuffer& b, LONG mode)
{
    if (b.SelectionMode < 0) {
        b.PaintedEndLine = b.CurLine;
        b.PaintedEndCol = b.CurCol;
        b.SelectionMode = -b.SelectionMode;
        return false;
    }
    bool changed = mode != b.SelectionMode;
    if (mode != 0 && std::labs(mode) != b.SelectionMode) {
        b.AnchorLine = b.CurLine;
        b.AnchorCol = b.CurCol;
    }
    b.SelectionMode = mode;
    return changed;
}

namespace {

// Keeps the part of [start, start + count) that lies in [from, to).
bool Intersect(LONG& start, LONG& count, LONG from, LONG to)
{
    LONG lo = std::max(start, from), hi = std::min(start + count, to);
    if (lo >= hi)
        return false;
    start = lo;
    count = hi - lo;
    return true;
}

}  // namespace

bool GetSelectedSpan(const TextBuffer& b, LONG line, LONG& start, LONG& count)
{
    if (b.SelectionMode == 1 && b.ColumnBlock && b.AnchorLine != b.CurLine) {
        if (line < std::min(b.AnchorLine, b.CurLine) || line > std::max(b.AnchorLine, b.CurLine))
            return false;
        start = std::min(b.CurCol, b.AnchorCol);
        count = std::labs(b.CurCol - b.AnchorCol);
        return count > 0;
    }
    if (b.SelectionMode <= 0)
        return false;
    // The selection's first and last positions, whichever of anchor and caret comes first.
    bool anchorFirst = b.AnchorLine < b.CurLine || (b.AnchorLine == b.CurLine && b.AnchorCol < b.CurCol);
    LONG firstLine = anchorFirst ? b.AnchorLine : b.CurLine, firstCol = anchorFirst ? b.AnchorCol : b.CurCol;
    LONG lastLine = anchorFirst ? b.CurLine : b.AnchorLine, lastCol = anchorFirst ? b.CurCol : b.AnchorCol;
    if (line < firstLine || line > lastLine)
        return false;
    if (firstLine == lastLine)
        return Intersect(start, count, firstCol, lastCol);
    if (line == firstLine)
        return Intersect(start, count, firstCol, start + count);
    if (line == lastLine)
        return Intersect(start, count, start, lastCol);
    return true;
}
