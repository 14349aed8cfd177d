// The undo round trip: after any edit script, Undo All gives back the text before it, Redo
// All the text after it, and Undo All the text before it again; the change bits read
// unmodified only when the text equals what was read. Editing Parts add their own scripts.
#pragma once

#include "editor/TextBuffer.h"

#include <functional>
#include <string>

struct RoundTripCase {
    const char* Name;
    std::string Original;                           // the document as read
    std::function<void(TextBuffer&)> Edit;          // the script under test
    std::function<void(TextBuffer&)> Before = {};   // edits made first, for the budget to trim away
    LONG UndoBudget = 1000000;
    bool SaveBeforeEdit = false;                    // the document is saved just before Edit
};

// Calls Undo while CanUndo holds (Redo while CanRedo), as Undo All and Redo All do; fails
// the test instead of looping when the calls do not end. Returns the number of calls.
int UndoAll(TextBuffer& buffer);
int RedoAll(TextBuffer& buffer);

// Runs one case on a new buffer and checks the round trip with gtest expectations; after each
// Undo All and Redo All nothing may lie past the document's end.
void ExpectUndoRoundTrip(const RoundTripCase& test);
