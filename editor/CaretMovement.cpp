// Moving the caret between lines, keeping the line buffer and the line table consistent.

#include "editor/TextBuffer.h"

#include <cstring>

// Stores the caret line before another line is loaded into the line buffer. The caret may
// stand in 0..MaxLineLength: the last column is the one after a line filled to the limit by
// overwriting, where typing leaves it.
LONG TextBuffer::MoveTo(LONG col, LONG line)
{
    LONG result = 0;
    if (line == CurLine) {
        CurLen = static_cast<LONG>(std::strlen(LineBuffer));
    } else {
        PutLine(CurLine, LineBuffer);
        CurLen = static_cast<LONG>(std::strlen(LineBuffer));
        if (line < 0 || line > LineCount)
            return 8;
        CurLine = line;
        LoadLine(line);
        result = 1;
    }
    if (col != CurCol) {
        if (col >= 0 && col <= MaxLineLength) {
            CurCol = col;
            result |= 2;
        } else {
            result |= 4;
        }
    }
    return result;
}

void TextBuffer::GetScrollPos(WORD& x, LONG& y) const
{
    x = 0;
    y = 0;
    if (Scroller)
        Scroller->GetScrollPos(x, y);
}

void TextBuffer::ScrollTo(WORD x, LONG y)
{
    if (Scroller)
        Scroller->ScrollTo(x, y);
}
