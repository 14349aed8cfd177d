// The selection of a text buffer: its mode and anchor, and which columns of a line it
// covers. A positive SelectionMode selects from the anchor to the caret; mode 1 with
// ColumnBlock and the anchor on another line selects the rectangle between the two columns;
// a negative mode marks a selection whose end is being fixed.
#pragma once

#include "editor/TextBuffer.h"

// True when the mode changed. Fixing a negative mode takes the caret as the painted end
// and ignores the argument; a new mode of another magnitude anchors at the caret.
bool SetSelectionMode(TextBuffer& buffer, LONG mode);

// Narrows the columns [start, start + count) of the line to the part that is selected; a
// column block replaces them with the block's columns. False when none is selected.
bool GetSelectedSpan(const TextBuffer& buffer, LONG line, LONG& start, LONG& count);
