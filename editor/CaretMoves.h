// Caret moves of a text buffer by columns and lines, by words and by paragraphs, keeping the
// caret line (LineBuffer) consistent with the line table; moves to a position are
// TextBuffer::MoveTo. They work on the buffer's fields and change no text; the caret line is
// stored before the caret leaves it.
#pragma once

#include "editor/TextBuffer.h"

// True when the caret column changed; it stays within 0..MaxLineLength, as for MoveTo.
bool MoveColumns(TextBuffer& buffer, LONG delta);
// True when the target line differed from the caret line, even when clamping to LineCount
// brings the caret back to it.
bool MoveLines(TextBuffer& buffer, LONG delta);

// Words are runs of characters outside the word separators, or runs of separators; a
// left-extra separator (a backslash by default) before a word belongs to it. False when the
// move ended at the start of the document.
bool MoveWordLeft(TextBuffer& buffer, bool stopAtLineEnds);
// False when the caret ended at or after its line's end.
bool MoveWordRight(TextBuffer& buffer, bool stopAtLineEnds);

// Paragraphs are separated by blank lines and, with texCsParagraphs (the layout option
// "TeX \CS Paragraphs"), a line that begins with a backslash begins a paragraph. The caret
// goes to column 0 of the paragraph's first line.
bool MoveToPreviousParagraph(TextBuffer& buffer, bool texCsParagraphs);
bool MoveToNextParagraph(TextBuffer& buffer, bool texCsParagraphs);

// Stores the caret line, as trimming leaves it, and refreshes CurLen.
void StoreCaretLine(TextBuffer& buffer);
