// The ring of the last 64 places the caret jumped to in a document. The document window
// holds the ring and its index; the index is used modulo 64 and never reset while the
// window lives, so walking back past the oldest entry reaches the newest.
#pragma once

#include "editor/PositionMark.h"

#include <array>

constexpr int PositionHistorySize = 64;
using PositionHistoryRing = std::array<PositionMark, PositionHistorySize>;

// The entry an index denotes.
PositionMark& HistoryEntry(PositionHistoryRing& ring, LONG index);

// Notes the place: when it lies 2 or more columns, lines or scroll steps from the current
// entry, the index moves on to a new entry (overwriting the oldest after 64); the current
// entry then takes the place. Small moves thus keep updating one entry.
void NotePosition(PositionHistoryRing& ring, LONG& index, const PositionMark& place);
