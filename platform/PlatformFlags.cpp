/*
 * Holds the single flags record, built on first use and shared by all callers.
 */
#include "platform/PlatformFlags.h"

PlatformFlags& Platform()
{
    static PlatformFlags flags;
    return flags;
}

void ResetPlatformFlags() { Platform() = PlatformFlags{}; }

void ApplyFileNameOptions()
{
    if (!Platform().LongFileNames)
        Platform().FileApiUsable = false;
}
