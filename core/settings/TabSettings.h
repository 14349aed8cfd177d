// How tabs are shown, typed, read and written (Tabs Setup dialog), section 13.
// One process-wide record, reached through Settings.TabSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>

class InitFileReader;
class InitFileWriter;

struct TabSettings {
    // One of four.
    Boolean16 AlignTabs = 0;
    Boolean16 ExpandTabs = 0;
    Boolean16 DisplayTabs = 0;
    Boolean16 IgnoreTabs = 0;
    // Optimal tab fill on saving.
    Boolean16 OptimizeLeadingSpaces = 0;
    Boolean16 OptimizeNonLeadingSpaces = 0;
    std::int16_t TabLength = 1;  // 1..99
};

std::unique_ptr<TabSettings> NewTabSettings();

// Section 13.
void ReadTabSection(InitFileReader& reader);
void WriteTabSection(InitFileWriter& writer);
