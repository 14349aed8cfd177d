// Recording changes: the filter, records and their saved texts, typing runs, groups, the
// budget and the trimming of the oldest end. Undo and Redo are in UndoReplay.cpp.

#include "core/services/MessageBoxes.h"
#include "editor/BufferSettings.h"
#include "editor/TextBuffer.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
bool IsSingleCharCode(UndoCode code)
{
    return code == UndoCode::CharInserted || code == UndoCode::CharOverwritten || code == UndoCode::CharDeleted;
}
}

bool TextBuffer::ShouldRecord(UndoCode code) const
{
    if (UndoFlags & UndoOutOfMemory)
        return false;
    if (code == UndoCode::Marker)
        return true;
    if (code == UndoCode::LinesReplaced)
        return (UndoFlags & UndoWholeLineMode) != 0;
    if (UndoFlags & UndoWholeLineMode)
        return code <= UndoCode::LinesDeleted || code >= UndoCode::GroupBegin;
    if (UndoFlags & UndoSplitOrJoin)
        return code >= UndoCode::LineSplit && code <= UndoCode::LineJoinedToPrevious;
    return true;
}

UndoRecord* TextBuffer::OpenUndoRecord(UndoCode code)
{
    if (!(UndoFlags & (UndoReplaying | UndoRunningUndo | UndoRunningRedo)) && !IsSingleCharCode(code))
        TrimUndoLog();
    if (UndoFlags & UndoReplaying) {
        // The executing record becomes its own inverse.
        if (UndoCurrent) {
            UndoCurrent->Code = code;
            replayRecorded_ = true;
        }
        return UndoCurrent;
    }
    if (UndoCurrent && UndoCurrent->Code == UndoCode::Marker)
        UndoCurrent = UndoCurrent->Prev;
    bool redoPart = UndoCurrent ? (UndoCurrent->Next || (UndoCurrent->State & UndoUndone)) : UndoFirst != nullptr;
    if (redoPart) {
        FreeRedoPart();
    } else if (UndoCurrent && UndoCurrent == runRecord_) {
        if (MergesWithRun(code)) {
            ++RunLength;
            if (code != UndoCode::CharInserted)
                RunText[RunTextLen++] = static_cast<char>(UndoCurrent->Count);
            return UndoCurrent;
        }
        CloseRun();
    }
    if (UndoFlags & UndoOutOfMemory)
        return nullptr;
    if (!redoPart && code == UndoCode::LinesReplaced && UndoCurrent && UndoCurrent->Code == UndoCode::LinesReplaced)
        return UndoCurrent;  // consecutive whole-line changes share one record
    return NewRecord(code);
}

bool TextBuffer::MergesWithRun(UndoCode code) const
{
    const UndoRecord* run = UndoCurrent;
    if (run->State != UndoOpen || run->Code != code || run->RecordLine != CurLine || RunTextLen >= LineBufferSize - 2)
        return false;
    switch (code) {
    case UndoCode::CharInserted:
    case UndoCode::CharOverwritten:
        return RunStartCol + RunLength == EditCol;
    case UndoCode::CharDeleted:
        return RunBackward ? RunStartCol - RunLength == EditCol : RunStartCol == EditCol;
    default:
        return false;
    }
}

// Turns the record of a typing run into one record for the whole run.
void TextBuffer::CloseRun()
{
    UndoRecord* run = runRecord_;
    runRecord_ = nullptr;
    if (!run)
        return;
    if (RunLength <= 1) {
        if (run->Code != UndoCode::CharDeleted)
            ++run->CaretColAfter;
        else if (RunBackward && run->CaretColAfter > 0)
            --run->CaretColAfter;
        return;
    }
    bool keepsText = run->Code != UndoCode::CharInserted;
    if (keepsText) {
        RunText[RunTextLen] = static_cast<char>(run->Count);
        if (RunBackward)
            std::reverse(RunText, RunText + RunLength);  // collected from right to left
    }
    run->Code = static_cast<UndoCode>(static_cast<int>(run->Code) + 3);
    run->Count = RunLength;
    if (RunBackward) {
        run->Pos = RunStartCol + 1 - RunLength;
        run->CaretColAfter = static_cast<short>(run->Pos);
    } else {
        run->Pos = RunStartCol;
        if (run->Code != UndoCode::RunDeleted)
            run->CaretColAfter = static_cast<short>(run->Pos + run->Count);
    }
    if (keepsText)
        SaveTextCopy(run, run->RecordLine, RunText, RunLength);  // last: it may clear the log
}

UndoRecord* TextBuffer::NewRecord(UndoCode code)
{
    void* memory = AllocateBlock(sizeof(UndoRecord));
    if (!memory) {
        UndoOutOfMemoryFailure();
        return nullptr;
    }
    auto* record = new (memory) UndoRecord{};
    CaptureState(record, true, true);
    record->Code = code;
    record->State = UndoOpen;
    record->Count = CurLen;
    record->RecordLine = BufferedLine;
    UndoBytes += UndoRecordBytes;
    if (IsSingleCharCode(code)) {
        RunBackward = code == UndoCode::CharDeleted && EditCol < CurCol;
        record->RecordLine = CurLine;
        RunTextLen = 0;
        RunStartCol = EditCol;
        RunLength = 1;
        runRecord_ = record;
    }
    record->Prev = UndoCurrent;
    if (UndoCurrent)
        UndoCurrent->Next = record;
    if (!UndoFirst) {
        UndoFirst = record;
        baseLineCount_ = LineCount;
    }
    UndoCurrent = record;
    return record;
}

void TextBuffer::CaptureState(UndoRecord* record, bool before, bool after)
{
    WORD x = 0;
    LONG y = 0;
    GetScrollPos(x, y);
    auto mode = static_cast<signed char>(SelectionMode == 2 ? 0 : SelectionMode);
    auto block = static_cast<BYTE>(ColumnBlock != 0);
    if (before) {
        record->SelModeBefore = mode;
        record->ColBlockBefore = block;
        record->CaretColBefore = static_cast<short>(CurCol);
        record->CaretLineBefore = CurLine;
        record->ScrollXBefore = x;
        record->ScrollYBefore = y;
        record->AnchorColBefore = static_cast<short>(AnchorCol);
        record->AnchorLineBefore = AnchorLine;
    }
    if (after) {
        record->SelModeAfter = mode;
        record->ColBlockAfter = block;
        record->CaretColAfter = static_cast<short>(CurCol);
        record->CaretLineAfter = CurLine;
        record->ScrollXAfter = x;
        record->ScrollYAfter = y;
        record->AnchorColAfter = static_cast<short>(AnchorCol);
        record->AnchorLineAfter = AnchorLine;
    }
}

bool TextBuffer::SaveLineText(UndoRecord* record, LONG line, char* text)
{
    if (!record || (UndoFlags & UndoOutOfMemory))
        return false;
    bool indexed = record->Code == UndoCode::LinesReplaced;
    if (indexed && SavedLineKnown(record, line))
        return false;  // the record keeps the text from before the line's first change
    auto* node = static_cast<SavedLineNode*>(AllocateBlock(sizeof(SavedLineNode)));
    if (!node) {
        UndoOutOfMemoryFailure();
        return false;
    }
    *node = {line, text, record->SavedLines};
    record->SavedLines = node;
    UndoBytes += SavedNodeCost(text);
    if (indexed)
        MarkSavedLine(line);
    return true;
}

bool TextBuffer::SaveTextCopy(UndoRecord* record, LONG line, const char* text, LONG length)
{
    if (!record || (UndoFlags & UndoOutOfMemory))
        return false;
    char* copy = heap_.Copy(text, static_cast<std::size_t>(std::max<LONG>(length, 0)));
    if (!copy) {
        UndoOutOfMemoryFailure();
        return false;
    }
    if (SaveLineText(record, line, copy))
        return true;
    heap_.Free(copy);
    return false;
}

// The lines a whole-line record already holds, as a bitmap: a bulk command over a million
// lines asks once per line, and a walk of the record's list would make that quadratic.
bool TextBuffer::SavedLineKnown(UndoRecord* record, LONG line)
{
    if (indexedRecord_ != record) {
        ClearSavedLineIndex();
        indexedRecord_ = record;
        for (SavedLineNode* node = record->SavedLines; node; node = node->Next)
            MarkSavedLine(node->Line);
    }
    std::size_t word = static_cast<std::size_t>(line) >> 6;
    return word < savedLineBits_.size() && (savedLineBits_[word] >> (line & 63) & 1);
}

void TextBuffer::MarkSavedLine(LONG line)
{
    std::size_t word = static_cast<std::size_t>(line) >> 6;
    if (word >= savedLineBits_.size())
        savedLineBits_.resize(std::max(word + 1, savedLineBits_.size() * 2));
    if (savedBitsLow_ > savedBitsHigh_)
        savedBitsLow_ = savedBitsHigh_ = word;
    savedBitsLow_ = std::min(savedBitsLow_, word);
    savedBitsHigh_ = std::max(savedBitsHigh_, word);
    savedLineBits_[word] |= std::uint64_t(1) << (line & 63);
}

void TextBuffer::ClearSavedLineIndex()
{
    if (savedBitsLow_ <= savedBitsHigh_)
        std::fill(savedLineBits_.begin() + static_cast<std::ptrdiff_t>(savedBitsLow_),
                  savedLineBits_.begin() + static_cast<std::ptrdiff_t>(savedBitsHigh_) + 1, 0);
    savedBitsLow_ = 1;
    savedBitsHigh_ = 0;
    indexedRecord_ = nullptr;
}

void TextBuffer::CloseTypingRun()
{
    if (UndoCurrent && UndoCurrent == runRecord_ && UndoCurrent->State == UndoOpen)
        UndoCurrent->State = UndoClosed;
}

void TextBuffer::CloseUndoRecord()
{
    if (!UndoCurrent || UndoCurrent->State != UndoOpen)
        return;
    // A typing run is made whole first: closing it later would move its after-state again,
    // past the caret taken here.
    if (UndoCurrent == runRecord_)
        CloseRun();
    if (UndoCurrent) {
        UndoCurrent->State = UndoClosed;
        CaptureState(UndoCurrent, false, true);
    }
}

void TextBuffer::NoteCaretAfterEdit()
{
    if (!UndoCurrent || (UndoCurrent->State != UndoOpen && UndoCurrent->State != UndoClosed))
        return;
    WORD x = 0;
    LONG y = 0;
    GetScrollPos(x, y);
    UndoCurrent->CaretColAfter = static_cast<short>(CurCol);
    UndoCurrent->CaretLineAfter = CurLine;
    UndoCurrent->ScrollXAfter = x;
    UndoCurrent->ScrollYAfter = y;
}

bool TextBuffer::CanUndo() const
{
    return UndoCurrent && (!(UndoCurrent->State & UndoUndone) || UndoCurrent->Prev);
}

bool TextBuffer::CanRedo() const
{
    return UndoCurrent ? UndoCurrent->Next != nullptr : UndoFirst != nullptr;
}

// Groups.

// A group notes the line count its begin and end leave once the caret line is stored: text
// on the last line that only the line buffer holds yet is a line of the document too.
LONG TextBuffer::LineCountOnceStored() const
{
    if (CurLine == LineCount && TrimLineText(LineBuffer) > 0)
        return std::min(LineCount + 1, MaxLines);
    return LineCount;
}

void TextBuffer::BeginUndoGroup()
{
    if (!ShouldRecord(UndoCode::GroupBegin))
        return;
    if (GroupDepth == 0) {
        UndoRecord* begin = OpenUndoRecord(UndoCode::GroupBegin);
        if (!begin)
            return;
        begin->RecordLine = LineCountOnceStored();
        UndoGroupBegin = begin;
    }
    ++GroupDepth;
}

void TextBuffer::EndUndoGroup()
{
    if (GroupDepth == 1 && UndoCurrent && UndoCurrent == UndoGroupBegin) {
        // Nothing was recorded inside: the group leaves no trace.
        UndoRecord* begin = UndoCurrent;
        UndoCurrent = begin->Prev;
        FreeNewerThan(begin);
        begin->Next = nullptr;
        if (UndoCurrent)
            UndoCurrent->Next = nullptr;
        else
            UndoFirst = nullptr;
        UndoBytes -= FreeRecord(begin);
        --GroupDepth;
        return;
    }
    if (!ShouldRecord(UndoCode::GroupEnd))
        return;
    if (GroupDepth == 1) {
        if (UndoRecord* end = OpenUndoRecord(UndoCode::GroupEnd))
            end->RecordLine = LineCountOnceStored();
    }
    if (GroupDepth > 0)
        --GroupDepth;
}

void TextBuffer::BeginLineUndo()
{
    if (UndoFlags & UndoOutOfMemory)
        return;
    BeginUndoGroup();
    UndoFlags |= UndoWholeLineMode;
}

void TextBuffer::EndLineUndo()
{
    if (UndoFlags & UndoOutOfMemory)
        return;
    EndUndoGroup();
    UndoFlags &= ~UndoWholeLineMode;
}

// Budget and freeing.

LONG TextBuffer::UndoBudget() const { return UndoMemoryLimit(StatusWord); }

// Drops whole records, and whole groups, from the oldest end while the log is over budget;
// never the current record or the group it belongs to.
void TextBuffer::TrimUndoLog()
{
    LONG budget = UndoBudget();
    if (UndoBytes <= budget || !UndoCurrent)
        return;
    UndoRecord* stop = UndoCurrent;
    bool inGroup = GroupDepth > 0 || UndoCurrent->Code == UndoCode::GroupEnd;
    if (inGroup && UndoGroupBegin && !(UndoGroupBegin->State & UndoUndone)) {
        stop = UndoGroupBegin;  // in effect, so at or before the position
    } else if (inGroup) {
        for (UndoRecord* r = UndoCurrent; r; r = r->Prev)
            if (r->Code == UndoCode::GroupBegin) {
                stop = r;
                break;
            }
    }
    while (UndoFirst && UndoFirst != stop && UndoBytes > budget) {
        if (UndoFirst->Code == UndoCode::GroupBegin)
            while (UndoFirst && UndoFirst != stop && UndoFirst->Code != UndoCode::GroupEnd)
                DropOldestRecord();
        if (UndoFirst && UndoFirst != stop)
            DropOldestRecord();
    }
}

void TextBuffer::DropOldestRecord()
{
    UndoRecord* oldest = UndoFirst;
    UndoFirst = oldest->Next;
    if (UndoFirst)
        UndoFirst->Prev = nullptr;
    LONG bytes = FreeRecord(oldest);
    UndoBytes -= bytes;
    TrimmedBytes += bytes;
}

// Frees the undone records after the position (a new change makes them unreachable).
void TextBuffer::FreeRedoPart()
{
    CloseRun();
    if (UndoFlags & UndoOutOfMemory)
        return;
    if (UndoCurrent && (UndoCurrent->Code == UndoCode::GroupBegin || (UndoCurrent->State & UndoUndone)))
        UndoCurrent = UndoCurrent->Prev;
    if (!UndoCurrent) {
        while (UndoFirst) {
            UndoRecord* next = UndoFirst->Next;
            UndoBytes -= FreeRecord(UndoFirst);
            UndoFirst = next;
        }
        return;
    }
    UndoCurrent->State = UndoClosed;
    FreeNewerThan(UndoCurrent);
    UndoCurrent->Next = nullptr;
}

void TextBuffer::FreeNewerThan(UndoRecord* record)
{
    UndoRecord* newer = record->Next;
    while (newer) {
        UndoRecord* next = newer->Next;
        UndoBytes -= FreeRecord(newer);
        newer = next;
    }
}

// Frees a record and its saved texts and clears every reference to it; returns its bytes.
LONG TextBuffer::FreeRecord(UndoRecord* record)
{
    LONG bytes = UndoRecordBytes + ReleaseNodes(record->SavedLines);
    record->SavedLines = nullptr;
    if (UndoFirst == record)
        UndoFirst = nullptr;
    if (UndoCurrent == record)
        UndoCurrent = nullptr;
    if (UndoGroupBegin == record)
        UndoGroupBegin = nullptr;
    if (runRecord_ == record)
        runRecord_ = nullptr;
    if (indexedRecord_ == record)
        ClearSavedLineIndex();
    record->~UndoRecord();
    FreeBlock(record);
    return bytes;
}

// Frees a list of saved texts; returns the bytes they were counted with. The budget is the
// caller's to adjust.
LONG TextBuffer::ReleaseNodes(SavedLineNode* nodes)
{
    LONG bytes = 0;
    while (SavedLineNode* node = nodes) {
        nodes = node->Next;
        bytes += SavedNodeCost(node->Text);
        heap_.Free(node->Text);
        FreeBlock(node);
    }
    return bytes;
}

void TextBuffer::ClearUndo()
{
    while (UndoFirst) {
        UndoRecord* next = UndoFirst->Next;
        TrimmedBytes += FreeRecord(UndoFirst);
        UndoFirst = next;
    }
    UndoCurrent = UndoGroupBegin = nullptr;
    UndoBytes = RunTextLen = RunStartCol = RunLength = EditCol = GroupDepth = 0;
    RunBackward = false;
    runRecord_ = nullptr;
    ClearSavedLineIndex();
    baseLineCount_ = -1;
    clearPending_ = false;
}

// Nothing more is recorded. The log goes at once, or after the record being replayed.
void TextBuffer::UndoOutOfMemoryFailure()
{
    ShowFatalError("Out of Memory: Unable to Extend UNDO Buffer.");
    UndoFlags |= UndoOutOfMemory;
    // Counted as discarded even when the log was empty, so that undoing what remains can
    // never make the edited text read as unmodified.
    TrimmedBytes += UndoRecordBytes;
    if (UndoFlags & UndoReplaying)
        clearPending_ = true;
    else
        ClearUndo();
}
