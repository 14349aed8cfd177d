// The counts of the Word Count dialog: lines, paragraphs, words, numbers, punctuation,
// symbols, TeX commands and comments, displayed math, text equations and quotes of the whole
// text or of a selection, and the share of the characters each class takes. The counting
// reads a text buffer and the document's TeX options; it changes nothing.
#pragma once

#include "editor/TextBuffer.h"
#include <cstdint>
#include <functional>

constexpr int StatisticsFileNameLength = 287;  // 286 characters and the terminator

// Zero-filled before counting. Each "...Characters" field counts characters; the matching
// "...Share" field is its part of Characters in percent (rounded, at most 100).
struct DocumentStatistics {
    char FileName[StatisticsFileNameLength] = {};
    DWORD Lines = 0;
    DWORD BlankLines = 0;
    DWORD Characters = 0;  // scanned characters plus 2 for each line end: every share's base
    DWORD WhiteSpace = 0;
    DWORD Paragraphs = 0;
    DWORD TextCharacters = 0;  // outside math and quotes
    DWORD Words = 0, WordCharacters = 0;
    DWORD Numbers = 0, NumberCharacters = 0;
    DWORD Punctuation = 0, PunctuationCharacters = 0;
    DWORD Symbols = 0, SymbolCharacters = 0;
    DWORD Commands = 0, CommandCharacters = 0;
    DWORD Comments = 0, CommentCharacters = 0;
    DWORD DisplayedMath = 0, DisplayedMathCharacters = 0, DisplayedMathErrors = 0;
    DWORD TextEquations = 0, TextEquationCharacters = 0, TextEquationErrors = 0;
    DWORD TextQuotes = 0, QuoteCharacters = 0;
    DWORD OpenQuotes = 0;  // quote nesting depth at the end
    DWORD WhiteSpaceShare = 0, TextShare = 0, WordShare = 0, NumberShare = 0, PunctuationShare = 0,
          SymbolShare = 0, CommandShare = 0, CommentShare = 0, DisplayedMathShare = 0,
          TextEquationShare = 0, QuoteShare = 0;
};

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
