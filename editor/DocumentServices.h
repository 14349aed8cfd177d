// The values of the %-parameters that depend on the document: the caret line, the selected
// columns of the caret line, the word at the caret, caret and anchor positions and the
// selection mode. The frame's parameter expansion asks them of the active document. Every
// value is written into the caller's buffer of `capacity` bytes (its NUL included) and cut to
// fit; the result is the length written.
#pragma once

#include "editor/TextBuffer.h"

class EditorWindow;

// One of L S W w X Y x y s.
bool IsDocumentParameter(char code);

// The value of %code into buffer; -1 (and an empty buffer, when it has room) for a code that
// is not a document parameter.
LONG DocumentParameterValue(const TextBuffer& buffer, char code, LPSTR out, LONG capacity);
LONG DocumentParameterValue(const EditorWindow& document, char code, LPSTR out, LONG capacity);

// The providers, one per parameter.
LONG GetCurrentLineText(const TextBuffer& buffer, LPSTR out, LONG capacity);   // %L
LONG GetSelectionText(const TextBuffer& buffer, LPSTR out, LONG capacity);     // %S
// %W with skipping (the word at the caret or the next one to its right), %w without.
LONG GetWordAtCaret(const TextBuffer& buffer, bool skip, LPSTR out, LONG capacity);
LONG FormatCaretLine(const TextBuffer& buffer, LPSTR out, LONG capacity);      // %X
LONG FormatCaretColumn(const TextBuffer& buffer, LPSTR out, LONG capacity);    // %Y
LONG FormatAnchorLine(const TextBuffer& buffer, LPSTR out, LONG capacity);     // %x
LONG FormatAnchorColumn(const TextBuffer& buffer, LPSTR out, LONG capacity);   // %y
LONG FormatSelectionMode(const TextBuffer& buffer, LPSTR out, LONG capacity);  // %s
