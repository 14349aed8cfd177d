/*
 * Feeds a document to the printer line by line, with PrintLine as the shared cursor. UMPrintBegin
 * sets it to 0 and notes whether only the selection counts, each successful GetNextPrintLine moves
 * it on by one, and UMPrintEnd sets it to -1, which means not printing.
 */
#include "editor/PrintLines.h"

#include "core/services/PrivateMessages.h"
#include "editor/DocumentWindow.h"
#include "editor/SelectionSpan.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands for the rest of the line; GetNextPrintLine cuts it down to the real length.
constexpr LONG ToLineEnd = 32767;

struct PrintRange {
    LONG Start = 0;
    LONG Count = ToLineEnd;
};

// The columns of the line PrintLine to print; with the selection only, the last line to print.
PrintRange NextPrintRange(DocumentWindow& d, LONG& lastLine)
{
    TextBuffer& b = d.Buffer;
    PrintRange r;
    lastLine = b.LineCount;
    if (!d.PrintSelectionOnly)
        return r;
    const bool caretFirst = b.CurLine < b.AnchorLine || (b.CurLine == b.AnchorLine && b.CurCol < b.AnchorCol);
    const LONG firstLine = std::min(b.CurLine, b.AnchorLine);
    lastLine = std::max(b.CurLine, b.AnchorLine);
    // The cursor starts at 0, so the first call jumps to the selection.
    if (d.PrintLine == 0)
        d.PrintLine = firstLine;
    const LONG startCol = caretFirst ? b.CurCol : b.AnchorCol, endCol = caretFirst ? b.AnchorCol : b.CurCol;
    if (firstLine == lastLine) {
        r.Start = startCol;
        r.Count = endCol - startCol;
    } else if (d.PrintLine == firstLine) {
        r.Start = startCol;
    } else if (d.PrintLine == lastLine) {
        r.Count = endCol;
    }
    // A block over several lines replaces the stream columns found above with its own span on each
    // line; a block within one line keeps them.
    if (b.SelectionMode == 1 && b.ColumnBlock && b.AnchorLine != b.CurLine) {
        r = PrintRange{};
        if (!GetSelectedSpan(b, d.PrintLine, r.Start, r.Count))
            r.Count = 0;
    }
    return r;
}

}  // namespace

bool GetNextPrintLine(DocumentWindow& d, PrintLineText& out)
{
    out = PrintLineText{};
    if (d.PrintLine < 0)
        return false;
    LONG lastLine = 0;
    const PrintRange r = NextPrintRange(d, lastLine);
    // Tested only after NextPrintRange, which may have moved PrintLine.
    if (d.PrintLine > d.Buffer.LineCount || d.PrintLine > lastLine)
        return false;
    out.Line = d.PrintLine;
    const char* text = d.Buffer.GetLineText(d.PrintLine);
    if (!IsBlankText(text)) {
        const LONG length = static_cast<LONG>(std::strlen(text));
        if (r.Count <= 0)
            return false;  // a selection that ends in column 0 does not print its last line
        // A line that ends before the start column prints empty. With 40 characters, start 10 and
        // no set end, min(30, 32767) gives 30.
        if (r.Start < length) {
            out.Text = text + r.Start;
            out.Length = std::min(length - r.Start, r.Count);
        }
    }
    ++d.PrintLine;
    return true;
}

void DocumentWindow::UMPrintBegin(Message& msg)
{
    const TextBuffer& b = Buffer;
    PrintSelectionOnly = msg.WParam != 0 && b.SelectionMode > 0;
    PrintLine = 0;
    // The number of the last line to print plus one, not the count of selected lines.
    msg.Result = PrintSelectionOnly ? std::max(b.CurLine, b.AnchorLine) + 1 : b.LineCount + 1;
}

void DocumentWindow::UMPrintEnd(Message& msg)
{
    PrintLine = -1;
    PrintSelectionOnly = false;
    msg.Result = 0;
}

void DocumentWindow::UMPrintNextPage(Message& msg)
{
    msg.Result = 0;
    if (msg.WParam)
        SendMessage(static_cast<HWND>(msg.WParam), UM_PRINT_NEXT_PAGE, PrintLine >= 0 ? 1 : 0, 0);
}
