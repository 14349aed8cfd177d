// Which stretch of a document a delimiter check reads: the whole text, the selection, or the
// scope above the caret that the caret line belongs to.
#pragma once

#include "editor/TextBuffer.h"
#include "editor/delimiters/DelimiterChecker.h"

struct CheckStretch {
    WORD Flags = 0;
    TextPosition Earlier;
    TextPosition Later;
    bool Scope = false;  // found by walking up from the caret (shown before the check)
};

// The line opens a scope: it begins with "\begin{", or with the TeX escape and a left
// delimiter character.
bool OpensScope(std::string_view line, LPCSTR fileName);

// Chooses the stretch for the flags of a command. A stream selection is normalised so that
// the caret is its later end; `visibleLines` is the number of lines the window shows.
CheckStretch ChooseCheckStretch(TextBuffer& buffer, WORD flags, LONG visibleLines);
