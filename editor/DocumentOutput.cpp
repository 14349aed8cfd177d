// What documents write into the macro output file: the selection, or the leading lines up
// to a marker or the first blank line; each line end is the document's own.
#include "editor/CaretMoves.h"
#include "editor/DocumentFile.h"
#include "editor/EditorDocument.h"

#include "core/delimiters/TexPredicates.h"
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/text/ConversionTables.h"
#include "winapi/kernel/TextFile.h"

#include <algorithm>
#include <cstring>

// Shared by all documents. The writers below do nothing while it is null or not open, and they
// neither open nor close it.
TextFile* MacroOutputFile = nullptr;

namespace {

std::string_view LineEndOf(const TextBuffer& b)
{
    static const char* const ends[4] = {"\r\n", "\n\r", "\r", "\n"};
    // The line end mode is the index into the table; a mode of 4 or more falls back to CR LF.
    return ends[b.GetLineEndMode() < 4 ? b.GetLineEndMode() : 0];
}

// The text converted by the Write table into scratch when one is active; empty when the
// conversion leaves nothing.
std::string_view Converted(std::string_view text, const ConversionTable* table, char* scratch)
{
    // Without a table the result is a view of the caller's text; otherwise it points into scratch
    // and holds only until the next conversion there. Text longer than the buffer is cut.
    if (!table || text.empty())
        return text;
    std::size_t length = std::min<std::size_t>(text.size(), LineBufferSize - 1);
    std::memcpy(scratch, text.data(), length);
    int converted = ApplyConversionTable(scratch, static_cast<int>(length), LineBufferSize - 1, *table);
    return {scratch, static_cast<std::size_t>(converted)};
}

}  // namespace

void EditorDocument::WriteBlock()
{
    TextBuffer& b = Buffer;
    if (!FrameAlive || !Ready || !MacroOutputFile || !MacroOutputFile->IsOpen() || b.SelectionMode == 0)
        return;
    // Storing the caret line first lets GetLineText return what has just been typed.
    StoreCaretLine(b);
    // Nothing returns between here and the end, where the caret line is reloaded and the flag
    // cleared; an added early exit would have to do both.
    b.TableOnly = true;
    const ConversionTable* table = ActiveConversionTable(WriteTable, NoTranslation);
    std::string_view end = LineEndOf(b);
    // Columns from..to (exclusive) of a line; padded with blanks up to `to` when asked.
    auto write = [&](LONG line, LONG from, LONG to, bool pad) {
        const char* text = b.GetLineText(line);
        LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
        std::string piece;
        if (from < length)
            piece.assign(text + from, static_cast<std::size_t>(std::min(to, length) - from));
        // With 5 characters of text and columns 3 to 8, two characters are copied and three blanks
        // added. A line ending before `from` gives blanks only. The padding goes through the
        // conversion too.
        if (pad && to > std::max(from, length))
            piece.append(static_cast<std::size_t>(to - std::max(from, length)), ' ');
        std::string_view bytes = Converted(piece, table, ScratchLine);
        if (!bytes.empty())
            MacroOutputFile->Write(bytes);
    };
    LONG first = std::min(b.CurLine, b.AnchorLine), last = std::max(b.CurLine, b.AnchorLine);
    // A stream within one line is the same as a block one line high, so both take this path. No
    // line end follows the last line.
    if (b.ColumnBlock || first == last) {
        LONG left = std::min(b.CurCol, b.AnchorCol), right = std::max(b.CurCol, b.AnchorCol);
        for (LONG line = first; line <= last; ++line) {
            write(line, left, right, true);
            if (line < last)
                MacroOutputFile->Write(end);
        }
    } else {
        bool caretFirst = b.CurLine < b.AnchorLine;
        LONG startCol = caretFirst ? b.CurCol : b.AnchorCol, endCol = caretFirst ? b.AnchorCol : b.CurCol;
        // The column past the longest possible line stands for "to the end of the text"; without
        // padding, nothing is added.
        write(first, startCol, b.MaxLineLength + 1, false);
        MacroOutputFile->Write(end);
        for (LONG line = first + 1; line < last; ++line) {
            write(line, 0, b.MaxLineLength + 1, false);
            MacroOutputFile->Write(end);
        }
        // The caret or anchor may stand beyond the text, so this end is padded. An end column of 0
        // writes nothing, and the output then finishes with the previous line end.
        write(last, 0, endCol, true);
    }
    b.LoadLine(b.CurLine);
    b.TableOnly = false;
}

void EditorDocument::UMWriteBlock(Message&) { WriteBlock(); }

void EditorDocument::WriteToOutput(bool everyLine, LPCSTR marker)
{
    if (!FrameAlive || !Ready || !MacroOutputFile || !MacroOutputFile->IsOpen())
        return;
    TextBuffer& b = Buffer;
    StoreCaretLine(b);
    b.TableOnly = true;
    const ConversionTable* table = ActiveConversionTable(WriteTable, NoTranslation);
    std::string_view end = LineEndOf(b);
    std::size_t markerLength = marker ? std::strlen(marker) : 0;
    for (LONG n = 0; n < b.LineCount; ++n) {
        const char* text = b.GetLineText(n);
        // With a marker, only a line that begins with it stops the output and blank lines do not;
        // without one, the first blank line stops it.
        if (marker ? text && std::strncmp(text, marker, markerLength) == 0 : IsBlankText(text))
            break;
        // Cancelling keeps what is already written and leaves by break, so that the cleanup after
        // the loop still runs.
        if (PollCancel())
            break;
        LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
        if (length == 0) {
            // Empty lines are kept as bare line ends only when every line is wanted.
            if (everyLine)
                MacroOutputFile->Write(end);
            continue;
        }
        if (!everyLine && IsTexComment(text, ShortName.c_str()))
            continue;
        std::string_view bytes = Converted({text, static_cast<std::size_t>(length)}, table, ScratchLine);
        // A line that the conversion empties loses its line end as well, so it leaves no empty
        // line in the output.
        if (bytes.empty())
            continue;
        MacroOutputFile->Write(bytes);
        MacroOutputFile->Write(end);
    }
    b.LoadLine(b.CurLine);
    b.TableOnly = false;
}

void EditorDocument::UMWriteToOutput(Message& msg)
{
    // The marker is passed as a pointer in LParam, so it must stay valid until the message
    // returns; 0 selects the blank-line rule.
    WriteToOutput(msg.WParam != 0, reinterpret_cast<LPCSTR>(msg.LParam));
}
