/*
 * Stores, reads, inserts and deletes lines through a sparse table of text pointers, in which a
 * missing block or a null slot is an empty line. Writers reach slots through GetLineSlot or
 * EnsureBlocks, which allocate blocks; readers use FindLineSlot, which does not. PutLine and
 * PutLineLen both end in StoreLine, which skips unchanged text and offers the replaced text to the
 * undo log. InsertLines and DeleteLines shift pointers, not texts. None of these refreshes
 * LineBuffer or moves the caret, so after a change that touches the caret line LoadLine has to be
 * called.
 */
#include "editor/TextBuffer.h"

#include "core/services/MessageBoxes.h"
#include "editor/BufferSettings.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstring>

DWORD LastTextChangeTime = 0;

// The lowest level: the texts of 256 consecutive lines. The texts belong to heap_, not to the
// block.
struct TextBuffer::SlotBlock {
    char* Slots[256];
};

// Covers 256 x 256 = 65536 lines; the 256 entries of Directory reach 16777216, above MaxLineCount.
struct TextBuffer::MiddleBlock {
    SlotBlock* Blocks[256];
};

namespace {
// Set when a table block could not be allocated and its message was passed on; cleared by
// the next block that can be allocated, so one failure does not bring a box per line.
bool tableMessageShown = false;
// Handed out when a block is missing: it reads as an empty line and nothing is stored in it.
char* placeholderSlot = nullptr;

constexpr int HighIndex(LONG n) { return (n >> 16) & 0xFF; }
constexpr int MiddleIndex(LONG n) { return (n >> 8) & 0xFF; }
constexpr int SlotIndex(LONG n) { return n & 0xFF; }

template <class Block>
Block* NewTableBlock()
{
    CheckLowMemory();
    auto* block = static_cast<Block*>(AllocateBlock(sizeof(Block)));
    // Zeroing makes each pointer null, which the lookups read as "no block" or "empty line".
    if (block)
        std::memset(block, 0, sizeof(Block));
    return block;
}

void ReportTableFailure(const char* text)
{
    if (!tableMessageShown)
        ShowFatalError(text);
    tableMessageShown = true;
}
}

void InitTextBufferUnit()
{
    tableMessageShown = false;
    placeholderSlot = nullptr;
}

bool IsBlankText(const char* text)
{
    if (!text)
        return true;
    while (*text == ' ')
        ++text;
    return *text == '\0';
}

TextBuffer::TextBuffer(HWND owner, LONG maxLineLength)
    : MaxLineLength(std::clamp<LONG>(maxLineLength, 1, DefaultMaxLineLength)), OwnerWindow(owner)
{
    LastTextChangeTime = GetCurrentTime();
    LoadLine(0);
}

TextBuffer::~TextBuffer()
{
    ClearUndo();
    // From here on TrimEmptyTail does nothing.
    Closing = true;
    // The line texts go with heap_; only the table blocks are freed here.
    for (MiddleBlock*& middle : Directory) {
        if (!middle)
            continue;
        for (SlotBlock* block : middle->Blocks)
            FreeBlock(block);
        FreeBlock(middle);
        middle = nullptr;
    }
}

void TextBuffer::MarkChanged()
{
    ChangeBits = 4;
    LastTextChangeTime = GetCurrentTime();
}

// Creates the missing blocks on the way to the slot. A bad line number or a failed allocation
// gives the shared placeholder, so a caller must compare with it before storing anything.
char** TextBuffer::GetLineSlot(LONG n)
{
    if (n < 0 || n > MaxLines)
        return &placeholderSlot;
    // A reference into Directory, so that the new block is entered in the table by the assignment
    // below.
    MiddleBlock*& middle = Directory[HighIndex(n)];
    if (!middle) {
        middle = NewTableBlock<MiddleBlock>();
        if (!middle) {
            ReportTableFailure("Out of Memory: Cannot Initialize High Text Segment.");
            return &placeholderSlot;
        }
        tableMessageShown = false;
    }
    SlotBlock*& block = middle->Blocks[MiddleIndex(n)];
    if (!block) {
        block = NewTableBlock<SlotBlock>();
        if (!block) {
            ReportTableFailure("Out of Memory: Cannot Initialize Low Text Segment.");
            return &placeholderSlot;
        }
        tableMessageShown = false;
    }
    return &block->Slots[SlotIndex(n)];
}

bool TextBuffer::IsRealSlot(char** slot) { return slot != &placeholderSlot; }

// The lookup for reading: it allocates nothing, so asking for a line does not grow the table.
char** TextBuffer::FindLineSlot(LONG n) const
{
    if (n < 0 || n > MaxLines)
        return nullptr;
    const MiddleBlock* middle = Directory[HighIndex(n)];
    if (!middle)
        return nullptr;
    SlotBlock* block = middle->Blocks[MiddleIndex(n)];
    return block ? &block->Slots[SlotIndex(n)] : nullptr;
}

// An empty line may come back as null from the table or as "" from LineBuffer; callers have to
// allow for both.
const char* TextBuffer::GetLineText(LONG n) const
{
    if (n == CurLine && !TableOnly)
        return LineBuffer;
    char** slot = FindLineSlot(n);
    return slot ? *slot : nullptr;
}

// Copies the stored line over LineBuffer, so unstored edits there are lost. It sets BufferedLine
// but not CurLine. A number out of range is clamped and that line is still loaded, with false as
// the result.
bool TextBuffer::LoadLine(LONG n)
{
    LONG line = std::clamp<LONG>(n, 0, MaxLines);
    char** slot = FindLineSlot(line);
    const char* text = slot ? *slot : nullptr;
    // Stops one short of the buffer's size to leave room for the terminator.
    std::size_t length = text ? strnlen(text, LineBufferSize - 1) : 0;
    std::memcpy(LineBuffer, text ? text : "", length);
    LineBuffer[length] = '\0';
    CurLen = static_cast<LONG>(length);
    BufferedLine = line;
    return line == n;
}

// With trimming on, "ab" followed by two blanks gives 2; null gives 0.
LONG TextBuffer::TrimLineText(const char* text) const
{
    LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
    if (!TrimLinesOn())
        return length;
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return std::min(length, MaxLineLength);
}

// The caller's text is never changed: trimming only shortens the length that is stored, so
// a constant, another line's text or the line's own stored text can be passed safely.
bool TextBuffer::PutLine(LONG n, const char* text)
{
    if (n < 0 || n > MaxLines)
        return false;
    return StoreLine(n, text, TrimLineText(text), true);
}

// Takes at most length characters, so the text need not be terminated there; an earlier NUL ends
// it, and a negative length counts as 0. Unlike PutLine it leaves LineStored alone.
bool TextBuffer::PutLineLen(LONG n, const char* text, LONG length)
{
    if (n < 0 || n > MaxLines)
        return false;
    LONG stored = text ? static_cast<LONG>(strnlen(text, std::max<LONG>(length, 0))) : 0;
    if (TrimLinesOn())
        while (stored > 0 && text[stored - 1] == ' ')
            --stored;
    return StoreLine(n, text, stored, false);
}

bool TextBuffer::StoreLine(LONG n, const char* text, LONG length, bool markStored)
{
    char** slot = GetLineSlot(n);
    if (slot != &placeholderSlot) {
        const char* old = *slot;
        // An empty line is kept as a null slot, so length 0 differs only from an existing text.
        // Otherwise the terminator is tested as well: old "abcd" and new "abc" agree in 3
        // characters, but old[3] is not NUL. Equal text brings no undo record and no change mark.
        bool differs = length == 0 ? old != nullptr
                                   : !old || std::strncmp(old, text, length) != 0 || old[length] != '\0';
        if (differs) {
            if (markStored)
                LineStored = true;
            MarkChanged();
            // The copy is made before the old text goes: the text may be that very text.
            char* copy = nullptr;
            if (length > 0) {
                LongestLine = std::max(LongestLine, length);
                CheckLowMemory();
                copy = heap_.Copy(text, static_cast<std::size_t>(length));
            }
            if (ShouldRecord(UndoCode::LinesReplaced)) {
                UndoRecord* record = OpenUndoRecord(UndoCode::LinesReplaced);
                // A record that accepts the old text becomes its owner; the slot is nulled so that
                // the Free below does not release it.
                if (record && SaveLineText(record, n, *slot))
                    *slot = nullptr;
            } else {
                CloseTypingRun();
            }
            heap_.Free(*slot);
            *slot = copy;
            if (length > 0 && !copy)
                ShowFatalError("Out of Memory: Cannot Update the Line.");
        }
    }
    if (n >= LineCount && length > 0)
        LineCount = std::min(n + 1, MaxLines);
    CheckLowMemory();
    return true;
}

bool TextBuffer::EnsureBlocks(LONG first, LONG last)
{
    first = std::max<LONG>(first, 0) & ~0xFF;
    last = std::min(last, MaxLines);
    for (LONG line = first; line <= last; line += 256)
        if (GetLineSlot(line) == &placeholderSlot)
            return false;
    return true;
}

// Moves slot contents like memmove, block by block; the blocks of both ranges exist.
void TextBuffer::MoveSlots(LONG from, LONG to, LONG count)
{
    if (count <= 0 || from == to)
        return;
    // Moving to higher numbers works from the end backwards, so that no slot is overwritten before
    // it has been read.
    if (to > from) {
        LONG sourceEnd = from + count, targetEnd = to + count;
        while (count > 0) {
            LONG source = sourceEnd - 1, target = targetEnd - 1;
            LONG chunk = std::min({count, SlotIndex(source) + 1, SlotIndex(target) + 1});
            std::memmove(FindLineSlot(target) - (chunk - 1), FindLineSlot(source) - (chunk - 1),
                         static_cast<std::size_t>(chunk) * sizeof(char*));
            sourceEnd -= chunk;
            targetEnd -= chunk;
            count -= chunk;
        }
        return;
    }
    while (count > 0) {
        LONG chunk = std::min({count, 256 - SlotIndex(from), 256 - SlotIndex(to)});
        std::memmove(FindLineSlot(to), FindLineSlot(from), static_cast<std::size_t>(chunk) * sizeof(char*));
        from += chunk;
        to += chunk;
        count -= chunk;
    }
}

// Nulls slots without freeing them; a missing block already reads as empty lines.
void TextBuffer::ClearSlots(LONG first, LONG count)
{
    while (count > 0) {
        LONG chunk = std::min(count, 256 - SlotIndex(first));
        if (char** slot = FindLineSlot(first))
            std::memset(slot, 0, static_cast<std::size_t>(chunk) * sizeof(char*));
        first += chunk;
        count -= chunk;
    }
}

bool TextBuffer::InsertLines(LONG n, LONG count)
{
    if (count <= 0)
        return true;
    n = std::clamp<LONG>(n, 0, LineCount);
    // Replaying an undo restores lines the document held before, up to the table's last line.
    bool replaying = (UndoFlags & UndoReplaying) != 0;
    // Added in 64 bits, so a huge count cannot overflow before the limit is tested.
    std::int64_t lines = std::int64_t(LineCount) + count;
    if (replaying ? lines > MaxLines : lines >= MaxLines) {
        ShowTooManyLines();
        if (replaying)
            TrimmedBytes += UndoRecordBytes;  // the text no longer follows the log exactly
        return false;
    }
    bool moves = LineCount > 0 || CurLen > 0;
    // All blocks are made before anything is recorded or moved, so a failed allocation leaves the
    // lines in place; MoveSlots also relies on them, as it does not test for null.
    if (moves && !EnsureBlocks(n, LineCount + count))
        return false;
    // One empty line records nothing, except in a replay, whose record must become its inverse.
    if ((moves || replaying) && ShouldRecord(UndoCode::LinesInserted)) {
        if (UndoRecord* record = OpenUndoRecord(UndoCode::LinesInserted)) {
            record->Pos = n;
            record->Count = count;
        }
    }
    if (moves)
        MoveSlots(n, n + count, LineCount - n + 1);
    // The old slots still hold pointers that now belong to the moved lines. They are nulled, not
    // freed, or two lines would share one text.
    ClearSlots(n, count);
    MarkChanged();
    LineCount += count;
    return true;
}

void TextBuffer::DeleteLines(LONG n, LONG count)
{
    if (n < 0 || n >= LineCount)
        return;
    // A count reaching past the end is cut so that line LineCount stays.
    count = static_cast<LONG>(std::min<std::int64_t>(count, LineCount - n));
    if (count <= 0 || !EnsureBlocks(n, LineCount))
        return;
    UndoRecord* record = nullptr;
    if (ShouldRecord(UndoCode::LinesDeleted)) {
        record = OpenUndoRecord(UndoCode::LinesDeleted);
        if (record) {
            record->Pos = n;
            record->Count = count;
        }
    }
    MarkChanged();
    for (LONG i = n; i < n + count; ++i) {
        char** slot = FindLineSlot(i);
        if (!*slot)
            continue;
        // Each text ends up with one owner: the undo record if it accepts it, otherwise it is
        // freed. ShouldRecord is asked again for every line, so the answer may change on the way.
        if (!(record && ShouldRecord(UndoCode::LinesDeleted) && SaveLineText(record, i, *slot)))
            heap_.Free(*slot);
        *slot = nullptr;
    }
    LONG oldCount = LineCount;
    LineCount -= count;
    MoveSlots(n + count, n, oldCount - (n + count) + 1);
    ClearSlots(LineCount + 1, count);
}

void TextBuffer::TrimEmptyTail()
{
    if (Closing || !TrimFilesOn())
        return;
    const char* last = GetLineText(LineCount);
    // Text on the line after the last line end stops the trimming altogether.
    if (!last || !*last) {
        // Only null slots are passed, so there is nothing to free and lowering LineCount is
        // enough. A stored line of blanks ends the loop.
        while (LineCount > 0) {
            char** slot = FindLineSlot(LineCount - 1);
            if (slot && *slot)
                break;
            --LineCount;
        }
    }
    // A caret beyond the new end goes to the start of the last line, and LineBuffer is loaded to
    // match.
    if (CurLine > LineCount) {
        CurLine = LineCount;
        CurCol = 0;
        LoadLine(LineCount);
    }
}

LONG TextBuffer::GetColumnRange() const
{
    // CurLen and CurCol count because the line being edited may be longer than any stored one, or
    // the caret may stand past its text. Values of 40, 60 and 55 give 59; an empty document gives
    // 1.
    return std::max<LONG>(std::max({CurLen, CurCol, LongestLine}) - 1, 1);
}

WORD TextBuffer::GetLineEndMode() const
{
    return KeepOwnLineEnds ? LineEndMode : DefaultLineEndMode();
}
