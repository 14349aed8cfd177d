// The plain data of the undo log: one record per recorded change, doubly linked newest last,
// each owning its saved texts. The text buffer owns the list (see TextBuffer).
#pragma once

#include "winapi/base/Types.h"

#include <cstring>

// What a record undoes. Undoing a record performs its inverse, which rewrites the same
// record into the inverse code, so redoing it performs the original change again.
enum class UndoCode : BYTE {
    Marker = 0,            // closes the history before an undo
    LinesInserted = 1,     // Pos first line, Count lines
    LinesReplaced = 2,     // SavedLines: each changed line's text before its first change
    LinesDeleted = 3,      // Pos, Count, SavedLines with the deleted texts
    CharInserted = 4,      // Pos column
    CharOverwritten = 5,   // Pos, Count the old character
    CharDeleted = 6,       // Pos, Count the deleted character
    RunInserted = 7,       // Pos, Count
    RunOverwritten = 8,    // Pos, Count, one node with the old characters
    RunDeleted = 9,        // Pos, Count, one node with the deleted characters
    LineSplit = 10,        // caret before and after
    NextLineJoined = 11,   // caret before and after
    LineJoinedToPrevious = 12,
    CaseToggled = 13,
    GroupBegin = 14,       // RecordLine: LineCount at the begin
    GroupEnd = 15,         // RecordLine: LineCount at the end
};

// Record states. Bit 4 marks an undone record.
enum UndoState : BYTE {
    UndoClosed = 0,
    UndoShownForUndo = 1,  // the view was moved to the after-state; the next Undo executes
    UndoOpen = 2,          // just recorded; a typing run may still merge into it
    UndoUndone = 4,
    UndoShownForRedo = 7,  // undone, and the view was moved to the before-state
};

// UndoFlags bits of the text buffer.
enum : LONG {
    UndoWholeLineMode = 0x2,  // line changes recorded as old texts; character edits not
    UndoReplaying = 0x4,      // a record is being executed
    UndoSplitOrJoin = 0x8,    // only the split and join codes are recorded
    UndoRunningUndo = 0x10,
    UndoRunningRedo = 0x20,
    UndoOutOfMemory = 0x40,   // nothing more is recorded
};

// One saved text: a line's old text (line records) or the characters of a run.
struct SavedLineNode {
    LONG Line;
    char* Text;  // owned; null for an empty line
    SavedLineNode* Next;
};

struct UndoRecord {
    UndoCode Code;
    BYTE State;
    signed char SelModeBefore;
    signed char SelModeAfter;
    BYTE ColBlockBefore;
    BYTE ColBlockAfter;
    short CaretColBefore;
    short CaretColAfter;
    WORD ScrollXBefore;
    WORD ScrollXAfter;
    LONG CaretLineBefore;
    LONG CaretLineAfter;
    LONG ScrollYBefore;
    LONG ScrollYAfter;
    LONG Pos;
    LONG Count;
    LONG RecordLine;
    short AnchorColBefore;
    short AnchorColAfter;
    LONG AnchorLineBefore;
    LONG AnchorLineAfter;
    UndoRecord* Prev;
    UndoRecord* Next;
    SavedLineNode* SavedLines;  // newest first
};

// What the budget counts, whatever the records really take: 66 bytes per record, 12 per
// saved text plus the text with its terminator.
constexpr LONG UndoRecordBytes = 66;
constexpr LONG SavedNodeBytes = 12;

inline LONG SavedNodeCost(const char* text)
{
    return SavedNodeBytes + (text ? static_cast<LONG>(std::strlen(text)) : 0) + 1;
}
