/*
 * Creates the preferences record and picks the undo limit: a document status with bit value 2 set,
 * such as 3, takes the read-only one.
 */
#include "core/Preferences.h"

std::unique_ptr<Preferences> NewPreferences() { return std::make_unique<Preferences>(); }

std::int32_t GetUndoMemoryLimit(const Preferences& preferences, DWORD documentStatus)
{
    constexpr DWORD readOnlyBit = 2;
    return (documentStatus & readOnlyBit) ? preferences.ReadonlyUndoBuffer : preferences.UndoBufferSize;
}
