// Operations of a text buffer that reshape existing text: the paragraph around the caret,
// whether it is laid out, refilling it to a right margin, aligning single lines, changing
// the case of the selection, and the word at the caret. The margins are passed in, so that a
// command that narrows them for its own run never changes the layout settings that other
// code (messages pumped by the cancel poll) may read meanwhile.
#pragma once

#include "editor/TextBuffer.h"

#include <string>

// The layout options the operations read, taken from the layout settings by default.
struct FormatOptions {
    LONG RightMargin = 72;
    LONG LeftMargin = 0;        // left margin of alignment
    LONG ParagraphIndent = 0;
    bool IndentedParagraphs = false;
    bool KeepAllSpaces = false;
};
FormatOptions CurrentFormatOptions();

// Polled once per line or paragraph by the long operations; true stops them.
using CancelPoll = bool (*)();

// The lines first..last-1 of the paragraph at the caret (with a stream selection, the
// selected lines) and their common indent. True when first < last.
bool GetParagraphBounds(TextBuffer& buffer, LONG& first, LONG& last, LONG& indent, const FormatOptions& options);

// True when a line of first..last-1 is not laid out as FormatParagraph would lay it out;
// first becomes the first such line.
bool NeedsWrap(TextBuffer& buffer, LONG& first, LONG last, LONG indent, const FormatOptions& options);

// Refills the lines first..last-1 with as many words per line as fit within the right
// margin, carrying the caret and the spelling end position along. All words are read before
// anything is stored. 0 nothing done, 1 refilled in place, 2 lines inserted or deleted;
// first and last become the first and last changed line (last inclusive).
int FormatParagraph(TextBuffer& buffer, LONG& first, LONG& last, LONG indent, const FormatOptions& options);

enum AlignMode : int { AlignLeft = 1, AlignRight = 2, AlignCentre = 4, AlignJustify = 8, AlignCompress = 16 };
// Aligns the text of a line in place; line -1 aligns the whole text without a selection.
void AlignLine(TextBuffer& buffer, std::string& text, int mode, LONG line, const FormatOptions& options);

enum CaseMode : int { CaseLower = 0, CaseToggle = 1, CaseUpper = 2, CaseCapitalize = 4 };
// Changes the case of the selected columns of the lines between caret and anchor (without a
// selection, the columns between AnchorCol and CurCol), as one whole-line undo step that
// restores exactly the lines changed. True when a character changed.
bool ChangeCase(TextBuffer& buffer, int mode, CancelPoll poll = nullptr);
// One character under a case mode; previousIsLetter matters for capitalizing.
char CaseChanged(char c, int mode, bool previousIsLetter);

// The word (run of letters) around the caret, else the first one after it. Without one the
// position is the caret's and the result false.
bool FindWordAt(const TextBuffer& buffer, LONG& line, LONG& start, LONG& end);
