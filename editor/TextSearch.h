// Searching a text buffer for the find string from the caret, and counting its characters.
// The search selects what it finds (anchor and caret) and never wraps around the document.
#pragma once

#include "editor/TextBuffer.h"

#include <string>

// The search options of the find settings that matching reads, and the two services of the
// busy protocol it calls.
struct TextSearch {
    std::string SearchText;  // empty: the next control or special character
    bool Forward = true;     // else backward
    bool LineStart = false;  // "Beginning of Line Only"
    bool LineEnd = false;    // "End of Line Only"
    bool WordStart = false;  // "Beginning of Word Only"
    bool WordEnd = false;    // "End of Word Only"
    bool CaseSensitive = false;
    // A replace that runs through every instance without prompting selects nothing.
    bool ReplaceMode = false;
    bool ReplaceAll = false;
    bool PromptOnReplace = true;
    // Polled at every change of line; true stops the search as "not found".
    bool (*PollCancel)() = nullptr;
    // Clears the busy state's undo hint when a match is to be marked.
    void (*ClearBusyUndoHint)() = nullptr;

    bool MarkAsFound() const { return !(ReplaceMode && ReplaceAll && !PromptOnReplace); }
};

// True when found: forward the match is selected from its start (anchor) to its end
// (caret), backward from its end to its start, as the found-string selection (mode 2) when
// it is marked. Without a match the caret stays where it was.
bool FindText(TextBuffer& buffer, const TextSearch& search);

struct CharacterCounts {
    LONG Total = 0;
    LONG Control = 0;  // codes 1..31 outside the printable set
    LONG Special = 0;  // other codes outside the printable set
};

// Over the whole document, after storing the caret line.
CharacterCounts CountChars(TextBuffer& buffer);
