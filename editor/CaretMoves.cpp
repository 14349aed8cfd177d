/*
 * Moves the caret by working directly on the buffer's CurLine, CurCol and CurLen. A move that
 * leaves the line first calls StoreCaretLine and then GoToLine, which loads the target into
 * LineBuffer; the other order would overwrite unsaved text. Word moves scan LineBuffer and load
 * line after line, while paragraph moves scan the line table and load only the line they end on.
 */
#include "editor/CaretMoves.h"

#include "core/text/CharacterClasses.h"

#include <algorithm>
#include <cstring>

namespace {

// Unsigned, so that codes above 127 do not turn negative and pass the tests for codes up to 32.
inline unsigned char At(const TextBuffer& b, LONG column) { return static_cast<unsigned char>(b.LineBuffer[column]); }

// The separators of word moves: every code 0..32 and the four separator strings.
CharacterSet WordSeparators()
{
    const CharacterClasses& cc = CharClasses();
    CharacterSet w = cc.LeftSeparatorSet;
    w |= cc.LeftExtraSet;
    w |= cc.RightSeparatorSet;
    w |= cc.RightExtraSet;
    return w;
}

// Neither stores the old line nor checks the range; both are up to the caller. Callers read CurLen
// right afterwards and rely on LoadLine to refresh it.
void GoToLine(TextBuffer& b, LONG line)
{
    b.CurLine = line;
    b.LoadLine(line);
}

// A line that ends the paragraph before it: empty, blank, or (with the TeX option) one that
// begins with a control sequence.
bool StartsParagraph(const TextBuffer& b, LONG line, bool texCsParagraphs)
{
    // Only a backslash in column 0 counts, not one after an indent.
    const char* text = b.GetLineText(line);
    return IsBlankText(text) || (texCsParagraphs && text[0] == '\\');
}

}  // namespace

void StoreCaretLine(TextBuffer& b)
{
    b.PutLine(b.CurLine, b.LineBuffer);
    // The line is stored trimmed when the layout asks for it; the caret line follows.
    b.CurLen = b.TrimLineText(b.LineBuffer);
    b.LineBuffer[b.CurLen] = '\0';
}

bool MoveColumns(TextBuffer& b, LONG delta)
{
    LONG column = std::clamp<LONG>(b.CurCol + delta, 0, b.MaxLineLength);
    bool changed = column != b.CurCol;
    b.CurCol = column;
    return changed;
}

bool MoveLines(TextBuffer& b, LONG delta)
{
    LONG target = std::clamp<LONG>(b.CurLine + delta, 0, b.MaxLines - 1);
    if (target == b.CurLine)
        return false;
    StoreCaretLine(b);
    // LineCount is the index of the last line, so it is itself a valid target.
    GoToLine(b, std::min(target, b.LineCount));
    return true;
}

bool MoveWordLeft(TextBuffer& b, bool stopAtLineEnds)
{
    const CharacterSet w = WordSeparators();
    const CharacterSet& leftExtra = CharClasses().LeftExtraSet;
    bool stored = false;
    // From beyond the line's end the search starts at the last character. A result of -1, from
    // column 0 or an empty line, sends the loop to the line above.
    b.CurCol = b.CurCol > b.CurLen ? b.CurLen - 1 : b.CurCol - 1;
    for (;;) {
        while (b.CurCol >= 0 && At(b, b.CurCol) <= 32)
            --b.CurCol;
        if (b.CurCol >= 0) {
            if (w.Contains(At(b, b.CurCol))) {
                while (b.CurCol >= 0 && w.Contains(At(b, b.CurCol)) && At(b, b.CurCol) > 32)
                    --b.CurCol;
            } else {
                while (b.CurCol >= 0 && !w.Contains(At(b, b.CurCol)))
                    --b.CurCol;
            }
            // The scan stops one column before the run. In "ab cd" from the end it stops at the
            // blank in column 2 and steps to 3; a left-extra character found there is kept as the
            // word's start.
            if (b.CurCol >= 0 && !leftExtra.Contains(At(b, b.CurCol)))
                ++b.CurCol;
            break;
        }
        if (b.CurLine == 0)
            break;
        // Only the line the caret came from can hold unsaved text, so one store is enough however
        // many lines are crossed.
        if (!stored) {
            StoreCaretLine(b);
            stored = true;
        }
        GoToLine(b, b.CurLine - 1);
        b.CurCol = b.CurLen - 1;
        // Stops behind the last character of the line above; empty lines are passed over.
        if (stopAtLineEnds && b.CurLen > 0) {
            b.CurCol = b.CurLen;
            break;
        }
    }
    // Running past column 0 means the start of the document only on line 0; a word that
    // begins in column 0 of a later line is an ordinary move.
    bool startReached = b.CurCol < 0 && b.CurLine == 0;
    b.CurCol = std::max<LONG>(b.CurCol, 0);
    return !startReached;
}

bool MoveWordRight(TextBuffer& b, bool stopAtLineEnds)
{
    const CharacterSet w = WordSeparators();
    const CharacterSet& rightExtra = CharClasses().RightExtraSet;
    bool stored = false;
    // Steps past the end so that the stopAtLineEnds test below does not hold the caret where it
    // already stands.
    if (b.CurCol == b.CurLen && b.CurLine < b.LineCount)
        ++b.CurCol;
    for (;;) {
        if (b.CurCol < b.CurLen) {
            bool separator = w.Contains(At(b, b.CurCol));
            // Passes the run under the caret, then the blanks and right-extra characters after it:
            // "foo  bar" goes from column 0 to 5.
            while (b.CurCol < b.CurLen && w.Contains(At(b, b.CurCol)) == separator)
                ++b.CurCol;
            while (b.CurCol < b.CurLen && (At(b, b.CurCol) <= 32 || rightExtra.Contains(At(b, b.CurCol))))
                ++b.CurCol;
        }
        if (stopAtLineEnds && b.CurCol == b.CurLen && b.CurLen > 0)
            break;
        if (b.CurCol < b.CurLen || b.CurLine >= b.LineCount)
            break;
        if (!stored) {
            StoreCaretLine(b);
            stored = true;
        }
        GoToLine(b, b.CurLine + 1);
        b.CurCol = 0;
        // An indented line goes round again, so "  foo" is entered at column 2.
        if (b.CurLen > 0 && At(b, 0) > 32)
            break;
    }
    return b.CurCol < b.CurLen;
}

bool MoveToPreviousParagraph(TextBuffer& b, bool texCsParagraphs)
{
    if (b.CurLine == 0)
        return false;
    StoreCaretLine(b);
    const LONG start = b.CurLine;
    LONG line = start - 1;
    while (line > 0 && IsBlankText(b.GetLineText(line)))
        --line;
    while (line > 0 && !StartsParagraph(b, line, texCsParagraphs))
        --line;
    if (IsBlankText(b.GetLineText(line)) && start != 1)
        ++line;
    GoToLine(b, line);
    b.CurCol = 0;
    return true;
}

bool MoveToNextParagraph(TextBuffer& b, bool texCsParagraphs)
{
    if (b.CurLine >= b.LineCount)
        return false;
    // The scan reads the line table, which has the caret line's latest text only after this.
    StoreCaretLine(b);
    LONG line = b.CurLine;
    // Leaves the current line first, or a line beginning with a backslash would end the search at
    // once. With lines "a", "b", "", "c" the move from 0 stops at 2, then skips the blank to 3.
    if (!IsBlankText(b.GetLineText(line)))
        ++line;
    while (line < b.LineCount && !StartsParagraph(b, line, texCsParagraphs))
        ++line;
    while (line < b.LineCount && IsBlankText(b.GetLineText(line)))
        ++line;
    GoToLine(b, line);
    b.CurCol = 0;
    return true;
}
