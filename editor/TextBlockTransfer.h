// Text blocks between a document and other windows or processes (macros, DDE): the selection
// copied into a movable global block with the document's line ends, and a block pasted at the
// caret. A block's contents are taken by value and bounded by its size, since a block may
// come from another process and need not hold a terminating NUL.
#pragma once

#include "editor/TextBuffer.h"
#include "winapi/base/Types.h"

#include <string>
#include <string_view>

// The text of the selection of mode 1 (a stream, or a column block with every line followed
// by a line end), with the document's line ends; empty without such a selection.
std::string SelectionText(const TextBuffer& buffer);
// Every line of the text, each followed by the document's line end (the stream from line 0,
// column 0 to column 0 of the line after the last).
std::string WholeText(const TextBuffer& buffer);

// The text of a block: up to its first NUL, and never past its size. Empty for a bad handle.
std::string BlockText(HGLOBAL block);
// A new movable block holding the text and a terminating NUL; 0 when it cannot be had.
HGLOBAL NewTextBlock(std::string_view text);

// Pastes the text at the caret as the clipboard paste does: split at CR or LF (with strict
// line-end matching only at the document's own line end), TABs by the tab settings, lines
// longer than the line limit continued on the next line. Pastes nothing when the lines would
// pass the line-count limit or the caret line could not take the text. -1 when nothing was
// pasted, else the number of line ends pasted.
LONG PasteText(TextBuffer& buffer, std::string_view text);
