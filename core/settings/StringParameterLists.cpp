/*
 * Keeps one list of values for each string parameter and moves the lists between the process-wide
 * record and the initialization file. The writer emits index and list pairs closed by -1, and the
 * reader stores each list under its index until it meets a negative one.
 */
#include "core/settings/StringParameterLists.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<StringParameterLists> NewStringParameterLists() { return std::make_unique<StringParameterLists>(); }

const std::string& CurrentStringParameter(const StringParameterLists& lists, int k)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (k < 0 || k >= StringParameterCount)
        return none;
    const std::vector<std::string>& list = lists.Lists[static_cast<std::size_t>(k)];
    return list.empty() ? none : list.front();
}

void ReadStringParameterSection(InitFileReader& reader)
{
    if (!Settings.StringParameterLists)
        return;
    StringParameterLists& lists = *Settings.StringParameterLists;
    long long k = 0;
    while (reader.Number(k) && k >= 0) {
        std::vector<std::string> list;
        reader.StringList(list);
        // A list for a parameter that does not exist is read and dropped; a repeated one
        // replaces the earlier list.
        if (k < StringParameterCount)
            lists.Lists[static_cast<std::size_t>(k)] = std::move(list);
    }
}

void WriteStringParameterSection(InitFileWriter& writer)
{
    if (!Settings.StringParameterLists)
        return;
    const StringParameterLists& lists = *Settings.StringParameterLists;
    for (int k = 0; k < StringParameterCount; ++k) {
        const std::vector<std::string>& list = lists.Lists[static_cast<std::size_t>(k)];
        // Parameters without values take no entry, so the indexes in the file may have gaps.
        if (list.empty())
            continue;
        writer.Number(k);
        writer.StringList(list);
        writer.Line();
    }
    // Written even when every list is empty, as the reader's loop ends on it.
    writer.Number(-1);
}
