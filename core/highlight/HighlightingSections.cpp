#include "core/highlight/HighlightingSections.h"

#include "core/highlight/HighlightingSet.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/MessageBoxes.h"
#include "core/highlight/SetDefinition.h"
#include "core/settings/SettingsRecords.h"

#include <algorithm>

namespace {

constexpr std::size_t ListLimit = static_cast<std::size_t>(MaxHighlightEntries);

// ---- Reading ------------------------------------------------------------------------------

// Cut to the defined flags, so that no stored style can pose as "no style" or "end of run".
void ReadStyle(InitFileReader& reader, HighlightStyle& field)
{
    std::int32_t read = 0;
    if (reader.Style(read))
        field = MaskHighlightStyle(static_cast<std::uint32_t>(read));
}

// The two filter sets a record refers to: their names, or in an older file their indices,
// kept in the index fields until ConvertOldHighlightingFormat turns them into names.
void ReadReferences(InitFileReader& reader, std::string& firstName, std::string& secondName,
                    std::int16_t& firstIndex, std::int16_t& secondIndex)
{
    if (reader.Format() < FirstFormatWithFilterSetNames) {
        reader.Number(firstIndex);
        reader.Number(secondIndex);
    } else {
        reader.String(firstName);
        reader.String(secondName);
    }
}

void ReadFilterSet(InitFileReader& reader, FilterSet& f)
{
    reader.String(f.Name);
    reader.String(f.Definition);
    reader.Boolean(f.ApplyFileFilter);
    reader.String(f.FileFilter);
    reader.Boolean(f.Enabled);
    reader.Boolean(f.BeginningOfLine);
    reader.Boolean(f.EndOfLine);
    ReadStyle(reader, f.Style);
    ReadReferences(reader, f.BeforeName, f.AfterName, f.BeforeIndex, f.AfterIndex);
}

void ReadLineSwitch(InitFileReader& reader, LineSwitch& s)
{
    reader.String(s.Name);
    if (reader.Format() > LastFormatWithoutSwitchString) {
        reader.String(s.SwitchString);
        reader.Boolean(s.CaseSensitive);
    }
    reader.Boolean(s.ApplyFileFilter);
    reader.String(s.FileFilter);
    reader.Boolean(s.Enabled);
    reader.Boolean(s.HighPriority);
    reader.Boolean(s.IncludeOff);
    ReadStyle(reader, s.Style);
    ReadReferences(reader, s.BeginName, s.EndName, s.BeginIndex, s.EndIndex);
}

void ReadReservedWordList(InitFileReader& reader, ReservedWordList& l)
{
    reader.String(l.Name);
    reader.Boolean(l.ApplyFileFilter);
    reader.String(l.FileFilter);
    reader.Boolean(l.Enabled);
    reader.Boolean(l.BeginningOfLine);
    reader.Boolean(l.EndOfLine);
    reader.Boolean(l.CaseSensitive);
    ReadStyle(reader, l.Style);
    ReadReferences(reader, l.BeforeName, l.AfterName, l.BeforeIndex, l.AfterIndex);
    reader.StringList(l.Words, ListEntryLength);
}

// Reads records up to the empty line that ends the section into a fresh list. The first 255
// are kept (each passed to keep first); the rest are read and dropped, so that none of their
// lines can pass for a section head. A record cut short by a failed read is not kept.
template <typename Entry, typename ReadRecord, typename Keep>
void ReadRecords(InitFileReader& reader, HighlightingSet& set, std::vector<std::unique_ptr<Entry>>& list,
                 ReadRecord readRecord, Keep keep)
{
    if (!list.empty()) {
        // A section read again replaces its list; no table may keep pointing into it.
        list.clear();
        BuildHighlightingTables(set);
    }
    while (!reader.NextLineIsEmpty()) {
        auto entry = std::make_unique<Entry>();
        readRecord(reader, *entry);
        if (reader.Failed())
            return;
        if (list.size() < ListLimit) {
            keep(*entry);
            list.push_back(std::move(entry));
        }
    }
}

// A definition that does not compile makes the file count as damaged.
void CompileOrFail(InitFileReader& reader, FilterSet& f)
{
    if (!CompileSetDefinition(f.Definition.c_str(), f.Set, nullptr)) {
        ShowWarning(SetDefinitionErrorText);
        reader.Fail();
    }
}

// ---- Writing ------------------------------------------------------------------------------

// A name written as an empty line would end the section there.
bool Writable(const std::string& name)
{
    return !name.empty() && name[0] != '\0' && name[0] != '\r' && name[0] != '\n';
}

template <typename Entry, typename WriteRecord>
void WriteRecords(InitFileWriter& writer, const std::vector<std::unique_ptr<Entry>>& list, WriteRecord writeRecord)
{
    std::size_t count = std::min(list.size(), ListLimit);
    for (std::size_t i = 0; i < count && !writer.Failed(); ++i)
        if (list[i] && Writable(list[i]->Name))
            writeRecord(writer, *list[i]);
}

void WriteFilterSet(InitFileWriter& writer, const FilterSet& f)
{
    writer.String(f.Name);
    writer.String(f.Definition);
    writer.Boolean(f.ApplyFileFilter);
    writer.String(f.FileFilter);
    writer.Boolean(f.Enabled);
    writer.Boolean(f.BeginningOfLine);
    writer.Boolean(f.EndOfLine);
    writer.Number(f.Style);
    writer.String(f.BeforeName);
    writer.String(f.AfterName);
}

void WriteLineSwitch(InitFileWriter& writer, const LineSwitch& s)
{
    writer.String(s.Name);
    writer.String(s.SwitchString);
    writer.Boolean(s.CaseSensitive);
    writer.Boolean(s.ApplyFileFilter);
    writer.String(s.FileFilter);
    writer.Boolean(s.Enabled);
    writer.Boolean(s.HighPriority);
    writer.Boolean(s.IncludeOff);
    writer.Number(s.Style);
    writer.String(s.BeginName);
    writer.String(s.EndName);
}

void WriteReservedWordList(InitFileWriter& writer, const ReservedWordList& l)
{
    writer.String(l.Name);
    writer.Boolean(l.ApplyFileFilter);
    writer.String(l.FileFilter);
    writer.Boolean(l.Enabled);
    writer.Boolean(l.BeginningOfLine);
    writer.Boolean(l.EndOfLine);
    writer.Boolean(l.CaseSensitive);
    writer.Number(l.Style);
    writer.String(l.BeforeName);
    writer.String(l.AfterName);
    writer.StringList(l.Words);
    writer.Line();  // the end of the words
}

// ---- The older format ---------------------------------------------------------------------

std::string NameAt(const HighlightingSet& set, int index)
{
    int count = static_cast<int>(std::min(set.FilterSets.size(), ListLimit));
    if (index < 0 || index >= count || !set.FilterSets[static_cast<std::size_t>(index)])
        return {};
    return set.FilterSets[static_cast<std::size_t>(index)]->Name;
}

template <typename Entry>
void ConvertReferences(const HighlightingSet& set, std::vector<std::unique_ptr<Entry>>& list,
                       std::string Entry::*firstName, std::string Entry::*secondName,
                       std::int16_t Entry::*firstIndex, std::int16_t Entry::*secondIndex)
{
    for (auto& entry : list) {
        if (!entry)
            continue;
        entry.get()->*firstName = NameAt(set, entry.get()->*firstIndex);
        entry.get()->*secondName = NameAt(set, entry.get()->*secondIndex);
    }
}

}  // namespace

void ReadFilterSetSection(InitFileReader& reader)
{
    if (!Settings.HighlightingSet)
        return;
    HighlightingSet& set = *Settings.HighlightingSet;
    ReadRecords(reader, set, set.FilterSets, ReadFilterSet, [&](FilterSet& f) { CompileOrFail(reader, f); });
}

void WriteFilterSetSection(InitFileWriter& writer)
{
    if (Settings.HighlightingSet)
        WriteRecords(writer, Settings.HighlightingSet->FilterSets, WriteFilterSet);
}

void ReadLineSwitchSection(InitFileReader& reader)
{
    if (!Settings.HighlightingSet)
        return;
    HighlightingSet& set = *Settings.HighlightingSet;
    ReadRecords(reader, set, set.LineSwitches, ReadLineSwitch, [](LineSwitch&) {});
}

void WriteLineSwitchSection(InitFileWriter& writer)
{
    if (Settings.HighlightingSet)
        WriteRecords(writer, Settings.HighlightingSet->LineSwitches, WriteLineSwitch);
}

void ReadReservedWordSection(InitFileReader& reader)
{
    if (!Settings.HighlightingSet)
        return;
    HighlightingSet& set = *Settings.HighlightingSet;
    ReadRecords(reader, set, set.ReservedWordLists, ReadReservedWordList, [](ReservedWordList&) {});
}

void WriteReservedWordSection(InitFileWriter& writer)
{
    if (Settings.HighlightingSet)
        WriteRecords(writer, Settings.HighlightingSet->ReservedWordLists, WriteReservedWordList);
}

void ConvertOldHighlightingFormat(HighlightingSet& set)
{
    ConvertReferences(set, set.FilterSets, &FilterSet::BeforeName, &FilterSet::AfterName, &FilterSet::BeforeIndex,
                      &FilterSet::AfterIndex);
    ConvertReferences(set, set.LineSwitches, &LineSwitch::BeginName, &LineSwitch::EndName, &LineSwitch::BeginIndex,
                      &LineSwitch::EndIndex);
    ConvertReferences(set, set.ReservedWordLists, &ReservedWordList::BeforeName, &ReservedWordList::AfterName,
                      &ReservedWordList::BeforeIndex, &ReservedWordList::AfterIndex);
}

void FinishHighlightingRead(int format)
{
    if (!Settings.HighlightingSet)
        return;
    HighlightingSet& set = *Settings.HighlightingSet;
    if (format < FirstFormatWithFilterSetNames)
        ConvertOldHighlightingFormat(set);
    // Compiled once more against the classes of section 12 wherever that section stood in the
    // file; the definitions all compiled while they were read.
    RecompileHighlightingSet(set);
}
