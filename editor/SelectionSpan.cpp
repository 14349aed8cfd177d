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

// Raises start to from, keeping the range's end.
void RaiseStart(LONG& start, LONG& count, LONG from)
{
    if (start < from) {
        count -= from - start;
        start = from;
    }
}

// Lowers count so that the range ends at to at most.
void LowerEnd(LONG start, LONG& count, LONG to)
{
    if (start + count > to)
        count = to - start;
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
    // The tests below take the range as given, so an empty range inside the selection
    // counts as selected.
    if (firstLine == lastLine) {
        if (start >= lastCol || firstCol >= start + count)
            return false;
        RaiseStart(start, count, firstCol);
        LowerEnd(start, count, lastCol);
    } else if (line == firstLine) {
        if (start + count <= firstCol)
            return false;
        RaiseStart(start, count, firstCol);
    } else if (line == lastLine) {
        if (start >= lastCol)
            return false;
        LowerEnd(start, count, lastCol);
    }
    return true;
}
