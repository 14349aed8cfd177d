/*
 * Picks the range of text that a delimiter check will read, from the caret, the selection and the
 * command's flags. A non-empty stream selection wins, a caret at the very start means the whole
 * text, and otherwise the range runs from the start of the caret's scope down to the caret.
 * Finding that start only reads lines, while choosing the range may also reset the selection mode
 * or swap caret and anchor.
 */
#include "editor/delimiters/CheckScope.h"

#include "core/delimiters/DelimiterTable.h"
#include "core/delimiters/TexPredicates.h"
#include "core/settings/SettingsRecords.h"

#include <utility>

namespace {
std::string_view TextOf(const TextBuffer& buffer, LONG line)
{
    const char* text = buffer.GetLineText(line);
    return text ? std::string_view(text) : std::string_view();
}

bool LeftDelimiterChar(char c, LPCSTR fileName)
{
    return IsDelimiterCharActive(c, fileName) && Settings.DelimiterTable
        && (Settings.DelimiterTable->Entries[static_cast<BYTE>(c)].Flags & DelimiterLeft);
}

// The first line of the scope the caret line belongs to.
LONG ScopeStart(const TextBuffer& buffer)
{
    LPCSTR name = buffer.FileNameRef;
    LONG line = buffer.CurLine;
    const bool caretLineEmpty = TextOf(buffer, line).empty();
    while (line > 0 && TextOf(buffer, line).empty())
        --line;
    // Starting from an empty line, only another empty line ends the walk; otherwise an opener ends
    // it too.
    while (line > 0 && !TextOf(buffer, line).empty() && (caretLineEmpty || !OpensScope(TextOf(buffer, line), name)))
        --line;
    if (line > 0 && !TextOf(buffer, line).empty()) {
        while (line > 0 && OpensScope(TextOf(buffer, line - 1), name))
            --line;
    }
    if (TextOf(buffer, line).empty() && line < buffer.LineCount)
        ++line;
    return line;
}
}

bool OpensScope(std::string_view line, LPCSTR fileName)
{
    if (line.substr(0, 7) == "\\begin{")
        return true;
    return line.size() >= 2 && IsTexEscape(line[0], fileName) && LeftDelimiterChar(line[1], fileName);
}

CheckStretch ChooseCheckStretch(TextBuffer& buffer, WORD flags, LONG visibleLines)
{
    CheckStretch s;
    s.Flags = flags;
    if (buffer.SelectionMode > 1)
        buffer.SelectionMode = 0;
    const bool selection = buffer.SelectionMode == 1
        && (buffer.AnchorLine != buffer.CurLine || buffer.AnchorCol != buffer.CurCol);
    if (!selection && buffer.CurLine == 0 && buffer.CurCol == 0) {
        s.Flags |= CheckSummary;
        s.Earlier = {0, 0};
        // Column 0 of the line past LineCount, so line LineCount is still read in full.
        s.Later = {0, buffer.LineCount + 1};
        return s;
    }
    if (s.Flags & CheckPlain)
        s.Flags |= CheckSummary;
    if (selection) {
        if (buffer.CurLine < buffer.AnchorLine || (buffer.CurLine == buffer.AnchorLine && buffer.CurCol < buffer.AnchorCol)) {
            LONG col = buffer.AnchorCol, line = buffer.AnchorLine;
            buffer.AnchorCol = buffer.CurCol;
            buffer.AnchorLine = buffer.CurLine;
            buffer.MoveTo(col, line);
        }
        // Both end lines count: anchor 10 and caret 40 make 31 lines.
        if (buffer.CurLine - buffer.AnchorLine + 1 > visibleLines)
            s.Flags |= CheckSummary;
        s.Earlier = {buffer.AnchorCol, buffer.AnchorLine};
        s.Later = {buffer.CurCol, buffer.CurLine};
        return s;
    }
    s.Scope = true;
    s.Earlier = {0, ScopeStart(buffer)};
    s.Later = {buffer.CurCol, buffer.CurLine};
    return s;
}
