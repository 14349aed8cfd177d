// Searching a text buffer for the find string from the caret, and counting its characters.
// The search selects what it finds (anchor and caret) and never wraps around the document.
#pragma once

#include "core/settings/FindSettings.h"
#include "editor/TextBuffer.h"

// The two services of the busy protocol that a search calls.
struct SearchServices {
    // Polled at every change of line; true stops the search as "not found".
    bool (*PollCancel)() = nullptr;
    // Clears the busy state's undo hint when a match is to be marked.
    void (*ClearBusyUndoHint)() = nullptr;
};

// A replace that runs through every instance without prompting selects nothing.
bool MarksFoundText(const FindSettings& settings);

// Searches for settings.SearchText (empty: the next control or special character) from the
// caret with the direction, position and case options of the settings. True when found:
// forward the match is selected from its start (anchor) to its end (caret), backward from
// its end to its start, as the found-string selection (mode 2) when it is marked. Without
// a match the caret stays where it was.
bool FindText(TextBuffer& buffer, const FindSettings& settings, const SearchServices& services = {});

struct CharacterCounts {
    LONG Total = 0;
    LONG Control = 0;  // codes 1..31 outside the printable set
    LONG Special = 0;  // other codes outside the printable set
};

// Over the whole document, after storing the caret line.
CharacterCounts CountChars(TextBuffer& buffer);
