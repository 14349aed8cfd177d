/*
 * Turns document lines into flat text and flat text back into lines. SelectionText and WholeText
 * gather columns line by line through StreamText and AppendColumns, and NewTextBlock puts such a
 * string into a global block. The other way, BlockText copies a block's text out, and PasteText
 * splits it with SplitPieces before choosing PasteColumnBlock or PasteStream. Both of these build
 * and measure the finished lines before they open the undo bracket, so a line that is too long
 * leaves the document as it was. They then write to the line table and reload LineBuffer from it.
 */
#include "editor/TextBlockTransfer.h"

#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "winapi/kernel/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The line end the document's mode selects; a mode above 3 falls back to CR LF.
std::string_view LineEnd(const TextBuffer& b)
{
    static const char* const ends[4] = {"\r\n", "\n\r", "\r", "\n"};
    WORD mode = b.GetLineEndMode();
    return ends[mode < 4 ? mode : 0];
}

// The view points into the buffer's own storage, so it must be used before the next change of the
// text. An empty slot (null) becomes an empty view.
std::string_view LineOf(const TextBuffer& b, LONG line)
{
    const char* t = b.GetLineText(line);
    return t ? std::string_view(t) : std::string_view();
}

// Columns start..end-1 of the text, with blanks where the text is shorter.
void AppendColumns(std::string& out, std::string_view text, LONG start, LONG end)
{
    // "abc" with columns 1 to 5 gives "bc" and two blanks.
    for (LONG c = std::max<LONG>(start, 0); c < end; ++c)
        out += static_cast<std::size_t>(c) < text.size() ? text[static_cast<std::size_t>(c)] : ' ';
}

// From (first, startCol) to (last, endCol); columns past the end of the last line are blanks.
std::string StreamText(const TextBuffer& b, LONG first, LONG startCol, LONG last, LONG endCol)
{
    std::string out;
    const std::string_view end = LineEnd(b);
    for (LONG line = first; line <= last; ++line) {
        std::string_view text = LineOf(b, line);
        // The line end goes before every line but the first, so none follows the last one.
        if (line > first)
            out += end;
        const LONG from = line == first ? startCol : 0;
        // When the selection starts beyond the end of the first line, the range is empty: startCol
        // 8 on a line of 5 characters gives 8 to 8, and no blanks are added.
        const LONG to = line == last ? endCol : std::max<LONG>(from, static_cast<LONG>(text.size()));
        AppendColumns(out, text, from, to);
    }
    return out;
}

// SplitPieces puts in one empty line at the start, so Lines is never empty and front() and back()
// can be used without a test.
struct Pieces {
    std::vector<std::string> Lines;  // Lines.size() - 1 line ends (or forced breaks) between them
    bool Cut = false;                // a piece reached the line limit and went on as the next
};

// Splits the text into the lines of a paste: ReadPasteLine's rules over the whole text.
Pieces SplitPieces(const TextBuffer& b, std::string_view text)
{
    const ConversionTableSet* conversion = Settings.ConversionTableSet.get();
    const TabSettings* tabs = Settings.TabSettings.get();
    const bool strict = conversion && conversion->StrictEolnMatching;
    const std::string_view own = LineEnd(b);
    // One below MaxLineLength, because both paste functions refuse a line that reaches it: with
    // 11111 a piece holds at most 11110 characters.
    const LONG limit = std::max<LONG>(b.MaxLineLength - 1, 1);
    const LONG tabLength = tabs ? std::clamp<LONG>(tabs->TabLength, 1, 99) : 1;
    Pieces p;
    p.Lines.emplace_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::size_t endLength = 0;
        if (strict) {
            // In strict matching a CR or LF that is not part of the document's own line end falls
            // through and stays in the line as an ordinary character.
            if (text.substr(i, own.size()) == own)
                endLength = own.size();
        } else if (c == '\r' || c == '\n') {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // Two different characters are one line end, two equal ones are two: CR LF gives one
            // break, LF LF gives two and so an empty line between them.
            endLength = (next == '\r' || next == '\n') && next != c ? 2 : 1;
        }
        if (endLength) {
            p.Lines.emplace_back();
            // The loop's own increment passes the last character of the line end.
            i += endLength - 1;
            continue;
        }
        std::string& line = p.Lines.back();
        // Tested before a character is added, so a line of exactly the limit followed by a line
        // end is not cut and brings no extra empty line.
        if (static_cast<LONG>(line.size()) >= limit) {
            p.Cut = true;
            p.Lines.emplace_back();
        }
        // Fetched again because emplace_back may have moved the strings, which leaves the
        // reference `line` invalid.
        std::string& piece = p.Lines.back();
        if (c != '\t' || (tabs && tabs->DisplayTabs)) {
            piece += c;
        } else if (!(tabs && tabs->IgnoreTabs)) {
            // With AlignTabs the blanks reach the next tab stop of the piece: at tab length 4 and
            // 6 characters so far, 4 - 6 % 4 = 2 blanks.
            LONG width = tabs && tabs->AlignTabs ? tabLength - static_cast<LONG>(piece.size()) % tabLength : tabLength;
            // A tab at the limit is shortened; its remaining blanks are not carried to the next
            // piece.
            width = std::min<LONG>(width, limit - static_cast<LONG>(piece.size()));
            piece.append(static_cast<std::size_t>(std::max<LONG>(width, 0)), ' ');
        }
    }
    return p;
}

bool MoveAfterPaste() { return Settings.Preferences && Settings.Preferences->MoveAfterPaste; }

// Inserts piece i at the caret column of line first + i and leaves the pasted rectangle selected.
LONG PasteColumnBlock(TextBuffer& b, const Pieces& p)
{
    const LONG col = b.CurCol, first = b.CurLine;
    const LONG count = static_cast<LONG>(p.Lines.size());
    std::vector<std::string> changed;
    for (LONG i = 0; i < count; ++i) {
        // Lines past the document's end count as empty and are padded with blanks up to the caret
        // column.
        std::string text(first + i <= b.LineCount ? LineOf(b, first + i) : std::string_view());
        if (static_cast<LONG>(text.size()) < col)
            text.resize(static_cast<std::size_t>(col), ' ');
        text.insert(static_cast<std::size_t>(col), p.Lines[static_cast<std::size_t>(i)]);
        if (static_cast<LONG>(text.size()) >= b.MaxLineLength) {
            ShowLineTooLong();
            return -1;
        }
        changed.push_back(std::move(text));
    }
    StoreCaretLine(b);
    b.BeginLineUndo();
    // While this is set, GetLineText answers for the caret line from the table too, since
    // LineBuffer is out of date until LoadLine below.
    b.TableOnly = true;
    const LONG missing = first + count - 1 - b.LineCount;
    if (missing > 0)
        b.InsertLines(b.LineCount, missing);
    for (LONG i = 0; i < count; ++i)
        b.PutLine(first + i, changed[static_cast<std::size_t>(i)].c_str());
    b.TableOnly = false;
    const LONG width = static_cast<LONG>(p.Lines.front().size());
    b.SelectionMode = 1;
    if (MoveAfterPaste()) {
        b.AnchorCol = col;
        b.AnchorLine = first;
        b.CurLine = first + count - 1;
        b.CurCol = col + width;
    } else {
        b.AnchorCol = col + width;
        b.AnchorLine = first + count - 1;
    }
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    return count - 1;
}

// Splits the caret line at the caret, putting the first piece after the head and the tail after
// the last piece. "Hello" at column 2 with pieces "X" and "Y" becomes "HeX" and "Yllo".
LONG PasteStream(TextBuffer& b, const Pieces& p)
{
    const LONG col = b.CurCol, line = b.CurLine;
    // Read from LineBuffer, because edits of the caret line may not have reached the table yet.
    std::string current(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
    if (static_cast<LONG>(current.size()) < col)
        current.resize(static_cast<std::size_t>(col), ' ');
    const std::string head = current.substr(0, static_cast<std::size_t>(col));
    const std::string tail = current.substr(static_cast<std::size_t>(col));
    std::vector<std::string> lines(p.Lines.begin(), p.Lines.end());
    lines.front().insert(0, head);
    const std::size_t lastPieceLength = lines.back().size();
    lines.back() += tail;
    for (const std::string& text : lines) {
        // A piece within the limit can still be too long once the head or tail is joined to it.
        if (static_cast<LONG>(text.size()) >= b.MaxLineLength) {
            ShowLineTooLong();
            return -1;
        }
    }
    const LONG added = static_cast<LONG>(lines.size()) - 1;
    StoreCaretLine(b);
    b.BeginLineUndo();
    b.TableOnly = true;
    // The new lines go below the caret line, which is itself overwritten by the first PutLine. On
    // failure the undo bracket still has to be closed and the caret line loaded again.
    if (added > 0 && !b.InsertLines(line + 1, added)) {
        b.TableOnly = false;
        b.LoadLine(b.CurLine);
        b.EndLineUndo();
        return -1;
    }
    for (LONG i = 0; i <= added; ++i)
        b.PutLine(line + i, lines[static_cast<std::size_t>(i)].c_str());
    b.TableOnly = false;
    if (MoveAfterPaste()) {
        b.CurLine = line + added;
        b.CurCol = static_cast<LONG>(added > 0 ? lastPieceLength : head.size() + lastPieceLength);
    }
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    return added;
}

}  // namespace

std::string SelectionText(const TextBuffer& b)
{
    std::string out;
    if (b.SelectionMode != 1)
        return out;
    const std::string_view end = LineEnd(b);
    const LONG first = std::min(b.CurLine, b.AnchorLine), last = std::max(b.CurLine, b.AnchorLine);
    // A column block within a single line is handled as a stream, so no line end follows it.
    if (b.ColumnBlock && b.AnchorLine != b.CurLine) {
        const LONG left = std::min(b.CurCol, b.AnchorCol), right = std::max(b.CurCol, b.AnchorCol);
        for (LONG line = first; line <= last; ++line) {
            AppendColumns(out, LineOf(b, line), left, right);
            out += end;
        }
        return out;
    }
    bool anchorFirst = b.AnchorLine < b.CurLine || (b.AnchorLine == b.CurLine && b.AnchorCol < b.CurCol);
    return StreamText(b, first, anchorFirst ? b.AnchorCol : b.CurCol, last, anchorFirst ? b.CurCol : b.AnchorCol);
}

// The line after the last line end is empty but for text typed there, which is kept.
std::string WholeText(const TextBuffer& b)
{
    return StreamText(b, 0, 0, b.LineCount, static_cast<LONG>(LineOf(b, b.LineCount).size()));
}

std::string BlockText(HGLOBAL block)
{
    std::string text;
    const DWORD size = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p)
        return text;
    // Copied before the unlock, after which the pointer may no longer be used.
    text.assign(p, strnlen(p, size));
    GlobalUnlock(block);
    return text;
}

// The caller owns the returned block.
HGLOBAL NewTextBlock(std::string_view text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (!block) {
        ShowWarning("Error Allocating Global Memory.");
        return 0;
    }
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        // Nobody else has the handle yet, so it is freed here or lost.
        GlobalFree(block);
        ShowWarning("Error Locking Global Memory.");
        return 0;
    }
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

LONG PasteText(TextBuffer& b, std::string_view text)
{
    if (text.empty())
        return -1;
    Pieces p = SplitPieces(b, text);
    const LONG breaks = static_cast<LONG>(p.Lines.size()) - 1;
    // Only a warning: the paste goes on with the cut lines.
    if (p.Cut)
        ShowWarning("Warning: Lines too Long - FORMATTED?!");
    // Summed in 64 bits. With MaxLines 16000000 and 15999990 lines, 9 breaks pass and 10 are
    // refused, the same bound InsertLines applies outside a replay.
    if (std::int64_t(b.LineCount) + breaks >= b.MaxLines) {
        ShowTooManyLines();
        return -1;
    }
    return b.ColumnBlock ? PasteColumnBlock(b, p) : PasteStream(b, p);
}
