// The questions the editor asks of the LaTeX-mode settings: is this the TeX escape, does a
// comment begin here, is this option on for the document, does this line take part in
// paragraph formatting. Each reads Settings.LaTeXModeSettings and answers false (or "no
// comment") while it is not allocated. A file name is the document's name; only its type
// is tested against the filters.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

// The character is the backslash, TeX commands are on and their filter matches.
bool IsTexEscape(char c, LPCSTR fileName);
// The text begins with the comment string, comments are on and their filter matches. An
// empty comment string begins no comment.
bool IsTexComment(std::string_view text, LPCSTR fileName);
bool IsTexQuotesOn(LPCSTR fileName);
bool IsSkipParametersOn(LPCSTR fileName);
bool IsDollarMathOn(LPCSTR fileName);
bool IsLaTeXMathOn(LPCSTR fileName);

// No comment begins anywhere in the text outside an escaped pair (the escape and the
// character after it), as in "100\% sure". True for an empty text.
bool HasNoTexComment(std::string_view text, LPCSTR fileName);

// After leading blanks, the text begins with one of the non-empty entries of the list.
bool StartsWithListedWord(std::string_view text, const std::vector<std::string>& list);

// The line takes part in wrapping and paragraph formatting: it is not empty, is not a
// display-math line ("$$..." or a lone "$") under dollar math, does not begin with a blank
// unless indented lines are formatted, holds no comment unless comments are formatted, does
// not start with a "+Paragraph Breaks" word, and does not begin with a paragraph-break
// character unless it starts with a "-Paragraph Breaks" word.
bool IsParagraphLine(std::string_view line, LPCSTR fileName);
