// The counts of the Word Count dialog: lines, paragraphs, words, numbers, punctuation,
// symbols, TeX commands and comments, displayed math, text equations and quotes of the whole
// text or of a selection, and the share of the characters each class takes. The counting
// reads a text buffer and the document's TeX options; it changes nothing.
#pragma once

#include "core/services/DocumentRecords.h"
#include "editor/TextBuffer.h"
#include <cstdint>
#include <functional>

// The part of the text counted: lines FirstLine..LastLine, from StartCol on the first line to
// EndCol on the last (EndCol excluded); a column block takes StartCol..EndCol of every line.
struct StatisticsRange {
    LONG FirstLine = 0, StartCol = 0;
    LONG LastLine = 0, EndCol = INT32_MAX;
    bool ColumnBlock = false;
    bool Selection = false;  // the last line end is not counted
};

// The range of a selection of mode 1, or the whole text (lines 0..LineCount).
StatisticsRange SelectionStatisticsRange(const TextBuffer& buffer);
StatisticsRange WholeTextStatisticsRange(const TextBuffer& buffer);

// Counts the range of the buffer with the TeX options for fileName; poll (when given) after
// each line, a true answer stops the count with the lines seen so far. The shares are
// computed in either case. False when stopped.
bool CountStatistics(const TextBuffer& buffer, const StatisticsRange& range, LPCSTR fileName,
                     DocumentStatistics& statistics, const std::function<bool()>& poll = {});
