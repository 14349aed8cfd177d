#include "editor/TextSearch.h"

#include "core/text/CharacterClasses.h"
#include "editor/CaretMoves.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One search: the text and its options, prepared once, and the test of a candidate.
class Matcher {
public:
    Matcher(const FindSettings& search)
        : search_(search), text_(search.SearchText.c_str()), length_(static_cast<LONG>(search.SearchText.size())),
          span_(std::max<LONG>(length_, 1)), classes_(CharClasses())
    {
        // The first character is compared before the whole text; without case sensitivity
        // it may be any character that the full comparison accepts there.
        if (length_ > 0)
            for (unsigned c = 0; c < 256; ++c) {
                char candidate[2] = {static_cast<char>(c), 0};
                first_[c] = c == static_cast<unsigned char>(text_[0]) ||
                            (!search.CaseSensitive && c && SamePrefixIgnoreCase(candidate, text_, 1));
            }
    }

    LONG Span() const { return span_; }  // the columns a match covers; 1 for the empty text
    // Exact text: candidates are found by a substring search of the whole line at once.
    bool Exact() const
    {
        return length_ > 0 && search_.CaseSensitive && std::strlen(text_) == static_cast<std::size_t>(length_);
    }
    const char* Text() const { return text_; }

    bool Matches(const char* line, LONG lineLength, LONG s) const
    {
        if (length_ == 0) {
            if (classes_.PrintableCharSet.Contains(line[s]))
                return false;
        } else if (!first_[static_cast<unsigned char>(line[s])] || !SameText(line + s)) {
            return false;
        }
        LONG e = s + span_;
        const CharacterSet& breaks = classes_.WordBreakCharSet;
        return (!search_.LineStart || s == 0) && (!search_.LineEnd || e == lineLength) &&
               (!search_.WordStart || s == 0 || breaks.Contains(line[s - 1])) &&
               (!search_.WordEnd || e == lineLength || breaks.Contains(line[e]));
    }

    // The first column from s on where a candidate of the line could start, by its first
    // character alone; lineLength when there is none.
    LONG NextCandidate(const char* line, LONG lineLength, LONG s) const
    {
        LONG last = lineLength - span_;
        if (length_ > 0 && search_.CaseSensitive) {
            if (s > last)
                return lineLength;
            const void* hit = std::memchr(line + s, text_[0], static_cast<size_t>(last - s + 1));
            return hit ? static_cast<LONG>(static_cast<const char*>(hit) - line) : lineLength;
        }
        while (s <= last && !IsCandidateStart(line[s]))
            ++s;
        return s <= last ? s : lineLength;
    }

private:
    bool IsCandidateStart(char c) const
    {
        return length_ == 0 ? !classes_.PrintableCharSet.Contains(c) : first_[static_cast<unsigned char>(c)];
    }

    bool SameText(const char* candidate) const
    {
        if (search_.CaseSensitive)
            return std::memcmp(candidate, text_, static_cast<size_t>(length_)) == 0;
        return SamePrefixIgnoreCase(candidate, text_, static_cast<UINT>(length_));
    }

    const FindSettings& search_;
    const char* text_;
    LONG length_;
    LONG span_;
    const CharacterClasses& classes_;
    std::array<bool, 256> first_{};
};

struct LineText {
    const char* Text;
    LONG Length;
};

// The caret line from LineBuffer, the others from the table, as they are stored.
LineText TextOfLine(const TextBuffer& b, LONG line)
{
    const char* text = line == b.CurLine ? b.LineBuffer : b.GetLineText(line);
    text = text ? text : "";
    return {text, static_cast<LONG>(std::strlen(text))};
}

// How common a character is in TeX text and prose, roughly: 0 for the rarest.
int Commonness(unsigned char c)
{
    static const char common[] = "zqjxkvbywgpfmucdlhrsnioate {}\\_ ";
    const char* at = c ? std::strchr(common, c) : nullptr;
    if (at)
        return 8 + static_cast<int>(at - common);
    if (c >= 'A' && c <= 'Z')
        return 2;
    return c >= 128 ? 0 : 4;
}

// Forward for an exact text: each line's stored string is scanned once for the text's
// rarest character, and only where it occurs is the whole text compared; the line's length
// is taken only at a match (and on the caret line, whose search may start past its end).
bool SearchForwardExact(const TextBuffer& b, const Matcher& m, const SearchServices& services, LONG& line, LONG& s)
{
    const char* needle = m.Text();
    const std::size_t length = std::strlen(needle);
    std::size_t key = 0;
    for (std::size_t i = 1; i < length; ++i)
        if (Commonness(static_cast<unsigned char>(needle[i])) < Commonness(static_cast<unsigned char>(needle[key])))
            key = i;
    const char keyChar = needle[key];
    for (line = b.CurLine;;) {
        const char* text = line == b.CurLine ? b.LineBuffer : b.GetLineText(line);
        if (text) {
            LONG start = 0;
            if (line == b.CurLine)
                start = std::min(b.CurCol, static_cast<LONG>(std::strlen(text)));
            for (const char* hit = std::strchr(text + start, keyChar); hit; hit = std::strchr(hit + 1, keyChar)) {
                const char* candidate = hit - key;
                if (hit - text < start + static_cast<LONG>(key) || std::strncmp(candidate, needle, length) != 0)
                    continue;
                s = static_cast<LONG>(candidate - text);
                if (m.Matches(text, static_cast<LONG>(std::strlen(text)), s))
                    return true;
            }
        }
        if (++line > b.LineCount || (services.PollCancel && services.PollCancel()))
            return false;
    }
}

// Forward: candidates start at the caret, then at column 0 of each following line.
bool SearchForward(const TextBuffer& b, const Matcher& m, const SearchServices& services, LONG& line, LONG& s)
{
    if (m.Exact())
        return SearchForwardExact(b, m, services, line, s);
    LONG column = b.CurCol;
    for (line = b.CurLine;;) {
        LineText t = TextOfLine(b, line);
        for (s = m.NextCandidate(t.Text, t.Length, column); s < t.Length; s = m.NextCandidate(t.Text, t.Length, s + 1))
            if (m.Matches(t.Text, t.Length, s))
                return true;
        if (++line > b.LineCount || (services.PollCancel && services.PollCancel()))
            return false;
        column = 0;
    }
}

// Backward: a candidate ends at the caret (lowered to the line's end), then at the end of
// each previous line; a match of the empty text counts one column, so the search moves on.
bool SearchBackward(const TextBuffer& b, const Matcher& m, const SearchServices& services, LONG& line, LONG& s)
{
    LineText t = TextOfLine(b, b.CurLine);
    LONG end = std::min(b.CurCol, t.Length);
    for (line = b.CurLine;;) {
        for (; end >= m.Span(); --end)
            if (m.Matches(t.Text, t.Length, s = end - m.Span()))
                return true;
        if (--line < 0 || (services.PollCancel && services.PollCancel()))
            return false;
        t = TextOfLine(b, line);
        end = t.Length;
    }
}

}  // namespace

bool MarksFoundText(const FindSettings& settings)
{
    return !(settings.ReplaceMode && settings.ReplaceAll && !settings.PromptThisRun);
}

bool FindText(TextBuffer& b, const FindSettings& settings, const SearchServices& services)
{
    const bool mark = MarksFoundText(settings);
    if (mark && services.ClearBusyUndoHint)
        services.ClearBusyUndoHint();
    // The caret line is stored before the search looks at other lines.
    StoreCaretLine(b);
    Matcher matcher(settings);
    const bool forward = settings.Forward != 0;
    LONG line = b.CurLine, s = 0;
    bool found = forward ? SearchForward(b, matcher, services, line, s) : SearchBackward(b, matcher, services, line, s);
    if (!found)
        return false;
    if (line != b.CurLine) {
        b.CurLine = line;
        b.LoadLine(line);
    }
    LONG e = s + matcher.Span();
    b.AnchorCol = forward ? s : e;
    b.CurCol = forward ? e : std::max<LONG>(s, 0);
    b.SelectionMode = mark ? 2 : 0;
    b.AnchorLine = b.CurLine;
    b.PaintedEndLine = b.CurLine;
    b.PaintedEndCol = b.CurCol;
    return true;
}

CharacterCounts CountChars(TextBuffer& b)
{
    StoreCaretLine(b);
    const CharacterSet& printable = CharClasses().PrintableCharSet;
    CharacterCounts counts;
    for (LONG line = 0; line <= b.LineCount; ++line) {
        LineText t = TextOfLine(b, line);
        counts.Total += t.Length;
        for (LONG i = 0; i < t.Length; ++i) {
            unsigned char c = static_cast<unsigned char>(t.Text[i]);
            if (!printable.Contains(c))
                ++(c <= 31 ? counts.Control : counts.Special);
        }
    }
    return counts;
}
