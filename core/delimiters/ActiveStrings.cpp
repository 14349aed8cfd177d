#include "core/delimiters/ActiveStrings.h"

#include "core/delimiters/FileFilter.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/Busy.h"
#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Queue.h"

#include <optional>

namespace {
// The wildcard's columns in the line: [Start, End).
struct Wildcard {
    std::size_t Start = 0;
    std::size_t End = 0;
};

std::string_view PrefixOf(const ActiveString& e) { return std::string_view(e.Pattern).substr(0, e.PrefixLength); }
std::string_view SuffixOf(const ActiveString& e)
{
    return std::string_view(e.Pattern).substr(e.SuffixStart, e.SuffixLength);
}

bool TypeMatches(const ActiveString& e, LPCSTR fileName)
{
    return !e.UseFileTypes || FileFilterMatches(e.FileTypes, fileName);
}

// The entry ending at the caret: the text before the caret ends with the part after the
// wildcard, and the part before it stands earlier. The prefix is looked for backwards from
// where it would end at the suffix's start, so the two never overlap; an occurrence of the
// suffix met on the way stops the search, as the wildcard never holds the suffix.
std::optional<Wildcard> MatchBeforeCaret(const ActiveString& e, std::string_view line, std::size_t caret)
{
    std::size_t prefixLength = e.PrefixLength, suffixLength = e.SuffixLength;
    std::string_view suffix = SuffixOf(e);
    if (suffixLength > caret || line.compare(caret - suffixLength, suffixLength, suffix) != 0)
        return std::nullopt;
    std::size_t limit = caret - suffixLength;  // the prefix ends at or before this column
    std::size_t end = suffixLength > 0 ? limit : line.size();
    if (prefixLength == 0)
        return Wildcard{0, end};
    if (prefixLength > limit)
        return std::nullopt;
    std::string_view prefix = PrefixOf(e);
    for (std::size_t p = limit - prefixLength + 1; p-- > 0;) {
        std::size_t start = p + prefixLength;
        if (suffixLength > 0 && start + suffixLength <= limit && line.compare(start, suffixLength, suffix) == 0)
            return std::nullopt;
        if (line.compare(p, prefixLength, prefix) == 0)
            return Wildcard{start, end};
    }
    return std::nullopt;
}

// The entry beginning at the column: the prefix stands there, and the suffix after it ends
// the wildcard (without a suffix the wildcard runs to the line's end).
std::optional<Wildcard> MatchAtColumn(const ActiveString& e, std::string_view line, std::size_t column)
{
    std::size_t prefixLength = e.PrefixLength;
    if (column > line.size() || line.size() - column < prefixLength
        || line.compare(column, prefixLength, PrefixOf(e)) != 0)
        return std::nullopt;
    std::size_t start = column + prefixLength;
    if (e.SuffixLength == 0)
        return Wildcard{start, line.size()};
    std::size_t found = line.find(SuffixOf(e), start);
    if (found == std::string_view::npos)
        return std::nullopt;
    return Wildcard{start, found};
}

// Sends the macro to the frame with the wildcard's text as the current item text, which is
// emptied afterwards. The frame gets its own copy of the macro text: the macro may change
// the table while it runs.
bool SendActiveString(const ActiveString& e, const std::string& macro, std::string_view line, const Wildcard& w,
                      bool yieldLevelZero)
{
    if (!FrameAlive || !FrameHandle)
        return false;
    std::string text = macro;
    if (e.HasWildcard)
        CurrentItemText = std::string(line.substr(w.Start, w.End - w.Start));
    {
        std::optional<ExtraYieldLevelZero> level;
        if (yieldLevelZero)
            level.emplace(ExtraYieldLevelZero::Switch::Keep);
        SendMessage(FrameHandle, UM_RUN_ACTIVE_STRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    CurrentItemText.clear();
    return true;
}

bool RunOnDoubleClick(const ActiveStringTable& table, LPCSTR fileName, std::string_view line, std::size_t column)
{
    for (const std::unique_ptr<ActiveString>& entry : table.Entries) {
        const ActiveString* e = entry.get();
        if (!e || e->PrefixLength < 1 || e->DoubleClickAction.empty() || !e->OnDoubleClick || !TypeMatches(*e, fileName))
            continue;
        if (std::optional<Wildcard> w = MatchAtColumn(*e, line, column))
            return SendActiveString(*e, e->DoubleClickAction, line, *w, false);
    }
    return false;
}

bool RunBeforeCaret(const ActiveStringTable& table, LPCSTR fileName, std::string_view line, std::size_t caret,
                    ActiveStringMode mode)
{
    if (caret == 0 || caret > line.size() || !table.TriggerChars.Contains(line[caret - 1]))
        return false;
    for (const std::unique_ptr<ActiveString>& entry : table.Entries) {
        const ActiveString* e = entry.get();
        if (!e || (e->PrefixLength == 0 && e->SuffixLength == 0) || e->Action.empty())
            continue;
        if (mode != ActiveStringMode::Request && (!e->OnTyping || !TypeMatches(*e, fileName)))
            continue;
        if (std::optional<Wildcard> w = MatchBeforeCaret(*e, line, caret))
            return SendActiveString(*e, e->Action, line, *w, true);
    }
    return false;
}
}

std::unique_ptr<ActiveStringTable> NewActiveStringTable() { return std::make_unique<ActiveStringTable>(); }

void PrepareActiveStrings(ActiveStringTable& table)
{
    table.TriggerChars.Clear();
    for (const std::unique_ptr<ActiveString>& entry : table.Entries) {
        if (!entry)
            continue;
        ActiveString& e = *entry;
        e.HasWildcard = 0;
        e.PrefixLength = e.SuffixLength = e.SuffixStart = 0;
        if (e.Pattern.empty())
            continue;  // no last character: such an entry never runs
        table.TriggerChars.Add(static_cast<unsigned char>(e.Pattern.back()));
        std::size_t wildcard = e.Pattern.find('?');
        if (wildcard == std::string::npos) {
            e.SuffixLength = static_cast<std::uint16_t>(e.Pattern.size());
            continue;
        }
        e.HasWildcard = 1;
        e.PrefixLength = static_cast<std::uint16_t>(wildcard);
        e.SuffixStart = static_cast<std::uint16_t>(wildcard + 1);
        e.SuffixLength = static_cast<std::uint16_t>(e.Pattern.size() - wildcard - 1);
    }
}

bool RunActiveString(const ActiveStringTable& table, LPCSTR fileName, std::string_view line, LONG caretColumn,
                     ActiveStringMode mode)
{
    if (caretColumn < 0)
        return false;
    std::size_t column = static_cast<std::size_t>(caretColumn);
    if (mode == ActiveStringMode::DoubleClick)
        return RunOnDoubleClick(table, fileName, line, column);
    return RunBeforeCaret(table, fileName, line, column, mode);
}

bool RunActiveString(LPCSTR fileName, std::string_view line, LONG caretColumn, ActiveStringMode mode)
{
    return Settings.ActiveStringTable && RunActiveString(*Settings.ActiveStringTable, fileName, line, caretColumn, mode);
}

void FreeActiveString(std::unique_ptr<ActiveString>& entry) { entry.reset(); }

void CopyActiveString(const ActiveString* source, std::unique_ptr<ActiveString>& target)
{
    if (source)
        target = std::make_unique<ActiveString>(*source);
}

void ReadActiveStringSection(InitFileReader& reader)
{
    if (!Settings.ActiveStringTable)
        return;
    std::vector<std::unique_ptr<ActiveString>> entries;
    while (!reader.NextLineIsEmpty()) {
        auto e = std::make_unique<ActiveString>();
        reader.Boolean(e->OnTyping);
        reader.Boolean(e->OnDoubleClick);
        reader.Boolean(e->UseFileTypes);
        reader.String(e->Pattern);
        reader.String(e->Action);
        reader.String(e->DoubleClickAction);
        reader.String(e->FileTypes);
        if (reader.Failed())
            return;
        // Entries past the table's size are read, so their lines are not taken for the
        // next section's head, and dropped.
        if (entries.size() < MaxActiveStrings)
            entries.push_back(std::move(e));
    }
    ActiveStringTable& table = *Settings.ActiveStringTable;
    table.Entries = std::move(entries);
    PrepareActiveStrings(table);
}

void WriteActiveStringSection(InitFileWriter& writer)
{
    if (!Settings.ActiveStringTable)
        return;
    for (const std::unique_ptr<ActiveString>& entry : Settings.ActiveStringTable->Entries) {
        if (!entry)
            continue;
        const ActiveString& e = *entry;
        writer.Boolean(e.OnTyping);
        writer.Boolean(e.OnDoubleClick);
        writer.Boolean(e.UseFileTypes);
        writer.String(e.Pattern);
        writer.String(e.Action);
        writer.String(e.DoubleClickAction);
        writer.String(e.FileTypes);
    }
    writer.Line();
}
