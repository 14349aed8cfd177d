/*
 * Reflows, aligns, trims, pads and recases the text of an editor window. Work on whole lines
 * follows one pattern: line undo is opened and TableOnly switched on, the lines are changed in the
 * table, then the caret's line is loaded again and the undo step closed; Refill and
 * ForSelectedLines wrap this for most callers, while FormatSelectionCommand does it itself around
 * a loop over paragraphs. Line ranges are half open, so last is the line after the range.
 * LineCount is the number of the last line, which makes LineCount + 1 the furthest end.
 */
#include "editor/ParagraphCommands.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "editor/TextFormatting.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool Works(const EditorWindow& w) { return FrameAlive && w.Ready; }

// Refills first..last-1 as one whole-line undo step, with the current line read from the table.
int Refill(TextBuffer& b, LONG& first, LONG& last, LONG indent, const FormatOptions& options)
{
    b.BeginLineUndo();
    b.TableOnly = true;
    int result = FormatParagraph(b, first, last, indent, options);
    b.TableOnly = false;
    // The refill changed lines in the table only, so the current line has to be loaded again or
    // the buffer would go on with its old text.
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    return result;
}

// After a refill: back to column 0 when the caret is left of the view's right edge, and the
// changed lines repainted.
void ShowRefill(EditorWindow& w, int result, LONG first, LONG last)
{
    if (!w.Scroller)
        return;
    ::Scroller& sc = *w.Scroller;
    // With XPos 20 and 80 visible columns, a caret in column 40 lies below 100 and the view
    // returns to column 0; a caret in column 120 leaves the scroll position alone.
    if (sc.XPos > 0 && w.Buffer.CurCol < sc.XPos + w.GetVisibleColumns())
        sc.ScrollTo(0, sc.YPos);
    if (result == 2 || last > first)
        w.InvalidateFromLine(first);
    else
        w.InvalidateLines(first, 0, last, 0);
}

}  // namespace

// The tests all come before ClearSelection and the undo group, so a paragraph that needs no
// wrapping keeps the selection and adds no undo step. True means the refill was run, even when it
// reports no change.
bool ReformatParagraph(EditorWindow& w, bool fromCaret)
{
    if (!Works(w))
        return false;
    TextBuffer& b = w.Buffer;
    if (b.ColumnBlock)
        return false;
    FormatOptions options = CurrentFormatOptions();
    LONG first = 0, last = 0, indent = 0;
    if (!GetParagraphBounds(b, first, last, indent, options))
        return false;
    if (fromCaret)
        first = std::max(first, std::min(b.CurLine, last - 1));
    if (!NeedsWrap(b, first, last, indent, options))
        return false;
    // Only 1000 lines or more enter the busy phase, which then lasts until the function returns.
    std::optional<BusyPhase> busy;
    if (last - first > 999)
        busy.emplace();
    // Noted before the selection is cleared, so that the lines are repainted after a selection
    // even when the refill changed nothing.
    bool selected = b.SelectionMode != 0;
    w.ClearSelection();
    b.BeginUndoGroup();
    int result = Refill(b, first, last, indent, options);
    if (selected || result != 0)
        ShowRefill(w, result, first, last);
    w.UpdateCaret();
    b.EndUndoGroup();
    w.UpdateStatus(false);
    return true;
}

void EditorWindow::ReformatParagraph(int mode) { ::ReformatParagraph(*this, mode != 0); }

// Unlike ReformatParagraph this does not ask NeedsWrap, so a paragraph that is already laid out is
// refilled too. The selection supplies the margins, and its columns must be read before
// ClearSelection.
void FormatParagraphCommand(EditorWindow& w)
{
    if (!Works(w))
        return;
    TextBuffer& b = w.Buffer;
    FormatOptions options = CurrentFormatOptions();
    LONG first = 0, last = 0, indent = 0;
    if (!GetParagraphBounds(b, first, last, indent, options))
        return;
    BusyPhase busy;
    // A selection narrows the margins for this command only; the settings stay as they are.
    bool narrowed = false;
    const bool selected = b.SelectionMode == 1;
    if (selected) {
        LONG leftCol = std::min(b.CurCol, b.AnchorCol), rightCol = std::max(b.CurCol, b.AnchorCol);
        LONG lastLine = std::max(b.CurLine, b.AnchorLine);
        bool spans = b.CurLine != b.AnchorLine;
        bool lastBlank = IsBlankText(b.GetLineText(lastLine));
        if (b.ColumnBlock) {
            // A column block sets both margins outright: columns 10 to 50 give indent 10 and right
            // margin 50.
            indent = leftCol;
            options.RightMargin = rightCol;
            narrowed = true;
            if (spans && !lastBlank)
                ++last;
        } else {
            // A stream can only raise the indent, and its right column counts only when it leaves
            // at least two columns. With a paragraph indent of 4, columns 8 to 40 give indent 8
            // and margin 40; columns 0 to 5 keep indent 4 and the margin of the settings.
            indent = std::max(indent, leftCol);
            if (rightCol >= indent + 2) {
                options.RightMargin = rightCol;
                narrowed = true;
            }
            if (!lastBlank && spans && rightCol > 0)
                ++last;
        }
        last = std::min(last, b.LineCount + 1);
    }
    b.BeginUndoGroup();
    w.ClearSelection();
    SetSelectionMode(b, 0);
    int result = Refill(b, first, last, indent, options);
    if (selected || result != 0)
        ShowRefill(w, result, first, last);
    // After a refill with narrowed margins the caret goes to the end of line last, or of the final
    // line of the document, and the anchor joins it so that no span remains.
    if (narrowed && result != 0) {
        LONG end = std::min(last, b.LineCount);
        const char* text = b.GetLineText(end);
        b.MoveTo(text ? static_cast<LONG>(std::strlen(text)) : 0, end);
        b.AnchorCol = b.CurCol;
        b.AnchorLine = b.CurLine;
    }
    w.UpdateCaret();
    b.EndUndoGroup();
    w.UpdateStatus(false);
}

// Selects from the indent of the first line to column 0 of line last. The old selection is dropped
// before the bounds are asked, so it is gone even when no paragraph is found.
void SelectParagraphCommand(EditorWindow& w)
{
    if (!Works(w))
        return;
    TextBuffer& b = w.Buffer;
    w.ClearSelection();
    SetSelectionMode(b, 0);
    LONG first = 0, last = 0, indent = 0;
    if (!GetParagraphBounds(b, first, last, indent, CurrentFormatOptions()))
        return;
    b.ColumnBlock = 0;
    b.AnchorLine = first;
    b.AnchorCol = indent;
    b.MoveTo(0, std::min(last, b.LineCount));
    b.SelectionMode = 1;
    // The painted end has to match the new caret before InvalidateSelection is called.
    b.PaintedEndLine = b.CurLine;
    b.PaintedEndCol = b.CurCol;
    w.UpdateCaret();
    w.InvalidateSelection(true);
}

// Walks the range paragraph by paragraph. A paragraph that begins before end is refilled whole,
// even when it reaches beyond the selection. The loop moves the real caret about, so the user's
// place is kept in caretCol and caretLine and restored at the end.
void FormatSelectionCommand(EditorWindow& w)
{
    if (!Works(w))
        return;
    TextBuffer& b = w.Buffer;
    FormatOptions options = CurrentFormatOptions();
    // Must come before TableOnly is switched on, because from then on the lines are read from the
    // table.
    StoreCaretLine(b);
    BusyPhase busy;
    b.BeginUndoGroup();
    b.BeginLineUndo();
    b.TableOnly = true;
    LONG caretCol = b.CurCol, caretLine = b.CurLine;
    LONG line = 0, end = b.LineCount;
    if (b.SelectionMode == 1) {
        line = std::min(b.CurLine, b.AnchorLine);
        end = std::max(b.CurLine, b.AnchorLine);
    }
    SetSelectionMode(b, 0);
    auto skipBlank = [&] {
        while (line < end && line <= b.LineCount && IsBlankText(b.GetLineText(line)))
            ++line;
    };
    skipBlank();
    // A cancel is noticed between paragraphs only. Those already refilled stay so, and the closing
    // steps below still run.
    while (line < end && line <= b.LineCount && !PollCancel()) {
        // The bounds are asked at column 0 of the line, without a selection.
        b.MoveTo(0, line);
        LONG first = 0, last = 0, indent = 0;
        if (!GetParagraphBounds(b, first, last, indent, options)) {
            // Without this step a line that yields no paragraph would be asked about forever.
            ++line;
            skipBlank();
            continue;
        }
        // When the caret belongs to this paragraph it is put back there first, so that the refill
        // can carry it along with the text; its new place is read afterwards.
        bool carries = caretLine >= first && caretLine < last;
        if (carries)
            b.MoveTo(caretCol, caretLine);
        LONG before = b.LineCount, paragraphEnd = last;
        LONG f = first, l = last;
        FormatParagraph(b, f, l, indent, options);
        if (carries) {
            caretLine = b.CurLine;
            caretCol = b.CurCol;
        }
        LONG change = b.LineCount - before;
        // The line that ended the paragraph may begin the next one.
        line = paragraphEnd + change;
        end += change;
        if (!carries && caretLine >= paragraphEnd)
            caretLine += change;
        skipBlank();
    }
    // The lines may have become fewer, so the remembered line is limited to the document. The
    // anchor is then set to the caret, which leaves an empty span.
    b.MoveTo(caretCol, std::clamp<LONG>(caretLine, 0, b.LineCount));
    b.TableOnly = false;
    b.LoadLine(b.CurLine);
    b.AnchorCol = b.CurCol;
    b.AnchorLine = b.CurLine;
    b.EndLineUndo();
    b.EndUndoGroup();
    w.UpdateStatus(false);
    w.RepaintAll();
    w.UpdateCaret();
}

namespace {

// Runs fn(text) over each line of [firstLine, lastLine) that it may change, as one
// whole-line undo step, stopping at a cancel; fn returns whether it changed the text.
template <typename Fn>
void ForSelectedLines(EditorWindow& w, LONG firstLine, LONG lastLine, Fn fn)
{
    // The function gets a copy of each line, and only a line it reports as changed is written
    // back. The end line is excluded: TransformSelectedLines adds 1 to include the last selected
    // line, the trimming and padding commands do not.
    TextBuffer& b = w.Buffer;
    BusyPhase busy;
    w.SnapshotLine();
    StoreCaretLine(b);
    b.TableOnly = true;
    b.BeginLineUndo();
    std::string text;
    for (LONG line = firstLine; line < lastLine && line <= b.LineCount; ++line) {
        // The first line is handled before a cancel is looked for, so a started command does at
        // least that much.
        if (line > firstLine && PollCancel())
            break;
        const char* stored = b.GetLineText(line);
        text.assign(stored ? stored : "");
        if (fn(line, text))
            b.PutLine(line, text.c_str());
    }
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    b.TableOnly = false;
    w.InvalidateSelection(true);
    w.RepaintChangedLine();
    w.UpdateCaret();
}

}  // namespace

void TransformSelectedLines(EditorWindow& w, int mode)
{
    if (!Works(w) || w.Buffer.SelectionMode != 1)
        return;
    TextBuffer& b = w.Buffer;
    FormatOptions options = CurrentFormatOptions();
    ForSelectedLines(w, std::min(b.CurLine, b.AnchorLine), std::max(b.CurLine, b.AnchorLine) + 1,
                     [&](LONG line, std::string& text) {
                         // The text is compared with its former state, so a line that is already
                         // aligned is not stored again.
                         std::string before = text;
                         AlignLine(b, text, mode, line, options);
                         return text != before;
                     });
}

namespace {

// Any selection of mode 1 over two or more lines passes, a column block included.
bool MultiLineStream(const TextBuffer& b) { return b.SelectionMode == 1 && b.CurLine != b.AnchorLine; }

}  // namespace

void RemoveTrailingBlanksCommand(EditorWindow& w)
{
    if (!Works(w) || !MultiLineStream(w.Buffer))
        return;
    TextBuffer& b = w.Buffer;
    ForSelectedLines(w, std::min(b.CurLine, b.AnchorLine), std::max(b.CurLine, b.AnchorLine), [](LONG, std::string& text) {
        std::size_t size = text.size();
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text.size() != size;
    });
}

void AppendBlankCommand(EditorWindow& w)
{
    if (!Works(w) || !MultiLineStream(w.Buffer))
        return;
    TextBuffer& b = w.Buffer;
    const LONG limit = b.MaxLineLength;
    ForSelectedLines(w, std::min(b.CurLine, b.AnchorLine), std::max(b.CurLine, b.AnchorLine), [&](LONG, std::string& text) {
        // The padded line stays below the limit. If the limit were 255, a line of 253 characters
        // would grow to 254 and one of 254 would stay as it is.
        if (static_cast<LONG>(text.size()) >= limit - 1)
            return false;
        text += ' ';
        return true;
    });
}

void CaseCommand(EditorWindow& w, int mode)
{
    if (!Works(w))
        return;
    TextBuffer& b = w.Buffer;
    if (b.SelectionMode != 0) {
        w.SnapshotLine();
        // PollCancel lets a long change be broken off. A false result skips the repaint.
        if (ChangeCase(b, mode, &PollCancel)) {
            if (b.CurLine == b.AnchorLine)
                w.RepaintChangedLine();
            else
                w.InvalidateSelection(true);
        }
        w.UpdateCaret();
    } else {
        ChangeWordCase(w, mode);
    }
    w.UpdateStatus(false);
}

// Recases one word by spanning it with caret and anchor while the selection mode stays 0, so the
// word is never shown as selected.
void ChangeWordCase(EditorWindow& w, int mode)
{
    if (!Works(w))
        return;
    TextBuffer& b = w.Buffer;
    w.ClearSelection();
    SetSelectionMode(b, 0);
    w.SnapshotLine();
    LONG line = 0, start = 0, end = 0;
    if (!FindWordAt(b, line, start, end))
        return;
    // Decided before MoveTo changes the caret. For a word at columns 10 to 15, a caret in column
    // 12 stays there, while one in column 5 or on another line goes to the start of the word.
    LONG finalCol = line == b.CurLine && start < b.CurCol ? b.CurCol : start;
    b.BeginUndoGroup();
    b.MoveTo(start, line);
    b.AnchorLine = line;
    b.AnchorCol = end;
    // The word may lie on another line than the caret did, so the snapshot is taken again after
    // the move.
    w.SnapshotLine();
    ChangeCase(b, mode);
    // Both ends go to the final column, which closes the span used for the change.
    b.CurCol = finalCol;
    b.AnchorCol = finalCol;
    w.RepaintChangedLine();
    w.UpdateCaret();
    b.EndUndoGroup();
    w.UpdateStatus(false);
}

// True only says that the number belongs to this group; the command itself may have found nothing
// to do.
bool RunParagraphCommand(EditorWindow& w, int command)
{
    switch (command) {
    case CM_FORMAT_PARAGRAPH: FormatParagraphCommand(w); return true;
    case CM_SELECT_PARAGRAPH: SelectParagraphCommand(w); return true;
    case CM_FORMAT_SELECTION: FormatSelectionCommand(w); return true;
    case CM_ALIGN_LEFT: TransformSelectedLines(w, AlignLeft); return true;
    case CM_ALIGN_RIGHT: TransformSelectedLines(w, AlignRight); return true;
    case CM_CENTER_LINES: TransformSelectedLines(w, AlignCentre); return true;
    case CM_JUSTIFY_LINES: TransformSelectedLines(w, AlignJustify); return true;
    case CM_COMPRESS_BLANKS: TransformSelectedLines(w, AlignCompress); return true;
    case CM_REMOVE_TRAILING_BLANKS: RemoveTrailingBlanksCommand(w); return true;
    case CM_APPEND_BLANK: AppendBlankCommand(w); return true;
    case CM_TOGGLE_CASE: CaseCommand(w, CaseToggle); return true;
    case CM_CAPITALIZE: CaseCommand(w, CaseCapitalize); return true;
    case CM_UPPER_CASE: CaseCommand(w, CaseUpper); return true;
    case CM_LOWER_CASE: CaseCommand(w, CaseLower); return true;
    default: return false;
    }
}
