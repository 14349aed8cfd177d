/*
 * Frees and copies remembered-file entries, each held by its own pointer, so that a copy never
 * shares its entry with the source.
 */
#include "core/settings/FileHistoryEntry.h"

void FreeFileHistoryEntry(FileHistoryRef& entry) { entry.reset(); }

void CopyFileHistoryEntry(FileHistoryRef& target, const FileHistoryRef& source)
{
    if (target)
        *target = FileHistoryEntry{};
    else if (source)
        target = std::make_unique<FileHistoryEntry>();
    if (source)
        *target = *source;
}
