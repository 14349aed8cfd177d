// The only operations that change the characters of the current line, split a line or join
// two lines. Each checks the line-length limit, records itself before it changes the text
// and keeps CurLen equal to the length in LineBuffer; none stores the line.

#include "core/services/MessageBoxes.h"
#include "editor/TextBuffer.h"

#include <cstring>
#include <string>

namespace {
// A text that lies inside the line buffer is copied first, since the edit moves that text.
const char* Detached(const char* text, LONG count, const char* buffer, std::string& copy)
{
    if (text >= buffer && text < buffer + LineBufferSize) {
        copy.assign(text, static_cast<std::size_t>(count));
        return copy.data();
    }
    return text;
}
}

// Insertion keeps a line strictly shorter than MaxLineLength. Replaying an undo may restore
// a line that overwriting had filled to the limit, so there the limit itself is allowed.
bool TextBuffer::RoomToInsert(LONG col, LONG count)
{
    std::int64_t end = std::int64_t(col) + count, length = std::int64_t(CurLen) + count;
    bool fits = (UndoFlags & UndoReplaying) ? end <= MaxLineLength && length <= MaxLineLength
                                            : end < MaxLineLength && length < MaxLineLength;
    if (!fits) {
        ShowLineTooLong();
        // A replayed change that is refused leaves the text unlike the recorded state (blanks
        // that padded a line are not recorded and may have made it too long): undoing the
        // rest must not make the document read as equal to its file.
        if (UndoFlags & UndoReplaying)
            TrimmedBytes += UndoRecordBytes;
    }
    return fits;
}

UndoRecord* TextBuffer::RecordEdit(UndoCode code, LONG col)
{
    EditCol = col;
    return ShouldRecord(code) ? OpenUndoRecord(code) : nullptr;
}

// Blanks from the line's end up to col; the padding itself is not recorded.
void TextBuffer::PadTo(LONG col)
{
    if (col > CurLen)
        std::memset(LineBuffer + CurLen, ' ', static_cast<std::size_t>(col - CurLen));
}

void TextBuffer::SetLength(LONG length)
{
    CurLen = length;
    LineBuffer[length] = '\0';
}

bool TextBuffer::OverwriteChar(LONG col, char ch)
{
    if (col < 0)
        return false;
    if (col >= MaxLineLength) {
        ShowLineTooLong();
        return false;
    }
    UndoCode code = UndoCode::CharOverwritten;
    if (col >= CurLen) {
        PadTo(col);
        SetLength(col + 1);
        code = UndoCode::CharInserted;
    }
    if (UndoRecord* record = RecordEdit(code, col)) {
        record->Pos = col;
        if (code == UndoCode::CharOverwritten)
            record->Count = static_cast<BYTE>(LineBuffer[col]);
    }
    LineBuffer[col] = ch;
    MarkChanged();
    return true;
}

bool TextBuffer::InsertChar(LONG col, char ch)
{
    if (col < 0 || !RoomToInsert(col, 1))
        return false;
    if (UndoRecord* record = RecordEdit(UndoCode::CharInserted, col))
        record->Pos = col;
    if (col >= CurLen) {
        PadTo(col);
        SetLength(col + 1);
    } else {
        std::memmove(LineBuffer + col + 1, LineBuffer + col, static_cast<std::size_t>(CurLen - col + 1));
        ++CurLen;
    }
    MarkChanged();
    LineBuffer[col] = ch;
    return true;
}

void TextBuffer::DeleteChar(LONG col)
{
    if (col < 0 || col >= CurLen)
        return;
    if (UndoRecord* record = RecordEdit(UndoCode::CharDeleted, col)) {
        record->Pos = col;
        record->Count = static_cast<BYTE>(LineBuffer[col]);
    }
    MarkChanged();
    std::memmove(LineBuffer + col, LineBuffer + col + 1, static_cast<std::size_t>(CurLen - col));
    --CurLen;
}

bool TextBuffer::OverwriteText(LONG col, LONG count, const char* text)
{
    if (col < 0 || count < 0)
        return false;
    if (std::int64_t(col) + count > MaxLineLength) {
        ShowLineTooLong();
        return false;
    }
    if (count == 0)
        return true;
    std::string copy;
    text = Detached(text, count, LineBuffer, copy);
    if (col + count >= CurLen) {
        PadTo(col + count);
        SetLength(col + count);
    }
    if (UndoRecord* record = RecordEdit(UndoCode::RunOverwritten, col)) {
        record->Pos = col;
        record->Count = count;
        SaveTextCopy(record, BufferedLine, LineBuffer + col, count);  // blanks where it was extended
    }
    std::memcpy(LineBuffer + col, text, static_cast<std::size_t>(count));
    MarkChanged();
    return true;
}

bool TextBuffer::InsertText(LONG col, LONG count, const char* text)
{
    if (col < 0 || count < 0 || !RoomToInsert(col, count))
        return false;
    if (count == 0)
        return true;
    std::string copy;
    text = Detached(text, count, LineBuffer, copy);
    if (UndoRecord* record = RecordEdit(UndoCode::RunInserted, col)) {
        record->Pos = col;
        record->Count = count;
    }
    if (col >= CurLen) {
        PadTo(col);
        SetLength(col + count);
    } else {
        std::memmove(LineBuffer + col + count, LineBuffer + col, static_cast<std::size_t>(CurLen - col + 1));
        CurLen += count;
    }
    std::memcpy(LineBuffer + col, text, static_cast<std::size_t>(count));
    MarkChanged();
    return true;
}

void TextBuffer::DeleteText(LONG col, LONG count)
{
    if (col < 0 || col >= CurLen)
        return;
    if (std::int64_t(col) + count > CurLen)
        count = CurLen - col;
    if (count <= 0)
        return;
    if (UndoRecord* record = RecordEdit(UndoCode::RunDeleted, col)) {
        record->Pos = col;
        record->Count = count;
        SaveTextCopy(record, BufferedLine, LineBuffer + col, count);
    }
    std::memmove(LineBuffer + col, LineBuffer + col + count, static_cast<std::size_t>(CurLen - col - count + 1));
    CurLen -= count;
    MarkChanged();
}

// Enter: the head stays as line CurLine, the tail becomes the new next line, and the caret
// goes to its column 0. The tail is stored when the caret leaves it.
bool TextBuffer::SplitLine()
{
    UndoFlags |= UndoSplitOrJoin;
    bool inserted = InsertLines(CurLine, 1);
    if (inserted) {
        if (ShouldRecord(UndoCode::LineSplit))
            OpenUndoRecord(UndoCode::LineSplit);
        if (CurCol > CurLen)
            CurCol = CurLen;
        char kept = LineBuffer[CurCol];
        LineBuffer[CurCol] = '\0';
        PutLine(CurLine, LineBuffer);
        ++CurLine;
        BufferedLine = CurLine;
        LineBuffer[CurCol] = kept;
        if (CurCol < CurLen) {
            std::memmove(LineBuffer, LineBuffer + CurCol, static_cast<std::size_t>(CurLen - CurCol + 1));
            CurLen -= CurCol;
        } else {
            SetLength(0);
        }
        MarkChanged();
        CurCol = 0;
        CloseUndoRecord();
    }
    UndoFlags &= ~UndoSplitOrJoin;
    return inserted;
}

// Backspace at column 0.
bool TextBuffer::JoinWithPrevious()
{
    UndoFlags |= UndoSplitOrJoin;
    if (CurLine == 0) {
        UndoFlags &= ~UndoSplitOrJoin;
        return true;
    }
    char** previous = GetLineSlot(CurLine - 1);
    LONG joinCol = 0;
    if (*previous) {
        joinCol = static_cast<LONG>(std::strlen(*previous));
        if (!InsertText(0, joinCol, *previous)) {
            UndoFlags &= ~UndoSplitOrJoin;
            return false;
        }
    } else if (!(UndoFlags & UndoWholeLineMode) && IsRealSlot(previous)) {
        // The joined line is this line's text: its stored string moves up instead of being
        // copied. Whole-line mode records the deleted line's text instead, so it stays.
        if (char** current = FindLineSlot(CurLine)) {
            *previous = *current;
            *current = nullptr;
        }
    }
    if (ShouldRecord(UndoCode::LineJoinedToPrevious))
        OpenUndoRecord(UndoCode::LineJoinedToPrevious);
    DeleteLines(CurLine, 1);
    // The final line is not deleted but becomes empty: its text went up with the join, so a
    // stored copy left in its slot (a stale one, LineBuffer held the line) must not stay.
    if (CurLine == LineCount)
        if (char** slot = FindLineSlot(CurLine); slot && *slot)
            PutLine(CurLine, "");
    CurCol = joinCol;
    --CurLine;
    BufferedLine = CurLine;
    MarkChanged();
    CloseUndoRecord();
    UndoFlags &= ~UndoSplitOrJoin;
    return true;
}

// Delete at the line's end. The final empty line is never joined, except when undoing the
// split that made it: then the line count goes back down by the line the split added.
bool TextBuffer::JoinWithNext()
{
    UndoFlags |= UndoSplitOrJoin;
    if (CurLine + 1 >= LineCount) {
        char** last = FindLineSlot(LineCount);
        bool lastEmpty = !last || !*last;
        if ((UndoFlags & UndoReplaying) && CurLine + 1 == LineCount && lastEmpty) {
            if (ShouldRecord(UndoCode::NextLineJoined))
                OpenUndoRecord(UndoCode::NextLineJoined);
            --LineCount;
            // The caret line is the final line again, held in LineBuffer alone as before the
            // split: its stored copy goes, or a later split would move it below as a ghost line.
            if (char** current = FindLineSlot(CurLine); current && *current) {
                heap_.Free(*current);
                *current = nullptr;
            }
            MarkChanged();
        }
        UndoFlags &= ~UndoSplitOrJoin;
        return true;
    }
    char** next = GetLineSlot(CurLine + 1);
    if (*next && !InsertText(CurCol, static_cast<LONG>(std::strlen(*next)), *next)) {
        UndoFlags &= ~UndoSplitOrJoin;
        return false;
    }
    if (ShouldRecord(UndoCode::NextLineJoined))
        OpenUndoRecord(UndoCode::NextLineJoined);
    char** current = GetLineSlot(CurLine);
    if (!*current && !(UndoFlags & UndoWholeLineMode) && IsRealSlot(current)) {
        *current = *next;
        *next = nullptr;
    }
    DeleteLines(CurLine + 1, 1);
    MarkChanged();
    CloseUndoRecord();
    UndoFlags &= ~UndoSplitOrJoin;
    return true;
}
