// Moving text between a document and a CF_TEXT block: copying, cutting and appending the
// selection (to the clipboard or into a block for the caller), and pasting a block or the
// clipboard's text. Lines in a block are separated by the document's own line end; a column
// block ends every line, the last one included, with it.
//
// A paste is sized before anything changes: no piece may make a line reach the line-length
// limit, together with the text it joins on the caret line, so a long text is broken into
// more lines (and the user warned) instead of being partly refused; a paste that would pass
// the line limit of the document, or a column paste that does not fit its lines, changes
// nothing. The clipboard is opened before a cut deletes anything, so a cut whose text cannot
// reach the clipboard leaves the document as it was.
#include "editor/TextBuffer.h"

#include "core/services/Busy.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TabSettings.h"
#include "core/text/ConversionTableSet.h"
#include "editor/CaretMoves.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char LinesTooLong[] = "Warning: Lines too Long - FORMATTED?!";
constexpr char CannotOpenClipboard[] = "Error Opening the Clipboard.";

const char* LineEndText(WORD mode)
{
    switch (mode) {
    case 1: return "\n\r";
    case 2: return "\r";
    case 3: return "\n";
    default: return "\r\n";
    }
}

bool StrictLineEnds() { return Settings.ConversionTableSet && Settings.ConversionTableSet->StrictEolnMatching; }
bool MoveAfterPaste() { return Settings.Preferences && Settings.Preferences->MoveAfterPaste; }

LONG LengthOf(const char* text) { return text ? static_cast<LONG>(std::strlen(text)) : 0; }

// The text of a block, as far as its NUL or its size.
struct LockedText {
    explicit LockedText(HGLOBAL block) : Block(block)
    {
        Text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        Size = Text ? static_cast<std::size_t>(GlobalSize(block)) : 0;
    }
    ~LockedText()
    {
        if (Text)
            GlobalUnlock(Block);
    }
    LockedText(const LockedText&) = delete;
    LockedText& operator=(const LockedText&) = delete;
    HGLOBAL Block;
    const char* Text = nullptr;
    std::size_t Size = 0;
};

// A piece of pasted text: where it starts in the collected text and how long it is.
struct Piece {
    std::size_t Start = 0;
    LONG Length = 0;
};

// Splits a piece so that its first part holds at most `first` characters, its last part at
// most `last` and every other part at most `middle`. True when it had to be split.
bool Rechunk(const Piece& piece, LONG first, LONG middle, LONG last, bool isFirst, bool isLast, std::vector<Piece>& out)
{
    std::size_t start = piece.Start;
    LONG remaining = piece.Length;
    bool split = false;
    bool atFirst = isFirst;
    for (;;) {
        LONG cap = atFirst ? first : middle;
        bool fitsHere = remaining <= cap && (!isLast || remaining <= last);
        if (fitsHere) {
            out.push_back({start, remaining});
            return split;
        }
        LONG take = std::min(cap, remaining);
        if (isLast && remaining > last && remaining - last <= cap)
            take = remaining - last;  // the rest fills the last line together with its text
        out.push_back({start, take});
        start += static_cast<std::size_t>(take);
        remaining -= take;
        atFirst = false;
        split = true;
    }
}

}  // namespace

int TextBuffer::ReadPasteLine(const char* text, std::size_t size, std::size_t& pos, LONG& length, LONG limit)
{
    const bool strict = StrictLineEnds();
    const char* ending = LineEndText(GetLineEndMode());
    const std::size_t endingLength = std::strlen(ending);
    const TabSettings* tabs = Settings.TabSettings.get();
    const LONG tabLength = tabs ? std::max<LONG>(1, tabs->TabLength) : 8;
    length = 0;
    auto lineEndAt = [&](std::size_t p) -> std::size_t {  // the length of a line end at p, or 0
        char c = text[p];
        if (strict) {
            if (p + endingLength <= size && std::memcmp(text + p, ending, endingLength) == 0)
                return endingLength;
            return 0;
        }
        if (c != '\r' && c != '\n')
            return 0;
        if (p + 1 < size && (text[p + 1] == '\r' || text[p + 1] == '\n') && text[p + 1] != c)
            return 2;
        return 1;
    };
    while (pos < size && text[pos] != '\0') {
        if (std::size_t end = lineEndAt(pos)) {
            pos += end;
            WorkBuffer[length] = '\0';
            return 1;
        }
        char c = text[pos];
        if (c == '\t') {
            LONG blanks = 0;
            bool keep = false;
            if (tabs && tabs->IgnoreTabs)
                blanks = 0;
            else if (tabs && tabs->DisplayTabs)
                keep = true;
            else
                blanks = (tabs && tabs->AlignTabs) ? tabLength - length % tabLength : tabLength;
            LONG needed = keep ? 1 : blanks;
            if (needed > 0 && length + needed > limit) {
                // The TAB starts the next piece, unless the piece is still empty.
                if (length > 0) {
                    WorkBuffer[length] = '\0';
                    return -1;
                }
                blanks = std::min(blanks, limit);
            }
            ++TabsPasted;
            ++pos;
            if (keep) {
                WorkBuffer[length++] = '\t';
            } else {
                std::memset(WorkBuffer + length, ' ', static_cast<std::size_t>(blanks));
                length += blanks;
            }
            continue;
        }
        if (length >= limit) {
            WorkBuffer[length] = '\0';
            return -1;
        }
        WorkBuffer[length++] = c;
        ++pos;
    }
    WorkBuffer[length] = '\0';
    return 0;
}

LONG TextBuffer::Paste(HGLOBAL given)
{
    BusyPhase busy;
    bool opened = false;
    HGLOBAL block = given;
    if (!block) {
        if (!OpenClipboard(OwnerWindow)) {
            ShowWarning(CannotOpenClipboard);
            return -1;
        }
        opened = true;
        block = GetClipboardData(CF_TEXT);
    }
    struct CloseAtEnd {
        bool Open;
        ~CloseAtEnd()
        {
            if (Open)
                CloseClipboard();
        }
    } closer{opened};
    LockedText source(block);
    if (!source.Text || source.Size == 0 || source.Text[0] == '\0')
        return -1;

    // The counting pass: every piece at most one character below the line limit, the first
    // of a stream together with the text before the caret.
    StoreCaretLine(*this);
    const LONG longest = std::max<LONG>(1, MaxLineLength - 1);
    const LONG firstLimit = ColumnBlock ? longest : std::max<LONG>(1, longest - CurCol);
    std::string collected;
    std::vector<Piece> pieces;
    bool cut = false;
    std::size_t pos = 0;
    for (;;) {
        LONG length = 0;
        int ended = ReadPasteLine(source.Text, source.Size, pos, length, pieces.empty() ? firstLimit : longest);
        pieces.push_back({collected.size(), length});
        collected.append(WorkBuffer, static_cast<std::size_t>(length));
        if (ended < 0)
            cut = true;
        if (ended == 0)
            break;
    }

    const LONG col = CurCol, line = CurLine;
    if (ColumnBlock) {
        // A column copy ends its last line too: that empty rest is no line of the block.
        if (pieces.size() > 1 && pieces.back().Length == 0)
            pieces.pop_back();
        LONG count = static_cast<LONG>(pieces.size());
        if (std::int64_t(LineCount) + count - 1 >= MaxLines) {
            ShowTooManyLines();
            return -1;
        }
        for (LONG i = 0; i < count; ++i) {
            LONG existing = line + i <= LineCount ? LengthOf(GetLineText(line + i)) : 0;
            if (pieces[static_cast<std::size_t>(i)].Length > 0
                && std::max(existing, col) + pieces[static_cast<std::size_t>(i)].Length >= MaxLineLength) {
                ShowLineTooLong();
                return -1;
            }
        }
        if (cut)
            ShowWarning(LinesTooLong);
        CloseUndoRecord();
        BeginLineUndo();
        for (LONG i = 0; i < count; ++i) {
            LONG target = line + i;
            if (target > LineCount)
                InsertLines(LineCount, target - LineCount);
            StoreCaretLine(*this);
            CurLine = target;
            LoadLine(target);
            const Piece& p = pieces[static_cast<std::size_t>(i)];
            if (p.Length > 0)
                InsertText(col, p.Length, collected.data() + p.Start);
            StoreCaretLine(*this);
        }
        LONG width = pieces.front().Length;
        LONG lastLine = line + count - 1;
        if (MoveAfterPaste()) {
            AnchorCol = col;
            AnchorLine = line;
            CurLine = lastLine;
            CurCol = col + width;
        } else {
            AnchorCol = col + width;
            AnchorLine = lastLine;
            CurLine = line;
            CurCol = col;
        }
        LoadLine(CurLine);
        SelectionMode = 1;
        PaintedEndCol = CurCol;
        PaintedEndLine = CurLine;
        NoteCaretAfterEdit();
        CloseUndoRecord();
        EndLineUndo();
        return count - 1;
    }

    // Stream: the first piece joins the text before the caret, the last the text after it.
    const LONG head = col;
    const LONG tail = col < CurLen ? CurLen - col : 0;
    const LONG firstRoom = std::max<LONG>(0, longest - head);
    const LONG lastRoom = std::max<LONG>(0, longest - tail);
    std::vector<Piece> fitted;
    fitted.reserve(pieces.size());
    if (pieces.size() == 1) {
        const Piece& only = pieces.front();
        if (std::max(CurLen, col) + only.Length <= longest)
            fitted.push_back(only);
        else
            cut |= Rechunk(only, firstRoom, longest, lastRoom, true, true, fitted);
    } else {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            bool isFirst = i == 0, isLast = i + 1 == pieces.size();
            if (isFirst || isLast)
                cut |= Rechunk(pieces[i], firstRoom, longest, lastRoom, isFirst, isLast, fitted);
            else
                fitted.push_back(pieces[i]);
        }
    }
    const LONG count = static_cast<LONG>(fitted.size()) - 1;
    if (cut)
        ShowWarning(LinesTooLong);
    if (std::int64_t(LineCount) + count >= MaxLines) {
        ShowTooManyLines();
        return -1;
    }
    CloseUndoRecord();
    BeginUndoGroup();
    const Piece& first = fitted.front();
    if (count == 0) {
        if (first.Length > 0)
            InsertText(col, first.Length, collected.data() + first.Start);
        CurCol = MoveAfterPaste() ? col + first.Length : col;
    } else {
        const Piece& last = fitted.back();
        SplitLine();  // the caret is on the second half now, at column 0
        if (last.Length > 0)
            InsertText(0, last.Length, collected.data() + last.Start);
        StoreCaretLine(*this);
        CurLine = line;
        LoadLine(line);
        if (first.Length > 0)
            InsertText(col, first.Length, collected.data() + first.Start);
        StoreCaretLine(*this);
        if (count > 1) {
            InsertLines(line + 1, count - 1);
            for (LONG i = 1; i < count; ++i) {
                const Piece& p = fitted[static_cast<std::size_t>(i)];
                PutLineLen(line + i, collected.data() + p.Start, p.Length);
            }
        }
        if (MoveAfterPaste()) {
            CurLine = line + count;
            LoadLine(CurLine);
            CurCol = last.Length;
        } else {
            CurCol = col;
        }
    }
    NoteCaretAfterEdit();
    CloseUndoRecord();
    EndUndoGroup();
    return count;
}

LONG TextBuffer::CutCopySelection(bool force, int flags, HGLOBAL* out)
{
    BusyPhase busy;
    const bool cut = (flags & 2) != 0, copy = (flags & 4) != 0, append = (flags & 8) != 0;
    if (flags == 1 && !force) {
        if (!out) {
            if (!OpenClipboard(OwnerWindow)) {
                ShowWarning(CannotOpenClipboard);
                return -1;
            }
            EmptyClipboard();
            CloseClipboard();
        }
        return -1;
    }
    if (SelectionMode != 1)
        return -1;
    StoreCaretLine(*this);
    const LONG first = std::min(CurLine, AnchorLine), last = std::max(CurLine, AnchorLine);
    const bool column = ColumnBlock != 0 && AnchorLine != CurLine;
    LONG startCol, endCol;  // a stream's start and end, a block's left and right column
    if (column || CurLine == AnchorLine) {
        startCol = std::min(CurCol, AnchorCol);
        endCol = std::max(CurCol, AnchorCol);
    } else if (CurLine < AnchorLine) {
        startCol = CurCol;
        endCol = AnchorCol;
    } else {
        startCol = AnchorCol;
        endCol = CurCol;
    }

    const bool toClipboard = copy && !out;
    if (toClipboard && !OpenClipboard(OwnerWindow)) {
        ShowWarning(CannotOpenClipboard);
        return -1;
    }
    struct CloseAtEnd {
        bool Open;
        ~CloseAtEnd()
        {
            if (Open)
                CloseClipboard();
        }
    } closer{toClipboard};

    if (copy) {
        const char* ending = LineEndText(GetLineEndMode());
        std::string text;
        if (append && toClipboard) {
            LockedText current(GetClipboardData(CF_TEXT));
            if (current.Text)
                text.assign(current.Text, strnlen(current.Text, current.Size));
        }
        TableOnly = true;
        if (column) {
            std::size_t width = static_cast<std::size_t>(endCol - startCol);
            text.reserve(text.size() + (width + std::strlen(ending)) * static_cast<std::size_t>(last - first + 1));
            for (LONG n = first; n <= last; ++n) {
                const char* t = GetLineText(n);
                LONG length = LengthOf(t);
                LONG from = std::min(startCol, length), to = std::min(endCol, length);
                if (to > from)
                    text.append(t + from, static_cast<std::size_t>(to - from));
                text.append(static_cast<std::size_t>(endCol - std::max(startCol, to)), ' ');
                text.append(ending);
            }
        } else {
            for (LONG n = first; n <= last; ++n) {
                const char* t = GetLineText(n);
                LONG length = LengthOf(t);
                LONG from = n == first ? std::min(startCol, length) : 0;
                LONG to = n == last ? std::min(endCol, length) : length;
                if (n != first)
                    text.append(ending);
                if (to > from)
                    text.append(t + from, static_cast<std::size_t>(to - from));
                // A selection that ends past its last line's text copies blanks up to its end.
                LONG textEnd = std::max(length, n == first ? startCol : 0);
                if (n == last && endCol > textEnd)
                    text.append(static_cast<std::size_t>(endCol - textEnd), ' ');
            }
        }
        TableOnly = false;
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        if (!handle) {
            ShowWarning("Error Allocating Global Memory.");
            return -1;
        }
        char* data = static_cast<char*>(GlobalLock(handle));
        if (!data) {
            GlobalFree(handle);
            ShowWarning("Error Locking Global Memory.");
            return -1;
        }
        std::memcpy(data, text.c_str(), text.size() + 1);
        GlobalUnlock(handle);
        if (out) {
            *out = handle;
        } else {
            if (flags & 1)
                EmptyClipboard();
            if (!SetClipboardData(CF_TEXT, handle))
                GlobalFree(handle);
        }
    }

    if (cut) {
        CloseUndoRecord();
        BeginLineUndo();
        if (column) {
            for (LONG n = first; n <= last; ++n) {
                CurLine = n;
                LoadLine(n);
                if (CurLen > startCol)
                    DeleteText(startCol, std::min(endCol, CurLen) - startCol);
                StoreCaretLine(*this);
            }
            CurLine = first;
            LoadLine(first);
        } else if (first == last) {
            CurLine = first;
            LoadLine(first);
            LONG stop = std::min(endCol, CurLen);
            if (stop > startCol)
                DeleteText(startCol, stop - startCol);
            StoreCaretLine(*this);
        } else {
            CurLine = last;
            LoadLine(last);
            DeleteText(0, std::min(endCol, CurLen));
            StoreCaretLine(*this);
            CurLine = first;
            LoadLine(first);
            if (CurLen > startCol)
                DeleteText(startCol, CurLen - startCol);
            StoreCaretLine(*this);
            if (last == LineCount && CurLen == 0) {
                // Up to the empty line after the last line end: the emptied first line goes
                // too, so no empty line is left before it.
                DeleteLines(first, last - first);
                CurLine = first;
                LoadLine(first);
            } else {
                if (last - first > 1)
                    DeleteLines(first + 1, last - first - 1);
                CurCol = startCol;
                JoinWithNext();
                StoreCaretLine(*this);
            }
        }
        CurCol = startCol;
        NoteCaretAfterEdit();
        CloseUndoRecord();
        EndLineUndo();
    }
    if (flags & 0x10)
        SelectionMode = 0;
    return last - first;
}
