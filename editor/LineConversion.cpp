// Converting lines with the chosen conversion table: every line of the text, or the selected
// part of the selected lines, as one whole-line undo step.
#include "editor/LineCommands.h"

#include "core/text/ConversionTables.h"
#include "editor/SelectionSpan.h"

#include <algorithm>
#include <cstring>
#include <vector>

LONG ConvertLines(TextBuffer& b, int table, const LineCancelPoll& cancelled)
{
    b.PutLine(b.CurLine, b.LineBuffer);
    b.BeginLineUndo();
    b.TableOnly = true;
    LONG first = 0, last = b.LineCount;
    const bool selected = b.SelectionMode == 1;
    if (selected) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine);
    }
    std::vector<char> work(LineBufferSize);
    LONG changed = 0;
    for (LONG line = first; line <= last; ++line) {
        if (cancelled && cancelled())
            break;
        const char* text = b.GetLineText(line);
        if (IsBlankText(text))
            continue;
        LONG length = static_cast<LONG>(std::strlen(text)), start = 0, count = length;
        if (selected && (!GetSelectedSpan(b, line, start, count) || count <= 0))
            continue;
        start = std::min(start, length);
        count = std::min(count, length - start);
        std::memcpy(work.data(), text, static_cast<std::size_t>(length) + 1);
        // The converted part may grow while the whole line stays within the line limit.
        ApplyConversionTable(work.data() + start, static_cast<int>(count), static_cast<int>(b.MaxLineLength - start + 1), table);
        if (std::strcmp(work.data(), text) == 0)
            continue;
        b.PutLine(line, work.data());
        ++changed;
    }
    b.TableOnly = false;
    b.LoadLine(b.CurLine);
    b.SelectionMode = 0;
    b.EndLineUndo();
    return changed;
}
