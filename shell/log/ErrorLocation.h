// Finding the place of a LaTeX error in its source document from the log line the scan found:
// the caret, the anchor and the selection mode are set in the source's text buffer, and the
// result says what the view should show. The caller scrolls, updates and repaints.
#pragma once

#include "core/settings/FindSettings.h"
#include "editor/TextBuffer.h"

#include <functional>
#include <string>

// The text modes of the source's selections.
constexpr LONG SourceLineErrorMode = 10;
constexpr LONG SourceParagraphErrorMode = 11;

struct ErrorPlace {
    bool Located = false;        // the caret and selection were set
    LONG FirstVisibleLine = -1;  // the line to show first; -1 keeps the view
};

// "l.<line> <text before the error point>": the last word of the text (a control sequence
// without its backslash) is selected where it stands in the line, which is centred; a
// context shortened by TeX (" ...") is found in the source line first.
ErrorPlace LocateLineError(TextBuffer& source, const std::string& logLine, LONG visibleLines);

// "... <first>--<last>" (trailing blanks and ! , . ; ? skipped): the lines are selected as a
// paragraph, from the first (caret) to the last (anchor), one line of context above.
ErrorPlace LocateLineRangeError(TextBuffer& source, const std::string& logLine);

// A quoted string (opened by " ' ( [ ` {, closed by " ' ) ] ` }, at most 98 characters)
// searched for case-sensitively in the whole document from the line number at the end of the
// message; without a number, from the top when the input file changed since its last error,
// else from the caret. `findNext` runs the document's find with the FindSettings prepared;
// the case and whole-document options are put back afterwards. Located when a search ran.
ErrorPlace LocateStringError(TextBuffer& source, const std::string& logLine, bool inputChanged,
                             FindSettings& find, const std::function<void()>& findNext);

// "name(line):": the whole reported line is selected, one line of context above.
ErrorPlace LocateCompilerStyleError(TextBuffer& source, long line);
