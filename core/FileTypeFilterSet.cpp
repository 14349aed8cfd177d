/*
 * Creates the file type filters and joins their names and patterns into the null-separated lists
 * that Windows file dialogs take.
 */
#include "core/FileTypeFilterSet.h"

std::unique_ptr<FileTypeFilterSet> NewFileTypeFilterSet() { return std::make_unique<FileTypeFilterSet>(); }

void BuildOpenFileFilter(FileTypeFilterSet& set)
{
    using namespace std::string_literals;
    set.DefaultFilter = set.DefaultName + '\0' + set.DefaultTypes + "\0\0"s;
    set.CustomFilter.clear();
    for (int i = 0; i < CustomFilterCount; ++i) {
        const std::string& name = set.CustomNames[static_cast<std::size_t>(i)];
        const std::string& types = set.CustomTypes[static_cast<std::size_t>(i)];
        // An empty name ends the list, while empty types only skip that entry.
        if (name.empty())
            break;
        if (types.empty())
            continue;
        set.CustomFilter += name + '\0' + types + '\0';
    }
    // Closes the list with a second null: "TeX" and "*.tex" give TeX\0*.tex\0\0. With no entries
    // the size is 1 here, and one more null is added.
    set.CustomFilter += '\0';
    if (set.CustomFilter.size() == 1)
        set.CustomFilter += '\0';
}
