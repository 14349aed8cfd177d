/*
 * Turns the state of a text buffer into short strings, one for each parameter code.
 * DocumentParameterValue picks the provider by code, and each provider ends in Put, which cuts the
 * value to the caller's buffer and terminates it. Text values come from the caret line as held in
 * LineBuffer, not from the stored lines. Positions are kept from 0 but written from 1, which
 * leaves 0 free to mean that nothing is selected.
 */
#include "editor/DocumentServices.h"

#include "core/text/CharacterClasses.h"
#include "editor/EditorWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// With a capacity of 5, "section" becomes "sect" and the result is 4. A null buffer or one without
// room is left untouched and gives 0.
LONG Put(std::string_view value, LPSTR out, LONG capacity)
{
    if (!out || capacity <= 0)
        return 0;
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(capacity - 1));
    if (n > 0)
        std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<LONG>(n);
}

LONG PutNumber(std::int64_t value, LPSTR out, LONG capacity) { return Put(std::to_string(value), out, capacity); }

// A view, not a copy: it is good only while LineBuffer and CurLen stay as they are.
std::string_view CaretLine(const TextBuffer& b) { return std::string_view(b.LineBuffer, static_cast<std::size_t>(b.CurLen)); }

bool HasSelection(const TextBuffer& b) { return b.SelectionMode != 0; }

}  // namespace

// strchr also finds the terminating NUL, so a zero code is ruled out first.
bool IsDocumentParameter(char code) { return code != '\0' && std::strchr("LSWwXYxys", code) != nullptr; }

LONG GetCurrentLineText(const TextBuffer& b, LPSTR out, LONG capacity) { return Put(CaretLine(b), out, capacity); }

LONG GetSelectionText(const TextBuffer& b, LPSTR out, LONG capacity)
{
    // A selection over several lines gives an empty value, except for a column block, whose
    // columns are read from the caret line alone.
    const bool onCaretLine = b.SelectionMode > 0 && b.AnchorLine == b.CurLine;
    const bool columnBlock = b.SelectionMode == 1 && b.ColumnBlock;
    if (!onCaretLine && !columnBlock)
        return Put({}, out, capacity);
    const LONG from = std::max<LONG>(std::min(b.CurCol, b.AnchorCol), 0);
    const LONG to = std::min(std::max(b.CurCol, b.AnchorCol), b.MaxLineLength);
    const std::string_view line = CaretLine(b);
    std::string value;
    // Columns past the line's text count as spaces: for "abc" with the anchor at 1 and the caret
    // at 5 the value is "bc" and two spaces. Put does the final cut, so gathering more than
    // capacity would be wasted.
    for (LONG c = from; c < to && static_cast<LONG>(value.size()) < capacity; ++c)
        value += static_cast<std::size_t>(c) < line.size() ? line[static_cast<std::size_t>(c)] : ' ';
    return Put(value, out, capacity);
}

LONG GetWordAtCaret(const TextBuffer& b, bool skip, LPSTR out, LONG capacity)
{
    const std::string_view line = CaretLine(b);
    const LONG n = static_cast<LONG>(line.size());
    // False outside the line, so the steps below may probe at -1 and at the end without checks of
    // their own.
    auto letter = [&](LONG i) { return i >= 0 && i < n && IsLetter(line[static_cast<std::size_t>(i)]); };
    LONG p = b.CurCol;
    // A caret just behind a word still belongs to that word.
    if (letter(p - 1))
        --p;
    if (skip)
        while (p < n && !letter(p))
            ++p;
    if (!letter(p))
        return Put({}, out, capacity);
    // Stops on the character before the word, or at 0. In "see \alpha+" with the caret on the plus
    // sign, p goes from 9 back to 4, the backslash, which is kept, and the value is "\alpha". Any
    // other character in front is stepped over.
    while (p > 0 && letter(p))
        --p;
    const bool escape = line[static_cast<std::size_t>(p)] == '\\';
    if (!escape && !letter(p))
        ++p;
    LONG end = escape ? p + 1 : p;
    while (letter(end))
        ++end;
    return Put(line.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(end - p)), out, capacity);
}

// Widened before adding 1, so the largest position cannot overflow.
LONG FormatCaretLine(const TextBuffer& b, LPSTR out, LONG capacity) { return PutNumber(std::int64_t(b.CurLine) + 1, out, capacity); }
LONG FormatCaretColumn(const TextBuffer& b, LPSTR out, LONG capacity) { return PutNumber(std::int64_t(b.CurCol) + 1, out, capacity); }

LONG FormatAnchorLine(const TextBuffer& b, LPSTR out, LONG capacity)
{
    return PutNumber(HasSelection(b) ? std::int64_t(b.AnchorLine) + 1 : 0, out, capacity);
}

LONG FormatAnchorColumn(const TextBuffer& b, LPSTR out, LONG capacity)
{
    return PutNumber(HasSelection(b) ? std::int64_t(b.AnchorCol) + 1 : 0, out, capacity);
}

// A column block of mode 1 gives 16.
LONG FormatSelectionMode(const TextBuffer& b, LPSTR out, LONG capacity)
{
    const std::int64_t mode = b.SelectionMode + (b.SelectionMode == 1 && b.ColumnBlock ? 15 : 0);
    return PutNumber(mode, out, capacity);
}

LONG DocumentParameterValue(const TextBuffer& b, char code, LPSTR out, LONG capacity)
{
    switch (code) {
    case 'L': return GetCurrentLineText(b, out, capacity);
    case 'S': return GetSelectionText(b, out, capacity);
    case 'W': return GetWordAtCaret(b, true, out, capacity);
    case 'w': return GetWordAtCaret(b, false, out, capacity);
    case 'X': return FormatCaretLine(b, out, capacity);
    case 'Y': return FormatCaretColumn(b, out, capacity);
    case 'x': return FormatAnchorLine(b, out, capacity);
    case 'y': return FormatAnchorColumn(b, out, capacity);
    case 's': return FormatSelectionMode(b, out, capacity);
    default:
        Put({}, out, capacity);
        // Tells an unknown code from a known one whose value is empty, which gives 0.
        return -1;
    }
}

LONG DocumentParameterValue(const EditorWindow& document, char code, LPSTR out, LONG capacity)
{
    return DocumentParameterValue(document.Buffer, code, out, capacity);
}
