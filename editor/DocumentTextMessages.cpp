// The requests of macros, macro dialogs and DDE that change or hand out text: typing a list
// item or a string at the caret, a file inserted between whole lines, the text blocks of DDE,
// surrounding the selection, and selecting a word or a gathered item's line.
#include "editor/DocumentWindow.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TextModeColorTable.h"
#include "editor/CaretMoves.h"
#include "editor/DocumentRequests.h"
#include "editor/ParagraphCommands.h"
#include "editor/TextBlockTransfer.h"
#include "editor/TextFormatting.h"
#include "editor/delimiters/DelimiterCommands.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A column far beyond any real line, used to invalidate one line over its full width.
constexpr LONG WholeWidth = INT32_MAX / 2;
// The mode SelectionMode is given after surrounding. UMGetTextBlock tests for mode 1, so with this
// mode set it hands out the whole text and not the highlighted part.
constexpr LONG FoundStringMode = 2;

// Either of the two options is enough, and a missing delimiter table counts as no options.
bool FlashAfterInput()
{
    const DWORD options = Settings.DelimiterTable ? Settings.DelimiterTable->Options : 0;
    return (options & (AutoMatchLeftRight | AutoMatchToggled)) != 0;
}

// The cast keeps characters from 128 up positive, so accented letters count as word characters.
// Punctuation counts too, so "\alpha{x}" is one word here; blanks, tabs and other control
// characters end it.
bool IsWordCharacter(char c) { return static_cast<unsigned char>(c) >= 33; }

LONG Length(LPCSTR text) { return text ? static_cast<LONG>(std::strlen(text)) : 0; }

// Inserts count characters at the caret as typing would, the caret after them; false when the
// line could not take them.
bool InsertAtCaret(DocumentWindow& w, LPCSTR text, LONG count)
{
    TextBuffer& b = w.Buffer;
    // The selection goes first because deleting it can move the caret, and the insertion column is
    // read only afterwards.
    w.DeleteSelectionForInput(false);
    w.UpdateCaret();
    w.SnapshotLine();
    if (!b.InsertText(b.CurCol, count, text))
        return false;
    b.CurCol += count;
    w.RepaintChangedLine();
    if (count > 0) {
        w.UpdateCaret();
        b.NoteCaretAfterEdit();
    }
    return true;
}

}  // namespace

// ---- Text typed at the caret ---------------------------------------------------------------

void DocumentWindow::UMInsertItemText(Message& msg)
{
    LPCSTR text = reinterpret_cast<LPCSTR>(msg.LParam);
    if (!Live() || !text)
        return;
    // WParam is an upper limit: with 10 and the text "alpha" the count is 5, and a text without a
    // terminator is read for 10 characters at most.
    const LONG count = static_cast<LONG>(strnlen(text, msg.WParam));
    if (!InsertAtCaret(*this, text, count))
        return;
    // The reflow may move the caret, so the flash below reads CurCol only after it.
    if (AutoWrapApplies())
        ::ReformatParagraph(*this, false);
    UpdateCaret();
    // The last character typed stands just before the caret; at column 0 there is none to match.
    if (FlashAfterInput() && Buffer.CurCol > 0)
        ::FlashMatchingDelimiter(*this, Buffer.CurCol - 1);
    UpdateWindow(Handle);
}

void DocumentWindow::UMInsertString(Message& msg)
{
    LPCSTR text = reinterpret_cast<LPCSTR>(msg.LParam);
    if (!Live() || !text)
        return;
    // The count is capped at the line buffer's size. Unlike UMInsertItemText, this request neither
    // reflows the paragraph nor flashes a delimiter.
    const LONG count = static_cast<LONG>(strnlen(text, LineBufferSize));
    if (InsertAtCaret(*this, text, count))
        UpdateCaret();
}

// ---- Text blocks ----------------------------------------------------------------------------

void DocumentWindow::UMGetTextBlock(Message& msg)
{
    msg.Result = 0;
    if (!Live())
        return;
    BusyPhase busy;
    // The caret line is worked on in the line buffer, so it is stored before the text is
    // collected.
    StoreCaretLine(Buffer);
    const std::string text = Buffer.SelectionMode == 1 ? SelectionText(Buffer) : WholeText(Buffer);
    msg.Result = static_cast<LRESULT>(NewTextBlock(text));
    UpdateCaret();
}

// The block is the sender's and may come from another process: its text is read by value and
// never past the block's size.
void DocumentWindow::UMInsertTextBlock(Message& msg)
{
    msg.Result = 0;
    const HGLOBAL block = static_cast<HGLOBAL>(msg.WParam);
    // GlobalSize gives 0 for an invalid or discarded handle, and the request then ends with result
    // 0.
    if (!block || !Live() || GlobalSize(block) == 0)
        return;
    // Set before the paste, so 1 means that the block was accepted and says nothing about how much
    // of it went in.
    msg.Result = 1;
    const std::string text = BlockText(block);
    TextBuffer& b = Buffer;
    BusyPhase busy;
    // The group spans the deletion, the paste and the reflow, so that they are undone as one step.
    b.BeginUndoGroup();
    SnapshotLine();
    DeleteSelectionForInput(false);
    // Taken after the deletion, which can move the caret to an earlier line; repainting starts
    // from here when the paste brought line breaks.
    const LONG oldLine = b.CurLine;
    const LONG breaks = PasteText(b, text);
    if (breaks > 0)
        InvalidateFromLine(oldLine);
    else
        RepaintChangedLine();
    UpdateCaret();
    UpdateStatus(false);
    if (AutoWrapApplies())
        ::ReformatParagraph(*this, false);
    b.EndUndoGroup();
}

// ---- A file between whole lines ------------------------------------------------------------

void DocumentWindow::UMInsertFile(Message& msg)
{
    LPCSTR path = reinterpret_cast<LPCSTR>(msg.LParam);
    msg.Result = 0;
    if (!path || !Live())
        return;
    TextBuffer& b = Buffer;
    ClearSelection();
    StoreCaretLine(b);
    b.BeginLineUndo();
    // A caret inside a line splits it, so that the file starts at a line start; at column 0 no
    // split is needed.
    if (b.CurCol > 0) {
        b.SplitLine();
        StoreCaretLine(b);
        b.CurCol = 0;
    }
    // Counted after the split, so that the line it adds is not taken for one of the file's.
    const LONG before = b.LineCount;
    // The document keeps its own name; the reader is given the file to insert apart.
    ReadFile(Status, true, path);
    const LONG added = b.LineCount - before;
    b.AnchorCol = 0;
    b.AnchorLine = b.CurLine;
    b.CurLine = std::min(b.CurLine + added, b.LineCount);
    b.CurCol = 0;
    b.SelectionMode = 0;
    // CurLine was set directly and not through MoveTo, so the line buffer has to be loaded for the
    // new line.
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    UpdateStatus(true);
    RepaintAll();
    UpdateCaret();
}

// ---- Surrounding the selection -------------------------------------------------------------

namespace {

// The word around the caret as a stream selection, the caret at the end where it was found
// at the end, else at the start.
void SelectWordAroundCaret(TextBuffer& b)
{
    b.CurCol = std::min(b.CurCol, b.CurLen);
    bool atEnd = false;
    // In "foo bar" a caret at 3 follows a word character and precedes a blank, so it counts as the
    // word's end: the anchor becomes 0 and the caret 3. From column 1 it is the reverse, anchor 3
    // and caret 0.
    if (b.CurCol > 0 && IsWordCharacter(b.LineBuffer[b.CurCol - 1])
        && (b.CurCol >= b.CurLen || !IsWordCharacter(b.LineBuffer[b.CurCol]))) {
        --b.CurCol;
        atEnd = true;
    }
    while (b.CurCol > 0 && IsWordCharacter(b.LineBuffer[b.CurCol - 1]))
        --b.CurCol;
    // Has an effect only when no word character stands before the caret; it then goes on to the
    // next word. Tabs are not skipped.
    while (b.CurCol < b.CurLen && b.LineBuffer[b.CurCol] == ' ')
        ++b.CurCol;
    const LONG start = b.CurCol;
    while (b.CurCol < b.CurLen && IsWordCharacter(b.LineBuffer[b.CurCol]))
        ++b.CurCol;
    // Without a word SelectionMode stays 0, and UMSurroundSelection then changes no text.
    if (b.CurCol == start)
        return;
    b.SelectionMode = 1;
    b.AnchorLine = b.CurLine;
    b.AnchorCol = atEnd ? start : b.CurCol;
    if (!atEnd)
        b.CurCol = start;
}

// Where a part is found from col on (a null part: at col, length 0); -1 when it is not.
LONG FindForward(const TextBuffer& b, LPCSTR part, LONG col)
{
    if (!part)
        return col;
    std::string_view line(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
    // A view's find fails for a start beyond its end even with an empty part, so that case is
    // answered here.
    if (col > b.CurLen)
        return *part ? -1 : col;
    std::size_t at = line.find(part, static_cast<std::size_t>(col));
    return at == std::string_view::npos ? -1 : static_cast<LONG>(at);
}

}  // namespace

void DocumentWindow::UMSurroundSelection(Message& msg)
{
    if (!Live())
        return;
    SurroundStrings parts;
    if (const auto* given = reinterpret_cast<const SurroundStrings*>(msg.LParam)) {
        // This message brings three strings, which go into the insertion slots 3 to 5. The search
        // slots 0 to 2 keep their defaults.
        if (msg.Msg == UM_SURROUND_SELECTION_END) {
            for (int i = 0; i < 3; ++i)
                parts.Parts[3 + i] = given->Parts[i];
        } else {
            parts = *given;
        }
    }
    TextBuffer& b = Buffer;
    SnapshotLine();
    b.BeginUndoGroup();
    if (b.SelectionMode == 0)
        SelectWordAroundCaret(b);
    if (b.SelectionMode != 0 && msg.LParam != 0) {
        // Start and end are put in text order here; caretAtEnd is kept so that the caret returns
        // to its old side.
        const bool caretAtEnd = b.CurLine > b.AnchorLine || (b.CurLine == b.AnchorLine && b.CurCol > b.AnchorCol);
        LONG startLine = caretAtEnd ? b.AnchorLine : b.CurLine, startCol = caretAtEnd ? b.AnchorCol : b.CurCol;
        LONG endLine = caretAtEnd ? b.CurLine : b.AnchorLine, endCol = caretAtEnd ? b.CurCol : b.AnchorCol;
        b.SelectionMode = 0;
        b.MoveTo(startCol, startLine);
        LPCSTR const* s = parts.Parts;
        const LONG at0 = FindForward(b, s[0], startCol);
        const LONG at1 = at0 < 0 ? -1 : FindForward(b, s[1], at0 + Length(s[0]));
        bool ok = at1 >= 0;
        if (ok) {
            // The removal runs from the first part through the second, with whatever lies between.
            // With "[" at 4 and "*" at 6 it is 3 characters; an opening of 2 then moves an end
            // column of 12 on the same line to 11.
            const LONG removed = at1 + Length(s[1]) - at0;
            b.DeleteText(at0, removed);
            const std::string opening = std::string(s[3] ? s[3] : "") + (s[4] ? s[4] : "");
            ok = b.InsertText(at0, Length(opening.c_str()), opening.c_str());
            if (ok && startLine == endLine)
                endCol += Length(opening.c_str()) - removed;
        }
        if (ok) {
            // Loads the last line into the line buffer, where the closing string is sought.
            b.MoveTo(b.CurCol, endLine);
            bool closingFound = true;
            if (s[2]) {
                std::string_view line(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
                // The search goes backwards from the last place where the string still ends at
                // endCol: with endCol 11 and a string of 2 it starts at 9.
                const LONG from = std::max<LONG>(std::min(endCol, b.CurLen) - Length(s[2]), 0);
                std::size_t at = line.rfind(s[2], static_cast<std::size_t>(from));
                closingFound = at != std::string_view::npos;
                if (closingFound) {
                    b.DeleteText(static_cast<LONG>(at), Length(s[2]));
                    endCol = static_cast<LONG>(at);
                }
            }
            if (closingFound && s[5] && b.InsertText(endCol, Length(s[5]), s[5]))
                endCol += Length(s[5]);
        }
        // The start stays before the opening and the end lies behind the closing, so the new
        // selection takes in both inserted strings.
        b.MoveTo(caretAtEnd ? endCol : startCol, caretAtEnd ? endLine : startLine);
        b.AnchorLine = caretAtEnd ? startLine : endLine;
        b.AnchorCol = caretAtEnd ? startCol : endCol;
        b.SelectionMode = FoundStringMode;
        if (startLine == endLine)
            InvalidateRange(true, 0, startLine, WholeWidth, startLine);
        else
            InvalidateFromLine(startLine);
        UpdateCaret();
    }
    b.EndUndoGroup();
    UpdateStatus(false);
}

// ---- Selecting a word or an item's line ----------------------------------------------------

void DocumentWindow::UMSelectWordAtCaret(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    // An existing stream selection is kept unless WParam is 1, which forces a new one.
    if (msg.WParam != 1 && b.SelectionMode == 1 && !b.ColumnBlock)
        return;
    LPCSTR taken = reinterpret_cast<LPCSTR>(msg.LParam);
    ClearSelection();
    SnapshotLine();
    LONG line = 0, start = 0, end = 0;
    if (FindWordAt(b, line, start, end) && line == b.CurLine) {
        // Takes in one character before the word when it is listed in taken, such as a backslash
        // before "alpha". The test for '\0' is needed because strchr also finds the terminator.
        if (start > 0 && taken && b.LineBuffer[start - 1] != '\0' && std::strchr(taken, b.LineBuffer[start - 1]))
            --start;
        b.CurCol = start;
        b.AnchorCol = end;
        b.AnchorLine = b.CurLine;
        b.SelectionMode = 1;
        b.ColumnBlock = 0;
    }
    RepaintChangedLine();
    UpdateCaret();
}

void DocumentWindow::UMFollowItem(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    ClearSelection();
    const LONG line = std::clamp<LONG>(Win16Long(msg.LParam), 0, b.LineCount);
    b.MoveTo(0, line);
    b.AnchorCol = 0;
    // An anchor at the start of the next line makes the selection cover the whole line.
    b.AnchorLine = std::min(line + 1, b.LineCount);
    b.SelectionMode = std::clamp<LONG>(static_cast<LONG>(msg.WParam), 0, TextModeCount - 1);
    // The handler is called directly with a message built here, so that the line is centred before
    // the repaint.
    Message centre{Handle, WM_COMMAND, CM_LINE_TO_CENTER, 0, 0};
    CMLineToCenter(centre);
    RepaintAll();
    UpdateCaret();
}
