// The requests of macros and macro dialogs that move the caret, select, set the document's
// status bits, open and close undo groups, place the caret line and rename the file. Line and
// column numbers arrive 1-based in 32 bits; macro text can arrive over DDE, so every number
// is clamped to what the document can hold.
#include "editor/DocumentWindow.h"

#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TextModeColorTable.h"
#include "core/text/PathUtils.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr LONG WholeWidth = INT32_MAX / 2;

// A 1-based number from a message as a 0-based one, never below 0.
LONG ZeroBased(LPARAM value) { return static_cast<LONG>(std::max<std::int64_t>(std::int64_t(Win16Long(value)) - 1, 0)); }

// A text mode from a message: one of the modes the colour table knows.
LONG TextModeOf(LPARAM value) { return std::clamp<LONG>(Win16Long(value), 0, TextModeCount - 1); }

}  // namespace

// ---- Macro dialogs ----------------------------------------------------------------------------

void DocumentWindow::ReleaseMacroDialog()
{
    MacroDialogBox.reset();
    if (MacroDialogUndoGroup) {
        MacroDialogUndoGroup = false;
        Buffer.EndUndoGroup();
    }
}

void DocumentWindow::UMMacroDialogState(Message& msg)
{
    ActiveDocumentHandle = Handle;
    // A dialog that went without closing leaves nothing behind for the next one.
    if (MacroDialog && !IsWindow(MacroDialog)) {
        MacroDialog = 0;
        ReleaseMacroDialog();
    }
    const LONG bits = Win16Long(msg.LParam);
    if (msg.WParam == 1) {
        if ((bits & 1) && !MacroDialogBox)
            MacroDialogBox = std::make_unique<MessageBoxScope>();
        if ((bits & 2) && !MacroDialogUndoGroup) {
            MacroDialogUndoGroup = true;
            Buffer.BeginUndoGroup();
        }
    } else if (msg.WParam == 2) {
        if (bits & 1)
            MacroDialogBox.reset();
        if ((bits & 2) && MacroDialogUndoGroup) {
            MacroDialogUndoGroup = false;
            Buffer.EndUndoGroup();
        }
    } else if (msg.WParam == 0 && msg.LParam != 0) {
        MacroDialog = static_cast<HWND>(msg.LParam);
    }
    UpdateStatus(false);
    msg.Result = 0;
}

// ---- Caret and selection ----------------------------------------------------------------------

void DocumentWindow::UMGotoColumn(Message& msg)
{
    if (!Live())
        return;
    Buffer.MoveTo(std::min(ZeroBased(msg.LParam), Buffer.MaxLineLength - 1), Buffer.CurLine);
    UpdateCaret();
}

void DocumentWindow::UMGotoLine(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    StoreCaretLine(b);
    LONG line = ZeroBased(msg.LParam), col = b.CurCol;
    if (line > b.LineCount) {
        line = b.LineCount;
        col = 0;
    }
    b.MoveTo(col, line);
    UpdateCaret();
}

void DocumentWindow::UMSelectLine(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    StartSelection();
    UpdateCaret();
    b.AnchorCol = 0;
    b.AnchorLine = std::min(b.CurLine + 1, b.LineCount);
    b.SelectionMode = TextModeOf(msg.LParam);
    UpdateCaret();
    InvalidateRange(true, 0, b.CurLine, WholeWidth, b.AnchorLine);
}

void DocumentWindow::UMSetSelectionMode(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    const bool had = b.SelectionMode != 0;
    LONG first = std::min(b.CurLine, b.AnchorLine), last = std::max(b.CurLine, b.AnchorLine);
    StartSelection();
    UpdateCaret();
    b.SelectionMode = TextModeOf(msg.LParam);
    if (b.SelectionMode != 0) {
        LONG newFirst = std::min(b.CurLine, b.AnchorLine), newLast = std::max(b.CurLine, b.AnchorLine);
        first = had ? std::min(first, newFirst) : newFirst;
        last = had ? std::max(last, newLast) : newLast;
    }
    if (had || b.SelectionMode != 0)
        InvalidateRange(true, 0, first, WholeWidth, last);
}

void DocumentWindow::UMSkipBlanks(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    const bool blanks = msg.Msg == UM_SKIP_BLANKS;
    if (msg.LParam != 0) {
        b.CurCol = std::min(b.CurCol, b.CurLen);
        // The end of the line counts as a blank for the one and as a non-blank for the other.
        while (b.CurCol > 0 && (b.CurCol >= b.CurLen || (b.LineBuffer[b.CurCol] == ' ') == blanks))
            --b.CurCol;
    } else {
        while (b.CurCol < b.CurLen && (b.LineBuffer[b.CurCol] == ' ') == blanks)
            ++b.CurCol;
    }
    UpdateCaret();
}

void DocumentWindow::UMPositionCaretLine(Message& msg)
{
    if (msg.WParam == 0)
        CMLineToCenter(msg);
    else if (msg.WParam == 1)
        CMLineToBottom(msg);
    else
        CMLineToTop(msg);
}

// ---- Bookmarks ------------------------------------------------------------------------------

void DocumentWindow::UMSetBookmark(Message& msg)
{
    const LONG n = Win16Long(msg.LParam);
    if (!Live() || n < 0 || n >= static_cast<LONG>(Bookmarks.size()))
        return;
    const TextBuffer& b = Buffer;
    Bookmarks[static_cast<std::size_t>(n)] = PositionMark{b.CurCol, b.CurLine, Scroller->XPos, Scroller->YPos};
}

void DocumentWindow::UMGotoBookmark(Message& msg)
{
    const LONG n = Win16Long(msg.LParam);
    if (!Live() || n < 0 || n >= static_cast<LONG>(Bookmarks.size()))
        return;
    TextBuffer& b = Buffer;
    const PositionMark& mark = Bookmarks[static_cast<std::size_t>(n)];
    Scroller->ScrollTo(mark.XPos, mark.YPos);
    b.MoveTo(std::clamp<LONG>(mark.CaretCol, 0, b.MaxLineLength - 1), std::clamp<LONG>(mark.CaretLine, 0, b.LineCount));
    UpdateCaret();
    if (b.SelectionMode != 0)
        InvalidateSelection(true);
}

// ---- Status bits, undo groups, the margin, the file name ----------------------------------

void DocumentWindow::UMSetStatusBit(Message& msg)
{
    const bool set = Win16Long(msg.LParam) == 1;
    const DWORD bit = msg.Msg == UM_SET_MODIFIED ? StatusModified : msg.Msg == UM_SET_READ_ONLY ? StatusReadOnly : StatusNew;
    Status = set ? Status | bit : Status & ~bit;
    if (bit == StatusModified)
        Buffer.ChangeBits = set ? 4 : 0;
    Buffer.StatusWord = static_cast<LONG>(Status);
    UpdateStatus(false);
}

void DocumentWindow::UMSetWatchFile(Message& msg)
{
    WatchFile = msg.LParam != 0;
    UpdateStatus(false);
}

void DocumentWindow::UMUndoGroup(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    UpdateCaret();
    const bool begin = msg.Msg == UM_BEGIN_UNDO_GROUP;
    if (Win16Long(msg.LParam) == 1) {
        StoreCaretLine(b);
        begin ? b.BeginLineUndo() : b.EndLineUndo();
    } else {
        begin ? b.BeginUndoGroup() : b.EndUndoGroup();
    }
    UpdateStatus(false);
}

void DocumentWindow::UMSetMarginFromWidth(Message& msg)
{
    const LONG margin = GetVisibleColumns() - static_cast<LONG>(msg.WParam);
    if (margin > 9 && Settings.LayoutSettings)
        Settings.LayoutSettings->RightMargin = static_cast<std::int16_t>(std::min<LONG>(margin, 999));
}

// The extension is that of the last path component only: a dot in a folder name is never
// taken for one, so the renamed document stays in its folder.
void DocumentWindow::UMSetExtension(Message& msg)
{
    LPCSTR text = reinterpret_cast<LPCSTR>(msg.LParam);
    std::string name = ReplaceExtension(FileName, text ? std::string_view(text, strnlen(text, FileNameLength)) : std::string_view());
    SetFileName(name.c_str(), true, true);
}

// ---- Splitting the line ---------------------------------------------------------------------

// As Enter in insert mode, in either mode, leaving a selection alone and without the reformat.
void DocumentWindow::UMNewLine(Message& msg)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    if (msg.Msg == UM_NEW_LINE_IF_NOT_AT_START && b.CurCol <= 0)
        return;
    const bool autoIndent = Settings.LayoutSettings && Settings.LayoutSettings->AutoIndent;
    LONG indent = 0;
    while (autoIndent && indent < std::min(b.CurCol, b.CurLen) && b.LineBuffer[indent] == ' ')
        ++indent;
    SnapshotLine();
    b.CloseUndoRecord();
    b.BeginUndoGroup();
    const bool atEnd = b.CurCol >= b.TrimLineText(b.LineBuffer);
    if (b.SplitLine()) {
        if (!atEnd) {
            StoreCaretLine(b);
            MoveLines(b, -1);
            RepaintChangedLine();
            MoveLines(b, 1);
            b.CurCol = 0;
        }
        if (indent > 0 && b.InsertText(0, indent, std::string(static_cast<std::size_t>(indent), ' ').c_str()))
            b.CurCol = indent;
        const LayoutSettings* layout = Settings.LayoutSettings.get();
        if (layout && layout->IndentedParagraphs && AutoWrapApplies() && layout->ParagraphIndent > b.CurCol) {
            const LONG n = layout->ParagraphIndent - b.CurCol;
            if (b.InsertText(0, n, std::string(static_cast<std::size_t>(n), ' ').c_str()))
                b.CurCol += n;
        }
        UpdateCaret();
        InvalidateFromLine(b.CurLine - 1);
    }
    ScrollBack();
    UpdateCaret();
    b.EndUndoGroup();
    UpdateStatus(false);
}
