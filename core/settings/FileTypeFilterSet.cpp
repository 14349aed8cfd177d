/*
 * Keeps the file-type filters and builds from them the NUL-separated texts for the file dialogs.
 * Reading replaces the whole record and then rebuilds both texts; writing stores only the names
 * and types, as the texts can be derived again. Code that changes a name or a type must call
 * BuildOpenFileFilter afterwards, or the texts stay out of date.
 */
#include "core/settings/FileTypeFilterSet.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<FileTypeFilterSet> NewFileTypeFilterSet() { return std::make_unique<FileTypeFilterSet>(); }

void BuildOpenFileFilter(FileTypeFilterSet& set)
{
    using namespace std::string_literals;
    // The string literal needs its s suffix: as a plain C string it would end at its first NUL and
    // add nothing.
    set.DefaultFilter = set.DefaultName + '\0' + set.DefaultTypes + "\0\0"s;
    set.CustomFilter.clear();
    for (int i = 0; i < CustomFilterCount; ++i) {
        const std::string& name = set.CustomNames[static_cast<std::size_t>(i)];
        const std::string& types = set.CustomTypes[static_cast<std::size_t>(i)];
        if (name.empty())
            break;
        if (types.empty())
            continue;
        // Each pair ends with one NUL and the line after the loop adds the closing one. "TeX" with
        // "*.tex" gives 3 + 1 + 5 + 1 characters, 11 with the closing NUL.
        set.CustomFilter += name + '\0' + types + '\0';
    }
    set.CustomFilter += '\0';
    // A size of 1 means that no pair was added; a second NUL makes the empty list end with two as
    // well.
    if (set.CustomFilter.size() == 1)
        set.CustomFilter += '\0';
}

void ReadFileTypeFilterSection(InitFileReader& reader)
{
    if (!Settings.FileTypeFilterSet)
        return;
    FileTypeFilterSet& set = *Settings.FileTypeFilterSet;
    set = FileTypeFilterSet{};
    reader.String(set.DefaultName, ShortStringLength);
    reader.String(set.DefaultTypes, ShortStringLength);
    // Pairs of lines up to an empty name; those past the tenth are read and dropped.
    int count = 0;
    std::string name, types;
    while (reader.ListEntry(name, ShortStringLength)) {
        reader.StringOrNone(types, ShortStringLength);
        if (count < CustomFilterCount) {
            set.CustomNames[static_cast<std::size_t>(count)] = name;
            set.CustomTypes[static_cast<std::size_t>(count)] = types;
            ++count;
        }
    }
    BuildOpenFileFilter(set);
}

void WriteFileTypeFilterSection(InitFileWriter& writer)
{
    if (!Settings.FileTypeFilterSet)
        return;
    const FileTypeFilterSet& set = *Settings.FileTypeFilterSet;
    writer.String(set.DefaultName);
    writer.String(set.DefaultTypes);
    // Stops at the first empty name, which is also where reading ends the list. A name without
    // types is still written, although the dialog text leaves it out.
    for (int i = 0; i < CustomFilterCount && !set.CustomNames[static_cast<std::size_t>(i)].empty(); ++i) {
        writer.String(set.CustomNames[static_cast<std::size_t>(i)]);
        writer.String(set.CustomTypes[static_cast<std::size_t>(i)]);
    }
}
