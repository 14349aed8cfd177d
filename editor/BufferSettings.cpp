/*
 * Answers the text buffer's option queries. Each function tests its own record's pointer on every
 * call and falls back to BufferSettings while that is null, so one option may come from a record
 * while another still uses its default.
 */
#include "editor/BufferSettings.h"

#include "core/settings/SettingsRecords.h"

TextBufferSettings BufferSettings;

bool TrimLinesOn()
{
    return Settings.LayoutSettings ? Settings.LayoutSettings->TrimLines != 0 : BufferSettings.TrimLines;
}

bool TrimFilesOn()
{
    return Settings.LayoutSettings ? Settings.LayoutSettings->TrimFiles != 0 : BufferSettings.TrimFiles;
}

WORD DefaultLineEndMode()
{
    return Settings.ConversionTableSet ? static_cast<WORD>(Settings.ConversionTableSet->DefaultLineEnd)
                                       : BufferSettings.DefaultLineEnd;
}

LONG UndoMemoryLimit(LONG status)
{
    if (Settings.Preferences)
        return GetUndoMemoryLimit(*Settings.Preferences, static_cast<DWORD>(status));
    return (status & 2) ? BufferSettings.ReadonlyUndoBuffer : BufferSettings.UndoBufferSize;
}
