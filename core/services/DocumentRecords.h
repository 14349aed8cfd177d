// The records a document window hands to its information dialogs: the counts of the Word
// Count dialog and the transfer record of the Document Status dialog. The editor fills them;
// the dialogs only show and edit them.
#pragma once

#include "winapi/base/Types.h"

#include <array>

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

constexpr int FileNameLength = 287;  // FileName keeps at most this many characters

// The transfer record of the Document Status dialog, in its fixed order. Zero-filled
// before it is filled.
struct DocumentStatusData {
    // Modified, Readonly, Update, Input Error, Output Error, New, Disable All Translations,
    // Keep EOLN Format, then the terminators CR+LF, LF+CR, CR, LF.
    std::array<WORD, 12> Flags{};
    char FileName[FileNameLength] = {};
    char DisplayTexts[8][32] = {};
    // NULs read, TABs read, TABs pasted, all characters, control characters, other
    // characters, undo bytes held, undo use in percent, undo bytes already discarded.
    std::array<DWORD, 9> Values{};
};

enum DocumentStatusFlag : int {
    StatusFlagModified = 0,
    StatusFlagReadonly,
    StatusFlagUpdate,
    StatusFlagInputError,
    StatusFlagOutputError,
    StatusFlagNew,
    StatusFlagNoTranslation,
    StatusFlagKeepLineEnds,
    StatusFlagCrLf,  // then LfCr, Cr, Lf
};
