/*
 * Creates the configuration record and searches or empties its file history, a fixed array of
 * slots of which the first FileHistoryCount are in use.
 */
#include "core/ConfigurationSettings.h"

std::unique_ptr<ConfigurationSettings> NewConfigurationSettings()
{
    return std::make_unique<ConfigurationSettings>();
}

int FindFileHistoryEntry(const ConfigurationSettings& settings, const std::string& name)
{
    if (name.empty())
        return -1;
    // Paths name files exactly on this system, whatever the case option says.
    for (int i = 0; i < settings.FileHistoryCount && i < FileHistorySlots; ++i) {
        // A slot may be empty even below the count, hence the null test.
        const FileHistoryRef& entry = settings.FileHistory[static_cast<std::size_t>(i)];
        if (entry && entry->Path == name)
            return i;
    }
    return -1;
}

void ClearFileHistory(ConfigurationSettings& settings)
{
    // Resets the slots beyond the count too, so that no entry stays referenced.
    for (FileHistoryRef& entry : settings.FileHistory)
        entry.reset();
    settings.FileHistoryCount = 0;
}
