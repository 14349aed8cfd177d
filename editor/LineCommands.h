// Commands that work on whole lines or on the selected part of several lines: the spacing
// commands, numbering the lines, shifting the selected part of each line right or left,
// putting a string (the comment string) at the selected lines or taking it away, sorting and
// converting lines; and the parts of the caret line that the word and character commands
// take. They edit the text buffer they are given; each multi-line command is one undo step.
// The document window's handlers (DocumentLineCommands.cpp) add the dialogs, the busy state
// and the repainting.
#pragma once

#include "core/settings/EnumerateSettings.h"
#include "core/words/WordList.h"
#include "editor/TextBuffer.h"

#include <cstdint>
#include <functional>
#include <string>

enum class SpacingCommand { DoubleSpace, SingleSpace, DoubleEmptyLines, SqueezeEmptyLines, RemoveEmptyLines };

using LineCancelPoll = std::function<bool()>;

// CM_DOUBLE_SPACE .. CM_REMOVE_EMPTY_LINES over the whole text (the selection cleared) or the
// lines of a stream selection of several lines less its last line (caret and anchor then at
// column 0). The caret and anchor lines move with the lines inserted or deleted at or above
// them. True when lines were inserted or deleted.
bool ChangeLineSpacing(TextBuffer& buffer, SpacingCommand command, const LineCancelPoll& cancelled = {});

// The number of digits the numbers take: Length, or with AutoLength the digits of the
// largest number of the range, at least 1. Computed in 64 bits: a first number near
// 999,999,999 with a large increment passes 32 bits within a few thousand lines.
int EnumerationWidth(const EnumerateSettings& settings, LONG firstLine, LONG lastLine);
// Before, the number right-aligned in the width (cut to its first width digits when wider,
// zero-filled with LeadingZeros), then After.
std::string EnumerationText(const EnumerateSettings& settings, std::int64_t number, int width);

// CM_ENUMERATE_LINES after its dialog was confirmed.
void EnumerateLines(TextBuffer& buffer, const EnumerateSettings& settings, const LineCancelPoll& cancelled = {});

// CM_INDENT_BLOCK and CM_UNINDENT_BLOCK with a stream selection (mode 1): the selected part
// of every line of the selection moves right or left by `width` columns. A column block
// keeps its width (what is shifted past its right edge is dropped, and unindent drops the
// part's first columns); a stream selection never loses text: indent inserts the blanks and
// the rest of the line moves, unindent removes blanks only.
void IndentBlock(TextBuffer& buffer, LONG width, const LineCancelPoll& cancelled = {});
void UnindentBlock(TextBuffer& buffer, LONG width, const LineCancelPoll& cancelled = {});

// CM_INSERT_STRING and CM_COMMENT_BLOCK (at the start, `append` false) with a stream
// selection: a column block or a one-line selection takes the string at its left (or right)
// column on every line and widens by it; a selection of several lines is first extended to
// whole lines, and every line takes the string at the earlier end's column (or at its end).
void InsertStringAtLines(TextBuffer& buffer, const std::string& text, bool append, const LineCancelPoll& cancelled = {});
// CM_REMOVE_STRING and CM_UNCOMMENT_BLOCK over the same ranges: each line loses the string
// where the insertion would have put it.
void RemoveStringFromLines(TextBuffer& buffer, const std::string& text, bool append, const LineCancelPoll& cancelled = {});

// CM_SORT_LINES: the lines of the range (the whole text less blank lines at its end, a
// column block's lines with its columns as the sort key, or a stream selection's lines)
// go into a word list that `sort` orders (the Sort Lines dialog: false on Cancel); then they
// are stored back in the list's order as one whole-line undo step. Nothing happens for
// fewer than two lines. The list is discarded in every case.
void SortLines(TextBuffer& buffer, const std::function<bool(WordList&)>& sort);

// UM_CONVERT_LINES: every non-blank line, or the selected part of each line of a stream
// selection, converted with conversion table `table`; the selection is cleared. The number of
// lines that changed.
LONG ConvertLines(TextBuffer& buffer, int table, const LineCancelPoll& cancelled = {});

// CM_DELETE_WORD's stretch of the caret line: the run of visible characters holding the word
// at or after the caret, with the blanks and control characters after it. False when that
// word is not on the caret line.
bool WordToDelete(const TextBuffer& buffer, LONG& start, LONG& end);
// CM_SELECT_WORD's stretch: the word at or after the caret on the caret line, with a
// backslash before it, an elided article before an apostrophe (l'exemple) and an apostrophe
// with the letters after it (don't); a doubled apostrophe is a quotation mark and stays out.
bool WordToSelect(const TextBuffer& buffer, LONG& start, LONG& end);
// CM_SHOW_CHAR_CODE: the character at the caret, or before it when a selection ends there;
// 0 beyond the line's end. The report's text.
BYTE CharacterCodeAtCaret(const TextBuffer& buffer);
std::string CharacterCodeReport(BYTE code);
