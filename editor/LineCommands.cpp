/*
 * Edits runs of lines in a TextBuffer: numbers them, shifts them, adds or removes a string, and
 * sorts them. Each command first turns the selection, or for some the whole text, into an
 * inclusive range of lines. All but SortLines then hand a function to ChangeLines, which calls it
 * on a copy of each line and stores the accepted results as one undo group. SortLines opens its
 * own group, after its callback has ordered a word list filled from the lines. Commands that widen
 * or narrow a block also move the caret or anchor column, so the selection still fits the text.
 */
#include "editor/LineCommands.h"

#include "core/services/MessageBoxes.h"
#include "editor/SelectionSpan.h"

#include <algorithm>
#include <cstring>

namespace {
// Returns a copy that the change functions can edit freely; a null text reads as an empty line.
std::string LineOf(const TextBuffer& b, LONG line)
{
    const char* t = b.GetLineText(line);
    return t ? std::string(t) : std::string();
}

// Only spaces count as blank: an empty line is blank, a line holding a tab is not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool StreamSelection(const TextBuffer& b) { return b.SelectionMode == 1; }

// Runs `change` over the lines first..last as one whole-line group with TableOnly set; a
// changed line is stored when the buffer can take it.
template <typename Change>
void ChangeLines(TextBuffer& b, LONG first, LONG last, const LineCancelPoll& cancelled, Change change)
{
    // The caret line's latest text may exist only in LineBuffer, so it is stored before the loop
    // reads the lines, and before the undo group opens.
    b.PutLine(b.CurLine, b.LineBuffer);
    b.BeginLineUndo();
    b.TableOnly = true;
    for (LONG line = first; line <= last; ++line) {
        // Cancelling stops between two lines. Lines already stored stay changed, and the steps
        // after the loop still run, so the undo group is closed.
        if (cancelled && cancelled())
            break;
        std::string text = LineOf(b, line);
        if (!change(line, text))
            continue;
        // A result over the limit is dropped: the line keeps its old text, the message is shown
        // for it, and the run goes on with the next line.
        if (static_cast<LONG>(text.size()) > b.MaxLineLength) {
            ShowLineTooLong();
            continue;
        }
        b.PutLine(line, text.c_str());
    }
    b.TableOnly = false;
    // LineBuffer still holds the caret line as it was before the loop. Without this reload the
    // next store from it would overwrite the change made to that line.
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
}

// Blanks added past the line's former end are not kept.
void TrimPadding(std::string& text, std::size_t oldLength)
{
    // Stopping at the old length keeps trailing blanks the line already had.
    while (text.size() > oldLength && text.back() == ' ')
        text.pop_back();
}

void ShiftBlock(TextBuffer& b, LONG width, bool indent, const LineCancelPoll& cancelled)
{
    if (b.SelectionMode != 1 || width <= 0)
        return;
    // A column block within one line is shifted like a stream selection, so the rest of the line
    // moves with it.
    const bool block = b.ColumnBlock && b.AnchorLine != b.CurLine;
    const LONG first = std::min(b.AnchorLine, b.CurLine), last = std::max(b.AnchorLine, b.CurLine);
    const std::size_t w = static_cast<std::size_t>(width);
    ChangeLines(b, first, last, cancelled, [&](LONG line, std::string& text) {
        LONG start = 0, count = static_cast<LONG>(text.size());
        if (!GetSelectedSpan(b, line, start, count) || count <= 0)
            return false;
        const std::size_t s = static_cast<std::size_t>(start), c = static_cast<std::size_t>(count);
        const std::size_t oldLength = text.size();
        if (block) {
            // A line that ends at or before the block's left edge has nothing to shift and is not
            // padded.
            if (oldLength <= s)
                return false;
            text.resize(std::max(oldLength, s + c), ' ');
            std::string part = text.substr(s, c);
            // The part keeps its length c in both directions. With "abcdefg", s = 2, c = 3 and w =
            // 1 the part "cde" becomes " cd" on indent, giving "ab cdfg", and "de " on unindent,
            // giving "abde fg". Taking the smaller of w and c keeps a shift wider than the block
            // from running past the part.
            if (indent)
                part = std::string(std::min(w, c), ' ') + part.substr(0, c - std::min(w, c));
            else
                part = part.substr(std::min(w, c)) + std::string(std::min(w, c), ' ');
            text.replace(s, c, part);
            TrimPadding(text, oldLength);
            return true;
        }
        if (indent) {
            text.insert(s, w, ' ');
            return true;
        }
        std::size_t blanks = 0;
        while (blanks < std::min(w, c) && text[s + blanks] == ' ')
            ++blanks;
        if (blanks == 0)
            return false;
        // With "ab   cdef", s = 2, c = 5 and w = 2, two blanks go and leave "ab cdef"; two are
        // then put back at column 5, giving "ab cd  ef", so "ef" stays in its column.
        text.erase(s, blanks);
        if (s + c < oldLength)  // the part ends inside the line: the rest keeps its place
            text.insert(s + c - blanks, blanks, ' ');
        return true;
    });
}
}

int EnumerationWidth(const EnumerateSettings& settings, LONG firstLine, LONG lastLine)
{
    if (!settings.AutoLength)
        return std::max(0, static_cast<int>(settings.Length));
    // The last line gets the number furthest from the first one: 100 lines starting at 1 with
    // increment 1 give 99 * 1 + 1 = 100, so three digits. The sign is not counted.
    std::int64_t largest = static_cast<std::int64_t>(lastLine - firstLine) * settings.Increment + settings.FirstLine;
    return std::max<int>(1, static_cast<int>(std::to_string(largest < 0 ? -largest : largest).size()));
}

std::string EnumerationText(const EnumerateSettings& settings, std::int64_t number, int width)
{
    // With width 3, 7 becomes "007" or "  7", and 1234 is cut to "123". The result thus has the
    // same length for every number of a run.
    std::string digits = std::to_string(number);
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (digits.size() > w)
        digits.resize(w);
    else
        digits.insert(0, w - digits.size(), settings.LeadingZeros ? '0' : ' ');
    return settings.Before + digits + settings.After;
}

void EnumerateLines(TextBuffer& b, const EnumerateSettings& settings, const LineCancelPoll& cancelled)
{
    LONG first = 0, last = b.LineCount, col = 0;
    bool moveRight = false;
    const bool oneLine = b.AnchorLine == b.CurLine;
    // A block or a one-line selection takes the numbers at its left column; a stream selection of
    // several lines, like the whole text, takes them at column 0.
    if (StreamSelection(b) && (b.ColumnBlock || oneLine)) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine);
        col = std::min(b.AnchorCol, b.CurCol);
        moveRight = true;
    } else if (StreamSelection(b)) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine);
        if (last > first && IsBlank(LineOf(b, last)))
            --last;
    } else {
        while (last > 0 && IsBlank(LineOf(b, last)))
            --last;
    }
    const int width = EnumerationWidth(settings, first, last);
    std::int64_t number = settings.FirstLine;
    LONG inserted = 0;
    ChangeLines(b, first, last, cancelled, [&](LONG, std::string& text) {
        std::string item = EnumerationText(settings, number, width);
        // The number advances before ChangeLines checks the length, so a line rejected as too long
        // still uses up its number.
        number += settings.Increment;
        inserted = static_cast<LONG>(item.size());
        if (text.size() < static_cast<std::size_t>(col))
            text.resize(static_cast<std::size_t>(col), ' ');
        text.insert(static_cast<std::size_t>(col), item);
        return true;
    });
    // The items are equally long, so the last length measured fits all lines. Moving the right end
    // by it keeps the numbers and the old text selected.
    if (moveRight) {
        if (b.CurCol >= b.AnchorCol)
            b.CurCol += inserted;
        else
            b.AnchorCol += inserted;
    }
}

void IndentBlock(TextBuffer& b, LONG width, const LineCancelPoll& cancelled) { ShiftBlock(b, width, true, cancelled); }
void UnindentBlock(TextBuffer& b, LONG width, const LineCancelPoll& cancelled) { ShiftBlock(b, width, false, cancelled); }

namespace {
// First and Last are both included; Col is the left column of a block, or the column of the
// earlier end of a longer selection.
struct StringRange {
    LONG First = 0, Last = 0, Col = 0;
    bool Columns = false;  // a column block or a one-line selection
};

// The lines and the column the string commands work at; a selection of several lines is
// extended to whole lines first.
bool StringCommandRange(TextBuffer& b, StringRange& r)
{
    if (b.SelectionMode != 1)
        return false;
    r.First = std::min(b.AnchorLine, b.CurLine);
    r.Last = std::max(b.AnchorLine, b.CurLine);
    r.Columns = b.AnchorLine == b.CurLine || b.ColumnBlock;
    if (r.Columns) {
        r.Col = std::min(b.AnchorCol, b.CurCol);
        return true;
    }
    const bool caretLater = b.CurLine > b.AnchorLine;
    LONG& laterCol = caretLater ? b.CurCol : b.AnchorCol;
    LONG& laterLine = caretLater ? b.CurLine : b.AnchorLine;
    r.Col = caretLater ? b.AnchorCol : b.CurCol;
    // A later end inside a line moves to the start of the next one, so that its whole line is
    // selected. When the caret is that end, LineBuffer is stored first, because MoveTo leaves the
    // line.
    if (laterCol > 0) {
        if (caretLater) {
            b.PutLine(b.CurLine, b.LineBuffer);
            b.MoveTo(0, laterLine + 1);
        } else {
            laterCol = 0;
            ++laterLine;
        }
    } else {
        // The later end is at column 0, so nothing of its line is selected and the line is left
        // out.
        --r.Last;
    }
    return r.Last >= r.First;
}

// Returns a reference, so callers move the selection's right end by assigning to it; with equal
// columns that is the caret.
LONG& RightColumn(TextBuffer& b) { return b.CurCol >= b.AnchorCol ? b.CurCol : b.AnchorCol; }
}

void InsertStringAtLines(TextBuffer& b, const std::string& text, bool append, const LineCancelPoll& cancelled)
{
    StringRange r;
    // The empty string is tested first because StringCommandRange may already extend the
    // selection.
    if (text.empty() || !StringCommandRange(b, r))
        return;
    const LONG at = r.Columns && append ? std::max(b.AnchorCol, b.CurCol) : r.Col;
    ChangeLines(b, r.First, r.Last, cancelled, [&](LONG, std::string& line) {
        // Only appending to a selection of several lines follows each line's own end; otherwise
        // all lines share one column, and shorter ones are padded up to it.
        std::size_t col = !r.Columns && append ? line.size() : static_cast<std::size_t>(at);
        if (line.size() < col)
            line.resize(col, ' ');
        line.insert(col, text);
        return true;
    });
    if (r.Columns)
        RightColumn(b) += static_cast<LONG>(text.size());
}

void RemoveStringFromLines(TextBuffer& b, const std::string& text, bool append, const LineCancelPoll& cancelled)
{
    StringRange r;
    if (text.empty() || !StringCommandRange(b, r))
        return;
    const std::size_t n = text.size();
    bool removed = false;
    if (r.Columns) {
        // An appended string ends at the right edge, so it starts n columns before it: right edge
        // 10 and a string of 3 give column 7. A negative result means the string cannot fit there.
        const LONG col = append ? std::max(b.AnchorCol, b.CurCol) - static_cast<LONG>(n) : r.Col;
        if (col < 0)
            return;
        const std::size_t c = static_cast<std::size_t>(col);
        ChangeLines(b, r.First, r.Last, cancelled, [&](LONG, std::string& line) {
            if (line.size() < c + n || line.compare(c, n, text) != 0)
                return false;
            line.erase(c, n);
            removed = true;
            return true;
        });
        // The block narrows once if at least one line lost the string, and its right end never
        // passes the left one.
        if (removed)
            RightColumn(b) = std::max(std::min(b.AnchorCol, b.CurCol), RightColumn(b) - static_cast<LONG>(n));
        return;
    }
    const std::size_t c = static_cast<std::size_t>(r.Col);
    ChangeLines(b, r.First, r.Last, cancelled, [&](LONG, std::string& line) {
        if (append) {
            if (line.size() < n || line.compare(line.size() - n, n, text) != 0)
                return false;
            line.erase(line.size() - n);
            return true;
        }
        if (line.size() <= c)
            return false;
        // A line that ends partway through the string is compared on the part it has: removing "//
        // " at column 0 also empties a line holding just "//".
        std::size_t k = std::min(n, line.size() - c);
        if (line.compare(c, k, text, 0, k) != 0)
            return false;
        line.erase(c, k);
        return true;
    });
}

void SortLines(TextBuffer& b, const std::function<bool(WordList&)>& sort)
{
    b.PutLine(b.CurLine, b.LineBuffer);
    LONG first = 0, last = b.LineCount;
    bool columns = false;
    if (b.SelectionMode == 1 && b.ColumnBlock && b.AnchorLine != b.CurLine) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine);
        columns = true;
        // A block of zero width has no columns to sort by.
        if (std::min(b.AnchorCol, b.CurCol) >= std::max(b.AnchorCol, b.CurCol))
            return;
    } else if (b.SelectionMode == 1 && b.AnchorLine != b.CurLine) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine);
        // A selection that ends at column 0 holds nothing of its last line, so that line is not
        // sorted.
        if ((last == b.CurLine ? b.CurCol : b.AnchorCol) == 0)
            --last;
    } else {
        // A selection within one line also ends up here, and the whole text is sorted.
        while (last > 0 && IsBlank(LineOf(b, last)))
            --last;
    }
    if (last - first < 1)
        return;
    // The list holds copies: the dialog pumps messages, and the lines may change meanwhile.
    std::unique_ptr<WordList> list = WordList::Init();
    if (!list || !list->InsertGap(0, last - first + 1))
        return;
    b.TableOnly = true;
    bool copied = true;
    // Empty lines leave their entry unset, which is why a null text is stored as "" when the lines
    // are written back. A failed copy ends the loop, and then neither the sort nor the storing
    // happens.
    for (LONG line = first; line <= last && copied; ++line)
        if (const char* text = b.GetLineText(line); text && *text)
            copied = list->SetString(line - first, text, false);
    b.TableOnly = false;
    list->ColumnSort = columns;
    list->FirstColumn = std::min(b.AnchorCol, b.CurCol);
    list->LastColumn = std::max(b.AnchorCol, b.CurCol);
    if (copied && sort(*list)) {
        // Straight from the list into the lines: it keeps its texts until every line is stored.
        b.PutLine(b.CurLine, b.LineBuffer);
        // The group opens only after the sort was confirmed, so a cancelled dialog adds no group
        // to the undo history.
        b.BeginLineUndo();
        b.TableOnly = true;
        for (LONG line = first; line <= last; ++line) {
            // The texts are read in their new order, scattered over memory: ask for the ones
            // a few lines on early.
            __builtin_prefetch(list->Get(line - first + 8));
            const char* sorted = list->Get(line - first);
            b.PutLine(line, sorted ? sorted : "");
        }
        b.TableOnly = false;
        b.LoadLine(b.CurLine);
        b.EndLineUndo();
    }
    list->Done();
}
