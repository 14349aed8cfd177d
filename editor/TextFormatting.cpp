/*
 * Reshapes text that is already in a TextBuffer: it finds the paragraph at the caret, tests and
 * refills its layout, aligns lines, changes letter case and finds words. The bounds and indent
 * from GetParagraphBounds have the form that NeedsWrap and FormatParagraph take: first inclusive,
 * last exclusive, until FormatParagraph hands back an inclusive last. The caret line is edited in
 * LineBuffer, so the functions that work through the line table call StoreCaretLine first, and
 * those that rewrite lines finish with LoadLine. AlignLine instead works on a string passed in and
 * takes only the selection and the length limit from the buffer. A blank is the space character
 * alone, so a tab counts as part of a word.
 */
#include "editor/TextFormatting.h"

#include "core/delimiters/TexPredicates.h"
#include "core/services/Busy.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// Without layout settings the defaults of FormatOptions stand, such as a right margin of 72.
FormatOptions CurrentFormatOptions()
{
    FormatOptions o;
    if (const LayoutSettings* l = Settings.LayoutSettings.get()) {
        o.RightMargin = l->RightMargin;
        o.LeftMargin = l->FormatLeftMargin;
        o.ParagraphIndent = l->ParagraphIndent;
        o.IndentedParagraphs = l->IndentedParagraphs != 0;
        o.KeepAllSpaces = l->KeepAllSpaces != 0;
    }
    return o;
}

namespace {

// A line as stored (the caret line from LineBuffer unless TableOnly).
std::string_view LineOf(const TextBuffer& b, LONG line)
{
    // A line without stored text reads as empty, so callers need no null test.
    const char* text = b.GetLineText(line);
    return text ? std::string_view(text) : std::string_view();
}

LONG LeadingBlanks(std::string_view text)
{
    LONG n = 0;
    while (n < static_cast<LONG>(text.size()) && text[static_cast<std::size_t>(n)] == ' ')
        ++n;
    return n;
}

bool HasNonBlank(std::string_view text) { return LeadingBlanks(text) < static_cast<LONG>(text.size()); }

}  // namespace

// A selection of mode 1 decides the lines directly; otherwise the paragraph grows from the caret
// line, first upwards, then downwards. The indent is the smallest number of leading blanks met on
// the way.
bool GetParagraphBounds(TextBuffer& b, LONG& first, LONG& last, LONG& indent, const FormatOptions& options)
{
    StoreCaretLine(b);
    if (b.SelectionMode == 1) {
        first = std::min(b.CurLine, b.AnchorLine);
        last = std::max(b.CurLine, b.AnchorLine);
        if (first == last)
            last = first + 1;
        // -1 means that no line with text has been met. Empty lines are skipped, since their zero
        // blanks would pull the common indent down to 0.
        LONG smallest = -1;
        for (LONG line = first; line < last; ++line) {
            std::string_view text = LineOf(b, line);
            if (!text.empty())
                smallest = smallest < 0 ? LeadingBlanks(text) : std::min(smallest, LeadingBlanks(text));
        }
        indent = std::max<LONG>(smallest, 0);
        return first < last;
    }
    const char* name = b.SecondNameRef;
    LONG start = b.CurLine;
    // From a blank line the paragraph directly above is meant. If that line is no paragraph line
    // either, both loops below stop at once, first equals last and the result is false.
    if (start > 0 && IsBlankText(b.GetLineText(start)))
        --start;
    const LONG reference = LeadingBlanks(LineOf(b, start));
    LONG smallest = reference;
    // Ends the paragraph at a blank line or at one that IsParagraphLine rejects.
    auto member = [&](LONG line) {
        std::string_view text = LineOf(b, line);
        return HasNonBlank(text) && IsParagraphLine(text, name);
    };
    first = start;
    for (LONG line = start; line >= 0; --line) {
        if (!member(line))
            break;
        LONG lead = LeadingBlanks(LineOf(b, line));
        // With indented paragraphs, a line above with fewer blanks than the start line means that
        // the start line itself opens the paragraph, so the smaller one belongs to the text before
        // it.
        if (options.IndentedParagraphs && lead < reference)
            break;
        first = line;
        smallest = std::min(smallest, lead);
        // A deeper line above is the indented opening line. It is taken in before the loop stops:
        // with the caret on a line of 0 blanks, a line of 4 blanks above becomes first.
        if (options.IndentedParagraphs && lead > reference)
            break;
    }
    last = start;
    while (last <= b.LineCount && member(last)) {
        LONG lead = LeadingBlanks(LineOf(b, last));
        // A line deeper than the smallest indent so far opens the next paragraph. From an opening
        // line of 4 blanks, the following lines of 0 lower smallest to 0, and the next line of 4
        // ends the loop.
        if (options.IndentedParagraphs && last > start && lead > smallest)
            break;
        smallest = std::min(smallest, lead);
        ++last;
    }
    indent = smallest;
    // A paragraph of one line shows only its opening indent, so the indent of further lines is
    // derived: 4 blanks with a ParagraphIndent of 4 give 0.
    if (options.IndentedParagraphs && last - first == 1)
        indent = std::max<LONG>(indent - options.ParagraphIndent, 0);
    return first < last;
}

namespace {

struct WordSpan {
    LONG Start, End;  // columns
};

// Splits at runs of blanks into half-open column ranges: "  ab c" gives 2..4 and 5..6. A line of
// blanks gives no words.
std::vector<WordSpan> WordsOf(std::string_view text)
{
    std::vector<WordSpan> words;
    LONG n = static_cast<LONG>(text.size());
    for (LONG i = 0; i < n;) {
        while (i < n && text[static_cast<std::size_t>(i)] == ' ')
            ++i;
        if (i >= n)
            break;
        LONG s = i;
        while (i < n && text[static_cast<std::size_t>(i)] != ' ')
            ++i;
        words.push_back({s, i});
    }
    return words;
}

}  // namespace

// Compares each line with the rules of the refill and stops at the first that breaks one. A line
// without words counts as not laid out.
bool NeedsWrap(TextBuffer& b, LONG& first, LONG last, LONG indent, const FormatOptions& options)
{
    // A caret beyond the margin is enough by itself; first then keeps the caller's value.
    if (b.CurCol > options.RightMargin)
        return true;
    StoreCaretLine(b);
    for (LONG line = first; line < last; ++line) {
        std::string_view text = LineOf(b, line);
        std::vector<WordSpan> words = WordsOf(text);
        bool laidOut = !words.empty();
        // The opening line of an indented paragraph may start at any column.
        if (laidOut && words.front().Start != indent && !(options.IndentedParagraphs && line == first))
            laidOut = false;
        // Starts at the second word because a single word longer than the margin cannot be broken,
        // so it must not be reported over and over.
        for (std::size_t w = 1; laidOut && w < words.size(); ++w) {
            if (words[w].End > options.RightMargin)
                laidOut = false;
            else if (!options.KeepAllSpaces && words[w].Start != words[w - 1].End + 1)
                laidOut = false;
        }
        if (laidOut && line + 1 < last) {
            std::vector<WordSpan> next = WordsOf(LineOf(b, line + 1));
            // The line is too short if the next line's first word would still fit after one blank.
            // With margin 72, a line ending at column 65 and a next word of 6 letters make 65 + 1
            // + 6 = 72, which fits.
            if (!next.empty() && words.back().End + 1 + (next.front().End - next.front().Start) <= options.RightMargin)
                laidOut = false;
        }
        if (!laidOut) {
            first = line;
            return true;
        }
    }
    return false;
}

namespace {

// Whole-line undo mode for a scope, unless the caller has it on already (ending it would
// end the caller's too).
class WholeLineUndo {
public:
    explicit WholeLineUndo(TextBuffer& b) : b_(b), own_(!(b.UndoFlags & UndoWholeLineMode))
    {
        if (own_)
            b_.BeginLineUndo();
    }
    ~WholeLineUndo()
    {
        if (own_)
            b_.EndLineUndo();
    }
    // A copy would call EndLineUndo a second time for the same mode.
    WholeLineUndo(const WholeLineUndo&) = delete;
    WholeLineUndo& operator=(const WholeLineUndo&) = delete;

private:
    TextBuffer& b_;
    bool own_;
};

// A position carried through a refill.
struct Carried {
    LONG Col, Line;
    bool Attached = false;
    bool Placed = false;
    LONG NewCol = 0, NewLine = 0;
};

// The text is referred to by offset, not by pointer, because the word store may move while it
// grows.
struct InputWord {
    std::size_t Offset;  // in the word store
    LONG Length;
    LONG Line, Start;    // where it was read
    LONG Gap;            // blanks after it on its line (at least 1 at a line end)
};

// Blanks directly after and before a position of a line, columns past its end counting as blanks.
void BlanksAround(std::string_view text, LONG col, LONG& after, LONG& before)
{
    LONG n = static_cast<LONG>(text.size());
    after = 0;
    // Past the line's end the blanks have no limit; the large number stands in for that.
    if (col >= n)
        after = 1 << 20;
    else
        while (col + after < n && text[static_cast<std::size_t>(col + after)] == ' ')
            ++after;
    before = 0;
    while (col - before - 1 >= 0 && (col - before - 1 >= n || text[static_cast<std::size_t>(col - before - 1)] == ' '))
        ++before;
}

}  // namespace

// Reads all words, lays them out as new lines in memory, then writes these over the old ones and
// inserts or deletes the difference. The caret and the spelling end are tied to a word during
// layout, so they follow it to its new line.
int FormatParagraph(TextBuffer& b, LONG& first, LONG& last, LONG indent, const FormatOptions& options)
{
    StoreCaretLine(b);
    if (first < 0 || last <= first)
        return 0;
    // LineCount is the index of the last line, so the exclusive end can be at most one more.
    last = std::min(last, b.LineCount + 1);
    const LONG margin = options.RightMargin;
    const LONG maxLength = b.MaxLineLength - 1;

    // Every word is read before anything is stored: an output line may cover input lines
    // that are not read yet.
    std::string store;
    std::vector<InputWord> words;
    LONG firstLead = indent;
    for (LONG line = first; line < last; ++line) {
        std::string_view text = LineOf(b, line);
        // Keeps the opening line's own indent, but never less than the common one; later output
        // lines start at indent.
        if (line == first && options.IndentedParagraphs)
            firstLead = std::max(indent, LeadingBlanks(text));
        for (WordSpan w : WordsOf(text)) {
            LONG gap = 1;
            if (options.KeepAllSpaces) {
                gap = 0;
                while (w.End + gap < static_cast<LONG>(text.size()) && text[static_cast<std::size_t>(w.End + gap)] == ' ')
                    ++gap;
                // At a line end there may be no blank to count, yet the word will be followed by
                // another one in the refill, so at least one is kept.
                gap = std::max<LONG>(gap, 1);
            }
            words.push_back({store.size(), w.End - w.Start, line, w.Start, gap});
            store.append(text.substr(static_cast<std::size_t>(w.Start), static_cast<std::size_t>(w.End - w.Start)));
        }
    }
    if (words.empty())
        return 0;

    const LONG oldLast = last;
    Carried caret{b.CurCol, b.CurLine}, spell{b.SpellEndCol, b.SpellEndLine};
    std::string_view caretText = LineOf(b, b.CurLine);
    LONG blanksAfter = 0, blanksBefore = 0;
    BlanksAround(caretText, b.CurCol, blanksAfter, blanksBefore);
    // The caret is past the margin on the paragraph's last line with a blank just before it, as
    // after typing a space there. It must then go behind the text, not back to a word.
    const bool typedBlankAtMargin = b.CurLine == last - 1 && b.CurCol > margin && blanksBefore > 0;
    for (Carried* p : {&caret, &spell})
        p->Attached = p->Line >= first && p->Line < last;

    // Lay out the output lines.
    std::vector<std::string> out;
    std::string current(static_cast<std::size_t>(firstLead), ' ');
    LONG currentLead = firstLead;
    for (const InputWord& w : words) {
        LONG length = static_cast<LONG>(current.size());
        bool onlyIndent = length == currentLead;
        // The current length already includes the gap after the previous word. With margin 72 and
        // length 67, a word of 5 ends at 72 and stays, while one of 6 starts a new line. A line
        // holding only its indent takes any word, so an overlong word gets a line of its own and
        // no empty line arises.
        if (!onlyIndent && (length + w.Length > margin || length + w.Length + w.Gap > maxLength)) {
            out.push_back(std::move(current));
            current.assign(static_cast<std::size_t>(indent), ' ');
            currentLead = indent;
            length = indent;
        }
        LONG outLine = first + static_cast<LONG>(out.size());
        for (Carried* p : {&caret, &spell}) {
            if (!p->Attached || p->Placed)
                continue;
            // The position belongs to the first word that ends at or after it, so a caret directly
            // behind a word stays with that word. One in the blanks before a word moves to its
            // start.
            if (w.Line > p->Line || (w.Line == p->Line && w.Start + w.Length >= p->Col)) {
                p->Placed = true;
                p->NewLine = outLine;
                // Keeps the offset inside the word: column 7 in a word read at 5 and now set at 20
                // becomes 22.
                p->NewCol = length + (w.Line == p->Line && p->Col > w.Start ? p->Col - w.Start : 0);
            }
        }
        current.append(store, w.Offset, static_cast<std::size_t>(w.Length));
        // The gap is cut so that the line stays within maxLength. It also follows the last word of
        // an output line, so an output line's size can include blanks at its end.
        current.append(static_cast<std::size_t>(std::min(w.Gap, std::max<LONG>(maxLength - length - w.Length, 0))), ' ');
    }
    // At least one word was read, so out holds a line from here on; out.back() below depends on
    // that.
    if (static_cast<LONG>(current.size()) > currentLead)
        out.push_back(std::move(current));

    const LONG outCount = static_cast<LONG>(out.size());
    const LONG inCount = last - first;
    const LONG newEnd = first + outCount;  // the first line after the refilled paragraph
    // Room for the lines is checked before anything changes, so a refusal loses nothing.
    if (outCount > inCount && std::int64_t(b.LineCount) + (outCount - inCount) >= b.MaxLines) {
        ShowTooManyLines();
        return 0;
    }

    WholeLineUndo recording(b);
    LONG changedFirst = -1, changedLast = -1;
    for (LONG i = 0; i < outCount; ++i) {
        LONG line = first + i;
        // Once the old lines are used up, all extra lines are inserted in one call, and the
        // following rounds fill them.
        if (i == inCount && !b.InsertLines(line, outCount - inCount))
            break;
        // The flag is cleared before each PutLine and read after it, so that the changed range
        // covers just the lines for which it was set.
        b.LineStored = false;
        b.PutLine(line, out[static_cast<std::size_t>(i)].c_str());
        if (b.LineStored) {
            if (changedFirst < 0)
                changedFirst = line;
            changedLast = line;
        }
    }
    if (inCount > outCount)
        b.DeleteLines(newEnd, inCount - outCount);
    const LONG change = outCount - inCount;

    // Where the caret and the spelling end go.
    const std::string& lastOut = out.back();
    auto place = [&](Carried& p) {
        if (p.Placed)
            return;
        if (p.Attached) {  // after the paragraph's last word
            p.NewLine = newEnd - 1;
            p.NewCol = static_cast<LONG>(lastOut.size());
        } else if (p.Line >= oldLast) {
            p.NewLine = newEnd;
            p.NewCol = indent;
        }
    };
    bool inserted = false;
    // A caret above the paragraph keeps its place.
    if (caret.Line >= first) {
        if (typedBlankAtMargin) {
            LONG end = static_cast<LONG>(lastOut.size());
            // Room is left on the last line, so typing goes on there. Otherwise an empty line is
            // inserted below, and typing continues at its indent.
            if (end < margin) {
                caret.NewLine = newEnd - 1;
                caret.NewCol = end;
            } else if (b.InsertLines(newEnd, 1)) {
                inserted = true;
                caret.NewLine = newEnd;
                caret.NewCol = indent;
            } else {
                caret.NewLine = newEnd - 1;
                caret.NewCol = end;
            }
        } else {
            place(caret);
            if (caret.Placed) {
                std::string_view now = LineOf(b, caret.NewLine);
                LONG after2 = 0, before2 = 0;
                BlanksAround(now, caret.NewCol, after2, before2);
                LONG lost = blanksAfter - after2;
                // Blanks count as a gap only behind a word; those of the indent must not pull the
                // caret to the left.
                bool wordBefore = caret.NewCol - before2 - 1 >= 0;
                // Layout put the caret at a word's start, which may have moved blanks from behind
                // it to before it. With KeepAllSpaces, a caret after the first of three blanks is
                // set behind all three; 3 - 1 = 2 surplus blanks take it back to where it was.
                if (lost > 0 && wordBefore && before2 > blanksBefore)
                    caret.NewCol = std::max<LONG>(caret.NewCol - std::min(before2 - blanksBefore, lost), 0);
            }
        }
        b.CurLine = caret.NewLine;
        b.CurCol = caret.NewCol;
    }
    if (spell.Line >= first) {
        // Below the paragraph only the line number shifts; the column still fits its unchanged
        // text.
        if (spell.Line >= oldLast) {
            b.SpellEndLine = std::max<LONG>(spell.Line + change, 0);
        } else {
            place(spell);
            b.SpellEndLine = spell.NewLine;
            b.SpellEndCol = spell.NewCol;
        }
    }
    // Deleted lines may have left the anchor past the end of the text.
    b.AnchorLine = std::min(b.AnchorLine, b.LineCount);
    b.LoadLine(b.CurLine);
    if (changedFirst >= 0) {
        first = changedFirst;
        last = changedLast;
    } else {
        // No stored line differed, so the whole old range is reported, with last now inclusive.
        last = oldLast - 1;
    }
    return change != 0 || inserted ? 2 : 1;
}

namespace {

std::string Blanks(LONG n) { return std::string(static_cast<std::size_t>(std::max<LONG>(n, 0)), ' '); }

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The text aligned between the columns left and right (right exclusive), no longer than limit.
std::string AlignPart(std::string_view part, int mode, LONG left, LONG right, LONG limit)
{
    LONG lead = LeadingBlanks(part);
    std::string_view body = TrimRight(part.substr(static_cast<std::size_t>(std::min<LONG>(lead, static_cast<LONG>(part.size())))));
    const LONG w = static_cast<LONG>(body.size());
    if (w == 0)
        return std::string(part);
    auto placed = [&](LONG start) {
        // Start is lowered so that the text ends within limit, and never below 0. The inner max
        // keeps the upper bound valid for std::clamp when the text is longer than limit.
        start = std::clamp<LONG>(start, 0, std::max<LONG>(limit - w, 0));
        return Blanks(start) + std::string(body);
    };
    switch (mode) {
    case AlignLeft:
        return placed(left);
    case AlignRight:
        // Text that already reaches the right column is left alone, not moved back to the left.
        if (lead + w >= right)
            return std::string(part);
        return placed(right - w);
    case AlignCentre:
        // Between 0 and 72, a text of 20 starts at (72 - 20) / 2 = 26.
        return placed(left + (right - left - w) / 2);
    case AlignJustify: {
        // The gaps between words, each a run of blanks, filled from the right.
        std::vector<std::string> words;
        std::vector<LONG> gaps;
        for (std::size_t i = 0; i < body.size();) {
            std::size_t s = i;
            while (i < body.size() && body[i] != ' ')
                ++i;
            words.emplace_back(body.substr(s, i - s));
            std::size_t g = i;
            while (i < body.size() && body[i] == ' ')
                ++i;
            if (i > g)
                gaps.push_back(static_cast<LONG>(i - g));
        }
        LONG missing = right - left - w;
        // A line without gaps has nowhere to spread blanks: it stays left-aligned.
        if (gaps.empty() || missing <= 0)
            return placed(left);
        LONG count = static_cast<LONG>(gaps.size());
        // Each gap grows by the even share, and the remainder goes one blank each to the rightmost
        // gaps: 5 missing blanks over 3 gaps add 1, 2 and 2.
        for (LONG g = 0; g < count; ++g)
            gaps[static_cast<std::size_t>(g)] += missing / count + (g >= count - missing % count ? 1 : 0);
        std::string text = Blanks(left);
        for (std::size_t i = 0; i < words.size(); ++i) {
            text += words[i];
            if (i < gaps.size())
                text += Blanks(gaps[i]);
        }
        if (static_cast<LONG>(text.size()) > limit)
            return placed(left);
        return text;
    }
    case AlignCompress: {
        // The indent is kept, and each later run shrinks to one blank, including a run at the end:
        // "  a   b  " becomes "  a b ".
        std::string text = Blanks(lead);
        bool blank = false;
        for (char c : part.substr(static_cast<std::size_t>(lead))) {
            if (c == ' ') {
                blank = true;
                continue;
            }
            if (blank)
                text += ' ';
            blank = false;
            text += c;
        }
        if (blank)
            text += ' ';
        return text;
    }
    default:
        return std::string(part);
    }
}

}  // namespace

// A column block is aligned within its own columns, other text between the margins. A line outside
// the selection stays as it is.
void AlignLine(TextBuffer& b, std::string& text, int mode, LONG line, const FormatOptions& options)
{
    if (text.empty())
        return;
    LONG start = 0, count = static_cast<LONG>(text.size());
    if (line >= 0 && !GetSelectedSpan(b, line, start, count))
        return;
    const LONG limit = b.MaxLineLength - 1;
    if (line >= 0 && b.SelectionMode == 1 && b.ColumnBlock && b.AnchorLine != b.CurLine) {
        // The line is padded to the block's right edge so that short lines can be cut too. The
        // aligned block is brought back to exactly width columns, which keeps the text to its
        // right in place.
        LONG from = std::min(b.CurCol, b.AnchorCol), width = std::labs(b.CurCol - b.AnchorCol);
        std::string padded = text;
        if (static_cast<LONG>(padded.size()) < from + width)
            padded.resize(static_cast<std::size_t>(from + width), ' ');
        std::string block = AlignPart(std::string_view(padded).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width)),
                                      mode, 0, width, width);
        block.resize(static_cast<std::size_t>(width), ' ');
        std::string result = padded.substr(0, static_cast<std::size_t>(from)) + block + padded.substr(static_cast<std::size_t>(from + width));
        // Blanks added only to pad the block past the line's end are not kept.
        while (result.size() > text.size() && result.back() == ' ')
            result.pop_back();
        text = std::move(result);
        return;
    }
    if (line < 0)
        start = 0;
    start = std::min<LONG>(start, static_cast<LONG>(text.size()));
    std::string head = text.substr(0, static_cast<std::size_t>(start));
    // The text before start stays, so the margins are counted from start: with start 10, a right
    // margin of 72 becomes 62.
    LONG left = std::max<LONG>(options.LeftMargin - start, 0), right = std::max<LONG>(options.RightMargin - start, left);
    text = head + AlignPart(std::string_view(text).substr(static_cast<std::size_t>(start)), mode, left, right, limit - start);
}

// Characters that are not letters of the opposite case come back unchanged. Capitalizing looks
// only at the character before, so "hELLO" becomes "Hello", and a letter after a digit counts as
// the start of a word.
char CaseChanged(char c, int mode, bool previousIsLetter)
{
    char s[2] = {c, 0};
    auto upper = [&] { AnsiUpperBuffUser(s, 1); return s[0]; };
    auto lower = [&] { AnsiLowerBuffUser(s, 1); return s[0]; };
    switch (mode) {
    case CaseLower:
        return IsUpper(c) ? lower() : c;
    case CaseUpper:
        return IsLower(c) ? upper() : c;
    case CaseToggle:
        return IsUpper(c) ? lower() : IsLower(c) ? upper() : c;
    case CaseCapitalize:
        if (IsLower(c) && !previousIsLetter)
            return upper();
        if (IsUpper(c) && previousIsLetter)
            return lower();
        return c;
    default:
        return c;
    }
}

bool ChangeCase(TextBuffer& b, int mode, CancelPoll poll)
{
    BusyPhase busy;
    StoreCaretLine(b);
    // Every mode is recorded as whole old lines: undoing restores exactly the lines changed,
    // however early a cancel stopped the run.
    WholeLineUndo recording(b);
    // Lines are now read from the table, where StoreCaretLine has just put the caret line. The
    // flag must be cleared before LoadLine at the end, so a cancel leaves the loop with break
    // instead of returning.
    b.TableOnly = true;
    bool changed = false;
    const LONG firstLine = std::min(b.CurLine, b.AnchorLine), lastLine = std::max(b.CurLine, b.AnchorLine);
    std::string text;
    for (LONG line = firstLine; line <= lastLine; ++line) {
        // The poll is skipped for the first line, so that one is handled even if a cancel is
        // already pending.
        if (line > firstLine && poll && poll())
            break;
        std::string_view stored = LineOf(b, line);
        LONG start = 0, count = static_cast<LONG>(stored.size());
        if (b.SelectionMode != 0) {
            if (!GetSelectedSpan(b, line, start, count))
                continue;
        } else {
            // Without a selection, the same columns are changed on every line of the range.
            start = std::min(b.AnchorCol, b.CurCol);
            count = std::labs(b.CurCol - b.AnchorCol);
        }
        LONG end = std::min<LONG>(start + count, static_cast<LONG>(stored.size()));
        if (start >= end)
            continue;
        // Works on a copy, so that PutLine is called only for lines that really differ.
        text.assign(stored);
        bool lineChanged = false;
        for (LONG i = start; i < end; ++i) {
            std::size_t at = static_cast<std::size_t>(i);
            // The character before the span counts as well: capitalizing only "ello" of "Hello"
            // leaves it in lower case.
            char c = CaseChanged(text[at], mode, i > 0 && IsLetter(text[at - 1]));
            if (c != text[at]) {
                text[at] = c;
                lineChanged = true;
            }
        }
        if (lineChanged) {
            b.PutLine(line, text.c_str());
            changed = true;
        }
    }
    b.TableOnly = false;
    b.LoadLine(b.CurLine);
    return changed;
}

// The buffer is const, so the caret line cannot be stored first; its text is taken from
// LineBuffer, and only the other lines come from the table.
bool FindWordAt(const TextBuffer& b, LONG& line, LONG& start, LONG& end)
{
    line = b.CurLine;
    start = end = b.CurCol;
    std::string_view text(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
    LONG n = static_cast<LONG>(text.size());
    auto at = [](std::string_view t, LONG i) { return t[static_cast<std::size_t>(i)]; };
    // A letter directly before the caret makes this the word, extended both ways. A caret at a
    // word's first letter fails this test, but the scan below starts at the caret and finds that
    // word at once.
    if (b.CurCol > 0 && b.CurCol <= n && IsLetter(at(text, b.CurCol - 1))) {
        start = b.CurCol;
        while (start > 0 && IsLetter(at(text, start - 1)))
            --start;
        end = b.CurCol;
        while (end < n && IsLetter(at(text, end)))
            ++end;
        return true;
    }
    for (LONG l = b.CurLine; l <= b.LineCount; ++l) {
        std::string_view t = l == b.CurLine ? text : LineOf(b, l);
        LONG tn = static_cast<LONG>(t.size());
        // A caret past the line's end gives no round here, and the scan goes on at column 0 of the
        // next line.
        for (LONG i = l == b.CurLine ? b.CurCol : 0; i < tn; ++i) {
            if (!IsLetter(at(t, i)))
                continue;
            line = l;
            start = end = i;
            while (end < tn && IsLetter(at(t, end)))
                ++end;
            return true;
        }
    }
    return false;
}
