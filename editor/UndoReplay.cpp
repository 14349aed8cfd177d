// Undo and Redo: showing the place of a change first, then executing its record. Executing
// performs the inverse change with the log in replay mode, and that change's own recording
// rewrites the record into its inverse, which the opposite command then executes.

#include "core/services/MessageBoxes.h"
#include "editor/TextBuffer.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstring>

void (*TextBuffer::ToggleCaseReplay)(TextBuffer&) = nullptr;

namespace {
bool IsUndone(const UndoRecord* record) { return (record->State & UndoUndone) != 0; }

// The codes that a primitive undoes by its own recorded change.
bool RecordedByPrimitive(UndoCode code)
{
    return code == UndoCode::LinesInserted || code == UndoCode::LinesDeleted ||
           (code >= UndoCode::CharInserted && code <= UndoCode::LineJoinedToPrevious);
}

// Replay runs with whole-line and split modes off, so that the primitives record exactly
// their own inverse; the modes of an open operation come back afterwards.
class ReplayModes {
public:
    ReplayModes(LONG& flags, LONG running)
        : flags_(flags), saved_(flags & (UndoWholeLineMode | UndoSplitOrJoin)), running_(running)
    {
        flags_ = (flags_ & ~saved_) | running_;
    }
    ~ReplayModes() { flags_ = (flags_ & ~running_) | saved_; }
    ReplayModes(const ReplayModes&) = delete;
    ReplayModes& operator=(const ReplayModes&) = delete;

private:
    LONG& flags_;
    LONG saved_;
    LONG running_;
};
}

int TextBuffer::Undo()
{
    GroupDepth = 0;
    int result;
    {
        ReplayModes modes(UndoFlags, UndoRunningUndo);
        result = UndoStep();
        // Every change since the text was read is undone: it equals the file again. (Not
        // after an Undo that found nothing: unrecorded marks of the document would go.)
        if (result == 2 && !SavedSinceLoad && TrimmedBytes == 0 && !UndoCurrent && !clearPending_) {
            PutLine(CurLine, LineBuffer);
            RestoreBaseLineCount();
            TrimEmptyTail();
            ChangeBits = 0;
            LastTextChangeTime = GetCurrentTime();
        }
    }
    if (clearPending_)
        ClearUndo();
    return result;
}

int TextBuffer::UndoStep()
{
    if (UndoCurrent && IsUndone(UndoCurrent)) {
        UndoCurrent = UndoCurrent->Prev;
    } else if (UndoCurrent && !UndoCurrent->Next && UndoCurrent->Code != UndoCode::Marker &&
               (UndoCurrent->State == UndoClosed || UndoCurrent->State == UndoOpen)) {
        // A marker after the newest change closes its typing run and ends the redo part.
        if (UndoRecord* marker = OpenUndoRecord(UndoCode::Marker)) {
            marker->State = UndoUndone;
            UndoCurrent = marker->Prev;
        }
    }
    if (!UndoCurrent) {
        ShowWarning("No further UNDO information available.");
        GroupDepth = 0;
        return -1;
    }
    // A record already shown is executed even when the caret could not reach its place.
    if ((UndoCurrent->State == UndoClosed || UndoCurrent->State == UndoOpen) && DiffersFrom(UndoCurrent, true)) {
        UndoCurrent->State = UndoShownForUndo;
        ShowRecordState(UndoCurrent, true);
        return 1;
    }
    if (UndoCurrent->Code == UndoCode::GroupEnd)
        UndoGroupBody();
    if (UndoCurrent) {
        if (!IsUndone(UndoCurrent))
            ExecuteRecord(UndoCurrent);
        UndoCurrent->State = UndoUndone;
        ShowRecordState(UndoCurrent, false);
        UndoCurrent = UndoCurrent->Prev;
    }
    return 2;
}

// From a group end back to its begin, each record shown and executed in turn; the walk
// also stops at the oldest record, for a group whose begin is gone.
void TextBuffer::UndoGroupBody()
{
    if (Scroller)
        Scroller->BeginBusyPhase();
    while (UndoCurrent && UndoCurrent->Code != UndoCode::GroupBegin) {
        if (!IsUndone(UndoCurrent))
            ExecuteRecord(UndoCurrent);
        UndoCurrent->State = UndoUndone;
        UndoCurrent = UndoCurrent->Prev;
        if (UndoCurrent && !IsUndone(UndoCurrent)) {
            UndoCurrent->State = UndoShownForUndo;
            ShowRecordState(UndoCurrent, true);
        }
    }
    if (Scroller)
        Scroller->EndBusyPhase();
}

int TextBuffer::Redo()
{
    GroupDepth = 0;
    int result;
    {
        ReplayModes modes(UndoFlags, UndoRunningRedo);
        result = RedoStep();
    }
    if (clearPending_)
        ClearUndo();
    return result;
}

int TextBuffer::RedoStep()
{
    UndoRecord* record = UndoCurrent ? UndoCurrent : UndoFirst;
    if (record && !IsUndone(record))
        record = record->Next;
    if (!record || !IsUndone(record)) {
        ShowWarning("No further REDO information available.");
        return -1;
    }
    UndoCurrent = record;
    if (record->State == UndoUndone && DiffersFrom(record, false)) {
        record->State = UndoShownForRedo;
        ShowRecordState(record, false);
        return 1;
    }
    if (record->Code == UndoCode::GroupBegin)
        RedoGroupBody();
    if (IsUndone(UndoCurrent))
        ExecuteRecord(UndoCurrent);
    UndoCurrent->State = UndoClosed;
    ShowRecordState(UndoCurrent, true);
    if (UndoCurrent->Next)
        UndoCurrent = UndoCurrent->Next;
    return 2;
}

// From a group begin forward to its end, or to the newest record for a group left open.
void TextBuffer::RedoGroupBody()
{
    if (Scroller)
        Scroller->BeginBusyPhase();
    while (UndoCurrent->Code != UndoCode::GroupEnd && UndoCurrent->Next) {
        if (IsUndone(UndoCurrent))
            ExecuteRecord(UndoCurrent);
        UndoCurrent->State = UndoClosed;
        UndoCurrent = UndoCurrent->Next;
        if (IsUndone(UndoCurrent)) {
            UndoCurrent->State = UndoShownForRedo;
            ShowRecordState(UndoCurrent, false);
        }
    }
    if (Scroller)
        Scroller->EndBusyPhase();
}

bool TextBuffer::DiffersFrom(const UndoRecord* record, bool after) const
{
    LONG mode = after ? record->SelModeAfter : record->SelModeBefore;
    bool block = after ? record->ColBlockAfter : record->ColBlockBefore;
    LONG anchorCol = after ? record->AnchorColAfter : record->AnchorColBefore;
    LONG anchorLine = after ? record->AnchorLineAfter : record->AnchorLineBefore;
    LONG caretCol = after ? record->CaretColAfter : record->CaretColBefore;
    LONG caretLine = after ? record->CaretLineAfter : record->CaretLineBefore;
    return SelectionMode != mode || (ColumnBlock != 0) != block ||
           (SelectionMode > 0 && (AnchorCol != anchorCol || AnchorLine != anchorLine)) || CurCol != caretCol ||
           CurLine != caretLine;
}

// Restores the selection, caret and scroll position of one side of a record.
void TextBuffer::ShowRecordState(UndoRecord* record, bool after)
{
    ColumnBlock = after ? record->ColBlockAfter : record->ColBlockBefore;
    SelectionMode = after ? record->SelModeAfter : record->SelModeBefore;
    AnchorCol = PaintedEndCol = after ? record->AnchorColAfter : record->AnchorColBefore;
    AnchorLine = PaintedEndLine = after ? record->AnchorLineAfter : record->AnchorLineBefore;
    MoveCaretWithin(after ? record->CaretColAfter : record->CaretColBefore,
                    after ? record->CaretLineAfter : record->CaretLineBefore);
    if (after)
        ScrollTo(record->ScrollXAfter, record->ScrollYAfter);
    else
        ScrollTo(record->ScrollXBefore, record->ScrollYBefore);
}

// The caret goes to the recorded place, clamped to the document: trimming the tail may have
// removed the recorded line without a record. The column range is MoveTo's, so a caret left
// after a line filled to the limit comes back there, and a join or split there happens at
// the recorded column.
void TextBuffer::MoveCaretWithin(LONG col, LONG line)
{
    MoveTo(std::clamp<LONG>(col, 0, MaxLineLength), std::clamp<LONG>(line, 0, LineCount));
}

// The line count a group began or ended with. The lines past it were empty then, so what
// they hold now came without a record: blanks that padded a line past its end go with them;
// other text (a change refused at the line limit left it) stays a line of the document,
// where it can be seen, instead of lying past the end and coming back as the document grows.
void TextBuffer::RestoreGroupLineCount(LONG count)
{
    PutLine(CurLine, LineBuffer);
    LONG top = std::max(LineCount, CurLine);
    LineCount = std::clamp<LONG>(count, 0, MaxLines);
    for (LONG n = top; n >= LineCount; --n) {
        char** slot = FindLineSlot(n);
        if (!slot || !*slot)
            continue;
        if (!IsBlankText(*slot)) {
            LineCount = std::min(n + 1, MaxLines);
            break;
        }
        heap_.Free(*slot);
        *slot = nullptr;
    }
    LoadLine(CurLine);
}

// Brings back empty lines that trimming the tail removed without a record, so that a record
// executes on its own line.
void TextBuffer::ReachLine(LONG line)
{
    if (line > LineCount && line <= MaxLines)
        LineCount = line;
}

void TextBuffer::ExecuteRecord(UndoRecord* record)
{
    UndoCode code = record->Code;
    UndoFlags |= UndoReplaying;
    replayRecorded_ = false;
    switch (code) {
    case UndoCode::Marker:
        break;
    case UndoCode::LinesInserted:
    case UndoCode::LinesReplaced:
    case UndoCode::LinesDeleted:
        ExecuteLineRecord(record);
        break;
    case UndoCode::CharInserted:
    case UndoCode::CharOverwritten:
    case UndoCode::CharDeleted:
    case UndoCode::RunInserted:
    case UndoCode::RunOverwritten:
    case UndoCode::RunDeleted:
        ExecuteCharRecord(record);
        break;
    case UndoCode::LineSplit:
    case UndoCode::NextLineJoined:
    case UndoCode::LineJoinedToPrevious: {
        bool beforeFirst = record->CaretLineBefore < record->CaretLineAfter;
        LONG line = beforeFirst ? record->CaretLineBefore : record->CaretLineAfter;
        ReachLine(line);
        MoveCaretWithin(beforeFirst ? record->CaretColBefore : record->CaretColAfter, line);
        if (code == UndoCode::LineSplit)
            JoinWithNext();
        else
            SplitLine();
        break;
    }
    case UndoCode::CaseToggled:
        CurLen = static_cast<LONG>(std::strlen(LineBuffer));
        if (ToggleCaseReplay)
            ToggleCaseReplay(*this);
        break;
    case UndoCode::GroupBegin:
    case UndoCode::GroupEnd:
        RestoreGroupLineCount(record->RecordLine);
        break;
    default:
        ShowWarning("*** Undefined UNDO/REDO Command Code.");
        break;
    }
    // A primitive that found nothing to do (or refused) recorded nothing: the change did not
    // happen, so the record becomes a marker, which does nothing either way.
    if (RecordedByPrimitive(code) && !replayRecorded_) {
        record->Code = UndoCode::Marker;
        UndoBytes -= ReleaseNodes(DetachNodes(record));
    }
    UndoFlags &= ~UndoReplaying;
}

void TextBuffer::ExecuteLineRecord(UndoRecord* record)
{
    PutLine(CurLine, LineBuffer);
    switch (record->Code) {
    case UndoCode::LinesInserted:
        DeleteLines(record->Pos, record->Count);
        break;
    case UndoCode::LinesReplaced:
        for (SavedLineNode* node = record->SavedLines; node; node = node->Next) {
            char** slot = GetLineSlot(node->Line);
            if (!IsRealSlot(slot) || *slot == node->Text)
                continue;
            LONG held = SavedNodeCost(node->Text);
            std::swap(*slot, node->Text);
            UndoBytes += SavedNodeCost(node->Text) - held;
            if (*slot && node->Line >= LineCount)
                LineCount = std::min(node->Line + 1, MaxLines);
            MarkChanged();
        }
        replayRecorded_ = true;
        break;
    case UndoCode::LinesDeleted: {
        SavedLineNode* nodes = DetachNodes(record);
        ReachLine(record->Pos);
        bool inserted = InsertLines(record->Pos, record->Count);
        while (SavedLineNode* node = nodes) {
            nodes = node->Next;
            node->Next = nullptr;
            char** slot = GetLineSlot(node->Line);
            if (inserted && IsRealSlot(slot) && !*slot) {
                UndoBytes -= SavedNodeCost(node->Text) - SavedNodeCost(nullptr);
                *slot = node->Text;  // the text goes back to its line
                node->Text = nullptr;
            }
            UndoBytes -= ReleaseNodes(node);
        }
        break;
    }
    default:
        break;
    }
    LoadLine(CurLine);
}

void TextBuffer::ExecuteCharRecord(UndoRecord* record)
{
    ReachLine(record->RecordLine);
    if (CurLine != record->RecordLine)
        MoveTo(CurCol, std::clamp<LONG>(record->RecordLine, 0, LineCount));
    if (CurLine != record->RecordLine)
        return;
    switch (record->Code) {
    case UndoCode::CharInserted:
        DeleteChar(record->Pos);
        break;
    case UndoCode::CharOverwritten:
        OverwriteChar(record->Pos, static_cast<char>(record->Count));
        break;
    case UndoCode::CharDeleted:
        InsertChar(record->Pos, static_cast<char>(record->Count));
        break;
    case UndoCode::RunInserted:
        DeleteText(record->Pos, record->Count);
        break;
    case UndoCode::RunOverwritten:
    case UndoCode::RunDeleted: {
        SavedLineNode* node = DetachNodes(record);
        LONG length = node && node->Text ? static_cast<LONG>(std::strlen(node->Text)) : 0;
        if (node && length == record->Count) {
            if (record->Code == UndoCode::RunOverwritten)
                OverwriteText(record->Pos, record->Count, node->Text);
            else
                InsertText(record->Pos, record->Count, node->Text);
        }
        UndoBytes -= ReleaseNodes(node);
        break;
    }
    default:
        break;
    }
}

// Takes the whole list of saved texts out of a record; the caller releases the nodes.
SavedLineNode* TextBuffer::DetachNodes(UndoRecord* record)
{
    SavedLineNode* nodes = record->SavedLines;
    record->SavedLines = nullptr;
    return nodes;
}

// After everything is undone: the empty lines that storing a line on the last line added
// without a record go again, down to the line count the log began with.
void TextBuffer::RestoreBaseLineCount()
{
    if (baseLineCount_ < 0)
        return;
    while (LineCount > baseLineCount_) {
        char** slot = FindLineSlot(LineCount - 1);
        if (slot && *slot)
            break;
        --LineCount;
    }
    if (CurLine > LineCount) {
        CurLine = LineCount;
        LoadLine(LineCount);
    }
}
