/*
 * Reads a line number and some text out of a log message and turns them into a caret, an anchor
 * and a selection mode in the source's TextBuffer. Messages count lines from 1 and the buffer from
 * 0, so each function lowers the number by one. One function serves each form of message, and the
 * shared helpers read numbers backwards from the end or look up a shortened context. A result that
 * is not Located can still have removed the old selection or moved the caret.
 */
#include "shell/log/ErrorLocation.h"

#include "editor/CaretMoves.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t MaxSearchLength = 98;
constexpr std::size_t MaxNumberDigits = 99;
constexpr long NumberLimit = 1000000000;  // beyond every line count

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Without the cast, an accented character would be negative where char is signed and would count
// as a blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsTrailingPunctuation(char c)
{
    return c == ' ' || c == '!' || c == ',' || c == '.' || c == ';' || c == '?';
}

// Digits ending at index end (exclusive), read leftwards: the number, or -1 when there are
// none. `start` receives the index of the first digit.
long NumberBefore(const std::string& text, std::size_t end, std::size_t& start, std::size_t maxDigits = MaxNumberDigits)
{
    start = end;
    while (start > 0 && IsDigit(text[start - 1]) && end - start < maxDigits)
        --start;
    if (start == end)
        return -1;
    long number = 0;
    for (std::size_t i = start; i < end; ++i)
        number = std::min(NumberLimit, number * 10 + (text[i] - '0'));
    return number;
}

// The index after the message's text once blanks and ! , . ; ? are skipped from its end.
std::size_t EndOfNumbers(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsTrailingPunctuation(text[end - 1]))
        --end;
    return end;
}

void RemoveSelection(TextBuffer& source)
{
    source.SelectionMode = 0;
    StoreCaretLine(source);
}

// The first column of the line at which its text begins with `context`, or the first column
// at which the context no longer fits.
LONG FindContext(const TextBuffer& source, LONG line, const std::string& context)
{
    const char* text = source.GetLineText(line);
    std::string_view lineText = text ? text : "";
    std::size_t at = lineText.find(context);
    if (at != std::string_view::npos)
        return static_cast<LONG>(at);
    // For a line of 10 characters and a context of 4 this gives 7, as 7 + 4 passes the end; a line
    // shorter than the context gives 0.
    return lineText.size() >= context.size() ? static_cast<LONG>(lineText.size() - context.size() + 1) : 0;
}
}

ErrorPlace LocateLineError(TextBuffer& source, const std::string& logLine, LONG visibleLines)
{
    const LONG len = static_cast<LONG>(logLine.size());
    // Skips the leading "l." and stays within a shorter line, so the compare and substr calls
    // below get a valid start.
    LONG pos = std::min<LONG>(2, len);
    long number = 0;
    while (pos < len && IsDigit(logLine[static_cast<std::size_t>(pos)])) {
        number = std::min(NumberLimit, number * 10 + (logLine[static_cast<std::size_t>(pos)] - '0'));
        ++pos;
    }
    // Zero stays zero, so a line without a number refers to the first line of the source.
    if (number > 0)
        --number;
    LONG end = len - 1;
    // Stops at the blank or backslash before the last word. For "l.12 some \foo", pos is 4 and end
    // is 10.
    while (end > pos && !IsBlankOrControl(logLine[static_cast<std::size_t>(end)]) && logLine[static_cast<std::size_t>(end)] != '\\')
        --end;
    bool shortened = logLine.compare(static_cast<std::size_t>(pos), 4, " ...") == 0;
    std::string context = shortened ? logLine.substr(static_cast<std::size_t>(pos) + 4) : std::string();
    // The blank after the number makes up for the backslash or blank at end: with pos 4 and end 10
    // the column is 6, the "f" of "some \foo", and n is 14 - 6 - 4 - 1 = 3, the length of "foo".
    LONG col = std::max<LONG>(0, end - pos);
    LONG n = std::max<LONG>(0, len - col - pos - 1);

    RemoveSelection(source);
    ErrorPlace place;
    if (number > source.LineCount)
        return place;
    LONG line = static_cast<LONG>(number);
    source.MoveTo(source.CurCol, line);
    // The 3 stands for the dots counted in col. For "l.12 ...me \foo" col is 7; the context "me
    // \foo" is found at 2 in "some \foo", and 7 + 2 - 3 gives column 6 again.
    if (shortened && !context.empty())
        col = std::max<LONG>(0, col + FindContext(source, line, context) - 3);
    col = std::min(col, source.MaxLineLength);
    source.MoveTo(col, line);
    source.AnchorLine = line;
    source.AnchorCol = std::min(col + n, source.MaxLineLength);
    source.SelectionMode = SourceLineErrorMode;
    place.Located = true;
    // With 20 visible lines and the error at index 50, the view starts at 50 - 10 = 40; near the
    // top it starts at 0.
    place.FirstVisibleLine = std::max<LONG>(0, line - (visibleLines + 1) / 2);
    return place;
}

ErrorPlace LocateLineRangeError(TextBuffer& source, const std::string& logLine)
{
    ErrorPlace place;
    std::size_t start = 0;
    long last = NumberBefore(logLine, EndOfNumbers(logLine), start);
    if (last < 0)
        return place;
    long first = last;
    if (start > 0 && logLine[start - 1] == '-') {
        std::size_t dashes = start;
        while (dashes > 0 && logLine[dashes - 1] == '-')
            --dashes;
        first = NumberBefore(logLine, dashes, start);
        if (first < 0)
            return place;
    }
    --first;
    --last;
    if (last < 0 || last > source.LineCount)
        return place;
    // A reversed range such as "9--5" shrinks to its last line, and a first line of 0 becomes the
    // first index.
    first = std::clamp<long>(first, 0, last);
    RemoveSelection(source);
    source.MoveTo(0, static_cast<LONG>(first));
    source.AnchorCol = 0;
    source.AnchorLine = static_cast<LONG>(last);
    source.SelectionMode = SourceParagraphErrorMode;
    place.Located = true;
    place.FirstVisibleLine = std::max<LONG>(0, static_cast<LONG>(first) - 1);
    return place;
}

ErrorPlace LocateStringError(TextBuffer& source, const std::string& logLine, bool inputChanged,
                             FindSettings& find, const std::function<void()>& findNext)
{
    ErrorPlace place;
    std::size_t start = 0;
    long number = NumberBefore(logLine, EndOfNumbers(logLine), start);
    bool atLine = number >= 1 && number <= source.LineCount;

    std::string text;
    std::size_t open = logLine.find_first_of("\"'([`{");
    if (open != std::string::npos) {
        // Whichever closing mark comes first ends the string, matching or not, because TeX quotes
        // as `abc'. Without one, the rest of the message is taken, up to the length limit.
        std::size_t close = logLine.find_first_of("\"')]`}", open + 1);
        std::size_t length = (close == std::string::npos ? logLine.size() : close) - open - 1;
        text = logLine.substr(open + 1, std::min(length, MaxSearchLength));
    }
    RemoveSelection(source);
    if (atLine)
        source.MoveTo(0, static_cast<LONG>(number - 1));
    // Nothing to search for: the caret may already stand at the reported line, but the place is
    // not Located.
    if (text.empty())
        return place;

    // These two options are put back after the search; the search text, the direction and the
    // other settings keep the values given here.
    Boolean16 savedCase = find.CaseSensitive;
    Boolean16 savedWhole = find.WholeDocument;
    find.CaseSensitive = 1;
    find.WholeDocument = 1;
    find.SearchText = text;
    find.Forward = 1;
    find.Backward = 0;
    find.LineStart = find.LineEnd = find.WordStart = find.WordEnd = 0;
    find.ReplaceMode = 0;
    // The message's own line is the better start; the top is only for a message without one
    // in a file the caret has not been placed in yet.
    if (!atLine && inputChanged)
        source.MoveTo(0, 0);
    if (findNext)
        findNext();
    find.CaseSensitive = savedCase;
    find.WholeDocument = savedWhole;
    // Says that the search was made, not that it found anything. FirstVisibleLine stays -1, so the
    // caller keeps the view.
    place.Located = true;
    return place;
}

ErrorPlace LocateCompilerStyleError(TextBuffer& source, long line)
{
    ErrorPlace place;
    long index = std::max<long>(0, line - 1);
    if (index > source.LineCount)
        return place;
    source.MoveTo(0, static_cast<LONG>(index));
    source.SelectionMode = 0;
    source.AnchorCol = 0;
    source.AnchorLine = std::min<LONG>(source.CurLine + 1, source.LineCount);
    source.SelectionMode = SourceLineErrorMode;
    place.Located = true;
    place.FirstVisibleLine = std::max<LONG>(0, source.CurLine - 1);
    return place;
}
