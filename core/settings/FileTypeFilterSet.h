// The file-type filters of the open and save dialogs (Filetype Filters dialog), section 35:
// a default filter, ten custom ones, and the filter texts built from them.
// One process-wide record, reached through Settings.FileTypeFilterSet.
#pragma once

#include <array>
#include <memory>
#include <string>

constexpr int CustomFilterCount = 10;

class InitFileReader;
class InitFileWriter;

struct FileTypeFilterSet {
    std::string DefaultName;   // at most ShortStringLength each
    std::string DefaultTypes;
    std::array<std::string, CustomFilterCount> CustomNames;
    std::array<std::string, CustomFilterCount> CustomTypes;
    // Built by BuildOpenFileFilter: name NUL types NUL ..., ending with a double NUL.
    std::string DefaultFilter;
    std::string CustomFilter;
};

std::unique_ptr<FileTypeFilterSet> NewFileTypeFilterSet();

// Rebuilds DefaultFilter and CustomFilter. The custom filters are taken in order up to the
// first empty name; an entry without types is left out (it would end the list early).
void BuildOpenFileFilter(FileTypeFilterSet& set);

// Section 35; the filter texts are rebuilt after it.
void ReadFileTypeFilterSection(InitFileReader& reader);
void WriteFileTypeFilterSection(InitFileWriter& writer);
