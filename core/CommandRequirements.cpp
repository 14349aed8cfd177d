/*
 * Decides from condition bits whether a command is available, with one requirement that can be
 * waived.
 */
#include "core/CommandRequirements.h"

#include "core/SettingsRecords.h"

bool StateAllows(DWORD required, DWORD state)
{
    if ((required & state) == required)
        return true;
    if (Settings.MainConfiguration && Settings.MainConfiguration->DisableSaveCommand)
        return false;
    // Unless saving is to be disabled, a missing modified bit alone does not block a command.
    DWORD rest = required & ~RequiresModifiedDocument;
    return (rest & state) == rest;
}
