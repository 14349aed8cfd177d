// The bookmarks of a document: one remembered place for each of the ten scopes, set, gone
// to and selected to; the scope the commands use is asked for. A bookmark stays where it
// was set when lines change; going to one past the document's end lands at its end.
#include "editor/DocumentWindow.h"

#include "core/services/Busy.h"
#include "dialogs/prompts/InputDialogs.h"
#include "editor/SelectionSpan.h"

#include <algorithm>

void DocumentWindow::CMSetBookmark(Message&)
{
    if (!Live())
        return;
    const TextBuffer& b = Buffer;
    Bookmarks[BookmarkScope % Bookmarks.size()] = PositionMark{b.CurCol, b.CurLine, Scroller->XPos, Scroller->YPos};
}

void DocumentWindow::CMGotoBookmark(Message&)
{
    if (!Live())
        return;
    ClearSelection();
    GoToMark(Bookmarks[BookmarkScope % Bookmarks.size()]);
    RepaintAll();
}

void DocumentWindow::CMSelectToBookmark(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    PositionMark kept{b.CurCol, b.CurLine, Scroller->XPos, Scroller->YPos};
    ClearSelection();
    GoToMark(Bookmarks[BookmarkScope % Bookmarks.size()]);
    // A moment at the bookmark shows where the selection starts.
    DelayWithMessages(333);
    if (!Live())
        return;
    StartSelection();
    SetSelectionMode(b, 0);  // fixes the selection with its anchor at the bookmark
    b.SelectionMode = 1;
    GoToMark(kept);
    RepaintAll();
}

void DocumentWindow::CMSwapAnchor(Message&)
{
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    if (b.SelectionMode == 0)
        return;
    b.PaintedEndCol = b.CurCol;
    b.PaintedEndLine = b.CurLine;
    LONG col = b.CurCol, line = b.CurLine;
    b.MoveTo(b.AnchorCol, b.AnchorLine);
    b.AnchorCol = col;
    b.AnchorLine = line;
    b.PaintedEndCol = b.CurCol;
    b.PaintedEndLine = b.CurLine;
    UpdateCaret();
}

void DocumentWindow::CMBookmarkScope(Message&)
{
    if (!Live())
        return;
    LONG scope = 0;
    if (RunNumberInputDialog(Handle, 0, 9, BookmarkScope, 7, "Tarnel - BOOKMARK SCOPE", "Scope ", scope))
        BookmarkScope = static_cast<WORD>(std::clamp<LONG>(scope, 0, 9));
}
