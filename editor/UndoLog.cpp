#include "editor/TextBuffer.h"

// The points where the line operations record their changes. Nothing is recorded yet.

bool TextBuffer::ShouldRecord(UndoCode) const { return false; }

UndoRecord* TextBuffer::OpenUndoRecord(UndoCode) { return nullptr; }

bool TextBuffer::SaveLineText(UndoRecord*, LONG, char*) { return false; }

bool TextBuffer::SaveTextCopy(UndoRecord*, LONG, const char*, LONG) { return false; }

void TextBuffer::CloseTypingRun() {}

void TextBuffer::ClearUndo() {}
