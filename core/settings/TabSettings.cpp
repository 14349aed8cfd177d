/*
 * Allocates the tab settings and transfers them to and from the initialization file as six flags
 * followed by the tab length. Both directions work on the process-wide record and do nothing while
 * it is null.
 */
#include "core/settings/TabSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<TabSettings> NewTabSettings() { return std::make_unique<TabSettings>(); }

void ReadTabSection(InitFileReader& reader)
{
    if (!Settings.TabSettings)
        return;
    TabSettings& t = *Settings.TabSettings;
    // The values are told apart by position alone, so this order must match WriteTabSection.
    reader.Booleans({&t.AlignTabs, &t.ExpandTabs, &t.DisplayTabs, &t.IgnoreTabs, &t.OptimizeLeadingSpaces,
                     &t.OptimizeNonLeadingSpaces});
    reader.Number(t.TabLength, 1, 99);
}

void WriteTabSection(InitFileWriter& writer)
{
    if (!Settings.TabSettings)
        return;
    const TabSettings& t = *Settings.TabSettings;
    for (Boolean16 value : {t.AlignTabs, t.ExpandTabs, t.DisplayTabs, t.IgnoreTabs, t.OptimizeLeadingSpaces,
                            t.OptimizeNonLeadingSpaces})
        writer.Boolean(value);
    writer.Number(t.TabLength);
}
