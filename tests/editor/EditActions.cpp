/*
 * Replays keyboard edits on a TextBuffer. The character calls edit at a given column and leave
 * CurCol alone, so the caret is moved here, and in the typing loops only when the buffer accepted
 * the character.
 */
#include "tests/editor/EditActions.h"

void Type(TextBuffer& buffer, std::string_view text)
{
    for (char ch : text)
        if (buffer.InsertChar(buffer.CurCol, ch))
            ++buffer.CurCol;
}

void Overtype(TextBuffer& buffer, std::string_view text)
{
    for (char ch : text)
        if (buffer.OverwriteChar(buffer.CurCol, ch))
            ++buffer.CurCol;
}

void Backspace(TextBuffer& buffer, int times)
{
    for (int i = 0; i < times; ++i) {
        // Backspacing three times from column 2 deletes two characters and then joins the lines
        // once.
        if (buffer.CurCol == 0) {
            buffer.JoinWithPrevious();
            continue;
        }
        buffer.DeleteChar(buffer.CurCol - 1);  // before the caret moves: a backward run
        --buffer.CurCol;
    }
}

void DeleteKey(TextBuffer& buffer, int times)
{
    for (int i = 0; i < times; ++i) {
        if (buffer.CurCol < buffer.CurLen)
            buffer.DeleteChar(buffer.CurCol);
        else
            buffer.JoinWithNext();
    }
}

void Enter(TextBuffer& buffer) { buffer.SplitLine(); }

void GoTo(TextBuffer& buffer, LONG col, LONG line) { buffer.MoveTo(col, line); }
