#include "core/services/CommandRequirements.h"

#include "core/settings/SettingsRecords.h"

bool StateAllows(DWORD required, DWORD state)
{
    if ((required & state) == required)
        return true;
    if (Settings.MainConfiguration && Settings.MainConfiguration->DisableSaveCommand)
        return false;
    DWORD rest = required & ~RequiresModifiedDocument;
    return (rest & state) == rest;
}
