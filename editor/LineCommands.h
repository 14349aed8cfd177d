// Commands that work on whole lines or on the selected part of several lines: numbering the
// lines and shifting the selected part of each line right or left. They edit the text
// buffer they are given, line by line, as one whole-line undo group.
#pragma once

#include "core/settings/EnumerateSettings.h"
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
