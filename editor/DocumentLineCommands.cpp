// The line commands of a document window: the spacing commands, indent and unindent, the
// string and comment commands, numbering, deleting parts of the caret line, selecting a word,
// the character code commands, sorting and converting lines. The buffer operations are in
// LineCommands.h; here the dialogs are run, the busy state held and the window brought up to
// date afterwards.
#include "editor/DocumentWindow.h"

#include "core/delimiters/LaTeXModeSettings.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/EnumerateSettings.h"
#include "core/settings/InsertStringSettings.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTableSet.h"
#include "editor/LineCommandDialogs.h"
#include "editor/LineCommands.h"
#include "editor/SelectionSpan.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Carries out line commands on the buffer and then brings the window back in step with it.
// CMLineCommand hands each command id to a helper and makes the Live check for all of them;
// UMConvertLines arrives by its own message and checks for itself. Where a dialog is needed it
// comes first, and the busy phase begins only after it. Operations on many lines, apart from
// sorting, are handed the function below to ask whether the user has cancelled. Deletions on the
// caret line are held in an undo group instead.
bool PollCancelled() { return PollCancel(); }

SpacingCommand SpacingOf(int command)
{
    switch (command) {
    case CM_SINGLE_SPACE: return SpacingCommand::SingleSpace;
    case CM_DOUBLE_EMPTY_LINES: return SpacingCommand::DoubleEmptyLines;
    case CM_SQUEEZE_EMPTY_LINES: return SpacingCommand::SqueezeEmptyLines;
    case CM_REMOVE_EMPTY_LINES: return SpacingCommand::RemoveEmptyLines;
    // Covers CM_DOUBLE_SPACE, the one spacing command without a case of its own.
    default: return SpacingCommand::DoubleSpace;
    }
}

std::string CommentString() { return Settings.LaTeXModeSettings ? Settings.LaTeXModeSettings->CommentString : std::string(); }

}  // namespace

void DocumentWindow::CMLineCommand(Message& msg)
{
    if (!Live())
        return;
    // The high word of a WM_COMMAND parameter tells where the command came from, for example 1 for
    // an accelerator, so only the low word is compared.
    const int command = LOWORD(msg.WParam);
    switch (command) {
    case CM_DOUBLE_SPACE:
    case CM_SINGLE_SPACE:
    case CM_DOUBLE_EMPTY_LINES:
    case CM_SQUEEZE_EMPTY_LINES:
    case CM_REMOVE_EMPTY_LINES:
        ChangeSpacing(command);
        break;
    case CM_INDENT_BLOCK:
    case CM_UNINDENT_BLOCK:
    case CM_INSERT_STRING:
    case CM_REMOVE_STRING:
    case CM_COMMENT_BLOCK:
    case CM_UNCOMMENT_BLOCK:
    case CM_ENUMERATE_LINES:
        ChangeSelectedLines(command);
        break;
    case CM_DELETE_LINE:
        DeleteCaretLine();
        break;
    case CM_DELETE_WORD:
    case CM_DELETE_TO_LINE_END:
    case CM_DELETE_TO_LINE_START:
    case CM_CLEAR_LINE:
        DeleteLinePart(command);
        break;
    case CM_SELECT_WORD:
        SelectWordAtCaret();
        break;
    case CM_INSERT_CHAR_CODE:
        InsertCharacterCode();
        break;
    case CM_SHOW_CHAR_CODE:
        ShowInfo(CharacterCodeReport(CharacterCodeAtCaret(Buffer)).c_str());
        break;
    case CM_SORT_LINES:
        SortSelectedLines();
        break;
    default:
        break;
    }
}

void DocumentWindow::ChangeSpacing(int command)
{
    {
        BusyPhase busy;
        ChangeLineSpacing(Buffer, SpacingOf(command), PollCancelled);
    }
    InvalidateFromLine(0);
    UpdateCaret();
    Message centre{Handle, WM_COMMAND, CM_LINE_TO_CENTER, 0, 0};
    CMLineToCenter(centre);
    UpdateStatus(false);
}

void DocumentWindow::ChangeSelectedLines(int command)
{
    TextBuffer& b = Buffer;
    // Numbering runs without this condition; each of the other commands here returns at once, with
    // no repaint, unless SelectionMode is 1.
    const bool stream = b.SelectionMode == 1;
    switch (command) {
    case CM_ENUMERATE_LINES: {
        // Held by reference, so what the dialog changes goes into the shared settings and is there
        // the next time.
        EnumerateSettings& settings = *Settings.EnumerateSettings;
        if (!CurrentLineCommandDialogs().RunEnumerateLinesDialog(Handle, settings))
            return;
        // Declared after the dialog, so that the program does not count as busy while the user is
        // choosing. It ends with the case's block, before the window is updated below.
        BusyPhase busy;
        EnumerateLines(b, settings, PollCancelled);
        break;
    }
    case CM_INSERT_STRING: {
        InsertStringSettings& settings = *Settings.InsertStringSettings;
        // The selection is tested first, so that no dialog opens when there is nothing to work on.
        if (!stream || !CurrentLineCommandDialogs().RunInsertStringDialog(Handle, settings))
            return;
        BusyPhase busy;
        InsertStringAtLines(b, settings.Text, settings.Append != 0, PollCancelled);
        break;
    }
    default: {
        if (!stream)
            return;
        BusyPhase busy;
        const LONG width = Settings.LayoutSettings ? Settings.LayoutSettings->LineColumnLimit : 0;
        const InsertStringSettings& strings = *Settings.InsertStringSettings;
        // The last branch is CM_UNCOMMENT_BLOCK, the only id left that CMLineCommand sends here.
        // Commenting and uncommenting are the insert and remove string operations with the comment
        // string and the append flag off.
        if (command == CM_INDENT_BLOCK)
            IndentBlock(b, width, PollCancelled);
        else if (command == CM_UNINDENT_BLOCK)
            UnindentBlock(b, width, PollCancelled);
        else if (command == CM_REMOVE_STRING)
            RemoveStringFromLines(b, strings.Text, strings.Append != 0, PollCancelled);
        else if (command == CM_COMMENT_BLOCK)
            InsertStringAtLines(b, CommentString(), false, PollCancelled);
        else
            RemoveStringFromLines(b, CommentString(), false, PollCancelled);
        break;
    }
    }
    UpdateCaret();
    RepaintAll();
    UpdateStatus(false);
}

void DocumentWindow::DeleteCaretLine()
{
    TextBuffer& b = Buffer;
    ClearSelection();
    // The caret line is edited in LineBuffer, so its text is stored before the line is deleted
    // from the buffer. LoadLine then fetches the line that has moved up into its place.
    b.PutLine(b.CurLine, b.LineBuffer);
    b.BeginUndoGroup();
    b.DeleteLines(b.CurLine, 1);
    b.LoadLine(b.CurLine);
    InvalidateFromLine(b.CurLine);
    const bool toEnd = Settings.Preferences && Settings.Preferences->CaretToEoln;
    // With the caret at column 40 and a new line of 12 characters, the caret goes to 12. In column
    // block mode it may stay beyond the end.
    if (toEnd && !b.ColumnBlock && b.CurCol > b.CurLen)
        b.CurCol = b.CurLen;
    UpdateCaret();
    b.EndUndoGroup();
    UpdateStatus(false);
}

void DocumentWindow::DeleteLinePart(int command)
{
    TextBuffer& b = Buffer;
    ClearSelection();
    SnapshotLine();
    b.BeginUndoGroup();
    LONG start = 0, end = 0;
    switch (command) {
    case CM_DELETE_WORD:
        // For a word from 4 to 9, five characters go and the caret lands on 4. Without a word
        // nothing is deleted, but the steps after the switch still run.
        if (WordToDelete(b, start, end)) {
            b.DeleteText(start, end - start);
            b.CurCol = start;
        }
        break;
    case CM_DELETE_TO_LINE_END:
        // Beyond the end of the line the count would be negative, so nothing is done there.
        if (b.CurCol < b.CurLen)
            b.DeleteText(b.CurCol, b.CurLen - b.CurCol);
        break;
    case CM_DELETE_TO_LINE_START:
        if (b.CurCol > 0) {
            // With the caret at 30 in a line of 20 characters, 20 are deleted and the caret still
            // goes to 0.
            b.DeleteText(0, std::min(b.CurCol, b.CurLen));
            b.CurCol = 0;
        }
        break;
    default:  // CM_CLEAR_LINE
        b.DeleteText(0, b.CurLen);
        b.CurCol = 0;
        break;
    }
    RepaintChangedLine();
    UpdateCaret();
    // Runs before the undo group is closed, so that one undo takes back the deletion and the
    // reformatting together. A cleared line has no text left to reformat.
    if (command != CM_CLEAR_LINE)
        AutoReformat();
    b.EndUndoGroup();
    UpdateStatus(false);
}

void DocumentWindow::SelectWordAtCaret()
{
    TextBuffer& b = Buffer;
    ClearSelection();
    SnapshotLine();
    LONG start = 0, end = 0;
    if (WordToSelect(b, start, end)) {
        // The selection runs backwards: for a word from 4 to 9 the caret stands at 4 and the
        // anchor at 9.
        b.CurCol = start;
        b.AnchorCol = end;
        b.AnchorLine = b.CurLine;
        b.SelectionMode = 1;
    }
    RepaintChangedLine();
    UpdateCaret();
}

// The chosen code is typed as a byte that no conversion table changes.
void DocumentWindow::InsertCharacterCode()
{
    // The dialog works on a copy, so that cancelling it, or a code of 0 or above 255, leaves the
    // last code as it was.
    WORD code = LastCharCode;
    if (!CurrentLineCommandDialogs().RunInsertCharacterDialog(Handle, code) || code == 0 || code > 255)
        return;
    LastCharCode = code;
    // Adding 256 sets the code apart from a normally typed byte: 65 is sent as 321, and the codes
    // let through here arrive as 257 to 511.
    SendMessage(Handle, WM_CHAR, static_cast<WPARAM>(code) + 256, 0);
}

void DocumentWindow::SortSelectedLines()
{
    // Busy from the dialog's Sort until the sorted lines are stored.
    std::optional<BusyPhase> busy;
    // SortLines calls back with the lines before it sorts, and false from the callback means that
    // the dialog was cancelled. The busy phase starts inside the callback but must outlive it,
    // which is why it is held in an optional outside.
    SortLines(Buffer, [&](WordList& lines) {
        if (!CurrentLineCommandDialogs().RunSortLinesDialog(Handle, lines))
            return false;
        busy.emplace();
        return true;
    });
    busy.reset();
    UpdateCaret();
    RepaintAll();
    UpdateStatus(false);
}

void DocumentWindow::UMConvertLines(Message& msg)
{
    msg.Result = 0;
    if (!Live())
        return;
    const ConversionTableSet* set = Settings.ConversionTableSet.get();
    // Limits the stored choice to a valid index, since it is used to index Tables on the next
    // line.
    const int table = set ? std::clamp<int>(set->ChosenTable, 0, ConversionTableCount - 1) : 0;
    if (!set || !set->Tables[static_cast<std::size_t>(table)].Active) {
        ShowInfo("No Conversion is Currently Enabled...\r\nPlease Check the Settings in the Translations Dialog!");
        return;
    }
    // Paints at once whatever is outstanding, before the conversion keeps the program busy.
    UpdateWindow(Handle);
    LONG changed = 0;
    {
        BusyPhase busy;
        changed = ConvertLines(Buffer, table, PollCancelled);
    }
    // The repaint is left out when nothing changed, but the count is reported even when it is 0.
    if (changed > 0)
        RepaintAll();
    UpdateCaret();
    UpdateStatus(false);
    ShowInfo((std::to_string(changed) + " Lines have been modified during the conversion.").c_str());
}
