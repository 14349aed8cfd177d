// The text of one document: every line its own zero-terminated string, reached through a
// three-level table of 256 x 256 x 256 slots; the caret line is edited in `LineBuffer` and
// stored back when the caret leaves it; every change is recorded in the undo log.
// The document window embeds one for its whole life. The buffer owns its line texts, table
// blocks and undo records; it only observes its owner window and its view (`Scroller`).
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "editor/BufferView.h"
#include "editor/LineHeap.h"
#include "editor/UndoRecord.h"
#include "winapi/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr LONG MaxLineCount = 16000000;       // the value of `MaxLines`
constexpr LONG DefaultMaxLineLength = 11111;  // `MaxLineLength` of every document
constexpr int LineBufferSize = 11367;         // 11,111 characters, 256 spare, terminator included

// Milliseconds of the last change of any document's text; the Idle Save rule reads it.
extern DWORD LastTextChangeTime;

// Module start: clears the table-block message flag and the placeholder slot.
void InitTextBufferUnit();

// True for null, the empty text or a text of blanks (character 32) only.
bool IsBlankText(const char* text);

class TextBuffer {
public:
    TextBuffer(HWND owner, LONG maxLineLength);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Line storage. Line numbers run 0..LineCount; line LineCount is the empty line after
    // the last line end. No reference from GetLineText may be kept across a change.
    // The slot of line n, blocks allocated on first use; never null. A slot's text belongs
    // to the buffer's line storage: change lines through PutLine, never through the slot.
    char** GetLineSlot(LONG n);
    const char* GetLineText(LONG n) const;  // LineBuffer for CurLine unless TableOnly; null when empty
    bool LoadLine(LONG n);                  // into LineBuffer; false (line MaxLines) beyond MaxLines
    bool PutLine(LONG n, const char* text);
    bool PutLineLen(LONG n, const char* text, LONG length);
    bool InsertLines(LONG n, LONG count);   // count empty lines before line n
    void DeleteLines(LONG n, LONG count);   // never the last, empty line
    LONG TrimLineText(const char* text) const;  // the length the text is stored with
    void TrimEmptyTail();
    LONG GetColumnRange() const;
    WORD GetLineEndMode() const;

    // Caret movement used by the undo log.
    // Bits: 1 line changed, 2 column changed, 4/8 column/line refused; a column is refused
    // outside 0..MaxLineLength.
    LONG MoveTo(LONG col, LONG line);
    void GetScrollPos(WORD& x, LONG& y) const;
    void ScrollTo(WORD x, LONG y);

    // Character and line editing of the current line. None of them stores the line.
    bool OverwriteChar(LONG col, char ch);
    bool InsertChar(LONG col, char ch);
    void DeleteChar(LONG col);
    bool OverwriteText(LONG col, LONG count, const char* text);
    bool InsertText(LONG col, LONG count, const char* text);
    void DeleteText(LONG col, LONG count);
    bool SplitLine();
    bool JoinWithPrevious();
    bool JoinWithNext();

    // The undo log. A change asks ShouldRecord, opens its record (which may be an earlier
    // record it merges with) and fills in its data; the record's before-state is taken when
    // it is made, its after-state by CloseUndoRecord or NoteCaretAfterEdit.
    bool ShouldRecord(UndoCode code) const;
    UndoRecord* OpenUndoRecord(UndoCode code);
    // Hands a stored line text (from a slot) to the record; true when the record took it.
    bool SaveLineText(UndoRecord* record, LONG line, char* text);
    bool SaveTextCopy(UndoRecord* record, LONG line, const char* text, LONG length);
    void CloseTypingRun();
    void CloseUndoRecord();
    void NoteCaretAfterEdit();
    int Undo();  // -1 nothing to undo, 1 only moved to the place, 2 undone
    int Redo();  // -1 nothing to redo, 1 only moved, 2 redone
    bool CanUndo() const;
    bool CanRedo() const;
    void ClearUndo();
    void BeginUndoGroup();
    void EndUndoGroup();
    void BeginLineUndo();
    void EndLineUndo();

    // Clipboard transfer (ClipboardTransfer.cpp). Flags of CutCopySelection: 1 empty the
    // clipboard first (alone, without force: only empty it), 2 delete the selection, 4 copy
    // it, 8 append to the clipboard's text, 0x10 drop the selection afterwards. With `block`
    // the text is handed back there (the caller owns it) and the clipboard is not touched.
    // The number of line ends the selection spans, or -1 when nothing was copied or cut.
    LONG CutCopySelection(bool force, int flags, HGLOBAL* block = nullptr);
    // Pastes the CF_TEXT block (0: the clipboard's) at the caret: a stream, or one piece per
    // line in column-block mode. The number of line ends and forced breaks, -1 when nothing
    // was pasted. A paste that does not fit is refused before anything changes.
    LONG Paste(HGLOBAL block = 0);
    // One piece of pasted text into WorkBuffer, from `text` at `pos` (moved past the piece and
    // its line end): 1 ended by a line end, -1 cut at the longest piece, 0 at the text's end.
    int ReadPasteLine(const char* text, std::size_t size, std::size_t& pos, LONG& length, LONG limit);

    // The record. Other parts of the editor read and write these fields directly.
    const char* FileNameRef = nullptr;
    const char* SecondNameRef = nullptr;
    LONG SpellEndCol = 0;
    LONG SpellEndLine = 0;
    LONG MaxLines = MaxLineCount;
    LONG LineCount = 0;
    LONG CurLine = 0;
    LONG AnchorLine = 0;
    LONG PaintedEndLine = 0;
    LONG MaxLineLength = DefaultMaxLineLength;
    LONG CurLen = 0;
    LONG CurCol = 0;          // 0..MaxLineLength: after a line overwritten up to the limit
    LONG AnchorCol = 0;
    LONG PaintedEndCol = 0;
    LONG LongestLine = 0;
    LONG ChangeBits = 0;       // 4 after any change; 0 when the text equals the file
    LONG SelectionMode = 0;
    LONG ColumnBlock = 0;
    LONG StatusWord = 0;       // the window's status bits; 2 (read-only) picks the undo budget
    HWND OwnerWindow = 0;

    // Undo state, cleared as one block (TrimmedBytes excepted).
    LONG UndoBytes = 0;
    LONG TrimmedBytes = 0;     // bytes ever dropped from the oldest end; kept by ClearUndo
    LONG RunTextLen = 0;
    LONG RunStartCol = 0;
    LONG RunLength = 0;
    LONG EditCol = 0;
    LONG GroupDepth = 0;
    bool RunBackward = false;
    char RunText[LineBufferSize] = {};  // what the typing run overwrote or deleted so far
    UndoRecord* UndoFirst = nullptr;
    UndoRecord* UndoCurrent = nullptr;
    UndoRecord* UndoGroupBegin = nullptr;

    LONG BufferedLine = 0;
    LONG UndoFlags = 0;
    bool SavedSinceLoad = false;
    bool Closing = false;
    bool TableOnly = false;
    bool LineStored = false;
    BufferView* Scroller = nullptr;
    LONG TabsPasted = 0;
    WORD LineEndMode = 0;
    bool SpellAsYouType = false;
    bool KeepOwnLineEnds = false;
    char LineBuffer[LineBufferSize] = {};
    char WorkBuffer[LineBufferSize] = {};

    // Spell-as-you-type: gives the columns firstColumn..endColumn - 1 of the line's styles the
    // error style where an unknown word lies (SpellAsYouType.cpp). Painting never loads a
    // dictionary: one that is needed is loaded after the paint (UM_LOAD_DICTIONARIES to the
    // owner window, at most one pending), and its word counts as unknown until then.
    void MarkMisspelledWords(LPCSTR text, HighlightStyle* styles, LONG firstColumn, LONG endColumn, bool onCaretLine);
    bool DictionaryLoadQueued = false;

    // Undoing a case toggle calls this with the buffer; the formatting module installs it.
    static void (*ToggleCaseReplay)(TextBuffer&);

private:
    struct SlotBlock;
    struct MiddleBlock;

    // Line table
    char** FindLineSlot(LONG n) const;  // null when the line's block does not exist
    static bool IsRealSlot(char** slot);  // false for the placeholder of a missing block
    bool EnsureBlocks(LONG first, LONG last);
    void MoveSlots(LONG from, LONG to, LONG count);
    void ClearSlots(LONG first, LONG count);
    bool StoreLine(LONG n, const char* text, LONG length, bool markStored);
    void MarkChanged();

    // Line editing
    bool RoomToInsert(LONG col, LONG count);
    UndoRecord* RecordEdit(UndoCode code, LONG col);
    void PadTo(LONG col);
    void SetLength(LONG length);

    // Recording
    LONG UndoBudget() const;
    void TrimUndoLog();
    void DropOldestRecord();
    void FreeRedoPart();
    bool MergesWithRun(UndoCode code) const;
    void CloseRun();
    UndoRecord* NewRecord(UndoCode code);
    void CaptureState(UndoRecord* record, bool before, bool after);
    void FreeNewerThan(UndoRecord* record);
    LONG FreeRecord(UndoRecord* record);
    LONG ReleaseNodes(SavedLineNode* nodes);
    bool SavedLineKnown(UndoRecord* record, LONG line);
    void MarkSavedLine(LONG line);
    void ClearSavedLineIndex();
    void UndoOutOfMemoryFailure();

    // Replay
    int UndoStep();
    int RedoStep();
    void UndoGroupBody();
    void RedoGroupBody();
    bool DiffersFrom(const UndoRecord* record, bool after) const;
    void ShowRecordState(UndoRecord* record, bool after);
    void MoveCaretWithin(LONG col, LONG line);
    void ReachLine(LONG line);
    void RestoreGroupLineCount(LONG count);
    LONG LineCountOnceStored() const;
    void ExecuteRecord(UndoRecord* record);
    void ExecuteLineRecord(UndoRecord* record);
    void ExecuteCharRecord(UndoRecord* record);
    SavedLineNode* DetachNodes(UndoRecord* record);
    void RestoreBaseLineCount();

    MiddleBlock* Directory[256] = {};
    LineHeap heap_;

    // Beyond the record's fields: the typing run that may still merge, the whole-line record
    // whose saved lines the bitmap indexes, LineCount when the log began, whether the record
    // being replayed was rewritten, and a log to clear once the replay ends.
    UndoRecord* runRecord_ = nullptr;
    UndoRecord* indexedRecord_ = nullptr;
    std::vector<std::uint64_t> savedLineBits_;
    std::size_t savedBitsLow_ = 1, savedBitsHigh_ = 0;
    LONG baseLineCount_ = -1;
    bool replayRecorded_ = false;
    bool clearPending_ = false;
};
