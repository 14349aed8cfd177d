/*
 * Keeps caret places in a fixed ring; HistoryEntry folds an index into a slot, and NotePosition
 * uses it both to compare and to write.
 */
#include "editor/PositionHistory.h"

#include <cstdlib>

namespace {
// Widened first, so that two extreme values cannot overflow the subtraction.
bool FarFrom(LONG a, LONG b) { return std::llabs(static_cast<long long>(a) - b) >= 2; }
}

PositionMark& HistoryEntry(PositionHistoryRing& ring, LONG index)
{
    // The remainder keeps the sign: -1 gives -1, hence slot 63.
    LONG slot = index % PositionHistorySize;
    return ring[static_cast<std::size_t>(slot < 0 ? slot + PositionHistorySize : slot)];
}

void NotePosition(PositionHistoryRing& ring, LONG& index, const PositionMark& place)
{
    const PositionMark& current = HistoryEntry(ring, index);
    if (FarFrom(place.CaretCol, current.CaretCol) || FarFrom(place.CaretLine, current.CaretLine)
        || FarFrom(place.XPos, current.XPos) || FarFrom(place.YPos, current.YPos))
        index = (index + 1) % PositionHistorySize;
    HistoryEntry(ring, index) = place;
}
