// Editing as the keyboard does it, on a bare text buffer: the caret moves as the document
// window would move it. For tests that drive the buffer's editing primitives in scripts.
#pragma once

#include "editor/TextBuffer.h"

#include <string_view>

void Type(TextBuffer& buffer, std::string_view text);       // insert mode
void Overtype(TextBuffer& buffer, std::string_view text);   // overwrite mode
void Backspace(TextBuffer& buffer, int times = 1);          // joins at column 0
void DeleteKey(TextBuffer& buffer, int times = 1);          // joins at the line end
void Enter(TextBuffer& buffer);
void GoTo(TextBuffer& buffer, LONG col, LONG line);
