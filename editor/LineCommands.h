// Commands that work on whole lines or on the selected part of several lines: numbering the
// lines, shifting the selected part of each line right or left, and putting a string (the
// comment string) at the selected lines or taking it away. They edit the text
// buffer they are given, line by line, as one whole-line undo group.
#pragma once

#include "core/settings/EnumerateSettings.h"
#include "core/words/WordList.h"
#include "editor/TextBuffer.h"

#include <cstdint>
#include <functional>
#include <string>

using CancelPoll = std::function<bool()>;

// The number of digits the numbers take: Length, or with AutoLength the digits of the
// largest number of the range, at least 1. Computed in 64 bits: a first number near
// 999,999,999 with a large increment passes 32 bits within a few thousand lines.
int EnumerationWidth(const EnumerateSettings& settings, LONG firstLine, LONG lastLine);
// Before, the number right-aligned in the width (cut to its first width digits when wider,
// zero-filled with LeadingZeros), then After.
std::string EnumerationText(const EnumerateSettings& settings, std::int64_t number, int width);

// CM_ENUMERATE_LINES after its dialog was confirmed.
void EnumerateLines(TextBuffer& buffer, const EnumerateSettings& settings, const CancelPoll& cancelled = {});

// CM_INDENT_BLOCK and CM_UNINDENT_BLOCK with a stream selection (mode 1): the selected part
// of every line of the selection moves right or left by `width` columns. A column block
// keeps its width (what is shifted past its right edge is dropped, and unindent drops the
// part's first columns); a stream selection never loses text: indent inserts the blanks and
// the rest of the line moves, unindent removes blanks only.
void IndentBlock(TextBuffer& buffer, LONG width, const CancelPoll& cancelled = {});
void UnindentBlock(TextBuffer& buffer, LONG width, const CancelPoll& cancelled = {});

// CM_INSERT_STRING and CM_COMMENT_BLOCK (at the start, `append` false) with a stream
// selection: a column block or a one-line selection takes the string at its left (or right)
// column on every line and widens by it; a selection of several lines is first extended to
// whole lines, and every line takes the string at the earlier end's column (or at its end).
void InsertStringAtLines(TextBuffer& buffer, const std::string& text, bool append, const CancelPoll& cancelled = {});
// CM_REMOVE_STRING and CM_UNCOMMENT_BLOCK over the same ranges: each line loses the string
// where the insertion would have put it.
void RemoveStringFromLines(TextBuffer& buffer, const std::string& text, bool append, const CancelPoll& cancelled = {});

// CM_SORT_LINES: the lines of the range (the whole text less blank lines at its end, a
// column block's lines with its columns as the sort key, or a stream selection's lines)
// go into a word list that `sort` orders (the Sort Lines dialog: false on Cancel); then they
// are stored back in the list's order as one whole-line undo step. Nothing happens for
// fewer than two lines. The list is discarded in every case.
void SortLines(TextBuffer& buffer, const std::function<bool(WordList&)>& sort);
