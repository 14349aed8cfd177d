/*
 * Grades requirement bits against state bits, both supplied by the caller.
 */
#include "core/services/CommandRequirements.h"

#include "core/settings/SettingsRecords.h"

DWORD ConditionMask = 0;

bool StateAllows(DWORD required, DWORD state)
{
    if ((required & state) == required)
        return true;
    if (Settings.MainConfiguration && Settings.MainConfiguration->DisableSaveCommand)
        return false;
    // Required 0x201 with state 0x1 leaves rest 0x1, which passes.
    DWORD rest = required & ~RequiresModifiedDocument;
    return (rest & state) == rest;
}
