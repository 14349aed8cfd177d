// The parts of the caret line that the word and character commands work on: the word to
// delete with the blanks after it, the word to select with a backslash or apostrophes around
// it, and the character whose code is shown.
#include "editor/LineCommands.h"

#include "core/text/CharacterClasses.h"
#include "editor/TextFormatting.h"

#include <string_view>

namespace {

std::string_view CaretLine(const TextBuffer& b) { return {b.LineBuffer, static_cast<std::size_t>(b.CurLen)}; }

char At(std::string_view text, LONG i)
{
    return i >= 0 && i < static_cast<LONG>(text.size()) ? text[static_cast<std::size_t>(i)] : '\0';
}

bool Visible(char c) { return static_cast<BYTE>(c) > 32; }

}  // namespace

bool WordToDelete(const TextBuffer& b, LONG& start, LONG& end)
{
    LONG line = 0;
    if (!FindWordAt(b, line, start, end) || line != b.CurLine)
        return false;
    std::string_view text = CaretLine(b);
    while (start > 0 && Visible(At(text, start - 1)))
        --start;
    while (Visible(At(text, end)))
        ++end;
    while (end < static_cast<LONG>(text.size()) && !Visible(At(text, end)))
        ++end;
    return true;
}

bool WordToSelect(const TextBuffer& b, LONG& start, LONG& end)
{
    LONG line = 0;
    if (!FindWordAt(b, line, start, end) || line != b.CurLine)
        return false;
    std::string_view text = CaretLine(b);
    if (At(text, start - 1) == '\\') {
        --start;
    } else if (At(text, start - 1) == '\'' && At(text, start - 2) != '\'') {
        // l'exemple: the elided article belongs to the word; ''quoted is a quotation mark.
        --start;
        while (start > 0 && IsLetter(At(text, start - 1)))
            --start;
    }
    if (At(text, end) == '\'' && At(text, end + 1) != '\'') {
        ++end;
        while (IsLetter(At(text, end)))
            ++end;
    }
    return true;
}

BYTE CharacterCodeAtCaret(const TextBuffer& b)
{
    LONG col = b.CurCol;
    if (b.SelectionMode != 0 && b.CurCol >= b.AnchorCol)
        --col;
    return static_cast<BYTE>(At(CaretLine(b), col));
}

std::string CharacterCodeReport(BYTE code)
{
    std::string text = "\r\n   ASCII Code: " + std::to_string(code) + "\r\n   Char: ";
    if (code != 0)
        text += static_cast<char>(code);
    return text;
}
